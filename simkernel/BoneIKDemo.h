#pragma once

// Interactive inverse-kinematics demonstrator: two targets (0 the right hand, 1
// the left hand) that the keyboard moves; each Run() is one solver step of both
// arms toward their targets on the simulation's human model.
#include "DataConfiguration.h"
#include "SimKernelNode.h"
#include "SimMath.h"

#include <osg/ref_ptr>

#include <memory>

namespace osg { class Group; class MatrixTransform; }
class Simulation;
class IKSolver;

class SIMKERNEL_EXPORT BoneIKDemo : public SimKernelNode {
public:
    BoneIKDemo(Simulation* sim, int chainId);
    ~BoneIKDemo() override;

    void Activate(bool on);
    bool IsActive() const { return m_active; }
    void MoveTarget(int target, double dx, double dy, double dz);
    SimMath::Vec3 GetTarget(int target) const;
    // One step; does nothing without a human model.
    void Run();
    DataConfiguration GetCurrentIkConfiguration() const;
    int GetChainId() const { return m_chainId; }
    osg::Group* GetOsgRepresentation() const;

private:
    void placeTargetsAtHands();
    void updateGraphics();
    Simulation* m_sim;
    int m_chainId;
    bool m_active = false;
    bool m_placed = false;
    SimMath::Vec3 m_targets[2];
    std::unique_ptr<IKSolver> m_ik[2];
    osg::ref_ptr<osg::Group> m_graphics;
    osg::ref_ptr<osg::MatrixTransform> m_marks[2];
};
