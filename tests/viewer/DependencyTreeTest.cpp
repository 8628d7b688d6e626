/*
 * Checks DependencyTreePanel, which turns a SimKernelNode hierarchy into a two-column QTreeWidget
 * (class name, then ID), colours rows by the model they belong to and expands only group rows. One
 * test builds nodes by hand and checks every row. One checks the error code when no simulation is
 * set. One loads the kitchen demo scene through Viewer and MainWindow and inspects the panel
 * inside the window. Rows are located by an exact, recursive match on the ID column.
 */
#include "ViewerTestSupport.h"

#include "DependencyTreePanel.h"
#include "MainWindow.h"
#include "Viewer.h"
#include "dtlite/Window.h"

#include "SimKernelNode.h"
#include "SimKernelObject.h"
#include "Simulation.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Searches column 1, the IDs, at every depth; with duplicate IDs the first hit is returned, and
// null when there is none.
QTreeWidgetItem* findRow(QTreeWidget* tree, const QString& id)
{
    const QList<QTreeWidgetItem*> rows = tree->findItems(id, Qt::MatchExactly | Qt::MatchRecursive, 1);
    return rows.isEmpty() ? nullptr : rows.front();
}

// An uncoloured row has a NoBrush background; this maps it to an invalid QColor so it compares
// equal to QColor() in the expectations.
QColor rowColor(QTreeWidgetItem* item)
{
    const QBrush b = item->background(0);
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

TEST(DependencyTree, ColoursAndExpansionOfAHandBuiltTree)
{
    // keep owns every node while the nodes link to each other through raw pointers via AddChild.
    // It is declared before panel, so the nodes are destroyed after the panel.
    std::vector<std::unique_ptr<SimKernelNode>> keep;
    // Creates a node, stores it in keep and attaches it under parent unless parent is null;
    // returns the raw pointer.
    auto node = [&keep](int type, const char* name, SimKernelNode* parent) {
        keep.emplace_back(new SimKernelNode(type, name));
        if (parent) parent->AddChild(keep.back().get());
        return keep.back().get();
    };
    SimKernelNode* sim = node(SimKernelNode::eSimulation, "sim", nullptr);
    SimKernelNode* human = node(SimKernelNode::eHumanModel, "human", sim);
    SimKernelNode* humanGroup = node(SimKernelNode::eGroup, "humanGroup", human);
    node(SimKernelNode::eHumanJoint, "elbow", humanGroup);
    SimKernelNode* scene = node(SimKernelNode::eSceneModel, "kitchen", sim);
    node(SimKernelNode::eSceneObject, "shelf", scene);
    SimKernelNode* tasks = node(SimKernelNode::eTaskManager, "tasks", sim);
    node(SimKernelNode::eTask, "T1", tasks);
    SimKernelNode* chair = node(SimKernelNode::eWheelchairModel, "chair", sim);
    node(SimKernelNode::eWheelchairPart, "LeftRearWheel", chair);
    SimKernelNode* group = node(SimKernelNode::eGroup, "loose", sim);
    node(SimKernelNode::eNode, "plain", group);
    // A scene inside the human: the human colour is tested first.
    node(SimKernelNode::eSceneModel, "nested scene", humanGroup);

    // The tree is only filled by Rebuild, after the simulation is set.
    DependencyTreePanel panel;
    panel.SetSimulation(sim);
    panel.Rebuild();
    QTreeWidget* tree = panel.GetTree();
    ASSERT_EQ(tree->columnCount(), 2);
    EXPECT_EQ(tree->headerItem()->text(0), "Simulation Item");
    EXPECT_EQ(tree->headerItem()->text(1), "ID");
    // The simulation node itself gets no row, so its five children are the top-level rows, in the
    // order they were added; human comes first.
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "HumanModel");
    EXPECT_EQ(tree->topLevelItem(0)->text(1), "human");

    struct Expect {
        const char* id;
        QColor color;
        bool expanded;
        const char* className;
    };
    // The colour comes from the enclosing model, so elbow and the nested SceneModel take the human
    // colour. A group outside any model gets its own colour, but its plain child gets none, so
    // that group's colour is not passed down. Only Group rows start expanded. A bare eNode shows
    // the class name "SimKernelNode".
    const Expect expects[] = {
        {"human", QColor(202, 255, 112), false, "HumanModel"},
        {"humanGroup", QColor(202, 255, 112), true, "Group"},
        {"elbow", QColor(202, 255, 112), false, "HumanJoint"},
        {"nested scene", QColor(202, 255, 112), false, "SceneModel"},
        {"kitchen", QColor(235, 199, 158), false, "SceneModel"},
        {"shelf", QColor(235, 199, 158), false, "SceneObject"},
        {"tasks", QColor(198, 226, 255), false, "TaskManager"},
        {"T1", QColor(198, 226, 255), false, "Task"},
        {"chair", QColor(128, 128, 255), false, "WheelchairModel"},
        {"LeftRearWheel", QColor(128, 128, 255), false, "WheelchairPart"},
        {"loose", QColor(220, 220, 220), true, "Group"},
        {"plain", QColor(), false, "SimKernelNode"},
    };
    for (const Expect& e : expects) {
        QTreeWidgetItem* row = findRow(tree, e.id);
        ASSERT_NE(row, nullptr) << e.id;
        EXPECT_EQ(row->text(0), e.className) << e.id;
        EXPECT_EQ(rowColor(row), e.color) << e.id;
        EXPECT_EQ(row->isExpanded(), e.expanded) << e.id;
    }
    // Nesting is kept: the joint sits under its group's row, not at top level.
    EXPECT_EQ(findRow(tree, "elbow")->parent(), findRow(tree, "humanGroup"));
}

// With no simulation, Rebuild adds no rows and leaves error code "0684".
TEST(DependencyTree, WithoutSimulationLogs0684)
{
    DependencyTreePanel panel;
    panel.Rebuild();
    EXPECT_EQ(panel.GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0684");
}

TEST(DependencyTree, LoadedDemoSceneShowsTheSceneRows)
{
    // The core is reset before and after, so the loaded scene does not leak into other tests.
    resetCore();
    dtlite::Window::EnableQtWidgets(true);
    RecordingEyeDisplay display;
    RecordingDialogs dialogs;
    MainWindow window;
    window.SetDialogs(&dialogs);
    // The viewer is reference-counted; setting it to null below releases it before the final
    // reset.
    osg::ref_ptr<Viewer> viewer = new Viewer(&window, &display);
    window.SetViewer(viewer.get());
    viewer->OpenScene("Data/SceneModels/Kitchen.xml");
    QTreeWidget* tree = window.GetDependencyTreePanel()->GetTree();
    QTreeWidgetItem* sceneRow = nullptr;
    // The scene row is found by its class-name text, because its ID comes from the scene file.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == "SceneModel") sceneRow = tree->topLevelItem(i);
    ASSERT_NE(sceneRow, nullptr);
    EXPECT_EQ(rowColor(sceneRow), QColor(235, 199, 158));
    EXPECT_FALSE(sceneRow->isExpanded());
    ASSERT_GT(sceneRow->childCount(), 0);
    // A scene object ID from Kitchen.xml, found below the scene row and coloured like the scene.
    QTreeWidgetItem* shelf = findRow(tree, "Middle shelf board");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(rowColor(shelf), QColor(235, 199, 158));
    viewer = nullptr;
    resetCore();
}

}  // namespace
