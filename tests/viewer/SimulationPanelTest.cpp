// The simulation panel and the end of a run, driven through the main window
// with scripted boxes: the panel's controls, the task tree, runs to success
// and failure, the alternative-interface walk and the report question.
#include "ViewerTestSupport.h"

#include "MainWindow.h"
#include "SimulationPanel.h"
#include "SimulationTaskTreeWidget.h"
#include "Viewer.h"
#include "VirtualGesturePanel.h"
#include "dtlite/Window.h"

#include "BoneIKDemo.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationReport.h"
#include "TaskManager.h"

#include "TestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both are relative paths, so these tests resolve them against the working directory, which must
// hold the Data folder.
const char* const kLimited = "Data/OrvSim-3D Configurations/KitchenLimitedShoulder.OS3Dconfig";
const char* const kNormal = "Data/OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig";

// Builds a MainWindow and a Viewer for every test and tears both down again. Level and collision
// avoidance are static kernel values, so they are set to 1 and 0.0 at both ends.
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetCore();
        // These match what ControlsAtStart expects the panel to show: level id 1 checked and
        // motion planning unchecked.
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
        // Called before the MainWindow is constructed, as SetUp orders it.
        dtlite::Window::EnableQtWidgets(true);
        window.reset(new MainWindow);
        window->SetDialogs(&dialogs);
        viewer = new Viewer(window.get(), &display);
        viewer->SetDialogs(&dialogs);
        viewer->SetPauses(false);
        viewer->SetReportFolder(tmp.filePath("reports").toStdString());
        // The viewer gets its dialogs, pauses setting and report folder before it is handed to the
        // window. The panel pointer is fetched afterwards and belongs to the window.
        window->SetViewer(viewer.get());
        panel = window->GetSimulationPanel();
    }
    void TearDown() override
    {
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
        // The window is destroyed before the fixture drops its reference to the viewer.
        // osg::ref_ptr counts references, so the viewer is freed only when the last holder lets
        // go.
        window.reset();
        viewer = nullptr;
        resetCore();
    }
    // Goes through the viewer's current Simulation each time, so it follows whatever configuration
    // was last opened.
    TaskManager* tasks() const { return viewer->GetSimulation()->GetTaskManager(); }
    // Frames until the run leaves "running" (bounded).
    void runToEnd()
    {
        // 20000 frames at 1/60 s is about 333 simulated seconds. A run still going after that
        // stays eRunning, and the asserts that follow fail instead of the test hanging.
        for (int frame = 0; frame < 20000 && tasks()->GetRunState() == TaskManager::eRunning; ++frame)
            viewer->PreFrame(1.0 / 60.0);
    }
    // Counts only files in tmp/reports; a folder that was never created gives 0.
    int savedReports() const { return QDir(tmp.filePath("reports")).entryList(QDir::Files).size(); }
    // Joins the dialog log into one text for assertion messages when an expectation fails.
    QString dump() const { return dialogs.log.join("\n"); }

    QTemporaryDir tmp;
    RecordingDialogs dialogs;
    RecordingEyeDisplay display;
    std::unique_ptr<MainWindow> window;
    // Held by osg::ref_ptr because Viewer is reference counted. panel is a plain pointer owned by
    // the window.
    osg::ref_ptr<Viewer> viewer;
    SimulationPanel* panel = nullptr;
};

