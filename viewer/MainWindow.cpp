/*
 * Builds the viewer's main window and routes user commands to the viewer. The constructor makes
 * the menus, two toolbars and five docks. SetViewer installs the 3D widget and hands the
 * simulation to the simulation and tree panels, and RefreshFromSimulation re-attaches the panels
 * after a finished cascade. File commands ask for a path through GetDialogs, with the start folder
 * passed through ResolveFolder, then call the viewer and report the outcome. Visibility toggles
 * set or clear bits of the viewer's cull mask; until SetViewer gives a viewer, the model, save and
 * cull-mask commands return without effect.
 */
#include "MainWindow.h"

#include "DependencyTreePanel.h"
#include "DesignReporterWindow.h"
#include "GaitPanel.h"
#include "NodeMasks.h"
#include "SimulationCascadeWindow.h"
#include "SimulationPanel.h"
#include "SimulationReportWindow.h"
#include "Viewer.h"
#include "ViewerDialogs.h"
#include "VirtualGesturePanel.h"
#include "WheelchairPanel.h"
#include "dtlite/Log.h"
#include "dtlite/OsgGLWidget.h"
#include "dtlite/Window.h"

#include "BoneIKDemo.h"
#include "SceneModel.h"
#include "SimulationReport.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

// createActions must run before createDocks, which hands each dock its View menu action.
// createToolbars fills the m_actShow pointers that RefreshFromSimulation checks later.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("OrvSim3DMainWindow");
    setWindowTitle(tr("OrvSim-3D - Orvane 3D Core Simulation Viewer v") + QString("1.5"));
    // The icon path is relative to the working folder; without the file the window keeps its
    // default icon.
    if (QFileInfo::exists("images/orvane-logo.ico")) setWindowIcon(QIcon("images/orvane-logo.ico"));
    statusBar()->show();
    resize(1250, 900);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    createActions();
    createToolbars();
    createDocks();

    // Both tool windows get no parent, so they are separate top-level windows that start hidden
    // and are deleted in the destructor. A finished cascade refreshes the panels the same way a
    // load does.
    m_cascadeWindow = new SimulationCascadeWindow(nullptr);
    m_cascadeWindow->hide();
    connect(m_cascadeWindow, &SimulationCascadeWindow::cascadeFinished, this, &MainWindow::RefreshFromSimulation);
    m_designReporterWindow = new DesignReporterWindow(nullptr);
    m_designReporterWindow->hide();
}

MainWindow::~MainWindow()
{
    delete m_cascadeWindow;
    delete m_designReporterWindow;
}

ViewerDialogs* MainWindow::GetDialogs() const
{
    // Dialogs set in m_dialogs take precedence; otherwise QtViewerDialogs::Default() supplies
    // them.
    return m_dialogs ? m_dialogs : QtViewerDialogs::Default();
}

