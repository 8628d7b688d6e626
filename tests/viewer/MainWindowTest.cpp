/*
 * Tests the main window built around a viewer: its title, size and dock layout, the start states
 * of the view actions, the cull-mask bits each visibility switch sets and clears, the loads that
 * tick switches or open docks, the open-file commands with their dialogs and status messages, and
 * the lookup of data folders. The fixture ties a MainWindow to a Viewer through recording dialogs
 * and a recording eye display, so each dialog becomes one logged line. Actions are found by their
 * visible text, and the static core state is reset before and after each test.
 */
#include "ViewerTestSupport.h"

#include "DependencyTreePanel.h"
#include "DesignReporterWindow.h"
#include "SimulationCascadeWindow.h"
#include "GaitPanel.h"
#include "MainWindow.h"
#include "SimulationPanel.h"
#include "Viewer.h"
#include "VirtualGesturePanel.h"
#include "WheelchairPanel.h"
#include "dtlite/Window.h"

#include "BoneIKDemo.h"
#include "SimKernelObject.h"
#include "Simulation.h"

#include "TestSupport.h"

#include <QAction>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Relative paths, resolved from the working directory, which must hold the Data folder.
const char* const kScene = "Data/SceneModels/Kitchen.xml";
const char* const kScenario = "Data/TaskModels/ReachShelves.xml";
const char* const kAvatar = "Data/Avatars/DefaultMan.xml";

// Same setup as the gesture fixture, except that simulation level and kernel parameters keep their
// reset values.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetCore();
        // Has to be on before the window is built; the WithoutQtWindow test shows what happens
        // otherwise.
        dtlite::Window::EnableQtWidgets(true);
        window.reset(new MainWindow);
        window->SetDialogs(&dialogs);
        viewer = new Viewer(window.get(), &display);
        viewer->SetDialogs(&dialogs);
        window->SetViewer(viewer.get());
    }
    void TearDown() override
    {
        window.reset();
        viewer = nullptr;
        resetCore();
    }
    bool checked(const char* text)
    {
        // A missing action is reported as a test failure and read as unchecked, so one wrong text
        // does not crash the whole test.
        QAction* a = window->FindAction(text);
        EXPECT_NE(a, nullptr) << text;
        return a && a->isChecked();
    }
    QString writeWheelchair()
    {
        const QString path = tmp.filePath("Manual.xml");
        // A minimal wheelchair file written into the temporary folder; the returned path is passed
        // to OpenWheelchair.
        testsupport::writeFile(path.toStdString(), "<Wheelchair name=\"Manual\" width=\"0.65\" length=\"1.05\" seatHeight=\"0.5\" wheelRadius=\"0.3\"/>\n");
        return path;
    }

    RecordingDialogs dialogs;
    RecordingEyeDisplay display;
    std::unique_ptr<MainWindow> window;
    osg::ref_ptr<Viewer> viewer;
    QTemporaryDir tmp;
};

