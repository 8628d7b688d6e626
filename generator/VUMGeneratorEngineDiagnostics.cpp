// Diagnostics of the generated values: which method produced each value, how
// sure it is (a bootstrap interval) and whether the method's curve fits the
// measured samples at all.
#include <cmath>
#include <cstdio>

#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"
#include "VUMGeneratorEngine.h"
#include "estimation/CurveDistribution.h"
#include "estimation/DiagnosticsReport.h"

namespace {

// For each enabled parameter with a generated value, builds a report of the method that produced
// it and goodness-of-fit results for the measured samples. The report also tests the method's own
// cumulative curve against those samples and gives a bootstrap interval for the value. Measured
// samples exist only for motor users. The interval reruns either a parametric fit through
// FitDiagnostics or a full ParameterRegression per resample, reading each value through the same
// createPDF, cumulativeCurve and valueFromCurve chain that processing uses. toPoints and format
// are small helpers for the curve test and the warning text.
std::vector<PointD> toPoints(const QVector<QPointF>& curve)
{
    std::vector<PointD> out;
    out.reserve(static_cast<size_t>(curve.size()));
    for (const QPointF& p : curve) out.emplace_back(p.x(), p.y());
    return out;
}

std::string format(const char* pattern, double a, double b)
{
    char text[160];
    // Output past 159 characters is cut off, not written beyond the buffer.
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

std::vector<ParameterReport> VUMGeneratorEngine::diagnoseParameters(const statfit::FitDiagnosticsSettings& settings,
                                                                    int slowResamples)
{
    std::vector<ParameterReport> reports;
    const statfit::FitDiagnostics diag(settings);
    for (const PARAMETER_INFO& info : parameters) {
        if (!info.enabled || !isGeneratedValue(info.value)) continue;
        ParameterReport r;
        r.name = info.name;
        r.value = info.value;
        r.percentile = info.percentile;
        r.increases = info.increases;
        // Same rule as processMotor: a motor parameter without loaded information, or one forced
        // to regression, got its value from a regression.
        const bool byRegression = type == VUM_MOTOR && (info.infoLoaded == 0 || info.forceRegression == 1);
        const int regressionType = static_cast<int>(info.regressionSettings[REGRESSION_TYPE]);
        // The index is recovered from the element's position in parameters, which works because
        // info refers into that vector.
        r.method = estimationMethod(static_cast<int>(&info - parameters.data()));

        std::vector<double> samples;
        std::string message;
        // Only motor users have samples to load. A failed load or an empty sample set still yields
        // a report, marked by the note.
        if (type != VUM_MOTOR || !statfit::DiagnosticsReport::loadSamples(disability, info.name, samples, message) ||
            samples.empty()) {
            r.note = "no measured samples: no diagnostics or interval";
            reports.push_back(r);
            continue;
        }
        r.hasSamples = 1;
        diag.run(samples, r.fits);

        // The method's own curve against the samples.
        const statfit::CurveDistribution curve(toPoints(info.cdf));
        // The fit test runs only on a usable curve. Either p-value below 0.05 marks the parameter
        // as poor, e.g. KS p 0.20 with AD p 0.03.
        if (curve.usable() && diag.testFixed(samples, curve, r.methodTest) && (r.methodTest.ksP < 0.05 || r.methodTest.adP < 0.05)) {
            r.poor = 1;
            r.warning = "the " + r.method + " curve is rejected by the goodness-of-fit tests at the 5 % level (" +
                        format("KS p = %.3f, AD p = %.3f", r.methodTest.ksP, r.methodTest.adP) + ")";
        }
        // An untested curve passes its reason on as the note; the interval branches below may
        // replace it.
        if (!r.methodTest.tested && !r.methodTest.message.empty()) r.note = r.methodTest.message;

        // The interval: the same method on resampled samples, the value read
        // the same way.
        const double level = info.increases != 0 ? info.percentile : 1.0 - info.percentile;
        if (!byRegression) {
            r.note = "the value comes from distribution information, not from the samples: no interval";
        } else if (regressionType == 0 && info.regressionSettings[PARAMETRIC_DISTRIBUTION] != GAUSSIAN_MIXTURE) {
            diag.interval(samples, statfit::FitDiagnostics::parametricMethod(
                                       static_cast<int>(info.regressionSettings[PARAMETRIC_DISTRIBUTION]), level),
                          r.interval);
        } else {
            // The parameter's data are loaded once into base. Each resample copies base and swaps
            // in its own samples, so loadData runs only once.
            ParameterRegression base;
            PARAMETER_STATUS status;
            status.name = info.name;
            status.active = true;
            base.setDisability(disability);
            base.setParameter(status);
            base.loadData();
            const int increases = info.increases;
            const double percentile = info.percentile;
            // Mirrors regressionDensity step by step. It returns 1 with value set when the
            // resample gives a generated value, and 0 as soon as any step fails.
            auto method = [&](const std::vector<double>& x, double& value) -> int {
                ParameterRegression run(base);
                if (!run.setSamples(x) || !run.initializeData()) return 0;
                for (int k = 0; k < REGRESSION_PARAMETER_COUNT; ++k)
                    run.setParameter(static_cast<RegressionParameter>(k), info.regressionSettings[k]);
                if (run.process() != 1) return 0;
                QVector<QPointF> pdf;
                if (regressionType == 1) {
                    pdf = convertToQVector(run.getPDF());
                    for (QPointF& p : pdf)
                        if (p.y() < 0.0) p.setY(0.0);
                } else {
                    pdf = createPDFFromParameters(run.getRegressionDistribution());
                }
                if (!isUsableDensity(pdf)) return 0;
                value = valueFromCurve(cumulativeCurve(pdf), increases, percentile);
                return isGeneratedValue(value) ? 1 : 0;
            };
            // Uses slowResamples instead of settings.intervalResamples. The message says so,
            // appended after any message the interval already holds.
            diag.interval(samples, method, r.interval, slowResamples);
            r.interval.message = (r.interval.message.empty() ? std::string() : r.interval.message + "; ") +
                                 std::to_string(slowResamples) + " resamples (the method is too slow for " +
                                 std::to_string(settings.intervalResamples) + ")";
        }
        reports.push_back(r);
    }
    return reports;
}
