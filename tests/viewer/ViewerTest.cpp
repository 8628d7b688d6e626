/*
 * Exercises the 3D viewer end to end: what the constructor sets up (cull mask, default camera,
 * three infinite lights, simulation root graphics and a hidden line measure), the eye views that
 * appear once an avatar is loaded, the camera transform convention, keyboard moves of the IK
 * targets, posture loading, and session reports through a full scenario run. Each test builds a
 * fresh Viewer over a recording eye display and recording dialogs, so windows and message boxes
 * become log entries that the tests inspect. resetCore runs both before construction and after
 * release, so state held by the core does not carry from one test into the next. Scene, avatar and
 * scenario files are opened by relative Data/ paths.
 */
#include "ViewerTestSupport.h"

#include "CameraGrabImageCallback.h"
#include "Viewer.h"
#include "dtlite/Camera.h"
#include "dtlite/InfiniteLight.h"
#include "dtlite/Object.h"
#include "dtlite/Scene.h"
#include "dtlite/View.h"
#include "dtlite/Window.h"

#include "BoneIKDemo.h"
#include "DataUserStats.h"
#include "SimulationReport.h"
#include "HumanModel.h"
#include "Simulation.h"
#include "TaskManager.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <osgGA/GUIEventAdapter>

#include <gtest/gtest.h>

namespace {

class ViewerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before construction, so the Viewer starts from a clean core even if an earlier
        // test left state behind.
        resetCore();
        viewer = new Viewer(nullptr, &display);
        viewer->SetDialogs(&dialogs);
    }
    void TearDown() override
    {
        // Releasing the ref_ptr before the reset lets the Viewer, if this was its last reference,
        // be destroyed while the core is still intact.
        viewer = nullptr;
        resetCore();
    }
    // The display and dialogs are declared before the viewer, so if the viewer is still alive at
    // fixture destruction, it goes first.
    RecordingDialogs dialogs;
    RecordingEyeDisplay display;
    osg::ref_ptr<Viewer> viewer;
};

TEST_F(ViewerFixture, ConstructionSetsCameraLightsMaskAndRoot)
{
    EXPECT_EQ(viewer->GetCullMask(), 0x1000090u);
    ASSERT_NE(viewer->GetSimulation(), nullptr);
    ASSERT_NE(viewer->GetIKDemo(), nullptr);
    EXPECT_TRUE(viewer->IsRunEnabled());
    EXPECT_FALSE(viewer->IsGestureTest());
    EXPECT_EQ(viewer->GetSessionReport(), nullptr);

    osg::Vec3d eye, center, up;
    viewer->GetCamera()->GetOSGCamera()->getViewMatrixAsLookAt(eye, center, up);
    // The default camera looks from 3 m behind the origin at a height of 1.8 m.
    EXPECT_NEAR(eye.x(), 0.0, 1e-9);
    EXPECT_NEAR(eye.y(), -3.0, 1e-9);
    EXPECT_NEAR(eye.z(), 1.8, 1e-9);

    dtlite::Scene* scene = viewer->GetScene();
    EXPECT_FALSE(scene->UsesSceneLight());
    ASSERT_EQ(scene->GetNumLights(), 3);
    // Forward axes of heading 140, -140, 30 at pitch -30 (computed by hand).
    const double dirs[3][3] = {{-0.556670, -0.663414, -0.5}, {0.556670, -0.663414, -0.5}, {-0.433013, 0.75, -0.5}};
    for (int i = 0; i < 3; ++i) {
        dtlite::InfiniteLight* l = scene->GetLight(i);
        EXPECT_EQ(l->GetName(), "defaultInfiniteLight");
        EXPECT_EQ(l->GetNumber(), i);
        EXPECT_NEAR(l->GetDirection().x(), dirs[i][0], 1e-5);
        EXPECT_NEAR(l->GetDirection().y(), dirs[i][1], 1e-5);
        EXPECT_NEAR(l->GetDirection().z(), dirs[i][2], 1e-5);
        EXPECT_NEAR(l->GetPosition().z(), 30.0, 1e-12);
        // All three lights share the same diffuse value of 0.7 and have no ambient part.
        const osg::Vec4 diffuse = l->GetLightSource()->getLight()->getDiffuse();
        EXPECT_FLOAT_EQ(diffuse.x(), 0.7f);
        EXPECT_FLOAT_EQ(l->GetLightSource()->getLight()->getAmbient().x(), 0.0f);
    }

    dtlite::Object* root = viewer->GetSimulationRootGraphics();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "m_dtSimulationRootGraphics");
    EXPECT_TRUE(root->GetOSGNode()->containsNode(viewer->GetSimulation()->GetOsgRepresentation()));
    // A zero node mask keeps the line measure hidden until something turns it on.
    EXPECT_EQ(viewer->GetLineMeasure()->getNodeMask(), 0u);
    EXPECT_EQ(viewer->GetLineMeasure()->getNumChildren(), 2u);
    EXPECT_EQ(viewer->GetLineMeasure()->getChild(1)->getName(), "osg_line_measure->sphere");
}