TEST_F(MainWindowFixture, TitleSizeAndDocks)
{
    EXPECT_EQ(window->windowTitle(), "OrvSim-3D - Orvane 3D Core Simulation Viewer v1.5");
    EXPECT_EQ(window->size(), QSize(1250, 900));
    EXPECT_EQ(window->dockWidgetArea(window->GetSimulationPanel()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(window->GetDependencyTreePanel()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(window->GetGesturePanel()), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(window->GetWheelchairPanel()), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(window->GetGaitPanel()), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->GetSimulationPanel()->windowTitle(), "Simulation");
    EXPECT_EQ(window->GetDependencyTreePanel()->windowTitle(), "Simulation Dependecy Tree");
    EXPECT_EQ(window->GetGesturePanel()->windowTitle(), "Gestures");
    EXPECT_EQ(window->GetWheelchairPanel()->windowTitle(), "Wheelchair");
    EXPECT_EQ(window->GetGaitPanel()->windowTitle(), "Gait");
    EXPECT_FALSE(window->GetSimulationPanel()->isHidden());
    EXPECT_FALSE(window->GetDependencyTreePanel()->isHidden());
    EXPECT_TRUE(window->GetGesturePanel()->isHidden());
    EXPECT_TRUE(window->GetWheelchairPanel()->isHidden());
    EXPECT_TRUE(window->GetGaitPanel()->isHidden());
    // The two bottom docks start in one tab group.
    const QList<QDockWidget*> tabbed = window->tabifiedDockWidgets(window->GetSimulationPanel());
    EXPECT_TRUE(tabbed.contains(window->GetDependencyTreePanel()));
    // The right-hand docks share one tab group once they are opened.
    window->FindAction("Gait Panel")->setChecked(true);
    window->FindAction("Wheelchair Panel")->setChecked(true);
    window->FindAction("Virtual Gestures Panel")->setChecked(true);
    const QList<QDockWidget*> right = window->tabifiedDockWidgets(window->GetWheelchairPanel());
    EXPECT_TRUE(right.contains(window->GetGaitPanel()));
    EXPECT_TRUE(right.contains(window->GetGesturePanel()));
    // Both windows exist from construction but stay hidden until asked for.
    EXPECT_TRUE(window->GetCascadeWindow() && !window->GetCascadeWindow()->isVisible());
    EXPECT_TRUE(window->GetDesignReporterWindow() && !window->GetDesignReporterWindow()->isVisible());
    // Compares pointers only: the GL widget is the central widget itself.
    EXPECT_EQ(window->centralWidget(), reinterpret_cast<QWidget*>(window->GetGLWidget()));
}

TEST_F(MainWindowFixture, ViewActionsStartStates)
{
    EXPECT_TRUE(checked("Visibility Toolbar"));
    EXPECT_TRUE(checked("IK Toolbar"));
    EXPECT_TRUE(checked("Simulation Panel"));
    EXPECT_TRUE(checked("Simulation Tree Panel"));
    EXPECT_FALSE(checked("Gait Panel"));
    EXPECT_FALSE(checked("Wheelchair Panel"));
    EXPECT_FALSE(checked("Virtual Gestures Panel"));
    EXPECT_TRUE(checked("IK Demo Off"));
    EXPECT_FALSE(checked("IK Demo On"));
}

// on is the mask after checking the action and off is the mask after unchecking it again, both
// starting from 0x1000090.
struct MaskCase {
    const char* text;
    unsigned int on;
    unsigned int off;
};

// Lets gtest print a failing case by its action text instead of its raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.text; }

class CullMaskTest : public MainWindowFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(CullMaskTest, ToggleSetsAndClearsBits)
{
    const MaskCase& c = GetParam();
    QAction* a = window->FindAction(c.text);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(a->icon().isNull()) << "icon missing for " << c.text;
    EXPECT_EQ(viewer->GetCullMask(), 0x1000090u);
    a->setChecked(true);
    // For "Show Scene Graphics", checking leaves 0x1000090 unchanged because its bits are on from
    // the start, and unchecking drops them to 0x1000000. Every other case returns to 0x1000090
    // when unchecked.
    EXPECT_EQ(viewer->GetCullMask(), c.on);
    a->setChecked(false);
    EXPECT_EQ(viewer->GetCullMask(), c.off);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CullMaskTest,
    ::testing::Values(MaskCase{"Show Humanoid Graphics", 0x1002091, 0x1000090},
                      MaskCase{"Show Humanoid Collision Graphics", 0x1000096, 0x1000090},
                      MaskCase{"Show Scene Graphics", 0x1000090, 0x1000000},
                      MaskCase{"Show Scene Collision Graphics", 0x10001B0, 0x1000090},
                      MaskCase{"Show Wheelchair Graphics", 0x11000090, 0x1000090},
                      MaskCase{"Show Wheelchair Collision Graphics", 0x21000090, 0x1000090},
                      MaskCase{"Show Configuration Space Tree", 0x1010090, 0x1000090},
                      MaskCase{"Show Line of Sight and Target", 0x1100090, 0x1000090},
                      MaskCase{"Show Body Torque Vectors (dynamic level (2) only)", 0x1000890, 0x1000090},
                      MaskCase{"Show Object PoI", 0x1001090, 0x1000090},
                      MaskCase{"Show Avatar PoI", 0x1020090, 0x1000090},
                      MaskCase{"Show Joint spheres when local angle is near its limit", 0x1000490, 0x1000090},
                      MaskCase{"Show gait module graphics", 0x1800090, 0x1000090},
                      MaskCase{"Show DoF chains", 0x3000090, 0x1000090},
                      MaskCase{"Show Hand Gesture Recognition Graphics", 0x9000090, 0x1000090},
                      MaskCase{"Show Labels", 0x5000090, 0x1000090}),
    [](const ::testing::TestParamInfo<MaskCase>& i) {
        // gtest accepts only alphanumeric test names, so the action text is stripped to letters
        // and digits: "Show Labels" becomes "ShowLabels".
        std::string name;
        for (const char* p = i.param.text; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(MainWindowFixture, AllSwitchesOnGiveTheUnionAndKeepTheAlwaysOnBit)
{
    const char* all[] = {"Show Humanoid Graphics", "Show Humanoid Collision Graphics", "Show Scene Graphics",
                         "Show Scene Collision Graphics", "Show Wheelchair Graphics",
                         "Show Wheelchair Collision Graphics", "Show Configuration Space Tree",
                         "Show Line of Sight and Target", "Show Body Torque Vectors (dynamic level (2) only)",
                         "Show Object PoI", "Show Avatar PoI", "Show Joint spheres when local angle is near its limit",
                         "Show gait module graphics", "Show DoF chains", "Show Hand Gesture Recognition Graphics",
                         "Show Labels"};
    for (const char* t : all) window->FindAction(t)->setChecked(true);
    // Every switch on gives the union of the single-switch masks. With every switch off, 0x1000000
    // still remains, because no switch clears that bit.
    EXPECT_EQ(viewer->GetCullMask(), 0x3f933db7u);
    for (const char* t : all) window->FindAction(t)->setChecked(false);
    EXPECT_EQ(viewer->GetCullMask(), 0x1000000u);
}

TEST_F(MainWindowFixture, DebugElementsWithSimulationGoToTheSimulation)
{
    // The flag is static, so it is set to a known value first. With a viewer present, the action
    // leaves the cull mask at its start value.
    SimKernelObject::m_bShowExtraDebugElements = false;
    window->FindAction("Show debugging elements")->setChecked(true);
    EXPECT_EQ(viewer->GetCullMask(), 0x1000090u);
}

TEST(MainWindowAlone, DebugElementsWithoutSimulationSetOnlyTheStaticFlag)
{
    MainWindow window;
    // Without a viewer, the action only flips the static flag, both on and off.
    SimKernelObject::m_bShowExtraDebugElements = false;
    window.FindAction("Show debugging elements")->setChecked(true);
    EXPECT_TRUE(SimKernelObject::m_bShowExtraDebugElements);
    window.FindAction("Show debugging elements")->setChecked(false);
    EXPECT_FALSE(SimKernelObject::m_bShowExtraDebugElements);
}

TEST(MainWindowAlone, WithoutQtWindowTheViewIsNotSetUp)
{
    resetCore();
    // With Qt widgets off, SetViewer prints the error to stderr and leaves the window without a GL
    // widget.
    dtlite::Window::EnableQtWidgets(false);
    RecordingEyeDisplay display;
    MainWindow window;
    osg::ref_ptr<Viewer> viewer = new Viewer(&window, &display);
    testing::internal::CaptureStderr();
    window.SetViewer(viewer.get());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Unable to initialize. The deltawin could not be created with a QGLWidget."), std::string::npos);
    EXPECT_EQ(window.GetGLWidget(), nullptr);
    // Widgets are turned back on and the viewer released before the reset, so later tests start
    // from the usual state.
    dtlite::Window::EnableQtWidgets(true);
    viewer = nullptr;
    resetCore();
}

TEST_F(MainWindowFixture, SceneLoadChecksSceneGraphicsOnly)
{
    viewer->OpenScene(kScene);
    // A scene load ticks only the scene graphics; the humanoid switch and the gesture dock with
    // its graphics stay off.
    EXPECT_TRUE(checked("Show Scene Graphics"));
    EXPECT_FALSE(checked("Show Humanoid Graphics"));
    EXPECT_FALSE(checked("Virtual Gestures Panel"));
    EXPECT_FALSE(checked("Show Hand Gesture Recognition Graphics"));
    EXPECT_TRUE(window->GetGesturePanel()->isHidden());
    EXPECT_FALSE(checked("Wheelchair Panel"));
}

TEST_F(MainWindowFixture, AvatarLoadChecksHumanGraphics)
{
    viewer->OpenAvatar(kAvatar);
    ASSERT_NE(viewer->GetSimulation()->GetHumanModel(), nullptr);
    EXPECT_TRUE(checked("Show Humanoid Graphics"));
    // Loading an avatar sets both bits of 0x2001, which are what "Show Humanoid Graphics" adds to
    // the start mask (0x1002091 against 0x1000090).
    EXPECT_EQ(viewer->GetCullMask() & 0x2001u, 0x2001u);
}

TEST_F(MainWindowFixture, WheelchairLoadOpensPanelAndGraphics_SceneAfterKeepsThem)
{
    viewer->OpenWheelchair(writeWheelchair());
    ASSERT_NE(viewer->GetSimulation()->GetWheelchairModel(), nullptr);
    EXPECT_TRUE(checked("Wheelchair Panel"));
    EXPECT_TRUE(checked("Show Wheelchair Graphics"));
    EXPECT_FALSE(window->GetWheelchairPanel()->isHidden());
    EXPECT_EQ(window->GetWheelchairPanel()->GetWheelchair(), viewer->GetSimulation()->GetWheelchairModel());
    const unsigned int mask = viewer->GetCullMask();
    // 0x10000000 is the bit "Show Wheelchair Graphics" adds. Loading a scene afterwards leaves the
    // whole mask exactly as it was.
    EXPECT_EQ(mask & 0x10000000u, 0x10000000u);
    viewer->OpenScene(kScene);
    EXPECT_TRUE(checked("Show Wheelchair Graphics"));
    EXPECT_EQ(viewer->GetCullMask(), mask);
}

TEST_F(MainWindowFixture, ScenarioWithoutSceneWarns)
{
    // A scenario needs a scene first: it gives one warning and leaves the task tree unbuilt.
    viewer->OpenScenario(kScenario);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0], "warning|Invalid scenario|Error while loading scenario file: load first the correct scene.");
    EXPECT_EQ(window->GetSimulationPanel()->GetTaskTreeRebuilds(), 0);
}

TEST_F(MainWindowFixture, ScenarioAfterSceneRebuildsTheTaskTree)
{
    viewer->OpenScene(kScene);
    viewer->OpenScenario(kScenario);
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join("\n").toStdString();
    // Loading a scenario after a scene rebuilds the task tree exactly once, with no dialog.
    EXPECT_EQ(window->GetSimulationPanel()->GetTaskTreeRebuilds(), 1);
    EXPECT_FALSE(checked("Gait Panel"));
    EXPECT_FALSE(window->GetGaitPanel()->widget()->isEnabled());
}

TEST_F(MainWindowFixture, OpenSceneCommandUsesItsDialogAndStatusMessage)
{
    // nextFile is what the recording open dialog returns. The logged line records the dialog's
    // title, start folder and filter.
    dialogs.nextFile = kScene;
    window->FindAction("Open Scene Model File...")->trigger();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0], "open|Open Scene Model File|./Data/SceneModels|Scene Model (*.xml)");
    EXPECT_NE(viewer->GetSimulation()->GetSceneModel(), nullptr);
    EXPECT_EQ(window->statusBar()->currentMessage(), "Scene Model File loaded");
}

TEST_F(MainWindowFixture, CancelledDialogLoadsNothing)
{
    // An empty nextFile stands for a cancelled dialog: nothing is loaded and no status message is
    // shown.
    dialogs.nextFile.clear();
    window->FindAction("Open Avatar Model...")->trigger();
    EXPECT_EQ(viewer->GetSimulation()->GetHumanModel(), nullptr);
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
}

TEST_F(MainWindowFixture, UserModelDialogOpensTheExistingDataFolder)
{
    dialogs.nextFile.clear();
    window->FindAction("Open Virtual User Model...")->trigger();
    ASSERT_EQ(dialogs.log.size(), 1);
    // The dialog is logged even though it was cancelled. Its start folder is the spelling that
    // exists on disk.
    EXPECT_EQ(dialogs.log[0], "open|Load User Model File|./Data/UserModels|User Models (*.usi)");
}

TEST_F(MainWindowFixture, ClosingADockUnchecksItsAction)
{
    // Closing a dock unchecks its view action, and checking the action shows the dock again.
    window->GetDependencyTreePanel()->close();
    EXPECT_FALSE(checked("Simulation Tree Panel"));
    window->FindAction("Simulation Tree Panel")->setChecked(true);
    EXPECT_FALSE(window->GetDependencyTreePanel()->isHidden());
}

TEST_F(MainWindowFixture, ToolbarSwitchesHideAndShow)
{
    // The action is checkable, so each trigger flips it and the toolbar hides or shows with it.
    window->FindAction("Visibility Toolbar")->trigger();
    EXPECT_TRUE(window->GetVisibilityToolbar()->isHidden());
    window->FindAction("Visibility Toolbar")->trigger();
    EXPECT_FALSE(window->GetVisibilityToolbar()->isHidden());
}

TEST_F(MainWindowFixture, IKDemoActionsActivateTheDemonstrator)
{
    ASSERT_NE(viewer->GetIKDemo(), nullptr);
    // The On and Off actions exclude each other, so triggering one unchecks the other.
    window->GetIKDemoOnAction()->trigger();
    EXPECT_TRUE(viewer->GetIKDemo()->IsActive());
    EXPECT_FALSE(window->GetIKDemoOffAction()->isChecked());
    window->GetIKDemoOffAction()->trigger();
    EXPECT_FALSE(viewer->GetIKDemo()->IsActive());
}

TEST(ResolveFolder, MatchesWithoutRegardToCase)
{
    // Returns the existing folder's spelling when a folder matches while ignoring case. A path
    // with no match comes back unchanged.
    EXPECT_EQ(MainWindow::ResolveFolder("./data/UserModels"), "./Data/UserModels");
    EXPECT_EQ(MainWindow::ResolveFolder("./Data/SceneModels"), "./Data/SceneModels");
    EXPECT_EQ(MainWindow::ResolveFolder("./data/NoSuchFolder"), "./data/NoSuchFolder");
}

}  // namespace
