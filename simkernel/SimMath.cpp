/*
 * Implements the rotation helpers on the row-major Mat3: axis-angle matrices, the angle of a
 * rotation matrix, and conversions between heading-pitch-roll angles, w-x-y-z quaternions and
 * matrices. Euler-to-quaternion composes three single-axis quaternions through quatMul.
 * Quaternion-to-Euler goes through QuaternionToMatrix and reads the angles back from its entries.
 */
#include "SimMath.h"

namespace SimMath {

Mat3 AxisAngle(const Vec3& axis, double angle)
{
    // The axis is used as given; only a unit-length axis yields a true rotation matrix.
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    Mat3 r;
    r.m[0][0] = t * x * x + c;     r.m[0][1] = t * x * y - s * z; r.m[0][2] = t * x * z + s * y;
    r.m[1][0] = t * x * y + s * z; r.m[1][1] = t * y * y + c;     r.m[1][2] = t * y * z - s * x;
    r.m[2][0] = t * x * z - s * y; r.m[2][1] = t * y * z + s * x; r.m[2][2] = t * z * z + c;
    return r;
}

double RotationAngle(const Mat3& r)
{
    // The trace of a rotation is 1 + 2 cos(angle); the identity gives trace 3, so c = 1 and the
    // angle is 0.
    double c = (r.m[0][0] + r.m[1][1] + r.m[2][2] - 1.0) * 0.5;
    // Rounding can push c just past ±1, which would make acos return NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    return std::acos(c);
}

void SetZeroQuatWXYZ(double q[4])
{
    q[0] = 1.0;
    q[1] = q[2] = q[3] = 0.0;
}

static void quatMul(const double a[4], const double b[4], double out[4])
{
    // Hamilton product a times b; all four parts are computed before out is written, so out may be
    // the same array as a or b.
    const double w = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    const double x = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    const double y = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
    const double z = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
    out[0] = w; out[1] = x; out[2] = y; out[3] = z;
}

void ConvertEulerToQuaternion(const double euler[3], double q[4])
{
    // heading about z, then pitch about the new x, then roll about the new y
    const double h[4] = {std::cos(euler[0] / 2), 0, 0, std::sin(euler[0] / 2)};
    // A half angle goes into w and the sine of the half angle onto the rotation axis: heading pi/2
    // gives h = (0.7071, 0, 0, 0.7071).
    const double p[4] = {std::cos(euler[1] / 2), std::sin(euler[1] / 2), 0, 0};
    const double r[4] = {std::cos(euler[2] / 2), 0, std::sin(euler[2] / 2), 0};
    double hp[4];
    // The h·p·r order makes heading the outermost rotation, so pitch turns about the axis already
    // moved by heading.
    quatMul(h, p, hp);
    quatMul(hp, r, q);
}

Mat3 QuaternionToMatrix(const double q[4])
{
    double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Dividing by the norm accepts non-unit quaternions; an all-zero quaternion gives the identity
    // instead of dividing by zero.
    if (n <= 0.0) return Mat3();
    const double w = q[0] / n, x = q[1] / n, y = q[2] / n, z = q[3] / n;
    Mat3 r;
    r.m[0][0] = 1 - 2 * (y * y + z * z); r.m[0][1] = 2 * (x * y - w * z);     r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);     r.m[1][1] = 1 - 2 * (x * x + z * z); r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);     r.m[2][1] = 2 * (y * z + w * x);     r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

void ConvertQuaternionToEuler(const double q[4], double euler[3])
{
    // R = Rz(h) Rx(p) Ry(r): m21 = sin p, m01 = -cos p sin h, m11 = cos p cos h,
    // m20 = -cos p sin r, m22 = cos p cos r.
    const Mat3 m = QuaternionToMatrix(q);
    // m21 is sin(pitch); it is clamped because rounding can push it past ±1 and make asin return
    // NaN.
    double sp = m.m[2][1];
    if (sp > 1.0) sp = 1.0;
    if (sp < -1.0) sp = -1.0;
    euler[1] = std::asin(sp);
    // Near ±90° pitch, cos(pitch) is almost 0 and the entries used for heading and roll lose their
    // meaning. Roll is fixed at 0 and heading is read from m10 and m00 instead.
    if (std::fabs(sp) < 0.999999) {
        euler[0] = std::atan2(-m.m[0][1], m.m[1][1]);
        euler[2] = std::atan2(-m.m[2][0], m.m[2][2]);
    } else {
        euler[0] = std::atan2(m.m[1][0], m.m[0][0]);
        euler[2] = 0.0;
    }
}

}  // namespace SimMath
