/*
 * Runs the 3D viewer around the simulation kernel. The constructor builds the main camera, three
 * lights, the osgDB search path, the simulation, and the IK demo, and registers renderCallback so
 * the kernel can force a frame. Each frame, PreFrame either runs an active IK demo or steps the
 * simulation, adds stats to a one-user session report, and calls HandleEndOfRun when the run state
 * moves from idle or running to succeeded or failed; it then places both eye cameras at the
 * human's eyes. PostFrame passes the captured eye images through the human's vision model and a
 * second inset model and shows the result. SetUpEyeViews does nothing until a human exists; the
 * loaders call it again after loading.
 */
#include "Viewer.h"

#include "CameraGrabImageCallback.h"
#include "EyeRenderTargets.h"
#include "EyeVisionDisplay.h"
#include "FovealInset.h"
#include "MainWindow.h"
#include "SimulationCascadeWindow.h"
#include "QtModalityWalkHost.h"
#include "SessionReportFiles.h"
#include "SimulationPanel.h"
#include "ViewerDialogs.h"
#include "VirtualGesturePanel.h"
#include "dtlite/Camera.h"
#include "dtlite/InfiniteLight.h"
#include "dtlite/Object.h"
#include "dtlite/OrbitMotionModel.h"
#include "dtlite/Scene.h"
#include "dtlite/View.h"
#include "dtlite/Window.h"

#include "GuiModalityCompensationDialog.h"
#include "ModalityCompensation.h"
#include "ModalityCompensationWalk.h"

#include "BoneIKDemo.h"
#include "CSimKernelLibrary.h"
#include "DataUserStats.h"
#include "ExpPosture.h"
#include "HumanModel.h"
#include "NodeMasks.h"
#include "SceneModel.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationReport.h"
#include "Task.h"
#include "TaskManager.h"
#include "VisionModel.h"
#include "WheelchairModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QThread>

#include <osg/Geode>
#include <osg/Material>
#include <osg/ShapeDrawable>
#include <osgDB/Registry>
#include <osgGA/GUIEventAdapter>

#include <ode/ode.h>

#include <algorithm>
#include <cstdio>

