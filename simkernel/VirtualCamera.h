#pragma once

// A gesture camera: a sensor placed relative to its parent (the scene, so in
// world coordinates) that watches an interaction box in front of it, in which
// the user performs its gestures. The camera looks along its local +y axis
// with +z up. Fields of view and clip distances only shape its drawing (the
// viewing volume); the box and the gestures are what tests use.
#include "SimKernelNode.h"
#include "SimMath.h"
#include "VirtualGesture.h"

#include <osg/ref_ptr>

#include <memory>
#include <string>
#include <vector>

namespace osg { class Group; }

namespace GestureRecognition {

class SIMKERNEL_EXPORT VirtualCamera : public SimKernelNode {
public:
    explicit VirtualCamera(const std::string& name);
    ~VirtualCamera() override;

    // Pose relative to the parent: position (metres) and rotation (w, x, y, z).
    const SimMath::Vec3& GetPosRel() const { return m_pos; }
    void SetPosRel(double x, double y, double z) { m_pos = SimMath::Vec3(x, y, z); }
    void GetQuatRel(double q[4]) const;
    // Normalised on the way in; a zero or non-finite quaternion leaves the rotation unchanged.
    void SetQuatRel(const double q[4]);

    // Field of view, radians: 0 horizontal, 1 vertical. Clip distances, metres:
    // 0 near, 1 far. Other indices are ignored (getters give 0).
    double GetFOV(int i) const { return i == 0 || i == 1 ? m_fov[i] : 0.0; }
    void SetFOV(int i, double radians);
    double GetClip(int i) const { return i == 0 || i == 1 ? m_clip[i] : 0.0; }
    void SetClip(int i, double metres);
    // True: clip distances are measured along the camera axis (flat clip
    // planes); false: from the camera centre along every ray.
    bool GetClipRelativeToCameraAxis() const { return m_clipRelative; }
    void SetClipRelativeToCameraAxis(bool on) { m_clipRelative = on; }

    // Interaction box: centre in the camera's frame and size along its axes.
    const SimMath::Vec3& GetInteractionSpacePos() const { return m_boxPos; }
    const SimMath::Vec3& GetInteractionSpaceSize() const { return m_boxSize; }
    void SetInteractionSpacePos(const SimMath::Vec3& p) { m_boxPos = p; }
    void SetInteractionSpaceSize(const SimMath::Vec3& s) { m_boxSize = s; }

    // Camera frame to world, and box shares (-0.5 .. 0.5 per axis) to world.
    SimMath::Vec3 CameraToWorld(const SimMath::Vec3& local) const;
    SimMath::Vec3 BoxToWorld(const SimMath::Vec3& share) const;

    int GetNumGestures() const { return static_cast<int>(m_gestures.size()); }
    VirtualGesture* GetGesture(int i) const;
    VirtualGesture* FindGesture(const std::string& name) const;
    // Takes the gesture over (as a child); returns it.
    VirtualGesture* AddGesture(std::unique_ptr<VirtualGesture> gesture);

    // What the drawing shows.
    bool GetGesturesVisible() const { return m_showGestures; }
    bool GetCameraVisible() const { return m_showCamera; }
    bool GetInteractionVisible() const { return m_showBox; }
    void SetGesturesVisible(bool on) { m_showGestures = on; Repaint(); }
    void SetCameraVisible(bool on) { m_showCamera = on; Repaint(); }
    void SetInteractionVisible(bool on) { m_showBox = on; Repaint(); }

    // Rebuilds the drawing from the current values.
    void Repaint();
    // Drawn under the gesture-camera node-mask bit.
    osg::Group* GetOsgRepresentation() const;

private:
    SimMath::Vec3 m_pos;
    double m_quat[4] = {1.0, 0.0, 0.0, 0.0};
    double m_fov[2] = {SimMath::ToRad(60.0), SimMath::ToRad(45.0)};
    double m_clip[2] = {0.1, 2.0};
    bool m_clipRelative = true;
    SimMath::Vec3 m_boxPos = SimMath::Vec3(0.0, 0.6, 0.0);
    SimMath::Vec3 m_boxSize = SimMath::Vec3(0.5, 0.3, 0.4);
    bool m_showGestures = true, m_showCamera = true, m_showBox = true;
    std::vector<std::unique_ptr<VirtualGesture>> m_gestures;
    osg::ref_ptr<osg::Group> m_graphics;
};

}  // namespace GestureRecognition
