// The simulation cascade window with scripted dialogs: the order of the
// missing-input warnings, the user table, a run over the kitchen reach
// scenario with a broken user model, and the core's callback events.
#include "ViewerTestSupport.h"

#include "SimulationCascadeWindow.h"

#include "DesignReport.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationCascade.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kScene = "Data/SceneModels/Kitchen.xml";
const char* const kScenario = "Data/TaskModels/ReachShelves.xml";
const char* const kNormal = "Data/UserModels/NormalUser.usi";
const char* const kLimited = "Data/UserModels/LimitedShoulderUser.usi";

// Each test gets a new temp folder, recording dialogs and window. Members are built in declaration
// order and destroyed in reverse, so the window goes first and tmp last, after anything written
// into it.
class CascadeWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // resetCore runs before any wiring, so every test in this file starts from the same call.
        // All boxes then go through the recording dialogs, and design reports go into tmp/reports.
        resetCore();
        window.SetDialogs(&dialogs);
        window.SetDesignReportFolder(tmp.filePath("reports"));
    }
    // Simulation level and collision avoidance are static kernel settings that outlive the
    // fixture. Setting them back to level 1 and 0.0 stops a test that changes them, such as
    // BrokenUserModelCountsAsFailed, from leaking into the next one.
    void TearDown() override
    {
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
    }
    // The scripted open dialog hands back nextFile, so this acts like picking that file in the
    // "Add User Model" box.
    void add(const QString& path)
    {
        dialogs.nextFile = path;
        window.onAddUserModel();
    }
    // A missing item gives an empty string, so a wrong row or column fails the comparison instead
    // of dereferencing null.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = window.GetUserTable()->item(row, column);
        return item ? item->text() : QString();
    }
    // Reads the colour of the status column (column 1). The row must exist, because the item is
    // used without a check.
    QColor background(int row) const { return window.GetUserTable()->item(row, 1)->background().color(); }

    // Declared before window, so the temp folder still exists while the window is torn down.
    QTemporaryDir tmp;
    RecordingDialogs dialogs;
    SimulationCascadeWindow window;
};

TEST_F(CascadeWindowFixture, StartsEmptyWithItsControls)
{
    // Defaults the other tests build on: three level entries indexed 0 to 2, collision avoidance
    // unchecked, progress bar from 0 to 100, and inputs enabled.
    EXPECT_EQ(window.windowTitle(), "Simulation Cascade");
    EXPECT_EQ(window.GetSceneLine()->text(), "<PRESS BUTTON TO SET SCENE MODEL>");
    EXPECT_EQ(window.GetScenarioLine()->text(), "<PRESS BUTTON TO SET SCENARIO MODEL>");
    EXPECT_TRUE(window.GetSceneLine()->isReadOnly());
    const QTableWidget* t = window.GetUserTable();
    ASSERT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), "Virtual User Model");
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "Status");
    EXPECT_EQ(t->horizontalHeaderItem(2)->text(), "File Path");
    const QComboBox* level = window.GetLevelCombo();
    ASSERT_EQ(level->count(), 3);
    EXPECT_EQ(level->itemText(0), "Simulation Level 0 - Compare");
    EXPECT_EQ(level->itemText(1), "Simulation Level 1 - Kinematic");
    EXPECT_EQ(level->itemText(2), "Simulation Level 2 - Dynamic");
    EXPECT_EQ(window.GetCollisionCheck()->text(), "Collision Avoidance");
    EXPECT_FALSE(window.GetCollisionCheck()->isChecked());
    EXPECT_EQ(window.GetProgressBar()->minimum(), 0);
    EXPECT_EQ(window.GetProgressBar()->maximum(), 100);
    EXPECT_EQ(window.GetRunButton()->text(), "Run Cascade");
    EXPECT_TRUE(window.InputsEnabled());
}

