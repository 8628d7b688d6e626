#include "ReadTask.h"

#include "Task.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {
std::string g2(double v) { return QString::number(v, 'g', 2).toStdString(); }
std::string f2(double v) { return QString::number(v, 'f', 2).toStdString(); }
std::string pct(double v) { return QString::number(v * 100.0, 'g', 2).toStdString() + " %"; }
}  // namespace

ReadTask::Settings ReadTask::SettingsFrom(const Task& task)
{
    Settings s;
    const double r = task.GetParamDouble("reserve", s.reserve);
    if (r > 0.0 && r <= 20.0) s.reserve = r;
    return s;
}

double ReadTask::LetterArcmin(double heightMm, double distanceM)
{
    if (!(distanceM > 0.0)) return 60.0 * 180.0;
    return SimMath::ToDeg(2.0 * std::atan(heightMm / 1000.0 / (2.0 * distanceM))) * 60.0;
}

ReadTask::Result ReadTask::Evaluate(const std::string& name, const SensoryInterface& label,
                                    const SimMath::Vec3& position, const SensoryProfile& profile,
                                    const SensoryGeometry& geometry, const Settings& settings)
{
    const std::string quoted = "'" + name + "'";
    Result best;
    double bestScore = -1.0;
    const double contrast = label.EffectiveContrast();
    for (int e = 0; e < 2; ++e) {
        const SensoryGeometry::Sight s = geometry.SightOf(e, position);
        if (profile.eyes[e].field.OpacityAt(s.directionEye) >= settings.blindOpacity) continue;
        Result r;
        r.eye = e;
        r.distanceM = s.distanceM;
        r.eccentricityDeg = s.eccentricityDeg;
        r.letterArcmin = LetterArcmin(label.letterHeightMm, s.distanceM);
        r.neededAcuity = settings.letterMars * settings.reserve / r.letterArcmin;
        r.userAcuity = profile.eyes[e].acuity / (1.0 + s.eccentricityDeg / settings.peripheralE2Deg);
        r.contrast = contrast;
        r.contrastThreshold = profile.ContrastThreshold(e);
        const bool sharp = r.userAcuity >= r.neededAcuity * (1.0 - 1e-12);
        const bool contrasty = contrast >= r.contrastThreshold;
        r.success = sharp && contrasty;
        r.cause = r.success ? eNone : (!sharp ? eAcuity : eContrast);
        // The eye that reads it wins; otherwise the one closest to reading it.
        const double score = (r.success ? 10.0 : 0.0) + std::min(r.userAcuity / r.neededAcuity, 5.0) +
                             std::min(contrast / r.contrastThreshold, 5.0) * 1e-3;
        if (score > bestScore) {
            bestScore = score;
            best = r;
        }
    }
    if (best.eye < 0) {
        best.cause = eBlindSpot;
        best.feedback = "Cannot read " + quoted + ": it lies in a blind spot of both eyes.\n";
        return best;
    }
    const std::string what = " (" + g2(label.letterHeightMm) + " mm text at " + g2(best.distanceM) + " m)";
    std::string offAxis;
    if (best.eccentricityDeg >= 1.0)
        offAxis = " The eyes stay " + QString::number(best.eccentricityDeg, 'f', 0).toStdString() +
                  " degrees off the label.";
    if (best.success) {
        best.feedback = "Read " + quoted + what + ": needs acuity " + f2(best.neededAcuity) + ", user has " +
                        f2(best.userAcuity) + ".\n";
    } else if (best.cause == eAcuity) {
        best.feedback = "Cannot read " + quoted + what + ": needs acuity " + f2(best.neededAcuity) + ", user has " +
                        f2(best.userAcuity) + "." + offAxis + "\n";
    } else {
        best.feedback = "Cannot read " + quoted + " (contrast " + pct(contrast) + "): needs contrast " +
                        pct(best.contrastThreshold) + " for this user.\n";
    }
    return best;
}
