#pragma once

// Small fixed-size vector and rotation helpers for the kinematics. They are
// kept free of OpenSceneGraph so the solver inner loop stays plain and fast;
// the conversions to osg types live in the graphics code.
#include "simkernel_global.h"

#include <cmath>

namespace SimMath {

constexpr double kPi = 3.14159265358979323846;

inline double ToRad(double deg) { return deg * kPi / 180.0; }
inline double ToDeg(double rad) { return rad * 180.0 / kPi; }

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
    Vec3() = default;
    Vec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const { double l = length(); return l > 0.0 ? (*this) * (1.0 / l) : Vec3(); }
};

// Row-major 3x3 rotation matrix.
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 operator*(const Vec3& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 operator*(const Mat3& o) const
    {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    Mat3 transposed() const
    {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        return r;
    }
    Vec3 column(int j) const { return {m[0][j], m[1][j], m[2][j]}; }
};

// Rotation by angle (radians) about a unit axis (Rodrigues).
SIMKERNEL_EXPORT Mat3 AxisAngle(const Vec3& axis, double angle);
// Angle (radians) of the rotation a matrix describes, 0..pi.
SIMKERNEL_EXPORT double RotationAngle(const Mat3& r);

// Quaternions as four doubles in the order w, x, y, z.
SIMKERNEL_EXPORT void SetZeroQuatWXYZ(double q[4]);
// Heading (about z), pitch (about x), roll (about y), radians, applied in that order.
SIMKERNEL_EXPORT void ConvertEulerToQuaternion(const double euler[3], double q[4]);
SIMKERNEL_EXPORT void ConvertQuaternionToEuler(const double q[4], double euler[3]);
SIMKERNEL_EXPORT Mat3 QuaternionToMatrix(const double q[4]);

}  // namespace SimMath
