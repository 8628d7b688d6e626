#pragma once

// Planar dynamics of a manual wheelchair pushed at its two rear wheels. The
// chair's reference point is the middle of the rear axle; the rear wheels do
// not slip sideways, so the chair moves along its heading and turns about that
// point. Both the rigid-body model and the motion planner use these equations,
// so a planned control sequence replays the same way on the model.
//
// State: x, y (metres), heading (radians about z; 0 faces +y, positive turns
// left), forward speed v (m/s), turn rate w (rad/s). Controls: the push force
// of the left and right arm on their hand rims, in newtons.
//   m v' = Fl + Fr - cv v
//   I w' = (Fr - Fl) b - cw w          (b: half the distance between rear wheels)
//   x' = -v sin(heading), y' = v cos(heading), heading' = w
#include "simkernel_global.h"

struct SIMKERNEL_EXPORT WheelchairDynamicsParams {
    double mass = 95.0;             // chair and occupant, kg
    double inertia = 12.0;          // about the vertical through the axle middle, kg m^2
    double halfTrack = 0.3;         // b, metres
    double linearDamping = 60.0;    // cv, N per m/s (rolling resistance and the hands' drag)
    double angularDamping = 25.0;   // cw, N m per rad/s
};

class SIMKERNEL_EXPORT WheelchairDynamics {
public:
    enum { kX = 0, kY = 1, kHeading = 2, kSpeed = 3, kTurnRate = 4, kStateSize = 5 };

    explicit WheelchairDynamics(const WheelchairDynamicsParams& p = WheelchairDynamicsParams()) : m_p(p) {}
    const WheelchairDynamicsParams& Params() const { return m_p; }

    // Forward force (N) and yaw torque (N m) on the chair at speed v and turn rate w.
    void Forces(double v, double w, double forceLeft, double forceRight, double& force, double& torque) const;
    // d(state)/dt.
    void Derivative(const double state[kStateSize], double forceLeft, double forceRight, double out[kStateSize]) const;
    // Integrates 'duration' seconds with constant forces (classical Runge-Kutta,
    // steps of at most 'maxStep'); the heading is kept within (-pi, pi].
    void Propagate(const double in[kStateSize], double forceLeft, double forceRight, double duration,
                   double out[kStateSize], double maxStep = 0.02) const;

    // The rear wheels' ground speeds from the chair's motion and back.
    void WheelSpeeds(double v, double w, double& left, double& right) const;
    void ChairMotion(double left, double right, double& v, double& w) const;

private:
    WheelchairDynamicsParams m_p;
};
