#include "HearingThreshold.h"

#include <algorithm>
#include <cmath>

namespace {
const int kHz[HearingThreshold::kBandCount] = {250, 500, 1000, 2000, 4000, 8000};
// ISO 389-7:2005 Table 1, free field, frontal incidence (dB re 20 uPa).
const double kReferenceSpl[HearingThreshold::kBandCount] = {11.4, 4.4, 2.4, -1.3, -5.4, 12.6};

// Position of a frequency on the band axis: 0 at 250 Hz, 5 at 8000 Hz.
double bandPosition(double hertz)
{
    if (!(hertz > 0.0) || !std::isfinite(hertz)) return 2.0;   // 1 kHz for nonsense
    return std::max(0.0, std::min(5.0, std::log2(hertz / 250.0)));
}

double interpolate(const double v[HearingThreshold::kBandCount], double hertz)
{
    const double p = bandPosition(hertz);
    const int lo = std::min(4, static_cast<int>(std::floor(p)));
    const double f = p - lo;
    return (1.0 - f) * v[lo] + f * v[lo + 1];
}
}  // namespace

int HearingThreshold::BandFrequency(int band) { return band >= 0 && band < kBandCount ? kHz[band] : -1; }

double HearingThreshold::ReferenceSpl(int band) { return band >= 0 && band < kBandCount ? kReferenceSpl[band] : 0.0; }

double HearingThreshold::ReferenceSplAt(double hertz) { return interpolate(kReferenceSpl, hertz); }

double HearingThreshold::HearingLevelAt(const double levelsHL[kBandCount], double hertz)
{
    return interpolate(levelsHL, hertz);
}

double HearingThreshold::ThresholdSpl(double levelHL, double hertz) { return levelHL + ReferenceSplAt(hertz); }

double HearingThreshold::DurationPenalty(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds >= 0.3) return 0.0;   // 0: continuous
    return 10.0 * std::log10(0.3 / std::max(seconds, 0.001));
}

double HearingThreshold::LevelAtDistance(double levelAt1m, double metres)
{
    if (!std::isfinite(metres)) return -1e9;
    return levelAt1m - 20.0 * std::log10(std::max(metres, 0.1));
}
