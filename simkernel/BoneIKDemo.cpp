#include "BoneIKDemo.h"

#include "HumanModel.h"
#include "IKSolver.h"
#include "NodeMasks.h"
#include "Simulation.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <cmath>

using SimMath::Vec3;

BoneIKDemo::BoneIKDemo(Simulation* sim, int chainId)
    : SimKernelNode(eBoneIKDemo, "BoneIKDemo"), m_sim(sim), m_chainId(chainId)
{
    m_ik[0].reset(new IKSolver);
    m_ik[1].reset(new IKSolver);
    m_graphics = new osg::Group;
    m_graphics->setName("BoneIKDemo");
    for (int i = 0; i < 2; ++i) {
        m_marks[i] = new osg::MatrixTransform;
        osg::ref_ptr<osg::ShapeDrawable> d = new osg::ShapeDrawable(new osg::Sphere(osg::Vec3(), 0.03f));
        d->setColor(i == 0 ? osg::Vec4(1, 0, 0, 1) : osg::Vec4(0, 0, 1, 1));
        osg::ref_ptr<osg::Geode> g = new osg::Geode;
        g->addDrawable(d.get());
        m_marks[i]->addChild(g.get());
        m_graphics->addChild(m_marks[i].get());
    }
    m_graphics->setNodeMask(0);
}

BoneIKDemo::~BoneIKDemo() = default;

void BoneIKDemo::Activate(bool on)
{
    m_active = on;
    if (on) placeTargetsAtHands();
    m_graphics->setNodeMask(on ? NodeMasks::kAlwaysOn : 0u);
}

void BoneIKDemo::placeTargetsAtHands()
{
    HumanModel* h = m_sim ? m_sim->GetHumanModel() : nullptr;
    if (!h) return;
    m_targets[0] = h->GetHandPosition(true);
    m_targets[1] = h->GetHandPosition(false);
    m_placed = true;
    updateGraphics();
}

void BoneIKDemo::MoveTarget(int target, double dx, double dy, double dz)
{
    if (target < 0 || target > 1 || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz)) return;
    if (!m_placed) placeTargetsAtHands();
    m_targets[target] += Vec3(dx, dy, dz);
    updateGraphics();
}

Vec3 BoneIKDemo::GetTarget(int target) const { return m_targets[target <= 0 ? 0 : 1]; }

void BoneIKDemo::Run()
{
    HumanModel* h = m_sim ? m_sim->GetHumanModel() : nullptr;
    if (!h) return;
    if (!m_placed) placeTargetsAtHands();
    const HumanSkeleton& skel = h->GetSkeleton();
    DataConfiguration& cfg = h->GetCurrentConfiguration();
    if (cfg.GetLayout() != &skel) h->ApplyConfiguration();
    const osg::Vec3d base = h->GetTranslation();
    const osg::Vec3d f = h->GetRotation() * osg::Vec3d(0, 1, 0);
    const SimMath::Mat3 rootRot = SimMath::AxisAngle(Vec3(0, 0, 1), std::atan2(-f.x(), f.y()));
    const double dt = m_params[eParamTimeStep] > 0.0 ? m_params[eParamTimeStep] : 1.0 / 60.0;
    const double maxStep = SimMath::ToRad(std::max(1.0, m_params[eParamMaxJointSpeed])) * dt;
    for (int i = 0; i < 2; ++i) {
        const bool right = i == 0;
        m_ik[i]->SetChain(skel, skel.FindJoint(right ? "RightShoulder_joint" : "LeftShoulder_joint"),
                          skel.FindJoint(right ? "RightHand_joint" : "LeftHand_joint"));
        m_ik[i]->Step(skel, Vec3(base.x(), base.y(), base.z()), rootRot, cfg.Values(), IKSolver::eGoalPosition, Vec3(),
                      m_targets[i], maxStep, std::max(1e-4, m_params[eParamIkDamping]));
    }
    h->ApplyConfiguration();
}

DataConfiguration BoneIKDemo::GetCurrentIkConfiguration() const
{
    HumanModel* h = m_sim ? m_sim->GetHumanModel() : nullptr;
    return h ? h->GetCurrentConfiguration() : DataConfiguration();
}

osg::Group* BoneIKDemo::GetOsgRepresentation() const { return m_graphics.get(); }

void BoneIKDemo::updateGraphics()
{
    for (int i = 0; i < 2; ++i)
        m_marks[i]->setMatrix(osg::Matrixd::translate(m_targets[i].x, m_targets[i].y, m_targets[i].z));
}
