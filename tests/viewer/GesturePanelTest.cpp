// The gesture panel and the gesture report: the dock without and with a
// camera, its fields and resets, the gesture test and its refusals, the
// watcher thread, the report pages and the deviation files.
#include "ViewerTestSupport.h"

#include "GestureDeviationFiles.h"
#include "GestureTest.h"
#include "GestureTestWatcher.h"
#include "MainWindow.h"
#include "SimulationPanel.h"
#include "Viewer.h"
#include "VirtualGestureCurve.h"
#include "VirtualGesturePanel.h"
#include "VirtualGesturePlotWidget.h"
#include "VirtualGestureReportWindow.h"
#include "dtlite/Window.h"

#include "HumanModel.h"
#include "MotionManager.h"
#include "SceneModel.h"
#include "SimKernelObject.h"
#include "SimTimePath.h"
#include "Simulation.h"
#include "TaskManager.h"
#include "VirtualCamera.h"

#include "TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <qwt_text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Both paths are relative, so the tests need the working directory to hold the Data folder. The
// gestures configuration brings a gesture camera with the gestures Swipe and Circle, and the plain
// kitchen configuration brings none, as the tests below check.
const char* const kGestures = "Data/OrvSim-3D Configurations/KitchenGesturesNormalUser.OS3Dconfig";
const char* const kKitchen = "Data/OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig";

// Builds a main window with a viewer whose dialogs and eye display only record, so every dialog
// ends up as one "kind|title|text" line in dialogs.log instead of opening. The gesture panel is
// taken from the window rather than made here.
class GestureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Simulation level and kernel parameters are static, so the core is reset first; otherwise
        // settings from an earlier test would carry over into this one.
        resetCore();
        // Level 1 with collision avoidance at zero applies to every simulation loaded in the test,
        // until TearDown resets the core.
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
        // Must come before the window is built. MainWindowTest shows that without Qt widgets no GL
        // widget is created and the view is never set up.
        dtlite::Window::EnableQtWidgets(true);
        window.reset(new MainWindow);
        window->SetDialogs(&dialogs);
        // The viewer is reference counted through osg::ref_ptr, so clearing the member in TearDown
        // releases the fixture's hold on it.
        viewer = new Viewer(window.get(), &display);
        viewer->SetDialogs(&dialogs);
        viewer->SetPauses(false);
        // Both report folders lie inside the temporary directory, so any report or deviation file
        // a test writes is removed with it.
        viewer->SetReportFolder(tmp.filePath("reports").toStdString());
        window->SetViewer(viewer.get());
        panel = window->GetGesturePanel();
        panel->SetReportFolder(tmp.path());
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: first the window (which also owns the
        // panel), then the fixture's reference to the viewer, and only then the reset of the
        // static core state.
        window.reset();
        viewer = nullptr;
        resetCore();
    }
    Simulation* sim() const { return viewer->GetSimulation(); }
    // Dereferences the scene model without a check, so call it only after a configuration or scene
    // with a gesture camera is loaded. Index 0 is the first gesture camera.
    GestureRecognition::VirtualCamera* camera() const { return sim()->GetSceneModel()->GetGestureCamera(0); }
    // Frames until the body is free again (bounded).
    void framesUntilFree()
    {
        // The loop is capped at 2000 frames of 1/60 s, about 33 simulated seconds, so a body that
        // never frees cannot hang the test. Callers that need the body free assert it themselves
        // afterwards.
        for (int i = 0; i < 2000 && !sim()->GetHumanModel()->IsFree(); ++i) viewer->PreFrame(1.0 / 60.0);
    }

    // Declared first, so it is destroyed after every other member and the report folders outlive
    // the window and viewer.
    QTemporaryDir tmp;
    RecordingDialogs dialogs;
    RecordingEyeDisplay display;
    std::unique_ptr<MainWindow> window;
    osg::ref_ptr<Viewer> viewer;
    // Owned by the window. The pointer is valid only until the window is reset in TearDown.
    VirtualGesturePanel* panel = nullptr;
};

