#pragma once

// The viewer application: owns the frame loop over the shared simulation of the
// core, the main camera and its visibility mask, the lights, the two eye views
// of the virtual user, the keyboard control and the loading operations that the
// menus and the command line share.
#include "dtlite/Application.h"

#include "Cal3DModule.h"
#include "VisionImage.h"

#include <osg/Image>
#include <osg/MatrixTransform>
#include <osg/ref_ptr>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace dtlite {
class Camera;
class Object;
class OrbitMotionModel;
class View;
}
class BoneIKDemo;
class CameraGrabImageCallback;
class EyeRenderTargets;
class EyeVisionDisplay;
class HumanModel;
class VisionModel;
class MainWindow;
class Simulation;
class SimulationReport;
class QWidget;
class ViewerDialogs;

class Viewer : public dtlite::Application {
public:
    // mainWindow may be null (batch runs, tests); display null: OpenCV windows.
    explicit Viewer(MainWindow* mainWindow, EyeVisionDisplay* display = nullptr);

    // Frame hooks: the simulation step before drawing, eye vision after.
    void PreFrame(double dt) override;
    void PostFrame(double dt) override;
    bool KeyPressed(int key) override;
    bool KeyReleased(int key) override;

    // Loading operations (wait cursor, core calls, main window refresh); false
    // when the file did not load (what was loaded before stays).
    bool OpenConfiguration(const QString& path);
    bool OpenAvatar(const QString& path);
    bool OpenUserModel(const QString& path);
    bool OpenScene(const QString& path);
    bool OpenScenario(const QString& path);
    bool OpenWheelchair(const QString& path);
    void RemoveWheelchair();
    void SaveScene(const QString& path);
    void SaveScenario(const QString& path);
    bool OpenPosture(const QString& path);

    // Body preset from an avatar file name: woman, else boy, else man.
    static Cal3DModule::ModelType AvatarModelType(const std::string& path);

    void SetUpEyeViews();
    void UpdateEyeView(int eye);

    MainWindow* GetMainWindow() const { return m_mainWindow; }
    Simulation* GetSimulation() const { return m_simulation; }
    BoneIKDemo* GetIKDemo() const { return m_ikDemo.get(); }
    void SetDialogs(ViewerDialogs* dialogs) { m_dialogs = dialogs; }
    ViewerDialogs* GetDialogs() const;

    bool IsRunEnabled() const { return m_runEnabled; }
    void SetRunEnabled(bool on) { m_runEnabled = on; }
    // Set by the gesture panel, cleared by its watcher thread.
    bool IsGestureTest() const { return m_gestureTest.load(); }
    void SetGestureTest(bool on) { m_gestureTest.store(on); }
    // The flag itself, for the watcher thread that clears it.
    std::atomic<bool>* GetGestureTestFlag() { return &m_gestureTest; }

    // The current session report (null when none).
    SimulationReport* GetSessionReport() const { return m_sessionReport.get(); }
    void SetSessionReport(SimulationReport* report);
    void ForgetSessionReport();
    // Session report for the loaded human, scene and scenario (nothing without them).
    void StartSessionReport();

    // Main camera visibility bits.
    unsigned int GetCullMask() const;
    void SetCullMask(unsigned int mask);

    dtlite::Object* GetSimulationRootGraphics() const { return m_dtSimulationRootGraphics.get(); }
    osg::MatrixTransform* GetLineMeasure() const { return osg_line_measure.get(); }
    dtlite::OrbitMotionModel* GetMotionModel() const { return m_motionModel.get(); }
    dtlite::View* GetEyeView(int eye) const;
    dtlite::Camera* GetEyeCamera(int eye) const;
    osg::Image* GetEyeImage(int eye) const;
    // The magnified middle of the eye's field, as drawn off screen, and the
    // vision model that degrades it (the user's eyes at the inset's lens).
    osg::Image* GetEyeInsetImage(int eye) const;
    const VisionModel* GetInsetVisionModel() const { return m_insetVision.get(); }
    EyeRenderTargets* GetEyeRenderTargets() const { return m_eyeTargets.get(); }
    osg::Image* GetEyeDepthImage(int eye) const;
    CameraGrabImageCallback* GetGrabCallback(int eye) const;

    // Run-state change seen by the frame step: idle/running -> succeeded/failed.
    // Saves the session report, shows the outcome, offers the alternative
    // interaction sequences after a failure and the report window.
    void HandleEndOfRun(int state);
    // The alternative-interface walk on the phone-call model, in its dialog.
    void RunModalityCompensation();
    // Task visits of the last compensation walk.
    int GetLastWalkSteps() const { return m_lastWalkSteps; }

    // Folder of the saved session reports ("SimulationReports" by default).
    void SetReportFolder(const std::string& folder) { m_reportFolder = folder; }
    const std::string& GetReportFolder() const { return m_reportFolder; }
    // Shows a copy of the session report modally (the report window sets it).
    typedef std::function<void(QWidget* parent, const SimulationReport& report)> ReportOpener;
    void SetReportOpener(ReportOpener opener) { m_reportOpener = std::move(opener); }
    // The pauses of the end of a run and of the walk (off in tests).
    void SetPauses(bool on) { m_pauses = on; }

protected:
    ~Viewer() override;

private:
    static void renderCallback(void* context);
    void computeEyeViewport(int eye, int& x, int& y, int& w, int& h) const;
    // The inset's vision model takes the user's eyes from the human model.
    void syncInsetVision(HumanModel* human);
    void refreshMainWindow();

    MainWindow* m_mainWindow;
    Simulation* m_simulation = nullptr;
    ViewerDialogs* m_dialogs = nullptr;
    EyeVisionDisplay* m_display;
    std::unique_ptr<EyeVisionDisplay> m_ownDisplay;
    bool m_runEnabled = true;
    std::atomic<bool> m_gestureTest{false};
    std::unique_ptr<SimulationReport> m_sessionReport;
    std::string m_reportFolder = "SimulationReports";
    ReportOpener m_reportOpener;
    bool m_pauses = true;
    int m_lastWalkSteps = 0;

    osg::ref_ptr<dtlite::OrbitMotionModel> m_motionModel;
    osg::ref_ptr<dtlite::OrbitMotionModel> m_eyeMotionModel[2];
    osg::ref_ptr<dtlite::View> m_eyeView[2];
    osg::ref_ptr<dtlite::Camera> m_eyeCamera[2];
    osg::ref_ptr<osg::Image> m_eyeImage[2];
    osg::ref_ptr<osg::Image> m_eyeDepthImage[2];
    osg::ref_ptr<osg::Image> m_eyeInsetImage[2];
    std::unique_ptr<EyeRenderTargets> m_eyeTargets;
    std::unique_ptr<VisionModel> m_insetVision;
    const HumanModel* m_insetHuman = nullptr;   // whose eyes the inset model has
    VisionImage m_shown[2];                     // what the eye windows show
    osg::ref_ptr<dtlite::Object> m_dtSimulationRootGraphics;
    osg::ref_ptr<osg::MatrixTransform> osg_line_measure;
    std::unique_ptr<BoneIKDemo> m_ikDemo;
};
