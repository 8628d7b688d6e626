#pragma once

// Blind spots (scotomas) in the visual field of one eye, placed from the
// user model's blind-spot values and a seed, so that the same document gives
// the same field on every run.
//
// Geometry (angles in degrees, measured from the line of sight): the reference
// field is the central disc of radius R = 30 degrees (the field a 30-2 threshold
// perimetry covers). With count N, area A, size S and opacity range
// [omin, omax] from the user model:
// - each scotoma is a disc of angular radius r = S * R (S = the diameter as a
//   fraction of the reference field); without a size, r = R * sqrt(A / N),
//   so that the N discs cover the fraction A; r is kept within 0.5 deg .. R;
// - the centres lie in the central disc of radius Ra = R * sqrt(A) (A = the
//   fraction of the reference field holding the blind spots; R when A is unset);
// - scotoma i takes three uniform numbers u1, u2, u3 in [0, 1) in this order
//   and has eccentricity e = Ra * sqrt(u1) (uniform over the disc), polar angle
//   phi = 360 * u2 (0 = towards the eye's right, 90 = up) and opacity
//   omin + (omax - omin) * u3.
// Uniform numbers come from SplitMix64 (S. Vigna): state += 0x9E3779B97F4A7C15,
// z = (z ^ z>>30) * 0xBF58476D1CE4E5B9, z = (z ^ z>>27) * 0x94D049BB133111EB,
// z ^ z>>31; u = (z >> 11) * 2^-53. The left eye uses the seed, the right eye
// the seed + 1. The document seed is the 64-bit FNV-1a hash of its bytes.
//
// Opacity at a direction: inside a disc the scotoma's opacity, fading linearly
// to 0 over the outer 15 % of its radius; overlapping discs combine as
// 1 - prod(1 - o_i).
#include "SimMath.h"
#include "simkernel_global.h"

#include <cstdint>
#include <string>
#include <vector>

class SIMKERNEL_EXPORT ScotomaField {
public:
    struct Settings {
        double referenceRadiusDeg = 30.0;
        int maximumCount = 16;
        double edgeFraction = 0.15;
    };
    struct Scotoma {
        double eccentricityDeg = 0.0;
        double polarDeg = 0.0;
        double radiusDeg = 0.0;
        double opacity = 0.0;
        SimMath::Vec3 direction;   // unit vector in the eye frame (x right, y line of sight, z up)
    };
    struct BlindSpotValues {
        double count = 0.0;        // rounded to the nearest whole number
        double area = -1.0;        // fraction 0..1, < 0 unset
        double size = -1.0;        // fraction 0..1, < 0 unset
        double opacityMin = -1.0;  // 0..1, < 0 unset
        double opacityMax = -1.0;
    };

    ScotomaField() = default;
    void Place(const BlindSpotValues& values, std::uint64_t seed, const Settings& settings);
    void Place(const BlindSpotValues& values, std::uint64_t seed) { Place(values, seed, Settings()); }
    void Clear() { m_scotomas.clear(); }

    const std::vector<Scotoma>& GetScotomas() const { return m_scotomas; }
    bool IsEmpty() const { return m_scotomas.empty(); }
    // Opacity 0..1 at a direction in the eye frame (any length > 0).
    double OpacityAt(const SimMath::Vec3& directionEye) const;
    // Opacity at an eccentricity / polar angle (degrees).
    double OpacityAtAngles(double eccentricityDeg, double polarDeg) const;

    static SimMath::Vec3 DirectionFromAngles(double eccentricityDeg, double polarDeg);
    static std::uint64_t SplitMix64(std::uint64_t& state);
    static double Uniform(std::uint64_t& state);
    static std::uint64_t Fnv1a64(const std::string& bytes);

private:
    std::vector<Scotoma> m_scotomas;
    double m_edgeFraction = 0.15;
};