TEST_F(GestureFixture, DisabledWithoutACamera)
{
    EXPECT_FALSE(panel->IsContentsEnabled()) << "nothing loaded";
    ASSERT_TRUE(viewer->OpenConfiguration(kKitchen));
    EXPECT_FALSE(panel->HasGestureCamera());
    EXPECT_FALSE(panel->IsContentsEnabled());
    EXPECT_FALSE(panel->GetGestureCombo()->isEnabled());
    EXPECT_EQ(panel->GetGestureCombo()->count(), 0);
    EXPECT_TRUE(panel->GetShowCameraCheck()->isChecked());
    EXPECT_TRUE(panel->GetShowBoxCheck()->isChecked());
    EXPECT_FALSE(panel->GetClipRelativeCheck()->isChecked());
    // With no camera attached, every position and box size field reads zero.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->GetCameraPositionSpin(i)->value(), 0.0);
        EXPECT_EQ(panel->GetBoxSizeSpin(i)->value(), 0.0);
    }
    // Neither the test nor the report does anything.
    panel->slot_onPressTestGesture();
    // Both slots return quietly: no test flag is set and nothing is logged, not even the report
    // window.
    panel->slot_onShowGestureReport();
    EXPECT_FALSE(viewer->IsGestureTest());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(GestureFixture, SpinBoxesHaveTheirRanges)
{
    // Each row names a box and its expected decimals, single step and range. The loop below checks
    // all four, and the label goes into any failure message.
    struct Case { const char* what; QDoubleSpinBox* box; int decimals; double step, lo, hi; };
    const Case cases[] = {
        {"camera x", panel->GetCameraPositionSpin(0), 3, 0.01, -100, 100},
        {"camera z", panel->GetCameraPositionSpin(2), 3, 0.01, -100, 100},
        {"heading", panel->GetOrientationSpin(0), 0, 1, -180, 180},
        {"pitch", panel->GetOrientationSpin(1), 0, 1, -90, 90},
        {"roll", panel->GetOrientationSpin(2), 0, 1, -180, 180},
        {"horizontal", panel->GetFovSpin(0), 0, 1, 0, 180},
        {"vertical", panel->GetFovSpin(1), 0, 1, 0, 180},
        {"near", panel->GetClipSpin(0), 3, 0.01, 0, 10},
        {"far", panel->GetClipSpin(1), 3, 0.01, 0, 10},
        {"box y", panel->GetBoxPositionSpin(1), 3, 0.01, -100, 100},
        {"size x", panel->GetBoxSizeSpin(0), 3, 0.01, -100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->decimals(), c.decimals) << c.what;
        EXPECT_EQ(c.box->singleStep(), c.step) << c.what;
        EXPECT_EQ(c.box->minimum(), c.lo) << c.what;
        EXPECT_EQ(c.box->maximum(), c.hi) << c.what;
    }
    // Fixed widths keep the narrow field of view and clip boxes from stretching the dock.
    EXPECT_EQ(panel->GetFovSpin(0)->maximumWidth(), 60);
    EXPECT_EQ(panel->GetClipSpin(1)->maximumWidth(), 70);
    EXPECT_EQ(panel->windowTitle(), "Gestures");
}

TEST_F(GestureFixture, AttachFillsTheFieldsFromTheCamera)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    ASSERT_TRUE(panel->HasGestureCamera());
    EXPECT_TRUE(panel->IsContentsEnabled());
    EXPECT_TRUE(window->FindAction("Virtual Gestures Panel")->isChecked());
    // The combo lists the camera's gestures in the camera's order, so index 0 is Swipe and index 1
    // is Circle. Later tests rely on GetGesture(1) being Circle.
    ASSERT_EQ(panel->GetGestureCombo()->count(), 2);
    EXPECT_EQ(panel->GetGestureCombo()->itemText(0), "Swipe");
    EXPECT_EQ(panel->GetGestureCombo()->itemText(1), "Circle");
    // The demo camera: position 0.2 0.95 1.7, heading 180, fov 60 50,
    // clip 0.1 1.5 along the axis, box at 0 0.7 0 of 0.7 0.2 0.7.
    const double pos[3] = {0.2, 0.95, 1.7}, box[3] = {0, 0.7, 0}, size[3] = {0.7, 0.2, 0.7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(panel->GetCameraPositionSpin(i)->value(), pos[i]) << i;
        EXPECT_DOUBLE_EQ(panel->GetBoxPositionSpin(i)->value(), box[i]) << i;
        EXPECT_DOUBLE_EQ(panel->GetBoxSizeSpin(i)->value(), size[i]) << i;
    }
    // fabs accepts either end of the -180..180 range, since both describe the same heading of 180.
    EXPECT_EQ(std::fabs(panel->GetOrientationSpin(0)->value()), 180.0);
    EXPECT_EQ(panel->GetOrientationSpin(1)->value(), 0.0);
    EXPECT_EQ(panel->GetFovSpin(0)->value(), 60.0);
    EXPECT_EQ(panel->GetFovSpin(1)->value(), 50.0);
    EXPECT_DOUBLE_EQ(panel->GetClipSpin(0)->value(), 0.1);
    EXPECT_DOUBLE_EQ(panel->GetClipSpin(1)->value(), 1.5);
    // The demo's clip planes are measured along the camera axis, so the relative box is checked on
    // load.
    EXPECT_TRUE(panel->GetClipRelativeCheck()->isChecked());

    // Loading a scene without a camera clears the panel again.
    ASSERT_TRUE(viewer->OpenConfiguration(kKitchen));
    EXPECT_FALSE(panel->HasGestureCamera());
    EXPECT_FALSE(panel->IsContentsEnabled());
}

