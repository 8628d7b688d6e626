#include "ColorDifference.h"

#include "ColorVision.h"
#include "SimMath.h"

#include <algorithm>
#include <cmath>

namespace {

// D65 reference white of sRGB, Y = 1.
const double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double labF(double t)
{
    const double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
}

double deg(double rad) { return SimMath::ToDeg(rad); }
double rad(double d) { return SimMath::ToRad(d); }

}  // namespace

ColorDifference::Lab ColorDifference::LinearRgbToLab(const double rgb[3])
{
    double c[3];
    for (int i = 0; i < 3; ++i) c[i] = std::isfinite(rgb[i]) ? std::max(0.0, std::min(1.0, rgb[i])) : 0.0;
    const double X = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
    const double Y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double Z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
    const double fx = labF(X / kXn), fy = labF(Y / kYn), fz = labF(Z / kZn);
    Lab lab;
    lab.L = 116.0 * fy - 16.0;
    lab.a = 500.0 * (fx - fy);
    lab.b = 200.0 * (fy - fz);
    return lab;
}

ColorDifference::Lab ColorDifference::SrgbToLab(const double rgb[3])
{
    double lin[3];
    for (int i = 0; i < 3; ++i) lin[i] = ColorVision::SrgbToLinear(std::isfinite(rgb[i]) ? rgb[i] : 0.0);
    return LinearRgbToLab(lin);
}

double ColorDifference::RelativeLuminance(const double rgb[3])
{
    double lin[3];
    for (int i = 0; i < 3; ++i) lin[i] = ColorVision::SrgbToLinear(std::isfinite(rgb[i]) ? rgb[i] : 0.0);
    return 0.2126729 * lin[0] + 0.7151522 * lin[1] + 0.0721750 * lin[2];
}

double ColorDifference::DeltaE2000(const Lab& x, const Lab& y)
{
    const double C1 = std::hypot(x.a, x.b), C2 = std::hypot(y.a, y.b);
    const double Cbar = 0.5 * (C1 + C2);
    const double Cbar7 = std::pow(Cbar, 7.0);
    const double G = 0.5 * (1.0 - std::sqrt(Cbar7 / (Cbar7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + G) * x.a, a2 = (1.0 + G) * y.a;
    const double Cp1 = std::hypot(a1, x.b), Cp2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    const double dLp = y.L - x.L;
    const double dCp = Cp2 - Cp1;
    double dhp = 0.0;
    if (Cp1 * Cp2 != 0.0) {
        dhp = hp2 - hp1;
        if (dhp > 180.0) dhp -= 360.0;
        else if (dhp < -180.0) dhp += 360.0;
    }
    const double dHp = 2.0 * std::sqrt(Cp1 * Cp2) * std::sin(rad(dhp) / 2.0);

    const double Lbar = 0.5 * (x.L + y.L);
    const double Cpbar = 0.5 * (Cp1 + Cp2);
    double hpbar = hp1 + hp2;
    if (Cp1 * Cp2 != 0.0) {
        if (std::fabs(hp1 - hp2) <= 180.0) hpbar = 0.5 * (hp1 + hp2);
        else if (hp1 + hp2 < 360.0) hpbar = 0.5 * (hp1 + hp2 + 360.0);
        else hpbar = 0.5 * (hp1 + hp2 - 360.0);
    }
    const double T = 1.0 - 0.17 * std::cos(rad(hpbar - 30.0)) + 0.24 * std::cos(rad(2.0 * hpbar)) +
                     0.32 * std::cos(rad(3.0 * hpbar + 6.0)) - 0.20 * std::cos(rad(4.0 * hpbar - 63.0));
    const double dTheta = 30.0 * std::exp(-((hpbar - 275.0) / 25.0) * ((hpbar - 275.0) / 25.0));
    const double Cpbar7 = std::pow(Cpbar, 7.0);
    const double RC = 2.0 * std::sqrt(Cpbar7 / (Cpbar7 + std::pow(25.0, 7.0)));
    const double L50 = (Lbar - 50.0) * (Lbar - 50.0);
    const double SL = 1.0 + 0.015 * L50 / std::sqrt(20.0 + L50);
    const double SC = 1.0 + 0.045 * Cpbar;
    const double SH = 1.0 + 0.015 * Cpbar * T;
    const double RT = -std::sin(rad(2.0 * dTheta)) * RC;
    const double tl = dLp / SL, tc = dCp / SC, th = dHp / SH;
    const double e2 = tl * tl + tc * tc + th * th + RT * tc * th;
    return std::sqrt(std::max(0.0, e2));
}

double ColorDifference::DeltaE2000Srgb(const double rgb1[3], const double rgb2[3])
{
    return DeltaE2000(SrgbToLab(rgb1), SrgbToLab(rgb2));
}