// Each press of "Run Cascade" names the first thing still missing, and only that.
TEST_F(CascadeWindowFixture, RunNamesSceneThenScenarioThenUsers)
{
    Simulation sim;
    window.SetSimulation(&sim);
    // The first press with nothing set gives only the scene warning, and no open dialog. Each
    // later press comes after one more input is filled, so the log alternates between a warning
    // and the open dialog that fills the gap.
    window.onRun();
    dialogs.nextFile = kScene;
    window.onSetSceneModel();
    window.onRun();
    dialogs.nextFile = kScenario;
    window.onSetScenarioModel();
    window.onRun();
    // Exactly five entries, which shows each run stops at the first missing input. An open entry
    // records its title, starting folder and filter in that order.
    EXPECT_EQ(dialogs.log,
              QStringList({"warning|Scene Model has not been set|Please set the file for the Scene Model.",
                           "open|Set Scene Model File|./Data/SceneModels|Scene Models (*.xml)",
                           "warning|Scenario Model has not been set|Please set the file for the Scenario Model.",
                           "open|Set Scenario Model File|./Data/TaskModels|Scenario Models (*.xml)",
                           "warning|No Virtual User Model files have been added|Please add one or more Virtual "
                           "User Model files."}));
    EXPECT_EQ(window.GetSceneLine()->text(), kScene);
    EXPECT_EQ(window.GetScenarioLine()->text(), kScenario);
    // The failed checks must not leave the inputs disabled.
    EXPECT_TRUE(window.InputsEnabled());
}

TEST_F(CascadeWindowFixture, WithoutSimulationTheChecksStillRun)
{
    // No Simulation was ever set, yet the input checks still run first and show the scene warning.
    window.onRun();
    // The kernel's last error code is expected to read "0580" after this press.
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0580");
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].startsWith("warning|Scene Model has not been set|"));
}

TEST_F(CascadeWindowFixture, CancelledDialogsChangeNothing)
{
    // An empty nextFile stands for a cancelled dialog.
    dialogs.nextFile.clear();
    window.onSetSceneModel();
    window.onSetScenarioModel();
    window.onAddUserModel();
    EXPECT_EQ(window.GetSceneLine()->text(), "<PRESS BUTTON TO SET SCENE MODEL>");
    EXPECT_EQ(window.GetScenarioLine()->text(), "<PRESS BUTTON TO SET SCENARIO MODEL>");
    EXPECT_EQ(window.GetUserTable()->rowCount(), 0);
    // The add dialog is still recorded even though it was cancelled. Only the scene line, scenario
    // line and table stay unchanged.
    EXPECT_EQ(dialogs.log.back(), "open|Add User Model File|./Data/UserModels|User Models (*.usi)");
}

TEST_F(CascadeWindowFixture, AddRemoveAndClearUsers)
{
    add(kNormal);
    add(kLimited);
    add(kNormal);   // the same file twice runs twice
    ASSERT_EQ(window.GetUserTable()->rowCount(), 3);
    // The name column shows the file's base name without its folder or ".usi" extension.
    EXPECT_EQ(cell(1, 0), "LimitedShoulderUser");
    EXPECT_EQ(cell(1, 1), "Waiting");
    EXPECT_EQ(cell(1, 2), kLimited);
    // White is the background of a row that is still Waiting.
    EXPECT_EQ(background(1), QColor(255, 255, 255));

    // No row selected: nothing goes.
    window.GetUserTable()->clearSelection();
    window.onRemoveUserModel();
    EXPECT_EQ(window.GetUserTable()->rowCount(), 3);
    EXPECT_EQ(window.GetUserModels().size(), 3);

    // Removing the selected middle row leaves the two kNormal entries in their original order, in
    // both the table and GetUserModels.
    window.GetUserTable()->selectRow(1);
    window.onRemoveUserModel();
    EXPECT_EQ(window.GetUserModels(), QStringList({kNormal, kNormal}));
    ASSERT_EQ(window.GetUserTable()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "NormalUser");
    EXPECT_EQ(cell(1, 0), "NormalUser");

    // Clearing empties both the table and the model list, not just the view.
    window.onClearAllUserModels();
    EXPECT_EQ(window.GetUserTable()->rowCount(), 0);
    EXPECT_TRUE(window.GetUserModels().isEmpty());
}