TEST_F(PanelFixture, ControlsAtStart)
{
    EXPECT_EQ(panel->windowTitle(), "Simulation");
    EXPECT_EQ(panel->GetOptionsBox()->title(), "Simulation Options");
    const char* const names[3] = {"level 0: Compare", "level 1: Kinematic", "level 2: Dynamic"};
    for (int id = 0; id < 3; ++id) {
        // The level buttons are registered under ids 0 to 2, matching the kernel's level numbers.
        ASSERT_NE(panel->GetLevelGroup()->button(id), nullptr) << id;
        EXPECT_EQ(panel->GetLevelGroup()->button(id)->text(), names[id]);
    }
    EXPECT_EQ(panel->GetLevelGroup()->checkedId(), 1);
    EXPECT_EQ(panel->GetMotionPlanningBox()->text(), "Enable motion planning");
    EXPECT_FALSE(panel->GetMotionPlanningBox()->isChecked());
    EXPECT_EQ(panel->GetRunButton()->text(), "Run Simulation");
    EXPECT_EQ(panel->GetRunButton()->minimumSize(), QSize(120, 30));
    EXPECT_EQ(panel->GetResetButton()->text(), "Reset Simulation");
    SimulationTaskTreeWidget* tree = panel->GetTaskTree();
    ASSERT_EQ(tree->columnCount(), 4);
    const char* const headers[4] = {"Task", "Type", "Description", "State"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(tree->headerItem()->text(c), headers[c]);
}

TEST_F(PanelFixture, LevelAndCollisionAvoidanceReachTheCore)
{
    // Each click reaches the static kernel at once; no run is needed.
    panel->GetLevelGroup()->button(2)->click();
    EXPECT_EQ(SimKernelObject::GetSimulationLevel(), 2);
    panel->GetLevelGroup()->button(0)->click();
    EXPECT_EQ(SimKernelObject::GetSimulationLevel(), 0);
    panel->GetMotionPlanningBox()->setChecked(true);
    EXPECT_EQ(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance], 1.0);
    panel->GetMotionPlanningBox()->setChecked(false);
    EXPECT_EQ(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance], 0.0);
}

TEST_F(PanelFixture, TreeNestsTasksUnderTheirSequenceWithBoldTopRow)
{
    // Opening the configuration fills the tree. The one sequence is the top row, and its four
    // tasks are children in scenario order.
    ASSERT_TRUE(viewer->OpenConfiguration(kNormal));
    SimulationTaskTreeWidget* tree = panel->GetTaskTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), "ReachShelves");
    EXPECT_EQ(top->text(1), "Sequence");
    // Columns 0 and 2 of the top row are bold, while the children are plain.
    EXPECT_TRUE(top->font(0).bold());
    EXPECT_TRUE(top->font(2).bold());
    EXPECT_TRUE(top->isExpanded());
    const char* const children[4] = {"LookAtShelves", "ReachBottomShelf", "ReachMiddleShelf", "ReachTopShelf"};
    ASSERT_EQ(top->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(top->child(i)->text(0), children[i]);
        EXPECT_FALSE(top->child(i)->font(0).bold());
        EXPECT_EQ(top->child(i)->text(3), "Not Started");
    }
    EXPECT_EQ(top->child(1)->text(1), "Reach");
    EXPECT_EQ(top->child(1)->text(2), "Reach the bottom shelf");
}

TEST_F(PanelFixture, RunEnabledOnlyWhileIdleWithTasks)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kNormal));
    // RefreshPanel brings the buttons up to date with the loaded configuration before Run is
    // clicked.
    panel->RefreshPanel();
    EXPECT_TRUE(panel->GetRunButton()->isEnabled());
    EXPECT_TRUE(panel->GetOptionsBox()->isEnabled());
    panel->GetRunButton()->click();
    // Run starts the task manager at once and creates a session report.
    EXPECT_EQ(tasks()->GetRunState(), TaskManager::eRunning);
    ASSERT_NE(viewer->GetSessionReport(), nullptr);
    // One frame is stepped before the disabled controls and the Running state are checked.
    viewer->PreFrame(1.0 / 60.0);
    EXPECT_FALSE(panel->GetRunButton()->isEnabled());
    EXPECT_FALSE(panel->GetOptionsBox()->isEnabled());
    EXPECT_EQ(panel->GetTaskTree()->FindRow("LookAtShelves")->text(3), "Running");
    // Reset returns to idle, drops the session report, enables Run again and sets rows back to
    // "Not Started".
    panel->GetResetButton()->click();
    EXPECT_EQ(tasks()->GetRunState(), TaskManager::eIdle);
    EXPECT_EQ(viewer->GetSessionReport(), nullptr);
    EXPECT_TRUE(panel->GetRunButton()->isEnabled());
    EXPECT_EQ(panel->GetTaskTree()->FindRow("LookAtShelves")->text(3), "Not Started");
}

