#pragma once

// Anatomical joint limits of the body.
//
// A joint that turns like a ball (shoulder, hip, wrist, neck and the three
// torso joints) is described by a swing and a twist, after Baerlocher and
// Boulic, "Parametrization and range of motion of the ball-and-socket joint"
// (Deformable Avatars, Kluwer 2001): the swing tilts the segment away from its
// neutral direction about an axis perpendicular to it, the twist turns it about
// its own long axis. A configuration holds a swing-twist joint's values as the
// swing vector's components along the joint's first two axes (for the shoulder
// and hip: flexion and abduction; trunk and neck: flexion and lateral flexion
// to the right; wrist: flexion and radial deviation) followed by the twist. A
// pure movement in one anatomical plane is therefore the same angle as in the
// clinical notation, and combinations stay free of gimbal lock.
//
// The swing is limited by a cone: in each quadrant of the swing plane its
// boundary is an ellipse whose semi-axes are the two clinical limits of that
// quadrant (flexion or extension, abduction or adduction), so the elevation
// limit in every plane of elevation lies between the sagittal and the frontal
// limits. The twist is limited by its clinical range (internal and external
// rotation). For the shoulder the swing's plane and angle are the plane of
// elevation and the elevation of the ISB recommendation (Wu et al., J Biomech
// 38 (2005) 981-992, the humerus relative to the thorax, Y-X-Y sequence); the
// twist is the rotation about the humerus' long axis, which equals the ISB
// axial rotation plus the plane of elevation and, unlike it, is defined with
// the arm hanging.
//
// Hinge and gimbal joints (elbow with forearm, knee, ankle, eyes) keep one
// range per degree of freedom.
#include "HumanSkeleton.h"
#include "simkernel_global.h"

#include <string>
#include <vector>

class SIMKERNEL_EXPORT JointLimits {
public:
    // A swing-twist joint's position in anatomical terms, radians.
    struct Anatomical {
        double plane = 0.0;           // plane of elevation: 0 along the second axis (abduction), pi/2 along the first (flexion)
        double elevation = 0.0;       // angle of the swing, 0 at the neutral posture
        double elevationLimit = 0.0;  // the cone's limit in this plane
        double twist = 0.0;           // rotation about the segment's long axis
    };

    // How much of its range a joint uses: the largest share of a limit in the
    // direction moved (1 = at the limit) and the nearest limit's distance.
    struct Usage {
        double share = 0.0;
        double distanceRad = 0.0;
    };

    // The limit that stops a movement: the swing cone of a joint (in a plane of
    // elevation) or one degree of freedom (a twist or a hinge) at its maximum
    // or minimum.
    struct Block {
        int joint = -1;
        bool swing = false;
        double plane = 0.0;   // radians, for a swing
        int dof = -1;         // the degree of freedom, for a twist or a hinge
        bool atMax = true;
    };

    static bool IsSwingTwist(const HumanSkeleton::Joint& joint) { return joint.swingTwist && joint.dofs.size() >= 2; }

    // Elevation limit (radians) of a swing-twist joint in a plane of elevation.
    static double SwingLimit(const HumanSkeleton::Joint& joint, double plane);
    // True when a limit in that plane is below the normative range (the user's
    // impairment rather than an ordinary end of range).
    static bool SwingReduced(const HumanSkeleton::Joint& joint, double plane);
    // Anatomical angles of a swing-twist joint from its values.
    static Anatomical Angles(const HumanSkeleton::Joint& joint, const double* values);

    // Moves a joint's values (its degrees of freedom, in order) to the nearest
    // point of its feasible set: the swing onto its cone, the twist and every
    // hinge into its range, non-finite values to 0. True when anything changed.
    static bool Project(const HumanSkeleton::Joint& joint, double* values);
    // How far (radians) a joint's values lie outside its limits; 0 inside.
    static double Excess(const HumanSkeleton::Joint& joint, const double* values);
    static Usage Measure(const HumanSkeleton::Joint& joint, const double* values);

    // Clinical wording of a movement of a joint, without its side, e.g.
    // "shoulder elevation in the flexion plane", "trunk extension",
    // "shoulder internal rotation".
    static std::string MovementName(const HumanSkeleton& skel, const Block& block);
    // The limit of that movement in degrees as a clinician gives it (the whole
    // spine for a torso joint).
    static double LimitDegrees(const HumanSkeleton& skel, const Block& block);
    // "shoulder elevation in the flexion plane limited to 95 degrees".
    static std::string Describe(const HumanSkeleton& skel, const Block& block);
    // Clinical name of a plane of elevation of the shoulder or hip, e.g.
    // "flexion plane", "abduction plane", "scapular plane".
    static std::string PlaneName(double plane, bool shoulder);
};