TEST_F(GestureFixture, FieldsDriveTheCameraAndTheResetsRestoreIt)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    GestureRecognition::VirtualCamera* cam = camera();
    // Each field writes straight into the camera as its value changes; there is no apply step.
    panel->GetCameraPositionSpin(2)->setValue(2.0);
    panel->GetFovSpin(0)->setValue(90.0);
    panel->GetClipSpin(1)->setValue(3.0);
    panel->GetClipRelativeCheck()->setChecked(false);
    panel->GetBoxSizeSpin(0)->setValue(1.0);
    EXPECT_DOUBLE_EQ(cam->GetPosRel().z, 2.0);
    // Fields are in degrees but the camera stores radians, so the 90 entered above reads back as
    // pi/2.
    EXPECT_NEAR(cam->GetFOV(0), SimMath::kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(cam->GetClip(1), 3.0);
    EXPECT_FALSE(cam->GetClipRelativeToCameraAxis());
    EXPECT_DOUBLE_EQ(cam->GetInteractionSpaceSize().x, 1.0);
    // Heading 90: the camera's x turns to world y.
    panel->GetOrientationSpin(0)->setValue(90.0);
    // Subtracting the position turns the mapped point into the direction of the camera's x axis in
    // the world.
    const SimMath::Vec3 x = cam->CameraToWorld(SimMath::Vec3(1, 0, 0)) - cam->GetPosRel();
    EXPECT_NEAR(x.y, 1.0, 1e-9);

    // ResetCamera restores the loaded values: z 1.7, field of view 60 degrees, far clip 1.5, clip
    // relative, and heading 180, which turns the camera's x axis to world -x. It also refreshes
    // the fields.
    panel->ResetCamera();
    EXPECT_DOUBLE_EQ(cam->GetPosRel().z, 1.7);
    EXPECT_NEAR(cam->GetFOV(0), SimMath::ToRad(60), 1e-12);
    EXPECT_DOUBLE_EQ(cam->GetClip(1), 1.5);
    EXPECT_TRUE(cam->GetClipRelativeToCameraAxis());
    EXPECT_NEAR((cam->CameraToWorld(SimMath::Vec3(1, 0, 0)) - cam->GetPosRel()).x, -1.0, 1e-9);
    EXPECT_DOUBLE_EQ(panel->GetCameraPositionSpin(2)->value(), 1.7);
    EXPECT_DOUBLE_EQ(cam->GetInteractionSpaceSize().x, 1.0) << "the box is not the camera's";
    // The interaction box has a reset of its own, which brings the size back to the loaded 0.7 in
    // both the camera and the field.
    panel->ResetInteractionSpace();
    EXPECT_DOUBLE_EQ(cam->GetInteractionSpaceSize().x, 0.7);
    EXPECT_DOUBLE_EQ(panel->GetBoxSizeSpin(0)->value(), 0.7);

    // Visibility switches and the chosen gesture.
    panel->GetShowCameraCheck()->setChecked(false);
    panel->GetShowBoxCheck()->setChecked(false);
    panel->GetShowGestureCheck()->setChecked(false);
    EXPECT_FALSE(cam->GetCameraVisible());
    EXPECT_FALSE(cam->GetInteractionVisible());
    EXPECT_FALSE(cam->GetGesturesVisible());
    // Choosing a gesture in the combo shows only that gesture; index 1 hides gesture 0.
    panel->GetGestureCombo()->setCurrentIndex(1);
    EXPECT_FALSE(cam->GetGesture(0)->IsVisible());
    EXPECT_TRUE(cam->GetGesture(1)->IsVisible());

    // A freshly loaded camera draws everything, and the switches say so.
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    EXPECT_TRUE(camera()->GetCameraVisible());
    EXPECT_TRUE(panel->GetShowCameraCheck()->isChecked());
    EXPECT_TRUE(panel->GetShowBoxCheck()->isChecked());
    EXPECT_TRUE(panel->GetShowGestureCheck()->isChecked());
}

