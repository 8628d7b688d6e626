#pragma once

// Motions of the human model that are not scenario tasks: the performance of
// hand gestures. A gesture is performed in two phases: the hand first moves
// to the gesture's start (at most kApproachSeconds, not recorded), then
// follows the gesture path for the gesture's duration while a tracker records
// the hand. The hand is driven by inverse kinematics of the arm within the
// user's joint ranges and the joint speed limit, so a user who cannot keep up
// or cannot reach part of the path leaves it. The body is not free meanwhile.
#include "SimKernelNode.h"
#include "VirtualGestureTracker.h"

#include <memory>
#include <string>
#include <vector>

class HumanModel;
class IKSolver;
namespace GestureRecognition { class VirtualGesture; }

class SIMKERNEL_EXPORT MotionManager : public SimKernelNode {
public:
    static constexpr double kApproachSeconds = 2.0;
    // Hand this close to the start point (metres): the path begins.
    static constexpr double kStartTolerance = 0.02;
    // Trackers kept; the oldest go first.
    static const size_t kMaxTrackers = 64;

    explicit MotionManager(HumanModel* human);
    ~MotionManager() override;

    // Starts performing the gesture; false (nothing starts) while another is
    // performed or when the gesture has no camera or fewer than two points.
    bool PerformGesture(const GestureRecognition::VirtualGesture& gesture);
    bool IsBusy() const { return m_busy; }
    // One time step (seconds) of the current gesture; nothing when idle.
    void Step(double dt);
    // Abandons the current gesture (its recording is dropped); the body is free.
    void Stop();

    // The last complete recording of the named gesture; null when none.
    VirtualGestureTracker* GetLastGestureTrackerByName(const std::string& name) const;
    int GetNumTrackers() const { return static_cast<int>(m_trackers.size()); }
    VirtualGestureTracker* GetTracker(int i) const;
    // The recording of the gesture being performed (null when idle).
    VirtualGestureTracker* GetCurrentTracker() const { return m_busy ? m_trackers.back().get() : nullptr; }
    void ClearTrackers();

private:
    void moveHandTowards(const SimMath::Vec3& target, double dt);

    HumanModel* m_human;
    std::unique_ptr<IKSolver> m_ik;
    std::vector<std::unique_ptr<VirtualGestureTracker>> m_trackers;
    bool m_busy = false;
    bool m_rightHand = true;
    bool m_approaching = false;
    double m_clock = 0.0;      // seconds in the current phase
    double m_duration = 0.0;   // of the gesture path
};
