#pragma once

// The fit diagnostics of one parameter as text: the measured samples read
// from the data folder, a fixed-width table for people and JSON for
// programs. The workbench's command line and the generator's batch report
// print these.
#include <string>
#include <vector>

#include "FitDiagnostics.h"
#include "statfit_global.h"

namespace statfit {

class STATFIT_EXPORT DiagnosticsReport {
public:
    // "./Data/MSP Data/<disability>/<parameter>_msp.data" in native form.
    static std::string samplesPath(const std::string& disability, const std::string& parameter);
    // Reads that file; 0 with a message naming the file when it cannot be
    // opened. A file without numbers reads as no samples (the diagnostics
    // say so).
    static int loadSamples(const std::string& disability, const std::string& parameter,
                           std::vector<double>& samples, std::string& message);

    // One line per family: parameters, log-likelihood, AICc, BIC, weight,
    // KS and AD p-values; the best family marked with '*'.
    static std::string table(const FitDiagnosticsResult& r);
    // One JSON object (no trailing newline).
    static std::string json(const FitDiagnosticsResult& r);
    static std::string json(const ValueInterval& v);

    // JSON helpers: a quoted, escaped string; a number, or null when not finite.
    static std::string jsonString(const std::string& text);
    static std::string jsonNumber(double value);
};

}  // namespace statfit
