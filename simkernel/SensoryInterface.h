#pragma once

// What an interface of a scene object offers the senses: a text label (its
// capital-letter height, contrast and colours), an indicator light (colour and
// size) or a sound (frequency, level at 1 m, duration). Read from and written
// to the scene file as attributes of an <Interface> element (see README.md).
#include "SimMath.h"
#include "simkernel_global.h"

#include <string>
#include <utility>
#include <vector>

class SIMKERNEL_EXPORT SensoryInterface {
public:
    enum Kind { eNone = 0, eLabel = 1, eIndicator = 2, eSound = 3 };

    Kind kind = eNone;
    bool hasPosition = false;
    SimMath::Vec3 position;        // world, metres; else the object's centre
    // Label
    std::string text;              // what it shows (for messages), may be empty
    double letterHeightMm = 0.0;   // capital-letter height
    double contrast = -1.0;        // luminance contrast 0..1; < 0: from the two colours
    double color[3] = {0, 0, 0};   // text or light colour, sRGB 0..1
    double background[3] = {1, 1, 1};
    // Indicator
    double sizeMm = 0.0;           // diameter of the light
    // Sound
    double frequencyHz = 0.0;      // centre frequency
    double levelDb = 0.0;          // dB SPL at 1 m
    double durationS = 0.0;        // seconds; 0 continuous

    static const char* KindToStr(Kind k);
    static bool StrToKind(const std::string& s, Kind& out);

    // From the attributes of an <Interface> element. False with a reason for
    // an unknown kind or a missing, non-numeric or out-of-range value.
    bool Parse(const std::vector<std::pair<std::string, std::string>>& attributes, std::string& why);
    // The attributes Parse reads, in a fixed order (empty for eNone).
    std::vector<std::pair<std::string, std::string>> ToAttributes() const;

    // Luminance contrast (Lmax - Lmin) / Lmax of the colour pair (WCAG relative
    // luminance), or the given contrast.
    double EffectiveContrast() const;
};
