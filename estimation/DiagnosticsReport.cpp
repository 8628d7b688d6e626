/*
 * Turns the fit diagnostics of one parameter into text. Samples are read from a fixed path under
 * the working directory's data folder. table lays out one fixed-width line per family under a
 * sample-count header. The json overloads build single-line objects, using jsonString for escaping
 * and jsonNumber for round-trip number text. Values that are not finite print as "-" in the table
 * and as null in JSON.
 */
#include "DiagnosticsReport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "io/SampleFileReader.h"
#include "platform/FileAccess.h"

namespace statfit {

namespace {

// Values that are not finite print as "-". snprintf truncates rather than overflows the 64-byte
// buffer.
std::string fixed(const char* format, double v)
{
    if (!std::isfinite(v)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

}  // namespace

std::string DiagnosticsReport::samplesPath(const std::string& disability, const std::string& parameter)
{
    // The path is relative, so it resolves against the process's current directory; nativePath
    // turns it into the platform's native form.
    return platform::nativePath("./Data/MSP Data/" + disability + "/" + parameter + "_msp.data");
}

int DiagnosticsReport::loadSamples(const std::string& disability, const std::string& parameter,
                                   std::vector<double>& samples, std::string& message)
{
    // Cleared first and again after a failed read, which may have filled part of the vector, so a
    // failure always leaves samples empty.
    samples.clear();
    const std::string path = samplesPath(disability, parameter);
    if (!readSampleFile(path, samples)) {
        samples.clear();
        message = "cannot read the measured samples \"" + path + "\"";
        return 0;
    }
    message.clear();
    return 1;
}

std::string DiagnosticsReport::table(const FitDiagnosticsResult& r)
{
    std::string out;
    char line[512];
    // %zu matches the size_t sample count.
    std::snprintf(line, sizeof line, "samples: %zu", r.sampleCount);
    out += line;
    if (!r.message.empty()) out += " (" + r.message + ")";
    out += "\n";
    // A failed result gets only the sample-count line, with its message.
    if (!r.ok) return out;
    std::snprintf(line, sizeof line, "  %-17s %12s %12s %12s %7s %7s %7s  %s\n", "family", "log-lik", "AICc", "BIC",
                  "weight", "KS p", "AD p", "parameters");
    out += line;
    for (size_t i = 0; i < r.families.size(); ++i) {
        const FamilyDiagnostics& f = r.families[i];
        // The family whose index equals r.best is marked with '*'; with best at -1 no line is
        // marked.
        const char mark = static_cast<int>(i) == r.best ? '*' : ' ';
        // An unfitted family gets one line carrying its own message, and no numbers.
        if (!f.fitted) {
            std::snprintf(line, sizeof line, "%c %-17s  not fitted: %s\n", mark, f.name.c_str(), f.message.c_str());
            out += line;
            continue;
        }
        std::snprintf(line, sizeof line, "%c %-17s %12s %12s %12s %7s %7s %7s  %s\n", mark, f.name.c_str(),
                      fixed("%.3f", f.logLikelihood).c_str(), fixed("%.3f", f.aicc).c_str(),
                      fixed("%.3f", f.bic).c_str(), fixed("%.4f", f.weight).c_str(),
                      f.tested ? fixed("%.3f", f.ksP).c_str() : "-", f.tested ? fixed("%.3f", f.adP).c_str() : "-",
                      f.parameterText.c_str());
        out += line;
    }
    out += "* smallest " + r.weightCriterion + "; weights from " + r.weightCriterion + "\n";
    // The footer gives either the note explaining why tests were withheld, or the bootstrap
    // description.
    if (r.testsWithheld)
        out += r.testNote + "\n";
    else
        out += "p-values by parametric bootstrap, each resample re-fitted\n";
    return out;
}

std::string DiagnosticsReport::jsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string DiagnosticsReport::jsonNumber(double value)
{
    // JSON has no NaN or infinity, so such values become null.
    if (!std::isfinite(value)) return "null";
    // The shortest text that reads back as the same double.
    char text[40];
    // %.15g is tried first and kept when it reads back exactly, e.g. 0.1 stays "0.1". 1.0/3 reads
    // back differently at 15 digits, so it takes %.17g, which always round-trips a double.
    std::snprintf(text, sizeof text, "%.15g", value);
    if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string DiagnosticsReport::json(const FitDiagnosticsResult& r)
{
    std::string out = "{\"ok\": " + std::string(r.ok ? "true" : "false");
    out += ", \"samples\": " + std::to_string(r.sampleCount);
    out += ", \"samplesDiagnosed\": " + std::to_string(r.usedCount);
    out += ", \"message\": " + jsonString(r.message);
    out += ", \"testsWithheld\": " + std::string(r.testsWithheld ? "true" : "false");
    out += ", \"testNote\": " + jsonString(r.testNote);
    out += ", \"criterion\": " + jsonString(r.weightCriterion);
    // best is written as the best family's name, or null when no family was chosen (best below 0).
    out += ", \"best\": " + (r.best >= 0 ? jsonString(r.families[static_cast<size_t>(r.best)].name) : "null");
    out += ", \"families\": [";
    for (size_t i = 0; i < r.families.size(); ++i) {
        const FamilyDiagnostics& f = r.families[i];
        if (i) out += ", ";
        out += "{\"family\": " + jsonString(f.name) + ", \"fitted\": " + (f.fitted ? "true" : "false");
        if (!f.fitted) {
            out += ", \"message\": " + jsonString(f.message) + "}";
            continue;
        }
        out += ", \"parameters\": [";
        // Each mixture component becomes an object: its weight is stored in third, its mean in
        // first and its sd in second.
        if (f.type == GAUSSIAN_MIXTURE) {
            for (size_t k = 0; k < f.parameters.components.size(); ++k) {
                const vScalar& c = f.parameters.components[k];
                out += std::string(k ? ", " : "") + "{\"weight\": " + jsonNumber(c.third) +
                       ", \"mean\": " + jsonNumber(c.first) + ", \"sd\": " + jsonNumber(c.second) + "}";
            }
        } else {
            // Other families list first, and second only when they have more than one parameter,
            // so a one-parameter family gets a one-element array.
            const vScalar& p = f.parameters.parameters;
            out += jsonNumber(p.first);
            if (f.parameterCount > 1) out += ", " + jsonNumber(p.second);
        }
        out += "], \"description\": " + jsonString(f.parameterText);
        out += ", \"parameterCount\": " + std::to_string(f.parameterCount);
        out += ", \"logLikelihood\": " + jsonNumber(f.logLikelihood);
        out += ", \"aic\": " + jsonNumber(f.aic) + ", \"aicc\": " + jsonNumber(f.aicc) + ", \"bic\": " + jsonNumber(f.bic);
        out += ", \"weight\": " + jsonNumber(f.weight);
        out += ", \"ks\": " + jsonNumber(f.ks) + ", \"ad\": " + jsonNumber(f.ad);
        // p-values are null for untested families even when ks and ad hold statistics.
        out += ", \"ksP\": " + (f.tested ? jsonNumber(f.ksP) : std::string("null"));
        out += ", \"adP\": " + (f.tested ? jsonNumber(f.adP) : std::string("null"));
        out += ", \"resamples\": " + std::to_string(f.resamplesUsed) + "}";
    }
    return out + "]}";
}

std::string DiagnosticsReport::json(const ValueInterval& v)
{
    std::string out = "{\"ok\": " + std::string(v.ok ? "true" : "false");
    // When the interval failed, value, lower and upper are passed as NaN, so they are written as
    // null whatever the fields hold.
    out += ", \"value\": " + jsonNumber(v.ok ? v.value : NAN);
    out += ", \"lower\": " + jsonNumber(v.ok ? v.lower : NAN) + ", \"upper\": " + jsonNumber(v.ok ? v.upper : NAN);
    out += ", \"level\": " + jsonNumber(v.level);
    out += ", \"resamples\": " + std::to_string(v.resamples) + ", \"resamplesUsed\": " + std::to_string(v.resamplesUsed);
    out += ", \"message\": " + jsonString(v.message) + "}";
    return out;
}

}  // namespace statfit