TEST_F(GestureFixture, CameraWithoutGesturesDisablesTheCombo)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    const QString scene = tmp.filePath("Bare.xml");
    // A scene whose gesture camera lists no gestures, written into the temporary folder.
    testsupport::writeFile(scene.toStdString(), "<SceneModel name=\"Kitchen counter gestures\">"
                                                "<PointOfInterest name=\"Counter top\" position=\"0.3 0.42 0.92\"/>"
                                                "<PointOfInterest name=\"Gesture camera\" position=\"0.2 0.95 1.7\"/>"
                                                "<GestureCamera name=\"Bare\" position=\"0 1 1.5\"/></SceneModel>");
    // OpenScene replaces the scene of the configuration already loaded, so the human model stays
    // and can be checked for being free.
    ASSERT_TRUE(viewer->OpenScene(scene));
    ASSERT_TRUE(panel->HasGestureCamera());
    EXPECT_TRUE(panel->IsContentsEnabled());
    EXPECT_FALSE(panel->GetGestureCombo()->isEnabled());
    // The test finds nothing to run; the report opens with no page.
    panel->slot_onPressTestGesture();
    EXPECT_FALSE(viewer->IsGestureTest());
    EXPECT_TRUE(sim()->GetHumanModel()->IsFree());
    // The report still opens even with no pages. That shows up as exactly one "exec" line, because
    // the recording dialogs log the window instead of running it.
    panel->slot_onShowGestureReport();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0], "exec|VirtualGestureReportWindow");
}

TEST_F(GestureFixture, CameraOfASceneLoadedBehindThePanelIsLetGo)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    ASSERT_TRUE(panel->HasGestureCamera());
    // A scene loaded straight into the core (as a cascade does) frees the camera.
    ASSERT_TRUE(sim()->LoadSceneModel("Data/SceneModels/Kitchen.xml"));
    // The panel notices the camera is gone when the report is asked for: it drops the camera,
    // disables its contents and opens nothing.
    panel->slot_onShowGestureReport();
    EXPECT_FALSE(panel->HasGestureCamera());
    EXPECT_FALSE(panel->IsContentsEnabled());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(GestureFixture, TestIsRefusedWhileARunIsOnOrTheBodyIsBusy)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    MotionManager* motion = sim()->GetHumanModel()->GetMotionManager();
    // Two separate refusals: a run in progress, and a body that is not free. After each, neither
    // the motion manager nor the test flag may change.
    sim()->GetTaskManager()->SetRunState(TaskManager::eRunning);
    panel->GetTestButton()->click();
    EXPECT_FALSE(motion->IsBusy());
    EXPECT_FALSE(viewer->IsGestureTest());
    sim()->GetTaskManager()->SetRunState(TaskManager::eIdle);
    sim()->GetHumanModel()->SetFree(false);
    panel->GetTestButton()->click();
    EXPECT_FALSE(motion->IsBusy());
    EXPECT_FALSE(viewer->IsGestureTest());
    // With the run idle and the body free again, CanStart allows a test. A null simulation is
    // always refused.
    sim()->GetHumanModel()->SetFree(true);
    EXPECT_TRUE(GestureTest::CanStart(sim()));
    EXPECT_FALSE(GestureTest::CanStart(nullptr));
}