TEST_F(PanelFixture, RunToSuccessShowsOutcomeThenReportQuestion)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kNormal));
    panel->GetRunButton()->click();
    runToEnd();
    ASSERT_EQ(tasks()->GetRunState(), TaskManager::eSucceeded) << dump().toStdString();
    // Answered with OK, the report window runs modally.
    ASSERT_EQ(dialogs.log.size(), 3) << dump().toStdString();
    // First comes the success box carrying the task manager's feedback, then the OK/No question.
    // The default answer opens the report window modally.
    EXPECT_EQ(dialogs.log[0], "information|Task Successful|" + QString::fromStdString(tasks()->GetCurrentFeedback()));
    EXPECT_EQ(dialogs.log[1], "questionOkNo|Show Simulation Session Report?|Do you want to display the Simulation "
                              "Session Report window?");
    EXPECT_EQ(dialogs.log[2], "exec|SimulationReportWindow");
    // One report is saved and the session report is cleared, so Run stays disabled until a reset.
    EXPECT_EQ(savedReports(), 1);
    EXPECT_EQ(viewer->GetSessionReport(), nullptr);
    EXPECT_EQ(panel->GetTaskTree()->FindRow("ReachTopShelf")->text(3), "Succeeded");
    EXPECT_FALSE(panel->GetRunButton()->isEnabled());   // until a reset
}

TEST_F(PanelFixture, ReportWindowGetsACopyWhenAskedFor)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kNormal));
    std::string shown;
    int users = 0;
    // The opener replaces the modal report window. The lambda captures locals by reference, and
    // they live until the test ends.
    viewer->SetReportOpener([&](QWidget*, const SimulationReport& r) {
        shown = r.GetName();
        users = r.GetNumUsers();
    });
    panel->GetRunButton()->click();
    // Read before runToEnd, because the session report is cleared when the run ends, as
    // RunToSuccessShowsOutcomeThenReportQuestion expects.
    const std::string name = viewer->GetSessionReport()->GetName();
    runToEnd();
    EXPECT_EQ(shown, name);
    // The report handed over covers the single user of this configuration.
    EXPECT_EQ(users, 1);
}

TEST_F(PanelFixture, FailureInSceneWithInterfacesWalksTheAlternatives)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kLimited));
    // Only the report question is answered No, by its title. The alternative-interfaces question
    // keeps the default answer, so the walk runs.
    dialogs.answers["Show Simulation Session Report?"] = false;
    panel->GetRunButton()->click();
    runToEnd();
    ASSERT_EQ(tasks()->GetRunState(), TaskManager::eFailed);
    const QString feedback = QString::fromStdString(tasks()->GetCurrentFeedback());
    ASSERT_FALSE(feedback.isEmpty());
    // The demo phone call: picking up works, the keypad needs sight (red), the
    // voice sequence completes.
    const QStringList expected = {
        "warning|Task Failed|" + feedback,
        "question|Alternative Interfaces found in the scene!|Alternative interfaces found in the scene. Do you "
        "want to try the alternative ways to perform the scenario?",
        "warning|Alternative task sequence failed|Current alternative task sequence failed, because the current "
        "user model has a vision disability.\n\nvision modality is required for performing the task "
        "\"Look_at_keypad\". \n\nThe Modality Compensation and Replacement Module will try another task sequence",
        "information|Task Successful|Alternative task sequence completed successfully!",
        "exec|GuiModalityCompensationDialog",
        "questionOkNo|Show Simulation Session Report?|Do you want to display the Simulation Session Report window?",
    };
    // The alternatives question follows the failure warning, then one warning per failed
    // alternative sequence and a success box. The compensation dialog runs before the report
    // question.
    EXPECT_EQ(dialogs.log, expected) << dump().toStdString();
    // The walk is expected to record 6 steps.
    EXPECT_EQ(viewer->GetLastWalkSteps(), 6);
    // Declining the report window still saves one report.
    EXPECT_EQ(savedReports(), 1);
}