// A user model file that does not load counts as a failed user; the others run.
TEST_F(CascadeWindowFixture, BrokenUserModelCountsAsFailed)
{
    // A file with a .usi name whose contents are not a user model. Its row will be named "Broken"
    // after its base name.
    const QString broken = tmp.filePath("Broken.usi");
    testsupport::writeFile(broken.toStdString(), "\x89PNG not a user model");
    Simulation sim;
    window.SetSimulation(&sim);
    dialogs.nextFile = kScene;
    window.onSetSceneModel();
    dialogs.nextFile = kScenario;
    window.onSetScenarioModel();
    add(kNormal);
    add(broken);
    // Level 0 and avoidance on both differ from the restored values (1 and 0.0). This lets the
    // test tell the cascade's settings apart from the viewer's own.
    window.GetLevelCombo()->setCurrentIndex(0);
    window.GetCollisionCheck()->setChecked(true);
    // The closing box comes while the cascade still runs, at its settings.
    struct SettingsAtEnd : RecordingDialogs {
        int level = -1;
        double avoidance = -1.0;
        void information(QWidget* w, const QString& title, const QString& text) override
        {
            level = SimKernelObject::GetSimulationLevel();
            avoidance = SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance];
            RecordingDialogs::information(w, title, text);
        }
    } boxes;
    // Swapped in only after the inputs are set. The open dialogs above went to the fixture's
    // recorder, so boxes logs only what the run itself shows.
    window.SetDialogs(&boxes);
    // The spy counts cascadeFinished emissions during onRun; exactly one is expected for a full
    // run.
    QSignalSpy finished(&window, &SimulationCascadeWindow::cascadeFinished);
    window.onRun();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(boxes.level, 0);
    EXPECT_DOUBLE_EQ(boxes.avoidance, 1.0);
    // Afterwards the viewer's own settings are back.
    EXPECT_EQ(SimKernelObject::GetSimulationLevel(), 1);
    EXPECT_DOUBLE_EQ(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance], 0.0);

    // Green (0,255,0) marks success and red (255,0,0) marks failure. The broken file fails on its
    // own row while NormalUser still runs.
    EXPECT_EQ(cell(0, 1), "Succeeded");
    EXPECT_EQ(background(0), QColor(0, 255, 0));
    EXPECT_EQ(cell(1, 0), "Broken");
    EXPECT_EQ(cell(1, 1), "Failed");
    EXPECT_EQ(background(1), QColor(255, 0, 0));
    EXPECT_EQ(window.GetProgressBar()->value(), 100);
    EXPECT_EQ(boxes.log.back(), "information|Simulation Cascade Finished|Simulation cascade finished!");
    EXPECT_TRUE(window.InputsEnabled());

    // The design report is written under the folder set in SetUp. Only NormalUser passes the
    // scenario's task; Broken is recorded as not succeeding.
    DesignReport report;
    ASSERT_TRUE(report.LoadFromXmlFile(tmp.filePath("reports/Kitchen.xml").toStdString()));
    EXPECT_TRUE(report.HasSucceeded("Reach the kitchen shelves", "NormalUser"));
    EXPECT_FALSE(report.HasSucceeded("Reach the kitchen shelves", "Broken"));
}

