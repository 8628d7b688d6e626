#pragma once

// The simulation's object tree (what the dependency panel mirrors). Nodes do not
// own each other: the owning classes hold their parts by value or unique_ptr and
// link them here; a node unlinks itself from parent and children when destroyed.
#include "SimKernelObject.h"

#include <string>
#include <vector>

namespace GestureRecognition { class VirtualGesture; class VirtualCamera; }

class SIMKERNEL_EXPORT SimKernelNode : public SimKernelObject {
public:
    // Class types; t_vClassToStr gives the names. The numbers are stable
    // (the viewer colours rows by 3 human, 17 scene, 27 wheelchair, 28 tasks).
    enum ClassType {
        eNode = 0, eGroup = 1, eSimulation = 2, eHumanModel = 3, eHumanJoint = 4,
        eHumanSegment = 5, eHumanEye = 6, eVisionModel = 7, eUserCapabilities = 8,
        eAvatar = 9, eHumanHand = 10, eHumanPoi = 11, eDofChain = 12, eCollisionShape = 13,
        eIKSolver = 14, eExpPosture = 15, eBoneIKDemo = 16, eSceneModel = 17,
        eSceneObject = 18, eSceneFloor = 19, eScenePoi = 20, eSceneInterface = 21,
        eSceneMesh = 22, eGestureCamera = 23, eVirtualGesture = 24, eGaitModule = 25,
        eMotionManager = 26, eWheelchairModel = 27, eTaskManager = 28, eTask = 29,
        eTaskRule = 30, eTaskResult = 31, eWheelchairPart = 32, eWheelchairPlanner = 33,
        eClassTypeCount = 34
    };
    static const char* const t_vClassToStr[eClassTypeCount];

    SimKernelNode(int classType, const std::string& name);
    ~SimKernelNode() override;
    SimKernelNode(const SimKernelNode&) = delete;
    SimKernelNode& operator=(const SimKernelNode&) = delete;

    int GetClassType() const { return m_classType; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    SimKernelNode* GetParent() const { return m_parent; }
    int GetNumChildren() const { return static_cast<int>(m_children.size()); }
    SimKernelNode* GetChild(int i) const;
    const std::vector<SimKernelNode*>& GetChildren() const { return m_children; }
    void AddChild(SimKernelNode* child);      // re-parents the child
    void RemoveChild(SimKernelNode* child);
    void RemoveAllChildren();
    // True when this node or one of its ancestors has the class type.
    bool IsOfTypeOrDescendantOf(int classType) const;

    virtual GestureRecognition::VirtualGesture* AsGestureRecognitionVirtualGesture() { return nullptr; }

private:
    int m_classType;
    std::string m_name;
    SimKernelNode* m_parent = nullptr;
    std::vector<SimKernelNode*> m_children;
};