TEST_F(ViewerFixture, NoHumanNoEyeViews)
{
    // SetUpEyeViews without a human creates nothing, and stepping frames afterwards opens no eye
    // display.
    viewer->SetUpEyeViews();
    viewer->OpenScene("Data/SceneModels/Kitchen.xml");
    for (int i = 0; i < 3; ++i) viewer->Step(1.0 / 60.0);
    EXPECT_EQ(viewer->GetEyeView(0), nullptr);
    EXPECT_EQ(viewer->GetEyeView(1), nullptr);
    EXPECT_EQ(viewer->GetGrabCallback(0), nullptr);
    EXPECT_TRUE(display.opened.empty());
    EXPECT_EQ(display.shows[0] + display.shows[1], 0);
    EXPECT_EQ(viewer->GetNumViews(), 0);
}

TEST_F(ViewerFixture, AvatarBringsTwoEyeViewsAtTheTopEdge)
{
    viewer->OpenAvatar("Data/Avatars/DefaultMan.xml");
    ASSERT_NE(viewer->GetSimulation()->GetHumanModel(), nullptr);
    ASSERT_NE(viewer->GetEyeView(0), nullptr);
    ASSERT_NE(viewer->GetEyeView(1), nullptr);
    EXPECT_EQ(viewer->GetEyeView(0)->GetName(), "Left Eye View");
    EXPECT_EQ(viewer->GetEyeView(1)->GetName(), "Right Eye View");
    EXPECT_EQ(viewer->GetEyeCamera(0)->GetName(), "Left Eye Camera");
    EXPECT_EQ(viewer->GetEyeCamera(1)->GetName(), "Right Eye Camera");
    EXPECT_EQ(viewer->GetNumViews(), 2);
    ASSERT_EQ(display.opened.size(), 2u);
    EXPECT_EQ(display.opened[0], "0:Left Eye User Vision");
    EXPECT_EQ(display.opened[1], "1:Right Eye User Vision");

    // OSG viewports start at the bottom left, so y = H - 160 puts the 200 by 160 views along the
    // top edge, the right eye next to the left at x = 200.
    const int H = viewer->GetWindow()->GetHeight();
    int x, y, w, h;
    viewer->GetEyeCamera(0)->GetViewport(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, H - 160);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 160);
    viewer->GetEyeCamera(1)->GetViewport(x, y, w, h);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, H - 160);
    EXPECT_EQ(viewer->GetEyeCamera(0)->GetCullMask(), 0x90u);

    // A second avatar reuses the views.
    viewer->OpenAvatar("Data/Avatars/DefaultWoman.xml");
    EXPECT_EQ(viewer->GetNumViews(), 2);

    // A frame places the eye cameras where the body's eyes are and arms the grab.
    viewer->Step(1.0 / 60.0);
    HumanModel* human = viewer->GetSimulation()->GetHumanModel();
    // Guarded because a model without eye transforms has nothing to place the cameras on.
    if (human->HasEyeTransforms()) {
        ASSERT_NE(viewer->GetGrabCallback(0), nullptr);
        EXPECT_TRUE(viewer->GetGrabCallback(0)->IsArmed());
        const osg::Vec3d eyePos = human->GetEyeMatrix(0).getTrans();
        const osg::Vec3d camPos = viewer->GetEyeCamera(0)->GetTransform().getTrans();
        EXPECT_NEAR((eyePos - camPos).length(), 0.0, 1e-6);
        // Nothing was drawn (no display), so nothing is shown.
        EXPECT_EQ(display.shows[0], 0);
    }
}