TEST_F(PanelFixture, DecliningTheAlternativesSkipsTheWalk)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kLimited));
    // Every question is answered No, so both the alternatives and the report window are declined.
    dialogs.answer = false;
    panel->GetRunButton()->click();
    runToEnd();
    ASSERT_EQ(dialogs.log.size(), 3) << dump().toStdString();
    EXPECT_TRUE(dialogs.log[1].startsWith("question|Alternative Interfaces found in the scene!|"));
    EXPECT_TRUE(dialogs.log[2].startsWith("questionOkNo|Show Simulation Session Report?|"));
    // No walk took place, so the step count stays 0.
    EXPECT_EQ(viewer->GetLastWalkSteps(), 0);
}

TEST_F(PanelFixture, FailureWithoutInterfacesOnlyWarnsThenAsksForReport)
{
    const QString scene = tmp.filePath("Bare.xml");
    // A scene with only three points of interest and no interfaces, so a failure has no
    // alternatives to offer.
    testsupport::writeFile(scene.toStdString(),
                           "<SceneModel name=\"Kitchen\">\n"
                           "  <PointOfInterest name=\"Bottom shelf\" position=\"0.23 0.32 0.89\"/>\n"
                           "  <PointOfInterest name=\"Middle shelf\" position=\"0.23 0.32 1.29\"/>\n"
                           "  <PointOfInterest name=\"Top shelf\" position=\"0.23 0.32 2.09\"/>\n"
                           "</SceneModel>\n");
    // The pieces are opened one by one instead of through a configuration, so this scene can be
    // used.
    ASSERT_TRUE(viewer->OpenAvatar("Data/Avatars/DefaultMan.xml"));
    ASSERT_TRUE(viewer->OpenUserModel("Data/UserModels/LimitedShoulderUser.usi"));
    ASSERT_TRUE(viewer->OpenScene(scene)) << dump().toStdString();
    ASSERT_TRUE(viewer->OpenScenario("Data/TaskModels/ReachShelves.xml")) << dump().toStdString();
    panel->GetRunButton()->click();
    runToEnd();
    ASSERT_EQ(tasks()->GetRunState(), TaskManager::eFailed);
    ASSERT_EQ(dialogs.log.size(), 3) << dump().toStdString();
    EXPECT_TRUE(dialogs.log[0].startsWith("warning|Task Failed|"));
    // With no interfaces the alternatives question is skipped. The report question comes right
    // after the warning, and its default answer opens the report window.
    EXPECT_TRUE(dialogs.log[1].startsWith("questionOkNo|Show Simulation Session Report?|"));
    EXPECT_EQ(dialogs.log[2], "exec|SimulationReportWindow");
}

TEST_F(PanelFixture, EmptyFeedbackNamesTheCurrentTask)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kNormal));
    dialogs.answer = false;
    panel->GetRunButton()->click();
    // After one frame LookAtShelves, the first child, is the current task.
    viewer->PreFrame(1.0 / 60.0);   // the first task is now current
    tasks()->SetRunState(TaskManager::eFailed);   // ended from outside: no feedback
    // HandleEndOfRun is called directly on a failed run with no feedback. The warning text then
    // names the current task in quotes and ends with a newline.
    viewer->HandleEndOfRun(TaskManager::eFailed);
    ASSERT_FALSE(dialogs.log.isEmpty());
    EXPECT_EQ(dialogs.log[0], "warning|Task Failed|Task \"LookAtShelves\" has failed.\n");
}