void MainWindow::createActions()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Each entry pairs the menu text and status tip with the slot that its triggered signal calls.
    struct FileEntry {
        const char* text;
        const char* tip;
        void (MainWindow::*slot)();
    };
    const FileEntry entries[] = {
        {"Open Avatar Model...", "Open an existing Avatar Model file.", &MainWindow::slot_onOpenAvatarModelFile},
        {"Open Virtual User Model...", "Open an existing User Model file.", &MainWindow::slot_onOpenUserModelFile},
        {"Open Scene Model File...", "Open an existing 3D Scene Model file.", &MainWindow::slot_onOpenSceneModelFile},
        {"Open Wheelchair Model File...", "Open an existing Wheelchair Model file.",
         &MainWindow::slot_onOpenWheelchairModelFile},
        {"Open Scenario File...", "Open an existing Scenario file.", &MainWindow::slot_onOpenScenarioFile},
    };
    for (const FileEntry& e : entries) {
        QAction* a = file->addAction(tr(e.text));
        a->setStatusTip(tr(e.tip));
        connect(a, &QAction::triggered, this, e.slot);
    }
    file->addSeparator();
    QAction* config = file->addAction(tr("&Open Configuration File..."));
    config->setStatusTip(tr("Open a Configuration file."));
    connect(config, &QAction::triggered, this, &MainWindow::slot_onOpenConfigurationFile);
    QAction* report = file->addAction(tr("Open Simulation Session Report..."));
    report->setStatusTip(tr("Open a saved Simulation Session Report."));
    connect(report, &QAction::triggered, this, &MainWindow::slot_onOpenSessionReport);
    file->addSeparator();
    QAction* exitAct = file->addAction(tr("E&xit"));
    exitAct->setShortcut(QKeySequence(tr("Ctrl+Q")));
    exitAct->setStatusTip(tr("Exit the application"));
    connect(exitAct, &QAction::triggered, this, &MainWindow::slot_onExit);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The toolbar entries start checked because both toolbars start visible.
    m_actVisibilityToolbar = view->addAction(tr("Visibility Toolbar"));
    m_actVisibilityToolbar->setCheckable(true);
    m_actVisibilityToolbar->setChecked(true);
    connect(m_actVisibilityToolbar, &QAction::triggered, this, &MainWindow::slot_onToggleVisibilityToolbar);
    m_actIKToolbar = view->addAction(tr("IK Toolbar"));
    m_actIKToolbar->setCheckable(true);
    m_actIKToolbar->setChecked(true);
    connect(m_actIKToolbar, &QAction::triggered, this, &MainWindow::slot_onToggleIKDemoToolbar);
    view->addSeparator();
    // Each dock action gets its initial state before connect, so no slot runs while the docks are
    // not yet created. Afterwards toggled also fires on setChecked, which is how
    // RefreshFromSimulation opens the gesture and wheelchair docks.
    auto dockAction = [this, view](const QString& text, bool checked, void (MainWindow::*slot)(bool)) {
        QAction* a = view->addAction(text);
        a->setCheckable(true);
        a->setChecked(checked);
        connect(a, &QAction::toggled, this, slot);
        return a;
    };
    m_actSimulationPanel = dockAction(tr("Simulation Panel"), true, &MainWindow::slot_onToggleSimulationPanel);
    m_actTreePanel = dockAction(tr("Simulation Tree Panel"), true, &MainWindow::slot_onToggleDependencyTreePanel);
    m_actGaitPanel = dockAction(tr("Gait Panel"), false, &MainWindow::slot_onToggleGaitPanel);
    m_actWheelchairPanel = dockAction(tr("Wheelchair Panel"), false, &MainWindow::slot_onToggleWheelchairPanel);
    m_actGesturePanel = dockAction(tr("Virtual Gestures Panel"), false, &MainWindow::slot_onToggleGesturePanel);

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    connect(tools->addAction(tr("Compare Designs...")), &QAction::triggered, this,
            &MainWindow::slot_onShowDesignReporter);
    // The Tools entries are connected inline and their actions are not kept.
    connect(tools->addAction(tr("Create Simulation Cascade...")), &QAction::triggered, this,
            &MainWindow::slot_onCreateSimulationCascade);
    connect(tools->addAction(tr("Load RAMSIS Posture...")), &QAction::triggered, this,
            &MainWindow::slot_onLoadPostureFile);
}