TEST_F(ViewerFixture, CameraTransformKeepsForwardAlongY)
{
    // The matrix turns by 90 degrees about z and then moves to (1, 2, 3). The camera must keep
    // that position as its eye, with the view direction following the turned +y axis.
    osg::ref_ptr<dtlite::Camera> cam = new dtlite::Camera("c");
    osg::Matrixd world = osg::Matrixd::rotate(osg::PI_2, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(1, 2, 3);
    cam->SetTransform(world);
    osg::Vec3d eye, center, up;
    cam->GetOSGCamera()->getViewMatrixAsLookAt(eye, center, up, 1.0);
    // Heading 90 degrees turns +y forward into -x.
    EXPECT_NEAR(eye.x(), 1.0, 1e-9);
    EXPECT_NEAR(center.x() - eye.x(), -1.0, 1e-9);
    EXPECT_NEAR(center.y() - eye.y(), 0.0, 1e-9);
    EXPECT_NEAR(up.z(), 1.0, 1e-9);
}

TEST_F(ViewerFixture, KeyQMovesIKTargetDownAndAlwaysReturnsFalse)
{
    viewer->OpenAvatar("Data/Avatars/DefaultMan.xml");
    QTemporaryDir tmp;
    const std::string chair = tmp.filePath("w.xml").toStdString();
    // A minimal wheelchair file is written and opened before the keys are tried.
    testsupport::writeFile(chair, "<Wheelchair name=\"Manual\" width=\"0.65\" length=\"1.05\" seatHeight=\"0.5\" wheelRadius=\"0.3\"/>\n");
    viewer->OpenWheelchair(QString::fromStdString(chair));
    BoneIKDemo* ik = viewer->GetIKDemo();
    ik->MoveTarget(0, 0, 0, 0);
    const SimMath::Vec3 before = ik->GetTarget(0);
    EXPECT_FALSE(viewer->KeyPressed('q'));
    const SimMath::Vec3 after = ik->GetTarget(0);
    EXPECT_NEAR(after.x - before.x, 0.0, 1e-12);
    EXPECT_NEAR(after.y - before.y, 0.0, 1e-12);
    EXPECT_NEAR(after.z - before.z, -0.2, 1e-12);

    struct KeyMove {
        int key;
        int target;
        double dx, dy, dz;
    };
    typedef osgGA::GUIEventAdapter E;
    // Letter keys move IK target 0 and arrow and page keys move target 1, each by 0.2 along a
    // single axis. Every press returns false.
    const KeyMove moves[] = {{'a', 0, 0.2, 0, 0},          {'d', 0, -0.2, 0, 0},       {'s', 0, 0, 0.2, 0},
                             {'w', 0, 0, -0.2, 0},         {'e', 0, 0, 0, 0.2},        {E::KEY_Left, 1, 0.2, 0, 0},
                             {E::KEY_Right, 1, -0.2, 0, 0}, {E::KEY_Down, 1, 0, 0.2, 0}, {E::KEY_Up, 1, 0, -0.2, 0},
                             {E::KEY_Page_Up, 1, 0, 0, 0.2}, {E::KEY_Page_Down, 1, 0, 0, -0.2}};
    for (const KeyMove& m : moves) {
        const SimMath::Vec3 b = ik->GetTarget(m.target);
        EXPECT_FALSE(viewer->KeyPressed(m.key));
        const SimMath::Vec3 a = ik->GetTarget(m.target);
        EXPECT_NEAR(a.x - b.x, m.dx, 1e-12) << m.key;
        EXPECT_NEAR(a.y - b.y, m.dy, 1e-12) << m.key;
        EXPECT_NEAR(a.z - b.z, m.dz, 1e-12) << m.key;
    }
    EXPECT_FALSE(viewer->KeyReleased('q'));
}

TEST_F(ViewerFixture, PostureAddsHumanBitsWithoutTouchingOthers)
{
    viewer->OpenAvatar("Data/Avatars/DefaultMan.xml");
    QTemporaryDir tmp;
    const std::string path = tmp.filePath("p.exp").toStdString();
    testsupport::writeFile(path, "# elbow bent\nRightElbow_joint 45\n");
    // The posture file has one comment line and one joint with an angle.
    viewer->OpenPosture(QString::fromStdString(path));
    // The expected mask keeps every bit of the construction mask and adds more, so loading a
    // posture only sets bits and never clears any.
    EXPECT_EQ(viewer->GetCullMask(), 0x1002091u);
}

TEST_F(ViewerFixture, UnreadablePostureChangesNothing)
{
    viewer->OpenAvatar("Data/Avatars/DefaultMan.xml");
    // stdout is captured because the failure is only printed, not sent through the dialogs.
    testing::internal::CaptureStdout();
    viewer->OpenPosture("/nonexistent/p.exp");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("could not be read"), std::string::npos);
    // A failed read leaves the construction mask untouched.
    EXPECT_EQ(viewer->GetCullMask(), 0x1000090u);
}