TEST_F(GestureFixture, TestPerformsTheChosenGestureAndTheWatcherClearsTheFlag)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    // Index 0 is Swipe. The tracker checks below prove that only the chosen gesture was performed.
    panel->GetGestureCombo()->setCurrentIndex(0);
    panel->GetTestButton()->click();
    MotionManager* motion = sim()->GetHumanModel()->GetMotionManager();
    EXPECT_TRUE(viewer->IsGestureTest());
    EXPECT_TRUE(motion->IsBusy());
    EXPECT_FALSE(sim()->GetHumanModel()->IsFree());
    // The run state stays idle: the frames move the body because of the flag.
    framesUntilFree();
    EXPECT_EQ(sim()->GetTaskManager()->GetRunState(), TaskManager::eIdle);
    ASSERT_NE(motion->GetLastGestureTrackerByName("Swipe"), nullptr);
    EXPECT_EQ(motion->GetLastGestureTrackerByName("Circle"), nullptr);
    // The flag is cleared on the watcher's own thread, so the check must wait for that thread to
    // finish instead of reading the flag at once.
    panel->GetWatcher().Wait();
    EXPECT_FALSE(viewer->IsGestureTest());
    EXPECT_FALSE(panel->GetWatcher().IsRunning());
}

TEST(GestureWatcher, ClearsTheFlagOnceTheBodyIsFreeAndStopsWithoutClearing)
{
    // The body-free flag is shared with the watcher through a shared_ptr, while the test flag is
    // passed by raw pointer. The flag is declared before the watcher, so the watcher is destroyed
    // first.
    auto free = std::make_shared<std::atomic<bool>>(true);
    std::atomic<bool> flag{true};
    GestureTestWatcher watcher;
    // The body is already free, so the watcher clears the flag. Wait returns once its thread is
    // done.
    watcher.Start(free, &flag);
    watcher.Wait();
    EXPECT_FALSE(flag.load());

    free->store(false);
    flag.store(true);
    watcher.Start(free, &flag);
    // With the body busy, Stop ends the watcher and leaves the flag set.
    watcher.Stop();
    EXPECT_TRUE(flag.load()) << "stopped while the body was busy";
    EXPECT_FALSE(watcher.IsRunning());
}

