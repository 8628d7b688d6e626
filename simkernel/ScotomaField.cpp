#include "ScotomaField.h"

#include <algorithm>
#include <cmath>

using SimMath::Vec3;

std::uint64_t ScotomaField::SplitMix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double ScotomaField::Uniform(std::uint64_t& state)
{
    return static_cast<double>(SplitMix64(state) >> 11) * (1.0 / 9007199254740992.0);
}

std::uint64_t ScotomaField::Fnv1a64(const std::string& bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

Vec3 ScotomaField::DirectionFromAngles(double eccentricityDeg, double polarDeg)
{
    const double e = SimMath::ToRad(eccentricityDeg), p = SimMath::ToRad(polarDeg);
    return Vec3(std::sin(e) * std::cos(p), std::cos(e), std::sin(e) * std::sin(p));
}

void ScotomaField::Place(const BlindSpotValues& values, std::uint64_t seed, const Settings& settings)
{
    m_scotomas.clear();
    m_edgeFraction = std::max(0.0, std::min(0.9, settings.edgeFraction));
    const double R = std::max(1.0, std::min(90.0, settings.referenceRadiusDeg));
    if (!std::isfinite(values.count) || values.count < 0.5) return;
    const int n = static_cast<int>(std::min<double>(std::max(0, settings.maximumCount), std::floor(values.count + 0.5)));
    if (n <= 0) return;
    auto fraction = [](double v) { return std::isfinite(v) && v >= 0.0 ? std::min(1.0, v) : -1.0; };
    const double area = fraction(values.area), size = fraction(values.size);
    double radius = size > 0.0 ? size * R : (area > 0.0 ? R * std::sqrt(area / n) : 0.1 * R);
    radius = std::max(0.5, std::min(R, radius));
    const double region = area > 0.0 ? R * std::sqrt(area) : R;
    double omin = fraction(values.opacityMin), omax = fraction(values.opacityMax);
    if (omin < 0.0 && omax < 0.0) omin = omax = 1.0;
    else if (omin < 0.0) omin = omax;
    else if (omax < 0.0) omax = omin;
    if (omin > omax) std::swap(omin, omax);

    std::uint64_t state = seed;
    for (int i = 0; i < n; ++i) {
        const double u1 = Uniform(state), u2 = Uniform(state), u3 = Uniform(state);
        Scotoma s;
        s.eccentricityDeg = region * std::sqrt(u1);
        s.polarDeg = 360.0 * u2;
        s.radiusDeg = radius;
        s.opacity = omin + (omax - omin) * u3;
        s.direction = DirectionFromAngles(s.eccentricityDeg, s.polarDeg);
        m_scotomas.push_back(s);
    }
}

double ScotomaField::OpacityAt(const Vec3& directionEye) const
{
    if (m_scotomas.empty()) return 0.0;
    const Vec3 d = directionEye.normalized();
    if (d.length() == 0.0) return 0.0;
    double clear = 1.0;
    for (const Scotoma& s : m_scotomas) {
        const double c = std::max(-1.0, std::min(1.0, d.dot(s.direction)));
        const double angle = SimMath::ToDeg(std::acos(c));
        if (angle >= s.radiusDeg) continue;
        const double inner = s.radiusDeg * (1.0 - m_edgeFraction);
        const double w = angle <= inner ? 1.0 : (s.radiusDeg - angle) / (s.radiusDeg - inner);
        clear *= 1.0 - s.opacity * w;
    }
    return 1.0 - clear;
}

double ScotomaField::OpacityAtAngles(double eccentricityDeg, double polarDeg) const
{
    return OpacityAt(DirectionFromAngles(eccentricityDeg, polarDeg));
}
