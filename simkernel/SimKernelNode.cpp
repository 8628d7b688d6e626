#include "SimKernelNode.h"

#include <algorithm>

const char* const SimKernelNode::t_vClassToStr[SimKernelNode::eClassTypeCount] = {
    "SimKernelNode", "Group", "Simulation", "HumanModel", "HumanJoint", "HumanSegment", "HumanEye",
    "VisionModel", "UserModel", "Avatar", "HumanHand", "HumanPoI", "DofChain", "CollisionShape",
    "IKSolver", "ExpPosture", "BoneIKDemo", "SceneModel", "SceneObject", "SceneFloor", "ScenePoI",
    "SceneInterface", "SceneMesh", "GestureCamera", "VirtualGesture", "GaitModule", "MotionManager",
    "WheelchairModel", "TaskManager", "Task", "TaskRule", "TaskResult", "WheelchairPart", "WheelchairPlanner"};

SimKernelNode::SimKernelNode(int classType, const std::string& name)
    : m_classType(classType < 0 || classType >= eClassTypeCount ? eNode : classType), m_name(name)
{
}

SimKernelNode::~SimKernelNode()
{
    if (m_parent) m_parent->RemoveChild(this);
    RemoveAllChildren();
}

SimKernelNode* SimKernelNode::GetChild(int i) const
{
    return i >= 0 && i < GetNumChildren() ? m_children[static_cast<size_t>(i)] : nullptr;
}

void SimKernelNode::AddChild(SimKernelNode* child)
{
    if (!child || child == this) return;
    for (SimKernelNode* a = this; a; a = a->m_parent)
        if (a == child) return;  // would make a cycle
    if (child->m_parent) child->m_parent->RemoveChild(child);
    child->m_parent = this;
    m_children.push_back(child);
}

void SimKernelNode::RemoveChild(SimKernelNode* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    (*it)->m_parent = nullptr;
    m_children.erase(it);
}

void SimKernelNode::RemoveAllChildren()
{
    for (SimKernelNode* c : m_children) c->m_parent = nullptr;
    m_children.clear();
}

bool SimKernelNode::IsOfTypeOrDescendantOf(int classType) const
{
    for (const SimKernelNode* n = this; n; n = n->m_parent)
        if (n->m_classType == classType) return true;
    return false;
}
