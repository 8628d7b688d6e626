#include "MotionManager.h"

#include "HumanModel.h"
#include "IKSolver.h"
#include "VirtualGesture.h"

#include <algorithm>
#include <cmath>

using SimMath::Vec3;

MotionManager::MotionManager(HumanModel* human) : SimKernelNode(eMotionManager, "MotionManager"), m_human(human), m_ik(new IKSolver)
{
}

MotionManager::~MotionManager() = default;

bool MotionManager::PerformGesture(const GestureRecognition::VirtualGesture& gesture)
{
    if (m_busy || !m_human || !gesture.GetCamera() || gesture.GetBoxPath().GetNumPoints() < 2 ||
        !(gesture.GetBoxPath().GetDuration() > 0.0))
        return false;
    if (m_trackers.size() >= kMaxTrackers) m_trackers.erase(m_trackers.begin());
    m_trackers.emplace_back(new VirtualGestureTracker(gesture.GetName(), m_human->GetFileName(), gesture.GetWorldPath()));
    m_rightHand = gesture.IsRightHand();
    m_duration = gesture.GetBoxPath().GetDuration();
    m_clock = 0.0;
    m_approaching = true;
    m_busy = true;
    m_human->SetFree(false);
    return true;
}

void MotionManager::Stop()
{
    if (!m_busy) return;
    m_trackers.pop_back();
    m_busy = false;
    if (m_human) m_human->SetFree(true);
}

void MotionManager::moveHandTowards(const Vec3& target, double dt)
{
    const HumanSkeleton& skel = m_human->GetSkeleton();
    DataConfiguration& cfg = m_human->GetCurrentConfiguration();
    if (cfg.GetLayout() != &skel) m_human->ApplyConfiguration();
    const osg::Vec3d base = m_human->GetTranslation();
    const Vec3 rootPos(base.x(), base.y(), base.z());
    const osg::Vec3d f = m_human->GetRotation() * osg::Vec3d(0, 1, 0);
    const SimMath::Mat3 rootRot = SimMath::AxisAngle(Vec3(0, 0, 1), std::atan2(-f.x(), f.y()));
    // Gestures are made with the arm; the trunk stays where it is.
    m_ik->SetChain(skel, skel.FindJoint(m_rightHand ? "RightShoulder_joint" : "LeftShoulder_joint"),
                   skel.FindJoint(m_rightHand ? "RightHand_joint" : "LeftHand_joint"));
    const double maxStep = SimMath::ToRad(std::max(1.0, m_params[eParamMaxJointSpeed])) * dt;
    const double damping = std::max(1e-4, m_params[eParamIkDamping]);
    m_ik->Step(skel, rootPos, rootRot, cfg.Values(), IKSolver::eGoalPosition, Vec3(), target, maxStep, damping);
    m_human->ApplyConfiguration();
}

void MotionManager::Step(double dt)
{
    if (!m_busy) return;
    if (!(dt > 0.0) || dt > 1.0) dt = 1.0 / 60.0;
    VirtualGestureTracker* tracker = m_trackers.back().get();
    const SimTimePath& wanted = tracker->GetWantedPath();
    if (m_approaching) {
        m_clock += dt;
        moveHandTowards(wanted.GetPoint(0), dt);
        const double gap = (m_human->GetHandPosition(m_rightHand) - wanted.GetPoint(0)).length();
        if (gap > kStartTolerance && m_clock < kApproachSeconds - 1e-9) return;
        // At the start (or as near as the user gets): the recording begins here.
        m_approaching = false;
        m_clock = 0.0;
        tracker->AddSample(0.0, m_human->GetHandPosition(m_rightHand));
        return;
    }
    m_clock = std::min(m_duration, m_clock + dt);
    moveHandTowards(wanted.GetPositionAt(wanted.GetStartTime() + m_clock), dt);
    tracker->AddSample(m_clock, m_human->GetHandPosition(m_rightHand));
    if (m_clock >= m_duration - 1e-9) {
        tracker->SetComplete(true);
        m_busy = false;
        m_human->SetFree(true);
    }
}

VirtualGestureTracker* MotionManager::GetLastGestureTrackerByName(const std::string& name) const
{
    for (auto it = m_trackers.rbegin(); it != m_trackers.rend(); ++it)
        if ((*it)->IsComplete() && (*it)->GetGestureName() == name) return it->get();
    return nullptr;
}

VirtualGestureTracker* MotionManager::GetTracker(int i) const
{
    return i >= 0 && i < GetNumTrackers() ? m_trackers[static_cast<size_t>(i)].get() : nullptr;
}

void MotionManager::ClearTrackers()
{
    if (m_busy) Stop();
    m_trackers.clear();
}
