#pragma once

// Colour differences as a viewer perceives them: sRGB to CIELAB (D65 white,
// IEC 61966-2-1 sRGB primaries) and the CIEDE2000 colour-difference formula,
// implemented after
//   G. Sharma, W. Wu, E. N. Dalal, "The CIEDE2000 Color-Difference Formula:
//   Implementation Notes, Supplementary Test Data, and Mathematical
//   Observations", Color Research and Application 30(1):21-30, 2005.
// with the parametric factors kL = kC = kH = 1.
#include "simkernel_global.h"

class SIMKERNEL_EXPORT ColorDifference {
public:
    struct Lab {
        double L = 0.0, a = 0.0, b = 0.0;
    };

    // sRGB components 0..1 (clamped) to CIELAB.
    static Lab SrgbToLab(const double rgb[3]);
    // Linear RGB components 0..1 (clamped) to CIELAB.
    static Lab LinearRgbToLab(const double rgb[3]);
    // CIEDE2000 difference of two CIELAB colours (symmetric, 0 for equal colours).
    static double DeltaE2000(const Lab& x, const Lab& y);
    // Convenience: CIEDE2000 of two sRGB colours.
    static double DeltaE2000Srgb(const double rgb1[3], const double rgb2[3]);
    // Relative luminance Y (0..1) of an sRGB colour.
    static double RelativeLuminance(const double rgb[3]);
};