TEST_F(PanelFixture, GestureCameraSkipsTheReportQuestion)
{
    // The scene's gesture camera: the gesture report opens instead of the question.
    ASSERT_TRUE(viewer->OpenConfiguration("Data/OrvSim-3D Configurations/KitchenGesturesNormalUser.OS3Dconfig"));
    // The gesture report goes to the temp root, apart from tmp/reports, which savedReports counts.
    window->GetGesturePanel()->SetReportFolder(tmp.path());
    ASSERT_TRUE(window->GetGesturePanel()->HasGestureCamera());
    panel->GetRunButton()->click();
    runToEnd();
    // Only two entries: the success box and the gesture report window. The session report question
    // never appears.
    ASSERT_EQ(dialogs.log.size(), 2) << dump().toStdString();
    EXPECT_TRUE(dialogs.log[0].startsWith("information|Task Successful|"));
    EXPECT_EQ(dialogs.log[1], "exec|VirtualGestureReportWindow");
    EXPECT_EQ(viewer->GetSessionReport(), nullptr);
    EXPECT_EQ(savedReports(), 1);
}

TEST_F(PanelFixture, RunTakesTheIKDemonstratorPostureAsStart)
{
    ASSERT_TRUE(viewer->OpenConfiguration(kNormal));
    // The IK demonstrator is activated, its target moved and solved before the run.
    viewer->GetIKDemo()->Activate(true);
    viewer->GetIKDemo()->MoveTarget(0, 0.0, 0.0, 0.2);
    viewer->GetIKDemo()->Run();
    // The slot is called directly, as pressing Run would. The demo is expected to be switched off
    // and the task manager to hold a valid initial configuration.
    panel->slot_onPressRun();
    EXPECT_FALSE(viewer->GetIKDemo()->IsActive());
    EXPECT_TRUE(tasks()->GetInitialConfiguration().IsValid());
    EXPECT_EQ(tasks()->GetRunState(), TaskManager::eRunning);
}

TEST_F(PanelFixture, ToggledTopRowUnchecksTheOthersAndSignals)
{
    // A standalone tree with no viewer checks only its check-box rule.
    SimulationTaskTreeWidget tree;
    QTreeWidgetItem* a = new QTreeWidgetItem(&tree, QStringList{"A"});
    QTreeWidgetItem* b = new QTreeWidgetItem(&tree, QStringList{"B"});
    a->setCheckState(0, Qt::Checked);
    // The spy is attached after A is checked, so only B's change is counted.
    QSignalSpy spy(&tree, &SimulationTaskTreeWidget::selectedTaskChanged);
    b->setCheckState(0, Qt::Checked);
    // Checking B unchecks A, so only one top row is checked at a time, and the signal fires once.
    EXPECT_EQ(a->checkState(0), Qt::Unchecked);
    ASSERT_EQ(spy.count(), 1);
}

// Each open command names the file it could not load instead of claiming success.
struct FailedLoad {
    // action is the menu text found by FindAction, and kind is the word used in the failure
    // messages.
    const char* action;
    const char* kind;
};

