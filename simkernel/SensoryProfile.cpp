#include "SensoryProfile.h"

#include "UserCapabilities.h"

#include <algorithm>
#include <cmath>
#include <string>

SensoryProfile::SensoryProfile() = default;

SensoryProfile SensoryProfile::FromCapabilities(const UserCapabilities* user, const ScotomaField::Settings& field)
{
    SensoryProfile p;
    if (!user) return p;
    for (int e = 0; e < 2; ++e) {
        const std::string k = std::string(e == 0 ? "left" : "right") + ".eye.";
        Eye& eye = p.eyes[e];
        double v = 0.0;
        if (user->GetValue(k + "visualAcuity", v) && v > 0.0) eye.acuity = std::min(v, 2.0);
        if (user->GetValue(k + "contrastSensitivity", v) && v > 0.0) eye.contrastSensitivity = std::min(v, 2.5);
        if (user->GetValue(k + "glareSensitivity", v) && v > 0.0) eye.glareTolerance = std::min(v, 1.0);
        const char* cones[3] = {"spectralLong", "spectralMiddle", "spectralShort"};
        for (int c = 0; c < 3; ++c)
            if (user->GetValue(k + cones[c], v)) eye.spectral[c] = std::min(v, 1.0);
        if (user->GetValue(k + "blindSpotCount", v)) eye.blindSpots.count = v;
        if (user->GetValue(k + "blindSpotArea", v)) eye.blindSpots.area = v;
        if (user->GetValue(k + "blindSpotSize", v)) eye.blindSpots.size = v;
        if (user->GetValue(k + "blindSpotOpacityMin", v)) eye.blindSpots.opacityMin = v;
        if (user->GetValue(k + "blindSpotOpacityMax", v)) eye.blindSpots.opacityMax = v;
        eye.colorVision = ColorVision::FromSpectralSensitivity(eye.spectral[0], eye.spectral[1], eye.spectral[2]);

        const std::string ek = std::string(e == 0 ? "left" : "right") + ".ear.";
        for (int b = 0; b < HearingThreshold::kBandCount; ++b)
            if (user->GetValue(ek + std::to_string(HearingThreshold::BandFrequency(b)), v)) p.ears[e].thresholdHL[b] = v;
    }
    p.PlaceScotomas(user->GetDocumentSeed(), field);
    return p;
}

void SensoryProfile::PlaceScotomas(std::uint64_t s, const ScotomaField::Settings& field)
{
    seed = s;
    for (int e = 0; e < 2; ++e) eyes[e].field.Place(eyes[e].blindSpots, seed + static_cast<std::uint64_t>(e), field);
}

double SensoryProfile::MarArcmin(int eye) const { return 1.0 / eyes[eye <= 0 ? 0 : 1].acuity; }

double SensoryProfile::LogContrastSensitivity(int eye) const
{
    const double c = eyes[eye <= 0 ? 0 : 1].contrastSensitivity;
    return c > 1.0 ? c : 2.0 * c;   // a fraction of the normal 2.0 log units
}

double SensoryProfile::ContrastThreshold(int eye) const
{
    return std::pow(10.0, -LogContrastSensitivity(eye));
}