TEST_F(GestureFixture, ReportShowsAPagePerGestureAndWritesTheFiles)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    MotionManager* motion = sim()->GetHumanModel()->GetMotionManager();
    // Circle, gesture 1, is performed straight through the motion manager, without the panel's
    // test button.
    ASSERT_TRUE(motion->PerformGesture(*camera()->GetGesture(1)));
    // Outside a run only a gesture test moves the body.
    viewer->SetGestureTest(true);
    framesUntilFree();
    ASSERT_TRUE(sim()->GetHumanModel()->IsFree());

    // Opened on "Circle", so that button is checked and page 1 is current. The last argument is
    // the folder the deviation files go to.
    VirtualGestureReportWindow report(camera(), motion, "Circle", nullptr, tmp.path());
    EXPECT_EQ(report.windowTitle(), "Virtual Gesture Statistics");
    ASSERT_EQ(report.GetNumPages(), 2);
    EXPECT_EQ(report.GetButton(0)->text(), "Swipe");
    EXPECT_TRUE(report.GetButton(1)->isChecked());
    EXPECT_EQ(report.GetCurrentPage(), 1);
    // The swipe was never performed.
    QLabel* label = qobject_cast<QLabel*>(report.GetPage(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Recording of gesture: \"Swipe\" has not been performed yet.\n"
                             "Please perform the simulation of this gesture and retry.");
    EXPECT_GE(label->minimumWidth(), 500);
    report.GetButton(0)->click();
    EXPECT_EQ(report.GetCurrentPage(), 0);

    // A performed gesture gets a plot page with two curves: red for same-time distance and blue
    // for nearest-point distance.
    VirtualGesturePlotWidget* plot = qobject_cast<VirtualGesturePlotWidget*>(report.GetPage(1));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetUserName(), "NormalUser");
    EXPECT_EQ(plot->title().text(), "Gesture: \"Circle\"\nUser: \"NormalUser\"");
    EXPECT_EQ(plot->axisTitle(QwtPlot::xBottom).text(), "Time (normalized)");
    EXPECT_EQ(plot->axisTitle(QwtPlot::yLeft).text(), "Avg. Deviation (meters)");
    EXPECT_EQ(plot->GetCurve(0)->title().text(), "SameTimeDistance (normalized time)");
    EXPECT_EQ(plot->GetCurve(1)->title().text(), "NearestPointDistance (normalized time)");
    EXPECT_EQ(plot->GetCurve(0)->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(plot->GetCurve(1)->pen().color(), QColor(0, 0, 200));

    // Each file holds the curve's samples, one "time<TAB>deviation" line each.
    ASSERT_EQ(plot->GetWrittenFiles().size(), 2u);
    for (int kind = 0; kind < 2; ++kind) {
        // File names follow user_gesture_kind.csv, with the kind suffix taken from SimTimePath's
        // names. Index 0 gives SameTimeDistance and index 1 gives NearestPointDistance.
        const QString path = QDir(tmp.path()).filePath(QString("NormalUser_Circle_") + SimTimePath::s_vRecDistTypeToStr[kind] + ".csv");
        EXPECT_EQ(plot->GetWrittenFiles()[static_cast<size_t>(kind)], path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        // Every line ends in a newline, so SkipEmptyParts drops the empty piece after the last one
        // and the line count equals the sample count.
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        const VirtualGestureCurve* curve = plot->GetCurve(kind);
        ASSERT_EQ(static_cast<size_t>(lines.size()), curve->GetTimes().size());
        ASSERT_EQ(curve->dataSize(), curve->GetTimes().size());
        // Time is normalized, so the first sample is at 0 and the last at 1.
        EXPECT_TRUE(lines.front().startsWith("0\t"));
        EXPECT_TRUE(lines.back().startsWith("1\t"));
        for (int i = 0; i < lines.size(); i += 37) {
            const QStringList cols = lines[i].split('\t');
            ASSERT_EQ(cols.size(), 2);
            EXPECT_NEAR(cols[0].toDouble(), curve->GetTimes()[static_cast<size_t>(i)], 1e-9);
            EXPECT_NEAR(cols[1].toDouble(), curve->GetDeviations()[static_cast<size_t>(i)], 1e-9);
        }
    }
}

TEST(GestureDeviationFiles, NamesAndLines)
{
    struct Case { const char* file; const char* user; };
    // UserName drops the folders, with either slash counting as a separator, and then everything
    // from the first dot. So "d.e.f" gives "d", "Weak.arms.usi" gives "Weak", and an empty path
    // gives an empty name.
    const Case cases[] = {
        {"Data/UserModels/NormalUser.usi", "NormalUser"},
        {"a/b.c/d.e.f", "d"},
        {"C:\\models\\Weak.arms.usi", "Weak"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GestureDeviationFiles::UserName(c.file), c.user) << c.file;
    EXPECT_EQ(GestureDeviationFiles::FileName("U", "Swipe", 0), "U_Swipe_SameTimeDistance.csv");
    EXPECT_EQ(GestureDeviationFiles::FileName("U", "Swipe", 1), "U_Swipe_NearestPointDistance.csv");
    // Written with up to ten significant digits.
    EXPECT_EQ(GestureDeviationFiles::Text({0.0, 0.5, 1.0}, {0.125, 0.1, 2.5e-05}), "0\t0.125\n0.5\t0.1\n1\t2.5e-05\n");
    EXPECT_EQ(GestureDeviationFiles::Text({}, {}), "");
}

TEST(GestureDeviationFiles, UnopenableFileIsReportedAndNothingIsWritten)
{
    QTemporaryDir tmp;
    // The folder does not exist, so opening the file fails. Write reports this on stdout, returns
    // false and creates no file.
    const QString path = tmp.filePath("missing folder/x.csv");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GestureDeviationFiles::Write(path, {0.0}, {1.0}));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("CANNOT WRITE FILE!"), std::string::npos) << out;
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GestureFixture, EndOfAGestureScenarioOpensTheGestureReport)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kGestures));
    // The run is started as from the Simulation panel. The loop is capped at 20000 frames, about
    // 333 simulated seconds, and stops as soon as the run state leaves running.
    window->GetSimulationPanel()->slot_onPressRun();
    for (int i = 0; i < 20000 && sim()->GetTaskManager()->GetRunState() == TaskManager::eRunning; ++i)
        viewer->PreFrame(1.0 / 60.0);
    EXPECT_EQ(sim()->GetTaskManager()->GetRunState(), TaskManager::eSucceeded);
    // Exactly two dialogs appear, in order: the success message and then the gesture report. No
    // session report is made for this run.
    ASSERT_EQ(dialogs.log.size(), 2) << dialogs.log.join("\n").toStdString();
    EXPECT_TRUE(dialogs.log[0].startsWith("information|Task Successful|"));
    EXPECT_EQ(dialogs.log[1], "exec|VirtualGestureReportWindow");
    EXPECT_EQ(viewer->GetSessionReport(), nullptr);
}

}  // namespace
