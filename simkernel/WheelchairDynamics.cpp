/*
 * Simulates a chair with two pushed wheels. Forces turns the wheel forces and the current motion
 * into a net force and a yaw torque with linear damping, and Derivative turns these into rates for
 * the five-value state. Propagate integrates the state with fourth-order Runge-Kutta over equal
 * substeps. WheelSpeeds and ChairMotion convert between chair motion and wheel speeds, and each
 * undoes the other while halfTrack is positive.
 */
#include "WheelchairDynamics.h"

#include <cmath>

void WheelchairDynamics::Forces(double v, double w, double forceLeft, double forceRight, double& force,
                                double& torque) const
{
    // Damping opposes speed and turn rate, so under constant wheel forces the speed settles at
    // (forceLeft + forceRight) / linearDamping.
    force = forceLeft + forceRight - m_p.linearDamping * v;
    torque = (forceRight - forceLeft) * m_p.halfTrack - m_p.angularDamping * w;
}

void WheelchairDynamics::Derivative(const double s[kStateSize], double forceLeft, double forceRight,
                                    double out[kStateSize]) const
{
    double force = 0.0, torque = 0.0;
    Forces(s[kSpeed], s[kTurnRate], forceLeft, forceRight, force, torque);
    // Heading 0 moves along +y, and a growing heading turns toward -x, the way a stronger right
    // wheel turns the chair.
    out[kX] = -s[kSpeed] * std::sin(s[kHeading]);
    out[kY] = s[kSpeed] * std::cos(s[kHeading]);
    out[kHeading] = s[kTurnRate];
    out[kSpeed] = force / m_p.mass;
    out[kTurnRate] = torque / m_p.inertia;
}

void WheelchairDynamics::Propagate(const double in[kStateSize], double forceLeft, double forceRight, double duration,
                                   double out[kStateSize], double maxStep) const
{
    // The work happens in a copy, so in and out may be the same array.
    double s[kStateSize];
    for (int i = 0; i < kStateSize; ++i) s[i] = in[i];
    if (duration > 0.0 && maxStep > 0.0) {
        // The 1e-9 keeps an exact ratio from rounding up to an extra step, so duration 0.1 with
        // maxStep 0.02 gives 5 steps of 0.02. A zero or negative duration or step leaves the state
        // unchanged apart from the heading wrap.
        const int steps = static_cast<int>(std::ceil(duration / maxStep - 1e-9));
        const double h = duration / (steps > 0 ? steps : 1);
        double k1[kStateSize], k2[kStateSize], k3[kStateSize], k4[kStateSize], t[kStateSize];
        for (int n = 0; n < steps; ++n) {
            Derivative(s, forceLeft, forceRight, k1);
            for (int i = 0; i < kStateSize; ++i) t[i] = s[i] + 0.5 * h * k1[i];
            Derivative(t, forceLeft, forceRight, k2);
            for (int i = 0; i < kStateSize; ++i) t[i] = s[i] + 0.5 * h * k2[i];
            Derivative(t, forceLeft, forceRight, k3);
            for (int i = 0; i < kStateSize; ++i) t[i] = s[i] + h * k3[i];
            Derivative(t, forceLeft, forceRight, k4);
            for (int i = 0; i < kStateSize; ++i) s[i] += h / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
        }
    }
    // Wraps the heading into -pi..pi.
    s[kHeading] = std::remainder(s[kHeading], 2.0 * M_PI);
    for (int i = 0; i < kStateSize; ++i) out[i] = s[i];
}

void WheelchairDynamics::WheelSpeeds(double v, double w, double& left, double& right) const
{
    // With halfTrack 0.3, v = 1 and w = 1 give left 0.7 and right 1.3; ChairMotion maps these back
    // to v = 1 and w = 1.
    left = v - w * m_p.halfTrack;
    right = v + w * m_p.halfTrack;
}

void WheelchairDynamics::ChairMotion(double left, double right, double& v, double& w) const
{
    v = 0.5 * (left + right);
    w = m_p.halfTrack > 0.0 ? (right - left) / (2.0 * m_p.halfTrack) : 0.0;
}
