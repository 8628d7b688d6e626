#pragma once

// Static strength: the joint torques that holding the body still needs (the
// weight of the segments and of any load in the hand) against what the user
// can produce. A user model gives torque capabilities per side for some
// joints; the checks use only those it gives. Without a user model the body
// is a normal adult's, with normative strength.
#include "SimMath.h"
#include "simkernel_global.h"

#include <string>

class HumanModel;
class HumanSkeleton;
class UserCapabilities;

class SIMKERNEL_EXPORT StrengthModel {
public:
    enum Joint { eShoulder = 0, eElbow = 1, eWrist = 2, eHip = 3, eKnee = 4, eJointCount = 5 };
    static const double kGravity;   // m/s^2

    // What one check found: the joint whose need exceeds its capability most
    // (ratio above 1), or the highest ratio when none does.
    struct Result {
        bool exceeded = false;
        int joint = -1;             // Joint, -1 when nothing was checked
        bool right = true;
        double needed = 0.0;        // N m
        double available = 0.0;     // N m
    };

    StrengthModel();
    // Capabilities given by the document (user null: the normative adult's).
    static StrengthModel FromUser(const UserCapabilities* user);
    static StrengthModel Normative();

    bool HasCapability(int joint, bool right) const;
    double GetCapability(int joint, bool right) const;   // N m, 0 when not given
    void SetCapability(int joint, bool right, double newtonMetres);

    // Skeleton index of a checked joint, -1 when the body lacks it.
    static int SkeletonJoint(const HumanSkeleton& skel, int joint, bool right);
    // Torque of gravity on every segment at or below a skeleton joint, about
    // that joint, with loadKg held at loadPoint when the load hangs from that
    // part of the body (loadJoint in the joint's subtree; -1 for no load).
    static SimMath::Vec3 DistalGravityTorque(const HumanModel& human, int joint, int loadJoint = -1,
                                             double loadKg = 0.0, const SimMath::Vec3& loadPoint = SimMath::Vec3());
    // Torque a leg joint holds while standing on both legs: half the weight of
    // the body above the hips (and of the load), plus for the knee its thigh.
    static SimMath::Vec3 SupportGravityTorque(const HumanModel& human, int joint, double loadKg,
                                              const SimMath::Vec3& loadPoint);
    // Needed torque (magnitude) at a checked joint for a load in one hand.
    static double NeededTorque(const HumanModel& human, int joint, bool right, bool loadRight, double loadKg);

    // Checks the loaded arm (shoulder, elbow, wrist) and both legs (hip, knee)
    // where a capability is given.
    Result Evaluate(const HumanModel& human, bool loadRight, double loadKg) const;

    // "shoulder flexion", "hip extension", ...
    static const char* MeasureName(int joint);

private:
    double m_capability[eJointCount][2];   // [joint][right]; < 0 when not given
};