class FailedLoadTest : public PanelFixture, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, SaysSoAndNamesTheFile)
{
    const QString bad = tmp.filePath("garbage.xml");
    // The contents are not a valid model of any kind. The scripted open dialog returns this path
    // for whichever command is triggered.
    testsupport::writeFile(bad.toStdString(), "<<< not a model");
    dialogs.nextFile = bad;
    // The posture case opens an avatar first; every other command is triggered with nothing
    // loaded.
    if (QString(GetParam().kind) == "Posture") {
        ASSERT_TRUE(viewer->OpenAvatar("Data/Avatars/DefaultMan.xml"));
    }
    window->FindAction(GetParam().action)->trigger();
    // For kind "Scene Model" this reads Scene Model File "<tmp>/garbage.xml" could not be loaded.
    // The same text must reach both the status bar and the warning box.
    const QString text = QString("%1 File \"%2\" could not be loaded.").arg(GetParam().kind, bad);
    EXPECT_EQ(window->statusBar()->currentMessage(), text);
    EXPECT_TRUE(dialogs.log.contains("warning|Load failed|" + text)) << dump().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OpenCommands, FailedLoadTest,
    ::testing::Values(FailedLoad{"Open Avatar Model...", "Avatar Model"},
                      FailedLoad{"Open Virtual User Model...", "User Model"},
                      FailedLoad{"Open Scene Model File...", "Scene Model"},
                      FailedLoad{"Open Wheelchair Model File...", "Wheelchair Model"},
                      FailedLoad{"&Open Configuration File...", "Configuration"},
                      FailedLoad{"Load RAMSIS Posture...", "Posture"}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) {
        // gtest test names allow only letters, digits and underscores, so spaces become
        // underscores: "Avatar Model" becomes "Avatar_Model".
        std::string name = info.param.kind;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(PanelFixture, FailedScenarioLoadIsNotReportedAsLoaded)
{
    const QString bad = tmp.filePath("garbage.xml");
    // A scenario file cut off mid-tag, opened with no scene loaded.
    testsupport::writeFile(bad.toStdString(), "<Scenario><Task");
    dialogs.nextFile = bad;
    window->FindAction("Open Scenario File...")->trigger();
    // Scenario loads use their own wording: the status bar ends with ": " and the path, and a
    // separate "Invalid scenario" warning is raised.
    EXPECT_EQ(window->statusBar()->currentMessage(), "Scenario Model File could not be loaded: " + bad);
    EXPECT_TRUE(dialogs.log.contains(
        "warning|Invalid scenario|Error while loading scenario file: load first the correct scene."));
}

}  // namespace

namespace {

// Pictures of the panel after a failed run and of the compensation dialog at
// the end of its walk, for a person to look at:
//   test_viewer --gtest_also_run_disabled_tests --gtest_filter='LookAtIt.*'
// writes /tmp/simulation_panel.png and /tmp/compensation_dialog.png.
struct GrabbingDialogs : RecordingDialogs {
    int exec(QDialog* dialog) override
    {
        // The dialog is resized and grabbed before exec is forwarded, so the picture shows it in
        // the state the walk left it in. exec still returns the base class's result.
        dialog->resize(900, 620);
        dialog->grab().save("/tmp/compensation_dialog.png");
        return RecordingDialogs::exec(dialog);
    }
};

TEST(LookAtIt, DISABLED_PanelAndCompensationDialog)
{
    // Sets up the same pieces as PanelFixture by hand, because a plain TEST has no fixture.
    resetCore();
    dtlite::Window::EnableQtWidgets(true);
    GrabbingDialogs dialogs;
    // Only the report question is declined, so the walk runs and execs the compensation dialog
    // that GrabbingDialogs captures.
    dialogs.answers["Show Simulation Session Report?"] = false;
    RecordingEyeDisplay display;
    QTemporaryDir tmp;
    std::unique_ptr<MainWindow> window(new MainWindow);
    window->SetDialogs(&dialogs);
    osg::ref_ptr<Viewer> viewer = new Viewer(window.get(), &display);
    viewer->SetDialogs(&dialogs);
    viewer->SetPauses(false);
    viewer->SetReportFolder(tmp.filePath("reports").toStdString());
    window->SetViewer(viewer.get());
    window->resize(1250, 900);
    ASSERT_TRUE(viewer->OpenConfiguration(kLimited));
    window->GetSimulationPanel()->GetRunButton()->click();
    TaskManager* tasks = viewer->GetSimulation()->GetTaskManager();
    // The same bounded frame loop as PanelFixture::runToEnd.
    for (int frame = 0; frame < 20000 && tasks->GetRunState() == TaskManager::eRunning; ++frame)
        viewer->PreFrame(1.0 / 60.0);
    window->GetSimulationPanel()->resize(1250, 480);
    window->GetSimulationPanel()->grab().save("/tmp/simulation_panel.png");
    // Confirms the compensation dialog was shown, which means its picture was written.
    EXPECT_TRUE(dialogs.log.contains("exec|GuiModalityCompensationDialog"));
    // Same teardown order as the fixture: the window goes first, then the viewer reference, then
    // resetCore.
    window.reset();
    viewer = nullptr;
    resetCore();
}

}  // namespace
