#include "HearTask.h"

#include "HearingThreshold.h"
#include "Task.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {
std::string freq(double hz)
{
    if (hz < 1000.0) return QString::number(hz, 'g', 4).toStdString() + " Hz";
    return QString::number(hz / 1000.0, 'g', 3).toStdString() + " kHz";
}
// Two levels rounded alike would hide which is larger: then one decimal.
std::string db(double v, double other)
{
    const int d = std::lround(v) == std::lround(other) && v != other ? 1 : 0;
    return QString::number(v, 'f', d).toStdString() + " dB SPL";
}
}  // namespace

HearTask::Settings HearTask::SettingsFrom(const Task& task)
{
    Settings s;
    const double m = task.GetParamDouble("margin", s.marginDb);
    if (m >= -20.0 && m <= 60.0) s.marginDb = m;
    return s;
}

double HearTask::NeededLevel(const SensoryProfile::Ear& ear, double hertz, double durationS, double marginDb)
{
    const double hl = HearingThreshold::HearingLevelAt(ear.thresholdHL, hertz);
    return HearingThreshold::ThresholdSpl(hl, hertz) + HearingThreshold::DurationPenalty(durationS) + marginDb;
}

HearTask::Result HearTask::Evaluate(const std::string& name, const SensoryInterface& sound, const double distanceM[2],
                                    const SensoryProfile& profile, const Settings& settings)
{
    Result r;
    for (int e = 0; e < 2; ++e) {
        r.levelAtEar[e] = HearingThreshold::LevelAtDistance(sound.levelDb, distanceM[e]);
        r.neededAtEar[e] = NeededLevel(profile.ears[e], sound.frequencyHz, sound.durationS, settings.marginDb);
    }
    r.betterEar = r.levelAtEar[0] - r.neededAtEar[0] > r.levelAtEar[1] - r.neededAtEar[1] ? 0 : 1;
    const int b = r.betterEar, w = 1 - b;
    r.success = r.levelAtEar[b] >= r.neededAtEar[b] - 1e-9;
    const char* side[2] = {"left", "right"};
    const std::string head = "'" + name + "' (" + freq(sound.frequencyHz) + ", " + db(r.levelAtEar[b], r.neededAtEar[b]) +
                             " at the " + (r.success ? "better ear" : "ear") + "): threshold " +
                             db(r.neededAtEar[b], r.levelAtEar[b]) + ".";
    const std::string ears = std::string(" Better ear (") + side[b] + "): " + db(r.levelAtEar[b], r.neededAtEar[b]) +
                             ", needs " + db(r.neededAtEar[b], r.levelAtEar[b]) + "; worse ear (" + side[w] +
                             "): " + db(r.levelAtEar[w], r.neededAtEar[w]) + ", needs " +
                             db(r.neededAtEar[w], r.levelAtEar[w]) + ".\n";
    r.feedback = (r.success ? "Heard " : "Cannot hear ") + head + ears;
    return r;
}

HearTask::Result HearTask::Evaluate(const std::string& name, const SensoryInterface& sound, const SimMath::Vec3& position,
                                    const SensoryProfile& profile, const SensoryGeometry& geometry,
                                    const Settings& settings)
{
    const double d[2] = {(position - geometry.earPosition[0]).length(), (position - geometry.earPosition[1]).length()};
    return Evaluate(name, sound, d, profile, settings);
}