void MainWindow::createToolbars()
{
    // The object names let QMainWindow save and restore the toolbar layout.
    m_visibilityToolbar = addToolBar(tr("Visibility Toolbar"));
    m_visibilityToolbar->setObjectName("VisibilityToolbar");
    m_visibilityToolbar->setIconSize(QSize(24, 24));
    // When keep is not null, it receives the created action so that RefreshFromSimulation can
    // switch that display on later.
    struct Toggle {
        const char* text;
        const char* icon;
        void (MainWindow::*slot)(bool);
        QAction** keep;
    };
    const Toggle toggles[] = {
        {"Show Humanoid Graphics", "human_mesh.png", &MainWindow::slot_onToggleDisplayHumanMesh, &m_actShowHuman},
        {"Show Humanoid Collision Graphics", "human_wire.png", &MainWindow::slot_onToggleDisplayHumanCollision, nullptr},
        {"Show Scene Graphics", "shaded.png", &MainWindow::slot_onToggleDisplaySceneMesh, &m_actShowScene},
        {"Show Scene Collision Graphics", "shadedwire.png", &MainWindow::slot_onToggleDisplaySceneCollision, nullptr},
        {"Show Wheelchair Graphics", "wheelchair.png", &MainWindow::slot_onToggleDisplayWheelchairMesh,
         &m_actShowWheelchair},
        {"Show Wheelchair Collision Graphics", "wheelchairWireframe.png",
         &MainWindow::slot_onToggleDisplayWheelchairCollision, nullptr},
        {"Show Configuration Space Tree", "displayEdges.png", &MainWindow::slot_onToggleDisplayRRET, nullptr},
        {"Show Line of Sight and Target", "lineOfSight.png", &MainWindow::slot_onToggleDisplayLineOfSight, nullptr},
        {"Show Body Torque Vectors (dynamic level (2) only)", "torqueVector.png",
         &MainWindow::slot_onToggleDisplayTorqueVectors, nullptr},
        {"Show Object PoI", "poi.png", &MainWindow::slot_onToggleDisplayPoi, nullptr},
        {"Show Avatar PoI", "humanPoi.png", &MainWindow::slot_onToggleDisplayHumanPoi, nullptr},
        {"Show Joint spheres when local angle is near its limit", "jointSphereNearLimits.png",
         &MainWindow::slot_onToggleDisplayJointSphereNearLimits, nullptr},
        {"Show gait module graphics", "gait_module_graphics.png", &MainWindow::slot_onToggleDisplayGaitModuleGraphics,
         &m_actShowGait},
        {"Show DoF chains", "dofChain.png", &MainWindow::slot_onToggleDisplayDofChains, nullptr},
        {"Show Hand Gesture Recognition Graphics", "hand.png", &MainWindow::slot_onToggleDisplayGestureCameras,
         &m_actShowGestureCameras},
        {"Show Labels", "labels.png", &MainWindow::slot_onToggleDisplayLabels, nullptr},
        {"Show debugging elements", "debugging.png", &MainWindow::slot_onToggleDisplayExtraDebugElements, nullptr},
    };
    for (const Toggle& t : toggles) {
        // Icons come from the Qt resource folder :/images/; the status tip repeats the text.
        QAction* a = m_visibilityToolbar->addAction(QIcon(QString(":/images/") + t.icon), tr(t.text));
        a->setCheckable(true);
        // Every display starts off and the connect follows, so construction changes no cull bit.
        a->setChecked(false);
        a->setStatusTip(tr(t.text));
        connect(a, &QAction::toggled, this, t.slot);
        if (t.keep) *t.keep = a;
    }

    m_ikToolbar = addToolBar(tr("IK Demo Toolbar"));
    m_ikToolbar->setObjectName("IKDemoToolbar");
    m_ikToolbar->setIconSize(QSize(24, 24));
    // The exclusive group unchecks one action when the other is checked, so one switch emits
    // toggled on both actions; each slot acts only on its true signal.
    m_ikGroup = new QActionGroup(this);
    m_ikGroup->setExclusive(true);
    m_actIKDemoOff = m_ikToolbar->addAction(QIcon(":/images/epsilon.png"), tr("IK Demo Off"));
    m_actIKDemoOff->setCheckable(true);
    m_actIKDemoOff->setChecked(true);
    m_actIKDemoOff->setStatusTip(tr("IK Demo Off"));
    m_actIKDemoOn = m_ikToolbar->addAction(QIcon(":/images/handIcon.png"), tr("IK Demo On"));
    m_actIKDemoOn->setCheckable(true);
    m_actIKDemoOn->setStatusTip(tr("IK Demo On: the keys a/d, w/s, e/q and the cursor keys move the hand targets"));
    m_ikGroup->addAction(m_actIKDemoOff);
    m_ikGroup->addAction(m_actIKDemoOn);
    connect(m_actIKDemoOn, &QAction::toggled, this, &MainWindow::slot_onToggleIKDemoOn);
    connect(m_actIKDemoOff, &QAction::toggled, this, &MainWindow::slot_onToggleIKDemoOff);
}

