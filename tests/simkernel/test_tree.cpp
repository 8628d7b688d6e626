// The node tree the dependency panel mirrors: shape, class types and names.
#include "HumanModel.h"
#include "SceneModel.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <gtest/gtest.h>

#include <osg/Group>

#include <set>

namespace {

// A new Simulation has no children. After loading, it holds exactly three children in a fixed
// order: the human model, the scene and the task manager, with class types 3, 17 and 28. Every
// class index below eClassTypeCount must have a name string.
TEST(NodeTree, SimulationChildrenAndClassTypes)
{
    Simulation sim;
    EXPECT_EQ(sim.GetClassType(), SimKernelNode::eSimulation);
    EXPECT_EQ(sim.GetNumChildren(), 0);
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/KitchenLimitedShoulder.OS3Dconfig")));
    ASSERT_EQ(sim.GetNumChildren(), 3);
    EXPECT_EQ(sim.GetChild(0)->GetClassType(), 3);   // human model
    EXPECT_EQ(sim.GetChild(1)->GetClassType(), 17);  // scene
    EXPECT_EQ(sim.GetChild(2)->GetClassType(), 28);  // tasks
    EXPECT_STREQ(SimKernelNode::t_vClassToStr[3], "HumanModel");
    EXPECT_STREQ(SimKernelNode::t_vClassToStr[17], "SceneModel");
    EXPECT_STREQ(SimKernelNode::t_vClassToStr[27], "WheelchairModel");
    EXPECT_STREQ(SimKernelNode::t_vClassToStr[28], "TaskManager");
    for (int i = 0; i < SimKernelNode::eClassTypeCount; ++i) EXPECT_NE(SimKernelNode::t_vClassToStr[i], nullptr);

    // Joints hang under their parents: wrist -> elbow -> shoulder -> upper torso.
    const SimKernelNode* human = sim.GetChild(0);
    // Depth-first walk with an explicit stack. Each child's parent pointer must point back to the
    // node that lists it, and the walk records the right wrist node on the way.
    std::vector<const SimKernelNode*> todo{human};
    const SimKernelNode* wrist = nullptr;
    while (!todo.empty()) {
        const SimKernelNode* n = todo.back();
        todo.pop_back();
        if (n->GetName() == "RightWrist_joint") wrist = n;
        for (const SimKernelNode* c : n->GetChildren()) {
            EXPECT_EQ(c->GetParent(), n);
            todo.push_back(c);
        }
    }
    ASSERT_NE(wrist, nullptr);
    EXPECT_EQ(wrist->GetParent()->GetName(), "RightElbow_joint");
    EXPECT_EQ(wrist->GetParent()->GetParent()->GetName(), "RightShoulder_joint");
    EXPECT_EQ(wrist->GetParent()->GetParent()->GetParent()->GetName(), "UpperTorso_joint");
    // The wrist counts as part of the human model because an ancestor has that type; the scene
    // type is not on its path.
    EXPECT_TRUE(wrist->IsOfTypeOrDescendantOf(SimKernelNode::eHumanModel));
    EXPECT_FALSE(wrist->IsOfTypeOrDescendantOf(SimKernelNode::eSceneModel));

    // Scene objects carry their interfaces and points; tasks nest like the file.
    const SimKernelNode* phone = nullptr;
    // Only direct children of the scene are searched for the phone.
    for (const SimKernelNode* c : sim.GetChild(1)->GetChildren())
        if (c->GetName() == "Wall phone") phone = c;
    ASSERT_NE(phone, nullptr);
    // The phone has two child nodes, and the first is a scene interface.
    ASSERT_EQ(phone->GetNumChildren(), 2);
    EXPECT_EQ(phone->GetChild(0)->GetClassType(), SimKernelNode::eSceneInterface);
    const Task* root = sim.GetTaskManager()->GetRootTask();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetId(), "ReachShelves");
    // The root task's parent in the tree is the TaskManager node itself, not the Simulation.
    EXPECT_EQ(root->GetParent(), sim.GetTaskManager());
    ASSERT_EQ(root->GetSubTasks().size(), 4u);
    EXPECT_EQ(root->GetSubTasks()[3]->GetParentId(), "ReachShelves");
    EXPECT_EQ(root->GetSubTasks()[3]->GetTypeStr(), "Reach");

    // Removing the wheelchair or reloading keeps the tree consistent.
    sim.RemoveWheelchairModel();
    EXPECT_EQ(sim.GetNumChildren(), 3);
    ASSERT_TRUE(sim.CreateHumanModel());
    EXPECT_EQ(sim.GetNumChildren(), 3);
    EXPECT_EQ(sim.GetChild(0), sim.GetHumanModel());
}

// The child lives only inside the inner block, and destroying it must take it out of the parent's
// list. Adding a node to itself or to its own descendant is refused, so no cycle forms.
TEST(NodeTree, DestroyedNodesUnlink)
{
    SimKernelNode parent(SimKernelNode::eGroup, "p");
    {
        SimKernelNode child(SimKernelNode::eNode, "c");
        parent.AddChild(&child);
        EXPECT_EQ(parent.GetNumChildren(), 1);
        parent.AddChild(&parent);  // ignored
        child.AddChild(&parent);   // a cycle: ignored
        EXPECT_EQ(child.GetNumChildren(), 0);
    }
    EXPECT_EQ(parent.GetNumChildren(), 0);
    // An out-of-range class type falls back to eNode.
    SimKernelNode bad(999, "x");
    EXPECT_EQ(bad.GetClassType(), SimKernelNode::eNode);
}

TEST(Graphics, NodeMasksOfTheCoreDrawings)
{
    Simulation sim;
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig")));
    osg::Group* root = sim.GetOsgRepresentation();
    ASSERT_NE(root, nullptr);
    // Collect every node mask below the root.
    std::set<unsigned int> masks;
    // Walks the scene graph with an explicit stack, descending only through nodes that are groups.
    std::vector<osg::Node*> todo{root};
    while (!todo.empty()) {
        osg::Node* n = todo.back();
        todo.pop_back();
        masks.insert(n->getNodeMask());
        if (osg::Group* g = n->asGroup())
            for (unsigned int i = 0; i < g->getNumChildren(); ++i) todo.push_back(g->getChild(i));
    }
    // Each listed mask must appear on at least one node below the root.
    for (unsigned int m : {0x2001u, 0x6u, 0x90u, 0x120u, 0x1000u, 0x20000u, 0x100000u, 0x4000000u})
        EXPECT_TRUE(masks.count(m)) << std::hex << m;
}

}  // namespace