TEST_F(ViewerFixture, SessionReportNamesSceneAndUser)
{
    // Without an avatar, scene and scenario no report is started.
    viewer->StartSessionReport();
    EXPECT_EQ(viewer->GetSessionReport(), nullptr);   // nothing loaded
    viewer->OpenAvatar("Data/Avatars/DefaultMan.xml");
    viewer->OpenScene("Data/SceneModels/Kitchen.xml");
    viewer->OpenScenario("Data/TaskModels/ReachShelves.xml");
    viewer->StartSessionReport();
    ASSERT_NE(viewer->GetSessionReport(), nullptr);
    const std::string name = viewer->GetSessionReport()->GetName();
    const std::string suffix = " - Data/SceneModels/Kitchen + DefaultMan";
    ASSERT_GE(name.size(), suffix.size());
    // The report name ends with the scene path without its extension, then " + " and the avatar's
    // name.
    EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
    ASSERT_EQ(viewer->GetSessionReport()->GetNumUsers(), 1);
    EXPECT_EQ(viewer->GetSessionReport()->GetUserStats(0)->GetNumJoints(), 15);
}

TEST_F(ViewerFixture, RunStepsAndEndsWithTheOutcomeBox)
{
    viewer->OpenAvatar("Data/Avatars/DefaultMan.xml");
    viewer->OpenScene("Data/SceneModels/Kitchen.xml");
    viewer->OpenScenario("Data/TaskModels/ReachShelves.xml");
    TaskManager* tasks = viewer->GetSimulation()->GetTaskManager();
    ASSERT_NE(tasks, nullptr);
    QTemporaryDir tmp;
    const QString old = QDir::currentPath();
    // The working directory is moved to the temporary folder so the report file is written there,
    // and it is restored before any ASSERT could return early.
    QDir::setCurrent(tmp.path());   // the report goes to SimulationReports/ here
    viewer->StartSessionReport();
    // The loop runs while the state is 1 and stops after 20000 frames at most, so a run that never
    // ends fails instead of hanging.
    tasks->SetRunState(1);
    int frames = 0;
    while (tasks->GetRunState() == 1 && frames < 20000) {
        viewer->Step(1.0 / 60.0);
        ++frames;
    }
    QDir::setCurrent(old);
    ASSERT_NE(tasks->GetRunState(), 1) << "the run did not end";
    // State 2 goes with the "Task Successful" box; the log is printed if the state differs.
    ASSERT_EQ(tasks->GetRunState(), 2) << dialogs.log.join("\n").toStdString();
    // The outcome, then the offer of the report (nobody to show it here).
    ASSERT_EQ(dialogs.log.size(), 2) << dialogs.log.join("\n").toStdString();
    EXPECT_TRUE(dialogs.log[0].startsWith("information|Task Successful|")) << dialogs.log[0].toStdString();
    EXPECT_TRUE(dialogs.log[1].startsWith("questionOkNo|Show Simulation Session Report?|"));
    // Once the run ends the report is saved, exactly one file, and the viewer drops it.
    EXPECT_EQ(viewer->GetSessionReport(), nullptr);
    EXPECT_EQ(QDir(tmp.filePath("SimulationReports")).entryList(QDir::Files).size(), 1);
}

}  // namespace