void MainWindow::createDocks()
{
    m_simulationPanel = new SimulationPanel(this);
    m_treePanel = new DependencyTreePanel(this);
    m_gesturePanel = new VirtualGesturePanel(this);
    m_wheelchairPanel = new WheelchairPanel(this);
    m_gaitPanel = new GaitPanel(this, this);

    m_simulationPanel->SetToggleAction(m_actSimulationPanel);
    m_treePanel->SetToggleAction(m_actTreePanel);
    m_gesturePanel->SetToggleAction(m_actGesturePanel);
    m_wheelchairPanel->SetToggleAction(m_actWheelchairPanel);
    m_gaitPanel->SetToggleAction(m_actGaitPanel);

    addDockWidget(Qt::BottomDockWidgetArea, m_simulationPanel);
    addDockWidget(Qt::BottomDockWidgetArea, m_treePanel);
    addDockWidget(Qt::RightDockWidgetArea, m_gesturePanel);
    addDockWidget(Qt::RightDockWidgetArea, m_wheelchairPanel);
    addDockWidget(Qt::RightDockWidgetArea, m_gaitPanel);
    m_simulationPanel->show();
    m_treePanel->show();
    m_gesturePanel->hide();
    m_wheelchairPanel->hide();
    m_gaitPanel->hide();

    // The simulation and tree panels share a bottom tab group, with the simulation panel in front.
    // The three right-side docks share another tab group and stay hidden until their actions are
    // checked.
    tabifyDockWidget(m_simulationPanel, m_treePanel);
    m_simulationPanel->raise();
    tabifyDockWidget(m_gaitPanel, m_wheelchairPanel);
    tabifyDockWidget(m_wheelchairPanel, m_gesturePanel);
}

void MainWindow::SetViewer(Viewer* viewer)
{
    m_viewer = viewer;
    // The viewer and its window may each be null; then the error is logged, m_viewer is still
    // kept, and no panel receives the simulation.
    dtlite::OsgGLWidget* widget = viewer && viewer->GetWindow() ? viewer->GetWindow()->GetQtWidget() : nullptr;
    if (widget) {
        m_glWidget = widget;
        setCentralWidget(widget);
        m_treePanel->SetSimulation(viewer->GetSimulation());
        m_treePanel->Rebuild();
        m_simulationPanel->SetViewer(viewer, viewer->GetSimulation());
        // Each report request builds a modal report window on the stack and runs it through the
        // current dialogs, so the report needs to live only for that call.
        viewer->SetReportOpener([this](QWidget* parent, const SimulationReport& report) {
            SimulationReportWindow window(&report, parent, GetDialogs());
            GetDialogs()->exec(&window);
        });
    } else {
        dtlite::LogMessage(dtlite::LOG_ERROR, "MainWindow::SetViewer",
                           "Unable to initialize. The deltawin could not be created with a QGLWidget.");
    }
}

void MainWindow::RefreshFromSimulation()
{
    // The tree is rebuilt before the null check, so it is refreshed even without a simulation.
    m_treePanel->Rebuild();
    Simulation* sim = m_viewer ? m_viewer->GetSimulation() : nullptr;
    if (!sim) return;
    // Only a simulation with a task manager rebuilds the task tree. The wheelchair panel is
    // attached even with a null model, and GaitPanel decides for itself whether the scenario suits
    // it.
    if (sim->GetTaskManager()) m_simulationPanel->RebuildTaskTree();
    m_wheelchairPanel->Attach(sim->GetWheelchairModel());
    m_gaitPanel->Attach(sim);
    // Checking these actions emits toggled, which sets the display's cull bits. Nothing here
    // unchecks them, so a display that was switched on stays on after its model is gone.
    if (sim->GetHumanModel()) m_actShowHuman->setChecked(true);
    SceneModel* scene = sim->GetSceneModel();
    if (scene) m_actShowScene->setChecked(true);
    // The panel edits the first gesture camera; a scene without one (or a new
    // scene) leaves it cleared, never on a camera of a scene that is gone.
    GestureRecognition::VirtualCamera* camera = scene && scene->GetNumGestureCameras() > 0 ? scene->GetGestureCamera(0) : nullptr;
    m_gesturePanel->Attach(camera);
    if (camera) {
        // A scene with a gesture camera opens the gestures dock and turns on its graphics.
        m_actGesturePanel->setChecked(true);
        m_actShowGestureCameras->setChecked(true);
    }
    if (sim->GetWheelchairModel()) {
        // A wheelchair model likewise opens its dock and shows its mesh.
        m_actWheelchairPanel->setChecked(true);
        m_actShowWheelchair->setChecked(true);
    }
}

