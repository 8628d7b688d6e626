#pragma once

// Colour vision of one eye: anomalous trichromacy and dichromacy simulated by
// the physiologically based model of
//   G. M. Machado, M. M. Oliveira, L. A. F. Fernandes, "A Physiologically-based
//   Model for Simulation of Color Vision Deficiency", IEEE Transactions on
//   Visualization and Computer Graphics 15(6):1291-1298, 2009.
// The model gives, per deficiency type (protan: L cones, deutan: M cones,
// tritan: S cones) and severity 0..1, a 3x3 matrix acting on linear RGB. The
// authors publish the matrices at severities 0.0, 0.1, ..., 1.0; severities in
// between are interpolated linearly element by element, as the authors advise.
//
// The user model gives a spectral sensitivity per cone class (1 = normal). The
// class with the largest loss decides the type, and its loss 1 - value the
// severity; a loss below 0.05 counts as normal colour vision.
#include "simkernel_global.h"

class SIMKERNEL_EXPORT ColorVision {
public:
    enum Type { eNormal = 0, eProtan = 1, eDeutan = 2, eTritan = 3 };

    struct Settings {
        // Losses smaller than this leave colour vision normal.
        double minimumLoss = 0.05;
    };

    ColorVision() = default;
    ColorVision(Type type, double severity);

    // From the spectral sensitivities of the long, middle and short cones
    // (1 = normal, 0 = the cone class is missing). Unset values (< 0) are normal.
    static ColorVision FromSpectralSensitivity(double longValue, double middleValue, double shortValue,
                                               const Settings& settings);
    static ColorVision FromSpectralSensitivity(double longValue, double middleValue, double shortValue);

    Type GetType() const { return m_type; }
    double GetSeverity() const { return m_severity; }
    bool IsNormal() const { return m_type == eNormal || m_severity <= 0.0; }
    static const char* TypeToStr(Type t);

    // The simulation matrix (row-major, linear RGB in, linear RGB out).
    void GetMatrix(double m[3][3]) const;
    static void MatrixFor(Type type, double severity, double m[3][3]);

    // One colour, linear RGB 0..1 in and out (clamped to 0..1).
    void SimulateLinear(const double in[3], double out[3]) const;
    // One colour, sRGB 0..1 in and out: decoded, simulated, encoded.
    void SimulateSrgb(const double in[3], double out[3]) const;

    // sRGB transfer functions (IEC 61966-2-1), 0..1.
    static double SrgbToLinear(double v);
    static double LinearToSrgb(double v);

private:
    Type m_type = eNormal;
    double m_severity = 0.0;
};
