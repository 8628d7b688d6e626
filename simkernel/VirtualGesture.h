#pragma once

// A named hand gesture: a timed path of hand positions given inside the
// interaction box of the gesture camera that owns it. Each position is a
// share of the box size along the camera's axes, measured from the box
// centre (-0.5 .. 0.5 reaches the box faces), so moving or resizing the box
// moves or scales the gesture with it.
#include "SimKernelNode.h"
#include "SimTimePath.h"

#include <string>

namespace GestureRecognition {

class VirtualCamera;

class SIMKERNEL_EXPORT VirtualGesture : public SimKernelNode {
public:
    VirtualGesture(const std::string& name, bool rightHand);

    VirtualGesture* AsGestureRecognitionVirtualGesture() override { return this; }

    bool IsRightHand() const { return m_rightHand; }
    // Path in box shares; times in seconds from the gesture's start.
    const SimTimePath& GetBoxPath() const { return m_path; }
    bool AddPoint(double time, const SimMath::Vec3& boxShare) { return m_path.Add(time, boxShare); }
    double GetDuration() const { return m_path.GetEndTime(); }

    // The same path in world coordinates through the owning camera's pose and
    // box (times unchanged); empty without a camera.
    SimTimePath GetWorldPath() const;

    VirtualCamera* GetCamera() const { return m_camera; }
    void SetCamera(VirtualCamera* camera) { m_camera = camera; }

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on);

private:
    bool m_rightHand;
    SimTimePath m_path;
    VirtualCamera* m_camera = nullptr;
    bool m_visible = true;
};

}  // namespace GestureRecognition