QAction* MainWindow::FindAction(const QString& text) const
{
    // Searches every QAction child, in menus and toolbars alike, and returns the first whose text
    // equals 'text' exactly, including any & marker as in E&xit; null when none matches.
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

// Finds the folder named by a path that may be mis-cased, so the fixed start folders work on
// case-sensitive file systems. An existing folder is returned as it is. Otherwise each part is
// matched exactly, then case-insensitively among the subfolders, and any unmatched part returns
// the path unchanged.
QString MainWindow::ResolveFolder(const QString& path)
{
    if (QFileInfo(path).isDir()) return path;
    QStringList parts = QDir::fromNativeSeparators(path).split('/', Qt::SkipEmptyParts);
    // Absolute paths are walked from the root and others from the working folder; backslashes were
    // turned into slashes first.
    QDir dir(QDir::fromNativeSeparators(path).startsWith('/') ? "/" : ".");
    for (const QString& part : parts) {
        if (part == ".") continue;
        // Exact names, '..' included, are entered directly; '.' parts are skipped above.
        if (dir.exists(part)) {
            dir.cd(part);
            continue;
        }
        bool found = false;
        // The first subfolder that matches when case is ignored is taken, in entryList's order.
        for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                dir.cd(entry);
                found = true;
                break;
            }
        }
        if (!found) return path;
    }
    const QString relative = QDir::current().relativeFilePath(dir.path());
    // Example: "./data/UserModels" with only "Data/UserModels" on disk skips ".", matches "data"
    // to "Data", enters "UserModels" and returns "./Data/UserModels". An absolute input, or a
    // result outside the working folder, comes back as an absolute path.
    return relative.startsWith("..") || QDir::isAbsolutePath(path) ? dir.path() : "./" + relative;
}

QString MainWindow::askOpen(const QString& caption, const QString& filter, const QString& dir)
{
    // The dialog's result is returned unchanged; an empty string means the user cancelled.
    return GetDialogs()->getOpenFileName(this, caption, ResolveFolder(dir), filter);
}

QString MainWindow::askSave(const QString& caption, const QString& filter, const QString& dir)
{
    return GetDialogs()->getSaveFileName(this, caption, ResolveFolder(dir), filter);
}

// ms is the status bar timeout. On failure the same text also goes to a warning box titled "Load
// failed".
void MainWindow::reportLoad(bool ok, const QString& success, const QString& kind, const QString& path, int ms)
{
    if (ok) {
        statusBar()->showMessage(success, ms);
        return;
    }
    const QString text = tr("%1 File \"%2\" could not be loaded.").arg(kind, path);
    statusBar()->showMessage(text, ms);
    GetDialogs()->warning(this, tr("Load failed"), text);
}

void MainWindow::slot_onOpenAvatarModelFile()
{
    const QString f = askOpen(tr("Load Avatar Model File"), tr("Avatar Models (*.xml)"), "./Data/Avatars");
    // A cancelled dialog or a missing viewer ends the slot with no message.
    if (f.isEmpty() || !m_viewer) return;
    reportLoad(m_viewer->OpenAvatar(f), tr("Avatar Model File loaded"), tr("Avatar Model"), f, 3000);
}

void MainWindow::slot_onOpenUserModelFile()
{
    // ResolveFolder matches the lower-case start folder to the folder on disk.
    const QString f = askOpen(tr("Load User Model File"), tr("User Models (*.usi)"), "./data/UserModels");
    if (f.isEmpty() || !m_viewer) return;
    reportLoad(m_viewer->OpenUserModel(f), tr("User Model File loaded"), tr("User Model"), f, 3000);
}

void MainWindow::slot_onOpenSceneModelFile()
{
    const QString f = askOpen(tr("Open Scene Model File"), tr("Scene Model (*.xml)"), "./Data/SceneModels");
    if (f.isEmpty() || !m_viewer) return;
    reportLoad(m_viewer->OpenScene(f), tr("Scene Model File loaded"), tr("Scene Model"), f, 3000);
}

void MainWindow::slot_onOpenWheelchairModelFile()
{
    const QString f =
        askOpen(tr("Load Wheelchair Model File"), tr("Wheelchair Models (*.xml)"), "./data/WheelchairModels");
    if (f.isEmpty() || !m_viewer) return;
    reportLoad(m_viewer->OpenWheelchair(f), tr("Wheelchair Model File loaded"), tr("Wheelchair Model"), f, 3000);
}

void MainWindow::slot_onOpenScenarioFile()
{
    const QString f = askOpen(tr("Open Scenario File"), tr("Scenario Files (*.xml)"), "./Data/TaskModels");
    if (f.isEmpty() || !m_viewer) return;
    // The viewer already warned about a scenario that does not fit the scene.
    const bool ok = m_viewer->OpenScenario(f);
    // Unlike the other loaders, a failure here shows only a status message.
    if (ok)
        statusBar()->showMessage(tr("Scenario Model File loaded successfully!"), 3000);
    else
        statusBar()->showMessage(tr("Scenario Model File could not be loaded: %1").arg(f), 3000);
}

