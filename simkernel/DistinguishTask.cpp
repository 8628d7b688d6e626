#include "DistinguishTask.h"

#include "ColorDifference.h"
#include "ReadTask.h"
#include "Task.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {
std::string g2(double v) { return QString::number(v, 'g', 2).toStdString(); }
std::string f2(double v) { return QString::number(v, 'f', 2).toStdString(); }
std::string d1(double v) { return QString::number(v, 'f', 1).toStdString(); }
std::string num(double v) { return QString::number(v, 'g', 6).toStdString(); }
}  // namespace

DistinguishTask::Settings DistinguishTask::SettingsFrom(const Task& task)
{
    Settings s;
    const double t = task.GetParamDouble("threshold", s.threshold);
    if (t > 0.0 && t <= 200.0) s.threshold = t;
    return s;
}

double DistinguishTask::SimulatedDifference(const ColorVision& vision, const double first[3], const double second[3])
{
    double a[3], b[3];
    vision.SimulateSrgb(first, a);
    vision.SimulateSrgb(second, b);
    return ColorDifference::DeltaE2000Srgb(a, b);
}

DistinguishTask::Result DistinguishTask::Evaluate(const Light& first, const Light& second, const SensoryProfile& profile,
                                                  const SensoryGeometry& geometry, const Settings& settings)
{
    Result best;
    if (!first.indicator || !second.indicator) {
        best.feedback = "Cannot tell '" + first.name + "' from '" + second.name + "' apart: they are not both lights.\n";
        return best;
    }
    std::string unseen;          // why the most visible light is missed, when no eye sees both
    int unseenRank = -1;
    for (int e = 0; e < 2; ++e) {
        bool seesBoth = true;
        for (const Light* l : {&first, &second}) {
            const SensoryGeometry::Sight s = geometry.SightOf(e, l->position);
            if (profile.eyes[e].field.OpacityAt(s.directionEye) >= settings.blindOpacity) {
                seesBoth = false;
                if (unseenRank < 0) {
                    unseenRank = 0;
                    unseen = "Cannot see '" + l->name + "': it lies in a blind spot of both eyes.\n";
                }
                continue;
            }
            const double angle = ReadTask::LetterArcmin(l->indicator->sizeMm, s.distanceM);
            const double acuity = profile.eyes[e].acuity / (1.0 + s.eccentricityDeg / settings.peripheralE2Deg);
            if (angle * acuity < 1.0) {
                seesBoth = false;
                if (unseenRank < 1) {
                    unseenRank = 1;
                    unseen = "Cannot see '" + l->name + "' (" + g2(l->indicator->sizeMm) + " mm light at " +
                             g2(s.distanceM) + " m): needs acuity " + f2(1.0 / angle) + ", user has " + f2(acuity) + ".\n";
                }
            }
        }
        if (!seesBoth) continue;
        const double dE = SimulatedDifference(profile.eyes[e].colorVision, first.indicator->color, second.indicator->color);
        if (best.eye < 0 || dE > best.deltaE) {
            best.eye = e;
            best.deltaE = dE;
        }
    }
    if (best.eye < 0) {
        best.cause = unseenRank == 1 ? eTooSmall : eBlindSpot;
        best.feedback = unseen;
        return best;
    }
    best.success = best.deltaE >= settings.threshold;
    best.cause = best.success ? eNone : eColour;
    const std::string pair = "'" + first.name + "' from '" + second.name + "' apart (simulated colour difference " +
                             d1(best.deltaE) + ", needs " + num(settings.threshold) + ").\n";
    best.feedback = (best.success ? "Told " : "Cannot tell ") + pair;
    return best;
}