namespace {

// The main camera starts with always-on and scene nodes. Eye cameras see scene nodes only, and
// OpenPosture later ORs the human mesh bit into the main mask.
const unsigned int kInitialCullMask = NodeMasks::kAlwaysOn | NodeMasks::kScene;
const unsigned int kEyeCullMask = NodeMasks::kScene;
const unsigned int kHumanGraphicsBits = NodeMasks::kHumanMesh;
// The distance one IK key press moves a target along one axis.
const double kIkStep = 0.2;
const char* const kEyeViewNames[2] = {"Left Eye View", "Right Eye View"};
const char* const kEyeCameraNames[2] = {"Left Eye Camera", "Right Eye Camera"};
const char* const kEyeWindowTitles[2] = {"Left Eye User Vision", "Right Eye User Vision"};
// The eye cameras' lens; the strip at the top of the 3D view shows each eye
// small, the eye windows show the off-screen images the vision model degrades.
const double kEyeFovDeg = 60.0;
// Each eye's viewport in the strip: the left eye at x 0, the right eye at x 200.
const int kEyeStripWidth = 200;
const int kEyeStripHeight = 160;

// Wait cursor for the length of a load; only where a GUI exists.
class WaitCursor {
public:
    // The cursor is only set when the application object is a QGuiApplication, so runs without a
    // GUI skip it. Release clears m_on, which makes the destructor do nothing, so a caller can
    // drop the cursor before showing a box.
    WaitCursor() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { Release(); }
    void Release()
    {
        if (m_on) QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on;
};

// Local 8-bit encoding, used for every path handed to the simulation and to osgDB.
std::string toStd(const QString& s) { return s.toLocal8Bit().toStdString(); }

// Builds a marker: an arrow along +z, with a shaft from z 0 to 0.3 and a cone centred at 0.3, plus
// a small red sphere at the origin. Node mask 0 hides it from every camera until a mask is set.
osg::MatrixTransform* createLineMeasure()
{
    osg::ref_ptr<osg::MatrixTransform> root = new osg::MatrixTransform;
    root->setName("osg_line_measure");

    osg::ref_ptr<osg::Geode> arrow = new osg::Geode;
    arrow->setName("osg_line_measure->arrow");
    osg::ref_ptr<osg::ShapeDrawable> shaft =
        new osg::ShapeDrawable(new osg::Cylinder(osg::Vec3(0, 0, 0.15f), 0.005f, 0.3f));
    shaft->setColor(osg::Vec4(1.0f, 0.85f, 0.1f, 1.0f));
    osg::ref_ptr<osg::ShapeDrawable> head =
        new osg::ShapeDrawable(new osg::Cone(osg::Vec3(0, 0, 0.3f), 0.015f, 0.05f));
    head->setColor(osg::Vec4(1.0f, 0.5f, 0.0f, 1.0f));
    arrow->addDrawable(shaft.get());
    arrow->addDrawable(head.get());

    osg::ref_ptr<osg::Geode> sphere = new osg::Geode;
    sphere->setName("osg_line_measure->sphere");
    osg::ref_ptr<osg::ShapeDrawable> ball = new osg::ShapeDrawable(new osg::Sphere(osg::Vec3(), 0.02f));
    ball->setColor(osg::Vec4(1.0f, 0.2f, 0.2f, 1.0f));
    sphere->addDrawable(ball.get());

    root->addChild(arrow.get());
    root->addChild(sphere.get());
    root->setNodeMask(0);
    // release() hands the node out without its count reaching zero; the caller's ref_ptr must
    // adopt it.
    return root.release();
}

}  // namespace

Viewer::Viewer(MainWindow* mainWindow, EyeVisionDisplay* display)
    : dtlite::Application(1250, 700), m_mainWindow(mainWindow), m_display(display)
{
    // Without a display from the caller, the viewer makes and owns a highgui one, so m_display is
    // never null afterwards.
    if (!m_display) {
        m_ownDisplay.reset(new HighguiEyeVisionDisplay);
        m_display = m_ownDisplay.get();
    }

    osg_line_measure = createLineMeasure();

    // Main camera and the orbit control of it; the eye cameras get their own
    // models (the eye placement from the body overrides them every frame).
    GetCamera()->SetTransformLookAt(osg::Vec3d(0, -3, 1.8), osg::Vec3d(0, 0, 0.5), osg::Vec3d(0, 0, 1));
    // The orbit model drives the main camera. Each eye gets its own model, which SetUpEyeViews
    // later binds to that eye's camera.
    m_motionModel = new dtlite::OrbitMotionModel(this);
    m_motionModel->SetTarget(GetCamera());
    for (int eye = 0; eye < 2; ++eye) m_eyeMotionModel[eye] = new dtlite::OrbitMotionModel(this);
    m_eyeTargets.reset(new EyeRenderTargets);
    m_insetVision.reset(new VisionModel);

    // Three infinite lights instead of the view's head light.
    GetScene()->UseSceneLight(false);
    GetView()->SetScene(GetScene());
    // Each row holds the two vectors given to SetTransform: the first three values, then the last
    // three.
    const double lights[3][6] = {
        {1, 1, 30, 140, -30, 0}, {-4, -5, 30, -140, -30, 0}, {0, 0, 30, 30, -30, 0}};
    for (int i = 0; i < 3; ++i) {
        osg::ref_ptr<dtlite::InfiniteLight> light = new dtlite::InfiniteLight(i, "defaultInfiniteLight");
        light->SetAmbient(osg::Vec4(0, 0, 0, 1));
        light->SetDiffuse(osg::Vec4(0.7f, 0.7f, 0.7f, 1));
        light->SetTransform(osg::Vec3d(lights[i][0], lights[i][1], lights[i][2]),
                            osg::Vec3d(lights[i][3], lights[i][4], lights[i][5]));
        GetScene()->AddLight(light.get());
    }

    // Data search path (';'-separated as written; osgDB splits on ':' here).
    osgDB::FilePathList paths;
    for (const QString& p : QString("../data;../../data;data;./data;.").split(';')) paths.push_back(toStd(p));
    osgDB::Registry::instance()->setDataFilePathList(paths);

    // The kernel is initialised before the simulation is fetched. The simulation can still be
    // null, so each later use checks it.
    CSimKernelLibrary::Instance()->Initialize(false);
    m_simulation = CSimKernelLibrary::Instance()->GetSimulation();
    if (m_mainWindow) {
        if (m_mainWindow->GetCascadeWindow()) m_mainWindow->GetCascadeWindow()->SetSimulation(m_simulation);
        if (m_mainWindow->GetSimulationPanel()) m_mainWindow->GetSimulationPanel()->SetViewer(this, m_simulation);
    }
    if (m_simulation) {
        // The line measure hangs under the simulation's own graph; the destructor removes it again
        // before releasing it.
        if (m_simulation->GetOsgRepresentation()) m_simulation->GetOsgRepresentation()->addChild(osg_line_measure.get());
        m_simulation->SetCamera(GetCamera()->GetOSGCamera(), m_motionModel->GetManipulator());
    }

    SetUpEyeViews();

    // A single scene object holds both the simulation graph and the IK demo graph.
    m_dtSimulationRootGraphics = new dtlite::Object("m_dtSimulationRootGraphics");
    GetScene()->AddDrawable(m_dtSimulationRootGraphics.get());
    if (m_simulation) m_dtSimulationRootGraphics->AddChild(m_simulation->GetOsgRepresentation());

    std::printf("\n%s\n", SimKernelObject::GetParamsString().c_str());
    std::fflush(stdout);

    SetCullMask(kInitialCullMask);

    if (m_simulation) {
        // The IK demo works on the same simulation and puts its graph under the root object.
        m_ikDemo.reset(new BoneIKDemo(m_simulation, 0));
        m_dtSimulationRootGraphics->AddChild(m_ikDemo->GetOsgRepresentation());
    }

    // Registered last, once everything that Frame touches exists.
    SimKernelObject::SetRenderCallback(&Viewer::renderCallback, this);
}

Viewer::~Viewer()
{
    // Unregistered first, so the kernel can no longer trigger Frame while the viewer is being torn
    // down.
    SimKernelObject::SetRenderCallback(nullptr, nullptr);
    GetScene()->RemoveAllDrawables();
    std::printf("Destroying Viewer...\n");
    std::fflush(stdout);
    if (m_simulation && m_simulation->GetOsgRepresentation())
        m_simulation->GetOsgRepresentation()->removeChild(osg_line_measure.get());
    if (m_simulation) m_simulation->SetCamera(nullptr, nullptr);
    m_ikDemo.reset();
    // The render targets are detached before the eye views they were attached to are removed.
    if (m_eyeTargets) m_eyeTargets->Detach();
    for (int eye = 0; eye < 2; ++eye) {
        if (m_eyeView[eye].valid()) RemoveView(m_eyeView[eye].get());
        m_eyeView[eye] = nullptr;
        m_eyeCamera[eye] = nullptr;
        m_eyeImage[eye] = nullptr;
        m_eyeDepthImage[eye] = nullptr;
        m_eyeInsetImage[eye] = nullptr;
        m_eyeMotionModel[eye] = nullptr;
    }
    m_eyeTargets.reset();
    m_motionModel = nullptr;
    m_dtSimulationRootGraphics = nullptr;
    osg_line_measure = nullptr;
}

ViewerDialogs* Viewer::GetDialogs() const
{
    // Falls back to the shared default when no dialogs object was set.
    return m_dialogs ? m_dialogs : QtViewerDialogs::Default();
}

void Viewer::renderCallback(void* context)
{
    Viewer* viewer = static_cast<Viewer*>(context);
    if (!viewer) return;
    // Frame draws into the widget when one is shown (a synchronous repaint).
    viewer->Frame(0.0);
}

unsigned int Viewer::GetCullMask() const { return GetCamera()->GetCullMask(); }

void Viewer::SetCullMask(unsigned int mask) { GetCamera()->SetCullMask(mask); }

// Matches substrings in three spellings each. "defaultwoman" is tested before "boy", so a path
// holding both gives eWoman, and anything else gives eMan; for example "avatars/Boy01.xml" gives
// eBoy.
Cal3DModule::ModelType Viewer::AvatarModelType(const std::string& path)
{
    auto has = [&path](const char* s) { return path.find(s) != std::string::npos; };
    if (has("defaultwoman") || has("DEFAULTWOMAN") || has("DefaultWoman")) return Cal3DModule::eWoman;
    if (has("boy") || has("BOY") || has("Boy")) return Cal3DModule::eBoy;
    return Cal3DModule::eMan;
}

void Viewer::refreshMainWindow()
{
    if (m_mainWindow) m_mainWindow->RefreshFromSimulation();
}

bool Viewer::OpenConfiguration(const QString& path)
{
    WaitCursor cursor;
    bool ok = false;
    if (m_simulation) {
        // Reset runs even when the load failed.
        ok = m_simulation->LoadConfigurationFile3D(toStd(path));
        m_simulation->Reset();
    }
    // A configuration may bring a human: its eyes need views too.
    SetUpEyeViews();
    refreshMainWindow();
    return ok;
}

bool Viewer::OpenAvatar(const QString& path)
{
    WaitCursor cursor;
    bool ok = false;
    if (m_simulation) {
        const std::string p = toStd(path);
        // CreateHumanModel runs only if the file was accepted. The eye views are set up whatever
        // the result.
        ok = m_simulation->SetHumanFile_AvatarXml(p, AvatarModelType(p)) && m_simulation->CreateHumanModel();
        SetUpEyeViews();
    }
    refreshMainWindow();
    return ok;
}

bool Viewer::OpenUserModel(const QString& path)
{
    WaitCursor cursor;
    bool ok = false;
    if (m_simulation)
        ok = m_simulation->SetHumanFile_UserModelCurrent(toStd(path)) && m_simulation->CreateHumanModel();
    SetUpEyeViews();
    refreshMainWindow();
    return ok;
}

bool Viewer::OpenScene(const QString& path)
{
    WaitCursor cursor;
    const bool ok = m_simulation && m_simulation->LoadSceneModel(toStd(path));
    refreshMainWindow();
    return ok;
}

bool Viewer::OpenScenario(const QString& path)
{
    // The cursor is released before any warning box, so the box does not show a wait cursor. Reset
    // and the refresh follow whether or not the load worked.
    WaitCursor cursor;
    if (!m_simulation) {
        cursor.Release();
        refreshMainWindow();
        return false;
    }
    m_simulation->SetScenarioFile(toStd(path));
    const bool ok = m_simulation->LoadScenarioFile();
    cursor.Release();
    if (!ok)
        GetDialogs()->warning(m_mainWindow, QObject::tr("Invalid scenario"),
                              QObject::tr("Error while loading scenario file: load first the correct scene."));
    m_simulation->Reset();
    refreshMainWindow();
    return ok;
}

bool Viewer::OpenWheelchair(const QString& path)
{
    WaitCursor cursor;
    const bool ok = m_simulation && m_simulation->LoadWheelchairModel(toStd(path));
    refreshMainWindow();
    return ok;
}

void Viewer::RemoveWheelchair()
{
    WaitCursor cursor;
    if (m_simulation) m_simulation->RemoveWheelchairModel();
}

void Viewer::SaveScene(const QString& path)
{
    WaitCursor cursor;
    if (m_simulation && m_simulation->GetSceneModel()) m_simulation->GetSceneModel()->SaveXML(toStd(path));
}

void Viewer::SaveScenario(const QString& path)
{
    WaitCursor cursor;
    if (m_simulation && m_simulation->GetTaskManager())
        m_simulation->GetTaskManager()->SaveScenarioToXml(toStd(path));
}

bool Viewer::OpenPosture(const QString& path)
{
    WaitCursor cursor;
    // Fails without a human. On success the posture's angles go into the current configuration and
    // are applied, and the human mesh bit is added to the main camera's mask so the body is drawn.
    if (!m_simulation || !m_simulation->GetHumanModel()) return false;
    ExpPosture posture(toStd(path));
    HumanModel* human = m_simulation->GetHumanModel();
    // An unreadable posture would leave the body as it is; say so instead of
    // pretending it was applied.
    if (!posture.IsValid()) {
        std::printf("Posture file \"%s\" could not be read: %s\n", toStd(path).c_str(), posture.GetError().c_str());
        std::fflush(stdout);
        return false;
    }
    posture.SetAnglesToDataConfiguration(human->GetCurrentConfiguration());
    human->ApplyConfiguration();
    SetCullMask(GetCullMask() | kHumanGraphicsBits);
    return true;
}

// Both eyes are 200 by 160, at window height minus 160. In a 700-high window that is y 540; the
// left eye is at x 0 and the right at x 200.
void Viewer::computeEyeViewport(int eye, int& x, int& y, int& w, int& h) const
{
    w = kEyeStripWidth;
    h = kEyeStripHeight;
    x = eye == 0 ? 0 : kEyeStripWidth;
    y = GetWindow()->GetHeight() - kEyeStripHeight;
}

// Can be called again. The view, images, and camera of an eye are made only the first time, and
// AddView runs only when the view is not yet in the viewer. Vision fields, camera settings,
// Attach, and display Open are redone on each call. Returns at once without a human, so no eye
// views exist before one is loaded.
void Viewer::SetUpEyeViews()
{
    HumanModel* human = m_simulation ? m_simulation->GetHumanModel() : nullptr;
    if (!human) return;
    VisionModel* vision = human->GetVisionModel();
    for (int eye = 0; eye < 2; ++eye) {
        if (!m_eyeView[eye].valid()) {
            m_eyeView[eye] = new dtlite::View(kEyeViewNames[eye]);
            m_eyeImage[eye] = new osg::Image;
            m_eyeDepthImage[eye] = new osg::Image;
            m_eyeInsetImage[eye] = new osg::Image;
            m_eyeCamera[eye] = new dtlite::Camera(kEyeCameraNames[eye], GetWindow());
        }
        if (vision) {
            // Sizes each eye's visual field to the off-screen render target and gives it the lens
            // angle used by the eye camera.
            vision->SetVisualField(eye, EyeRenderTargets::kWidth, EyeRenderTargets::kHeight);
            vision->SetFieldOfView(eye, kEyeFovDeg);
        }
    }
    // The inset model is matched to this human before the cameras are configured.
    syncInsetVision(human);
    for (int eye = 0; eye < 2; ++eye) {
        dtlite::Camera* cam = m_eyeCamera[eye].get();
        int x, y, w, h;
        computeEyeViewport(eye, x, y, w, h);
        cam->SetViewport(x, y, w, h);
        cam->SetClearColorAndDepth(true);
        // The aspect ratio is 200 / 160 = 1.25, with near 0.02 and far 5000.
        cam->SetPerspectiveParams(kEyeFovDeg, static_cast<double>(kEyeStripWidth) / kEyeStripHeight, 0.02, 5000.0);
        osg::Camera* oc = cam->GetOSGCamera();
        // Near and far are not recomputed, and the projection stays fixed when the window resizes.
        // POST_RENDER orders 1 and 2 draw the eyes after the main camera, left before right.
        oc->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
        oc->setProjectionResizePolicy(osg::Camera::FIXED);
        oc->setRenderOrder(osg::Camera::POST_RENDER, 1 + eye);
        m_eyeMotionModel[eye]->SetTarget(cam);
        cam->SetCullMask(kEyeCullMask);
        m_eyeView[eye]->SetScene(GetScene());
        m_eyeView[eye]->SetCamera(cam);
        if (!ContainsView(m_eyeView[eye].get())) AddView(m_eyeView[eye].get());
        // The eye's view is attached to the render targets with the eye cull mask on each call.
        m_eyeTargets->Attach(eye, m_eyeView[eye]->GetOsgViewerView(), GetWindow()->GetOsgWindow(), kEyeCullMask);
        m_display->Open(eye, kEyeWindowTitles[eye]);
    }
}

void Viewer::UpdateEyeView(int eye)
{
    // Ignores eye indices other than 0 and 1, and eyes whose camera is not made yet.
    if (eye < 0 || eye > 1 || !m_eyeCamera[eye].valid()) return;
    HumanModel* human = m_simulation ? m_simulation->GetHumanModel() : nullptr;
    if (!human) return;
    dtlite::Camera* cam = m_eyeCamera[eye].get();
    // Places the camera at the human's eye matrix, restores the viewport and projection, then arms
    // the targets to capture the eye, depth, and inset images of this frame.
    cam->SetTransform(human->GetEyeMatrix(eye));
    int x, y, w, h;
    computeEyeViewport(eye, x, y, w, h);
    cam->SetViewport(x, y, w, h);
    cam->SetPerspectiveParams(kEyeFovDeg, static_cast<double>(kEyeStripWidth) / kEyeStripHeight, 0.01, 5000.0);
    m_eyeTargets->Arm(eye, m_eyeImage[eye].get(), m_eyeDepthImage[eye].get(), m_eyeInsetImage[eye].get());
}

void Viewer::PreFrame(double)
{
    // An active IK demo takes the frame instead of the simulation, and no end of run can be
    // detected meanwhile.
    if (m_ikDemo && m_ikDemo->IsActive()) {
        m_ikDemo->Run();
    } else if (m_runEnabled && m_simulation) {
        TaskManager* tasks = m_simulation->GetTaskManager();
        // The state is read before the step, so HandleEndOfRun fires once, on the frame the state
        // changes. With no task manager the value is 0.
        const int before = tasks ? tasks->GetRunState() : 0;
        m_simulation->Update();
        m_simulation->RunStep(m_gestureTest.load());

        HumanModel* human = m_simulation->GetHumanModel();
        // Stats are added only while the report has exactly one user.
        if (m_sessionReport && m_sessionReport->GetNumUsers() == 1 && human)
            m_sessionReport->GetUserStats(0)->AddCurrentStats(human);

        // The task manager is fetched again after the step instead of reusing the earlier pointer.
        tasks = m_simulation->GetTaskManager();
        if (tasks && !tasks->GetWaitFlag()) {
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
            if (m_mainWindow && m_mainWindow->GetSimulationPanel()) m_mainWindow->GetSimulationPanel()->RefreshPanel();
        }
        if (tasks) {
            const int after = tasks->GetRunState();
            // A run that went straight from idle to succeeded or failed also counts as ended.
            if ((before == TaskManager::eIdle || before == TaskManager::eRunning) &&
                (after == TaskManager::eSucceeded || after == TaskManager::eFailed))
                HandleEndOfRun(after);
        }
    }
    if (m_runEnabled && m_simulation) {
        HumanModel* human = m_simulation->GetHumanModel();
        // Eye cameras follow the body only when the human has eye transforms and a vision model,
        // and the left eye camera exists.
        if (human && human->HasEyeTransforms() && human->GetVisionModel() && m_eyeCamera[0].valid()) {
            UpdateEyeView(0);
            UpdateEyeView(1);
        }
    }
}

void Viewer::PostFrame(double)
{
    HumanModel* human = m_simulation ? m_simulation->GetHumanModel() : nullptr;
    // Without a human or a vision model, nothing is shown for either eye.
    if (!human || !human->GetVisionModel()) return;
    VisionModel* vision = human->GetVisionModel();
    // The inset model is synced again when the human object differs from the last one synced.
    if (human != m_insetHuman) syncInsetVision(human);
    for (int eye = 0; eye < 2; ++eye) {
        if (!m_eyeView[eye].valid()) continue;
        // Until a frame was drawn there is nothing to see (and no stale image to show).
        if (!vision->SetInputImage(eye, m_eyeImage[eye].get())) continue;
        vision->Update(eye);
        // The inset sees the veil and the adaptation of the whole field.
        if (!m_insetVision->SetInputImage(eye, m_eyeInsetImage[eye].get()) ||
            !m_insetVision->SetSurround(eye, vision->GetMeanLuminance(eye), vision->GetCentreVeil(eye))) {
            m_display->Show(eye, vision->GetOutputImage(eye));
            continue;
        }
        m_insetVision->Update(eye);
        // The full-field output and the inset output are composed into m_shown[eye], which is what
        // the display receives.
        FovealInset::Compose(vision->GetOutputImage(eye), m_insetVision->GetOutputImage(eye),
                             EyeRenderTargets::kMagnification, m_shown[eye]);
        m_display->Show(eye, m_shown[eye]);
    }
}

void Viewer::syncInsetVision(HumanModel* human)
{
    m_insetHuman = human;
    if (!human) return;
    m_insetVision->SetProfile(human->GetSensoryProfile());
    m_insetVision->SetSettings(human->GetVisionModel()->GetSettings());
    for (int eye = 0; eye < 2; ++eye) {
        m_insetVision->SetVisualField(eye, EyeRenderTargets::kInsetWidth, EyeRenderTargets::kInsetHeight);
        m_insetVision->SetFieldOfView(eye, EyeRenderTargets::InsetFieldOfView(human->GetVisionModel()->GetFieldOfView(eye)));
    }
}

bool Viewer::KeyPressed(int key)
{
    typedef osgGA::GUIEventAdapter E;
    WheelchairModel* wheelchair = m_simulation ? m_simulation->GetWheelchairModel() : nullptr;
    // When both a wheelchair and the IK demo exist, the same key reaches both: 'a', 'd', 'w', 's',
    // and 'q' drive the chair and move IK target 0 together. The function returns false for every
    // key.
    if (wheelchair) {
        dBodyID left = wheelchair->GetPartBody("LeftRearWheel");
        dBodyID right = wheelchair->GetPartBody("RightRearWheel");
        switch (key) {
        case 'a': wheelchair->Move("TurnLeft"); break;
        case 'd': wheelchair->Move("TurnRight"); break;
        case 'w': wheelchair->Move("MoveForward"); break;
        case 's': wheelchair->Move("MoveBackward"); break;
        case 'q': {
            // Spin each rear wheel about its own axle (local x, in world axes).
            dBodyID bodies[2] = {left, right};
            const double speed[2] = {10.0, -10.0};
            for (int i = 0; i < 2; ++i) {
                if (!bodies[i]) continue;
                const dReal* r = dBodyGetRotation(bodies[i]);
                // ODE's rotation is 3x4 row-major, so entries 0, 4, and 8 form the body's local x
                // axis in world coordinates. Scaling that axis gives the spin: +10 for the left
                // wheel, -10 for the right.
                dBodySetAngularVel(bodies[i], r[0] * speed[i], r[4] * speed[i], r[8] * speed[i]);
            }
            break;
        }
        default: break;
        }
    }
    if (m_ikDemo) {
        switch (key) {
        // Letter keys move IK target 0, and arrow and page keys move target 1, each press shifting
        // one axis by 0.2.
        case 'a': m_ikDemo->MoveTarget(0, kIkStep, 0, 0); break;
        case 'd': m_ikDemo->MoveTarget(0, -kIkStep, 0, 0); break;
        case 's': m_ikDemo->MoveTarget(0, 0, kIkStep, 0); break;
        case 'w': m_ikDemo->MoveTarget(0, 0, -kIkStep, 0); break;
        case 'e': m_ikDemo->MoveTarget(0, 0, 0, kIkStep); break;
        case 'q': m_ikDemo->MoveTarget(0, 0, 0, -kIkStep); break;
        case E::KEY_Left: m_ikDemo->MoveTarget(1, kIkStep, 0, 0); break;
        case E::KEY_Right: m_ikDemo->MoveTarget(1, -kIkStep, 0, 0); break;
        case E::KEY_Down: m_ikDemo->MoveTarget(1, 0, kIkStep, 0); break;
        case E::KEY_Up: m_ikDemo->MoveTarget(1, 0, -kIkStep, 0); break;
        case E::KEY_Page_Up: m_ikDemo->MoveTarget(1, 0, 0, kIkStep); break;
        case E::KEY_Page_Down: m_ikDemo->MoveTarget(1, 0, 0, -kIkStep); break;
        default: break;
        }
    }
    return false;
}

bool Viewer::KeyReleased(int) { return false; }

// Each eye accessor returns null for an index other than 0 or 1.
dtlite::View* Viewer::GetEyeView(int eye) const { return eye == 0 || eye == 1 ? m_eyeView[eye].get() : nullptr; }
dtlite::Camera* Viewer::GetEyeCamera(int eye) const { return eye == 0 || eye == 1 ? m_eyeCamera[eye].get() : nullptr; }
osg::Image* Viewer::GetEyeImage(int eye) const { return eye == 0 || eye == 1 ? m_eyeImage[eye].get() : nullptr; }
osg::Image* Viewer::GetEyeInsetImage(int eye) const
{
    return eye == 0 || eye == 1 ? m_eyeInsetImage[eye].get() : nullptr;
}
osg::Image* Viewer::GetEyeDepthImage(int eye) const
{
    return eye == 0 || eye == 1 ? m_eyeDepthImage[eye].get() : nullptr;
}
CameraGrabImageCallback* Viewer::GetGrabCallback(int eye) const
{
    // Null also before the eye's view exists or without render targets.
    if ((eye != 0 && eye != 1) || !m_eyeView[eye].valid() || !m_eyeTargets) return nullptr;
    return m_eyeTargets->GetGrab(eye, false);
}

// Takes ownership; any earlier report is deleted.
void Viewer::SetSessionReport(SimulationReport* report) { m_sessionReport.reset(report); }

void Viewer::ForgetSessionReport() { m_sessionReport.reset(); }

// Replaces any current report with a new one built for the simulation.
void Viewer::StartSessionReport() { m_sessionReport.reset(SessionReportFiles::Create(m_simulation)); }

void Viewer::HandleEndOfRun(int state)
{
    // The report is saved first: task outcomes are recorded, the file is written under
    // m_reportFolder, and the path or the failure is printed. Feedback then shows as a warning on
    // failure, or as information otherwise.
    if (m_sessionReport) {
        SessionReportFiles::RecordTaskOutcomes(*m_sessionReport, m_simulation ? m_simulation->GetTaskManager() : nullptr);
        const std::string path = SessionReportFiles::Save(*m_sessionReport, m_reportFolder);
        if (path.empty())
            std::printf("Could not save the simulation session report \"%s\" under \"%s\".\n",
                        m_sessionReport->GetName().c_str(), m_reportFolder.c_str());
        else
            std::printf("Simulation session report saved to \"%s\".\n", path.c_str());
        std::fflush(stdout);
    }
    TaskManager* tasks = m_simulation ? m_simulation->GetTaskManager() : nullptr;
    const std::string feedback = SessionReportFiles::EndFeedback(tasks, state);
    const QString text = QString::fromStdString(feedback);
    ViewerDialogs* dialogs = GetDialogs();
    if (state == TaskManager::eFailed) {
        dialogs->warning(m_mainWindow, QObject::tr("Task Failed"), text);
        SceneModel* scene = m_simulation ? m_simulation->GetSceneModel() : nullptr;
        // The compensation walk is offered only after a failure, and only if the scene has objects
        // with interfaces; declining prints the feedback.
        if (scene && !scene->GetObjectsWithInterfaces().empty()) {
            if (dialogs->question(m_mainWindow, QObject::tr("Alternative Interfaces found in the scene!"),
                                  QObject::tr("Alternative interfaces found in the scene. Do you want to try the "
                                              "alternative ways to perform the scenario?"))) {
                RunModalityCompensation();
            } else {
                std::printf("%s\n", feedback.c_str());
                std::fflush(stdout);
            }
        }
    } else {
        dialogs->information(m_mainWindow, QObject::tr("Task Successful"), text);
    }

    VirtualGesturePanel* gestures = m_mainWindow ? m_mainWindow->GetGesturePanel() : nullptr;
    // A gesture test drops the report, which was already saved above, and hands over to the
    // gesture panel without asking about the report window.
    if (gestures && gestures->HasGestureCamera()) {
        // A gesture test reports through the gesture panel instead.
        ForgetSessionReport();
        gestures->slot_onShowGestureReport();
        return;
    }
    if (m_sessionReport &&
        dialogs->questionOkNo(m_mainWindow, QObject::tr("Show Simulation Session Report?"),
                              QObject::tr("Do you want to display the Simulation Session Report window?"))) {
        // The opener gets a copy, so the viewer's own report can be dropped right after. The
        // one-second sleep happens only when pauses are on.
        if (m_reportOpener) {
            SimulationReport copy(*m_sessionReport, true);
            m_reportOpener(m_mainWindow, copy);
            if (m_pauses) QThread::msleep(1000);
        } else {
            std::printf("The simulation session report window is not available; the report file was kept.\n");
            std::fflush(stdout);
        }
    }
    // The report is dropped whether or not it was shown.
    ForgetSessionReport();
}

void Viewer::RunModalityCompensation()
{
    // Loads the compensation data with default settings. On failure the host shows the load error.
    // Otherwise the dialog is built from the models and interfaces, shown, and prepared; the walk
    // then runs to its end against it, and the dialog runs modally through the dialogs object.
    ModalityWalkSettings settings;
    ModalityCompensation data;
    QtModalityWalkHost host(GetDialogs(), m_mainWindow, m_pauses);
    if (!data.Load(settings)) {
        // Without the three files there is nothing to walk; say why.
        host.Warning(QObject::tr("Alternative Interfaces").toStdString(), data.GetLastError());
        return;
    }
    GuiModalityCompensationDialog dialog(data.GetModels(), data.GetInterfaces(), nullptr);
    dialog.show();
    ModalityCompensation::PrepareDialog(dialog, settings);
    ModalityCompensationWalk walk(dialog.GetCurrentModel(), settings);
    // The step count of the finished walk is kept in m_lastWalkSteps.
    m_lastWalkSteps = walk.RunToEnd(&dialog, data.GetSpeech(), &host);
    GetDialogs()->exec(&dialog);
}