void MainWindow::slot_onOpenConfigurationFile()
{
    const QString f = askOpen(tr("Open OrvSim-3D Configuration File"), tr("Configuration Files (*.OS3Dconfig)"),
                              "./Data/OrvSim-3D Configurations");
    if (f.isEmpty() || !m_viewer) return;
    reportLoad(m_viewer->OpenConfiguration(f), tr("Configuration File loaded successfully!"), tr("Configuration"), f,
               2000);
}

void MainWindow::slot_onExit() { close(); }

void MainWindow::closeEvent(QCloseEvent* e)
{
    // Events arrive accepted, so quitting only when the event is still accepted keeps a refused
    // close from ending the program.
    QMainWindow::closeEvent(e);
    // The eye-vision windows are top-level windows too: end the loop here
    // rather than when the last window closes.
    if (e->isAccepted()) QCoreApplication::quit();
}

void MainWindow::slot_onSaveSceneModelFile()
{
    const QString f = askSave(tr("Save Scene Model File"), tr("Scene Model (*.xml)"), "./Data/SceneModels");
    if (f.isEmpty() || !m_viewer) return;
    // No status message follows a save.
    m_viewer->SaveScene(f);
}

void MainWindow::slot_onSaveScenarioFile()
{
    const QString f = askSave(tr("Save Scenario File"), tr("Scenario Files (*.xml)"), "./Data/TaskModels");
    if (f.isEmpty() || !m_viewer) return;
    m_viewer->SaveScenario(f);
}

void MainWindow::slot_onRemoveWheelchairModel()
{
    if (!m_viewer) return;
    // Only the tree panel is rebuilt here.
    m_viewer->RemoveWheelchair();
    statusBar()->showMessage(tr("Wheelchair Model removed"), 2000);
    m_treePanel->Rebuild();
}

// Visibility is flipped from the toolbar's current state, not taken from the action's check mark.
void MainWindow::slot_onToggleVisibilityToolbar() { m_visibilityToolbar->setVisible(m_visibilityToolbar->isHidden()); }

void MainWindow::slot_onToggleIKDemoToolbar() { m_ikToolbar->setVisible(m_ikToolbar->isHidden()); }

void MainWindow::toggleDock(QDockWidget* dock, bool on)
{
    // Raising brings a tabbed dock's tab to the front when the dock is shown.
    dock->setVisible(on);
    if (on) dock->raise();
}

void MainWindow::slot_onToggleSimulationPanel(bool on) { toggleDock(m_simulationPanel, on); }
void MainWindow::slot_onToggleDependencyTreePanel(bool on) { toggleDock(m_treePanel, on); }
void MainWindow::slot_onToggleGaitPanel(bool on) { toggleDock(m_gaitPanel, on); }
void MainWindow::slot_onToggleWheelchairPanel(bool on) { toggleDock(m_wheelchairPanel, on); }
void MainWindow::slot_onToggleGesturePanel(bool on) { toggleDock(m_gesturePanel, on); }

void MainWindow::slot_onOpenSessionReport()
{
    const QString f = askOpen(tr("Open Report File"), tr("Report File (*.xml)"), "./SimulationReports");
    if (!f.isEmpty()) OpenSessionReport(f);
}

bool MainWindow::OpenSessionReport(const QString& path)
{
    QString problem;
    // A null report comes with its problem text, which is shown in a warning. The unique_ptr keeps
    // the report alive until the modal window has closed.
    std::unique_ptr<SimulationReport> report = SimulationReportWindow::LoadReportFile(path, problem);
    if (!report) {
        GetDialogs()->warning(this, tr("Simulation Session Report"), problem);
        return false;
    }
    SimulationReportWindow window(report.get(), this, GetDialogs());
    // The entries that the loader skipped are reported in the window before it runs.
    window.ShowSkipped(path, report->GetSkipped());
    GetDialogs()->exec(&window);
    return true;
}