TEST_F(CascadeWindowFixture, ScenarioThatDoesNotLoadIsReported)
{
    Simulation sim;
    window.SetSimulation(&sim);
    dialogs.nextFile = kScene;
    window.onSetSceneModel();
    // The path does not exist, yet the scripted dialog accepts it, so the failure only surfaces
    // when the cascade loads the scenario.
    dialogs.nextFile = tmp.filePath("missing.xml");
    window.onSetScenarioModel();
    add(kNormal);
    QSignalSpy finished(&window, &SimulationCascadeWindow::cascadeFinished);
    window.onRun();
    EXPECT_EQ(dialogs.log.back(),
              "warning|Problem in Loading the Scenario Model|A problem has been presented while loading the scenario "
              "model. Check if the selected scenario model matches the scene model.");
    // A scenario that fails to load stops the run before any user starts. The row stays Waiting,
    // no finished signal is sent, and the inputs come back.
    EXPECT_EQ(cell(0, 1), "Waiting");
    EXPECT_TRUE(window.InputsEnabled());
    EXPECT_EQ(finished.count(), 0);
}

// The core's calls, one by one: progress is the integer part of progress x 100.
TEST_F(CascadeWindowFixture, CallbackEvents)
{
    add(kNormal);
    add(kLimited);
    // Each step gives one event, the progress fraction, one state code per table row, and the
    // expected bar value and status texts. From these rows, code 0 reads Waiting, 1 Running, 2
    // Succeeded and 3 Failed.
    struct Step {
        int event;
        double progress;
        std::vector<int> states;
        int bar;
        const char* status0;
        const char* status1;
    };
    // The last step sends UserFinished with progress 1.0, yet the bar stays at 99. So that event
    // does not move the bar, while the progress events do (0.999 gives 99).
    const Step steps[] = {
        {SimulationCascade::eEventUserStarted, 0.0, {1, 0}, 0, "Running", "Waiting"},
        {SimulationCascade::eEventProgress, 0.456, {1, 0}, 45, "Running", "Waiting"},   // 45.6 -> 45
        {SimulationCascade::eEventProgress, 0.999, {2, 1}, 99, "Succeeded", "Running"}, // 99.9 -> 99
        {SimulationCascade::eEventUserFinished, 1.0, {2, 3}, 99, "Succeeded", "Failed"},
    };
    for (const Step& s : steps) {
        // CascadeCallback is static and gets the window as its context pointer. That lets the test
        // feed events without a running core.
        SimulationCascadeWindow::CascadeCallback(&window, s.event, s.progress, s.states);
        EXPECT_EQ(window.GetProgressBar()->value(), s.bar) << s.event;
        EXPECT_EQ(cell(0, 1), s.status0) << s.event;
        EXPECT_EQ(cell(1, 1), s.status1) << s.event;
    }
    EXPECT_EQ(background(0), QColor(0, 255, 0));
    EXPECT_EQ(background(1), QColor(255, 0, 0));
    // Row 0 had succeeded, yet a UserStarted with state 1 turns it orange (255,165,0). Colours
    // follow the state list given on each call, not the row's history.
    SimulationCascadeWindow::CascadeCallback(&window, SimulationCascade::eEventUserStarted, 0.0, {1, 0});
    EXPECT_EQ(background(0), QColor(255, 165, 0));
    // None of these events may raise a warning box.
    EXPECT_TRUE(dialogs.log.filter("warning|").isEmpty());

    // A state list of another length leaves the table as it is.
    SimulationCascadeWindow::CascadeCallback(&window, SimulationCascade::eEventUserStarted, 0.0, {3});
    // The mismatch is expected to leave the kernel error code "0585", while row 0 still reads
    // Running.
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0585");
    EXPECT_EQ(cell(0, 1), "Running");

    // eEventFinished sets the bar to 100 whatever it was (99 here) and shows the finish box
    // through the dialogs.
    SimulationCascadeWindow::CascadeCallback(&window, SimulationCascade::eEventFinished, 1.0, {2, 3});
    EXPECT_EQ(window.GetProgressBar()->value(), 100);
    EXPECT_EQ(dialogs.log.back(), "information|Simulation Cascade Finished|Simulation cascade finished!");
}

TEST_F(CascadeWindowFixture, CloseHides)
{
    window.show();
    // onCancel hides the window rather than destroying it, so the fixture's member stays usable
    // until teardown.
    window.onCancel();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
