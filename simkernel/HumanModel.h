#pragma once

// The virtual user's body: skeleton, joint limits from the user model, the
// current configuration, its placement in the scene, eyes and vision, and the
// scene-graph drawing of the body.
#include "AvatarDescription.h"
#include "DataConfiguration.h"
#include "HumanSkeleton.h"
#include "SimKernelForward.h"
#include "SensoryProfile.h"
#include "SimKernelNode.h"
#include "UserCapabilities.h"
#include "VisionModel.h"

#include <osg/Matrixd>
#include <osg/Quat>
#include <osg/Vec3d>
#include <osg/ref_ptr>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace osg { class Group; class MatrixTransform; }
class SceneModel;

class SIMKERNEL_EXPORT HumanModel : public SimKernelNode {
public:
    // Body from an avatar and (optionally) a user model; either may be null.
    HumanModel(const AvatarDescription* avatar, const UserCapabilities* user);
    ~HumanModel() override;

    // The user model's file when one was loaded, else the avatar's.
    const std::string& GetFileName() const { return m_fileName; }
    const HumanSkeleton& GetSkeleton() const { return *m_skeleton; }
    std::shared_ptr<const HumanSkeleton> GetSkeletonPtr() const { return m_skeleton; }
    const UserCapabilities* GetUserCapabilities() const { return m_hasUser ? &m_user : nullptr; }

    // False while a task or gesture drives the body. Other threads may watch
    // it through the shared flag, which outlives the body if they hold it.
    bool IsFree() const { return m_free->load(); }
    void SetFree(bool free) { m_free->store(free); }
    std::shared_ptr<const std::atomic<bool>> GetFreeFlag() const { return m_free; }

    // The configuration the next ApplyConfiguration() puts on the body.
    DataConfiguration& GetCurrentConfiguration() { return m_current; }
    const DataConfiguration& GetCurrentConfiguration() const { return m_current; }
    // Projects the current configuration onto the joint limits (every joint's
    // swing cone, twist and hinge ranges), updates the kinematics and the
    // drawing. Returns true when the projection changed a value.
    bool ApplyConfiguration();
    bool ApplyConfiguration(const DataConfiguration& config);
    DataConfiguration GetNeutralConfiguration() const;

    // Joint world positions / rotations of the applied configuration.
    SimMath::Vec3 GetJointPosition(int joint) const;
    SimMath::Mat3 GetJointRotation(int joint) const;
    SimMath::Vec3 GetJointPosition(const std::string& jointName) const;
    // Palm centre of a hand (right: true) and gaze of an eye (0 left, 1 right).
    SimMath::Vec3 GetHandPosition(bool right) const;
    SimMath::Vec3 GetEyePosition(int eye) const;
    SimMath::Vec3 GetGazeDirection(int eye) const;

    // Eyes: world matrix of each eye (y forward, z up, as a camera expects).
    bool HasEyeTransforms() const { return m_eyeJoint[0] >= 0 && m_eyeJoint[1] >= 0; }
    osg::Matrixd GetEyeMatrix(int eye) const;
    VisionModel* GetVisionModel() { return &m_vision; }
    // What the user sees and hears (both eyes, both ears) from the user model;
    // a normal adult's without one.
    const SensoryProfile& GetSensoryProfile() const { return m_senses; }

    // Placement of the body base (the floor point under the pelvis) and heading.
    void SetTranslation(const osg::Vec3d& pos);
    osg::Vec3d GetTranslation() const;
    void SetRotation(const osg::Quat& rot);
    osg::Quat GetRotation() const;
    // Moves a base position onto the scene floor (inside its bounds, on its
    // height); the rotation keeps only its heading. False without a floor.
    bool ConvertTransformToFloorValid(const SceneModel* scene, osg::Vec3d& pos, osg::Quat& rot,
                                      bool keepHeight) const;

    // Simulation time of the applied configuration (seconds since the run start).
    double GetTime() const { return m_time; }
    void SetTime(double t) { m_time = t; }

    // Walking: path, footsteps and the walk over the scene floor.
    GaitModule* GetGaitModule() const { return m_gait.get(); }
    // Gestures the body performs outside scenario tasks, and their recordings.
    MotionManager* GetMotionManager() const { return m_motion.get(); }

    osg::Group* GetOsgRepresentation() const;

private:
    void buildGraphics();
    void updateGraphics();
    void updateKinematics();

    std::string m_fileName;
    AvatarDescription m_avatar;
    UserCapabilities m_user;
    bool m_hasUser = false;
    std::shared_ptr<HumanSkeleton> m_skeleton;
    DataConfiguration m_current;
    std::vector<SimMath::Vec3> m_pos;
    std::vector<SimMath::Mat3> m_rot;
    SimMath::Vec3 m_rootPos;
    double m_heading = 0.0;
    std::shared_ptr<std::atomic<bool>> m_free = std::make_shared<std::atomic<bool>>(true);
    double m_time = 0.0;
    int m_eyeJoint[2] = {-1, -1};
    int m_handJoint[2] = {-1, -1};   // 0 left, 1 right
    VisionModel m_vision;
    SensoryProfile m_senses;
    std::vector<std::unique_ptr<SimKernelNode>> m_jointNodes;
    std::unique_ptr<MotionManager> m_motion;
    osg::ref_ptr<osg::Group> m_graphics;
    std::vector<osg::ref_ptr<osg::MatrixTransform>> m_segmentXforms;
    std::unique_ptr<GaitModule> m_gait;
};
