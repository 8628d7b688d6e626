/*
 * Builds the parameter's report as one JSON object by string concatenation, using the estimation
 * library's quoting and number formatting for every value.
 */
#include "ParameterReport.h"

#include "estimation/DiagnosticsReport.h"

std::string ParameterReport::json() const
{
    using statfit::DiagnosticsReport;
    std::string out = "{\"parameter\": " + DiagnosticsReport::jsonString(name);
    out += ", \"method\": " + DiagnosticsReport::jsonString(method);
    out += ", \"value\": " + DiagnosticsReport::jsonNumber(value);
    out += ", \"percentile\": " + DiagnosticsReport::jsonNumber(percentile);
    out += ", \"increases\": " + std::string(increases ? "true" : "false");
    // The interval is written when any resampling ran or it succeeded. Otherwise null stands for
    // an interval that was never tried.
    out += ", \"interval\": " + (interval.resamples > 0 || interval.ok ? DiagnosticsReport::json(interval) : "null");
    std::string best = "null", bestKs = "null", bestAd = "null";
    // The best family and its p-values are only known when the fits succeeded and picked an index.
    // The p-values also need that family to have been tested, so each can stay null on its own.
    if (fits.ok && fits.best >= 0) {
        const statfit::FamilyDiagnostics& f = fits.families[static_cast<size_t>(fits.best)];
        best = DiagnosticsReport::jsonString(f.name);
        if (f.tested) {
            bestKs = DiagnosticsReport::jsonNumber(f.ksP);
            bestAd = DiagnosticsReport::jsonNumber(f.adP);
        }
    }
    out += ", \"bestFamily\": " + best + ", \"bestFamilyKsP\": " + bestKs + ", \"bestFamilyAdP\": " + bestAd;
    out += ", \"criterion\": " + DiagnosticsReport::jsonString(fits.weightCriterion);
    out += ", \"methodTest\": ";
    // The method's own curve test is nested as an object, or is null when the curve was never
    // tested against the samples.
    if (methodTest.tested)
        out += "{\"ks\": " + DiagnosticsReport::jsonNumber(methodTest.ks) + ", \"ad\": " +
               DiagnosticsReport::jsonNumber(methodTest.ad) + ", \"ksP\": " + DiagnosticsReport::jsonNumber(methodTest.ksP) +
               ", \"adP\": " + DiagnosticsReport::jsonNumber(methodTest.adP) + "}";
    else
        out += "null";
    out += ", \"poorFit\": " + std::string(poor ? "true" : "false");
    out += ", \"warning\": " + (warning.empty() ? std::string("null") : DiagnosticsReport::jsonString(warning));
    out += ", \"note\": " + DiagnosticsReport::jsonString(note);
    // The full fit diagnostics are included only when measured samples exist; otherwise the note
    // says why they are missing.
    out += ", \"diagnostics\": " + (hasSamples ? DiagnosticsReport::json(fits) : std::string("null"));
    return out + "}";
}