void MainWindow::slot_onShowDesignReporter()
{
    // The dialogs are handed over at each show, so a later SetDialogs reaches the window. Show and
    // raise leave it non-modal and bring it to the front.
    m_designReporterWindow->SetDialogs(GetDialogs());
    m_designReporterWindow->show();
    m_designReporterWindow->raise();
}

void MainWindow::slot_onCreateSimulationCascade()
{
    m_cascadeWindow->SetDialogs(GetDialogs());
    m_cascadeWindow->show();
    m_cascadeWindow->raise();
}

void MainWindow::slot_onLoadPostureFile()
{
    const QString f = askOpen(tr("Load Posture File"), tr("Posture files (*.exp)"), "./Data/Postures");
    if (f.isEmpty() || !m_viewer) return;
    reportLoad(m_viewer->OpenPosture(f), tr("Posture File loaded"), tr("Posture"), f, 3000);
}

void MainWindow::setCullBits(unsigned int bits, bool on)
{
    if (!m_viewer) return;
    // The mask is read, changed and written back: with mask 0b0110 and bits 0b0100, on leaves
    // 0b0110 and off gives 0b0010. Without a viewer the toggle is not stored.
    const unsigned int mask = m_viewer->GetCullMask();
    m_viewer->SetCullMask(on ? (mask | bits) : (mask & ~bits));
}

void MainWindow::slot_onToggleDisplayHumanMesh(bool on) { setCullBits(NodeMasks::kHumanMesh, on); }
void MainWindow::slot_onToggleDisplayHumanCollision(bool on) { setCullBits(NodeMasks::kHumanCollision, on); }
void MainWindow::slot_onToggleDisplaySceneMesh(bool on) { setCullBits(NodeMasks::kScene, on); }
void MainWindow::slot_onToggleDisplaySceneCollision(bool on) { setCullBits(NodeMasks::kSceneCollision, on); }
void MainWindow::slot_onToggleDisplayWheelchairMesh(bool on) { setCullBits(NodeMasks::kWheelchair, on); }
void MainWindow::slot_onToggleDisplayWheelchairCollision(bool on) { setCullBits(NodeMasks::kWheelchairCollision, on); }
void MainWindow::slot_onToggleDisplayRRET(bool on) { setCullBits(NodeMasks::kConfigurationTree, on); }
void MainWindow::slot_onToggleDisplayLineOfSight(bool on) { setCullBits(NodeMasks::kLineOfSight, on); }
void MainWindow::slot_onToggleDisplayTorqueVectors(bool on) { setCullBits(NodeMasks::kTorqueVectors, on); }
void MainWindow::slot_onToggleDisplayPoi(bool on) { setCullBits(NodeMasks::kObjectPoi, on); }
void MainWindow::slot_onToggleDisplayHumanPoi(bool on) { setCullBits(NodeMasks::kHumanPoi, on); }
void MainWindow::slot_onToggleDisplayJointSphereNearLimits(bool on) { setCullBits(NodeMasks::kJointNearLimit, on); }
void MainWindow::slot_onToggleDisplayGaitModuleGraphics(bool on) { setCullBits(NodeMasks::kGait, on); }
void MainWindow::slot_onToggleDisplayDofChains(bool on) { setCullBits(NodeMasks::kDofChains, on); }
void MainWindow::slot_onToggleDisplayGestureCameras(bool on) { setCullBits(NodeMasks::kGestureCameras, on); }
void MainWindow::slot_onToggleDisplayLabels(bool on) { setCullBits(NodeMasks::kLabels, on); }

void MainWindow::slot_onToggleDisplayExtraDebugElements(bool on)
{
    // With a simulation the choice goes through it; without one, the static SimKernelObject flag
    // is set directly.
    Simulation* sim = m_viewer ? m_viewer->GetSimulation() : nullptr;
    if (sim) sim->SetEnableCreationOfDebugElements(on);
    else SimKernelObject::m_bShowExtraDebugElements = on;
}

void MainWindow::slot_onToggleIKDemoOn(bool on)
{
    // Acts only on the true toggle and only when the viewer has an IK demo; the Off slot
    // deactivates the demo in the same way.
    if (on && m_viewer && m_viewer->GetIKDemo()) m_viewer->GetIKDemo()->Activate(true);
}

void MainWindow::slot_onToggleIKDemoOff(bool on)
{
    if (on && m_viewer && m_viewer->GetIKDemo()) m_viewer->GetIKDemo()->Activate(false);
}
