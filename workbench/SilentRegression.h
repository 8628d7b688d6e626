#pragma once

// The workbench's unattended choice between two methods for one parameter:
// the best-fitting standard distribution (picked by its distance to the
// sample histogram) against the small-sample regression, whichever has the
// smaller fit error. The result is one INI-style block for a result file,
// or "null" when the parameter's data cannot be used.
#include <string>

#include "fitworkbench_global.h"

class ParameterRegression;

class FITWORKBENCH_EXPORT SilentRegression {
public:
    // Longest block handed back; a longer small-sample block is cut.
    static constexpr size_t kMaxBlockLength = 999;

    // Runs both passes on `regression`, which is reset first (so the result
    // does not depend on what it ran before) and left reset afterwards, and
    // returns the chosen block or "null".
    static std::string choose(ParameterRegression& regression, const std::string& disability,
                              const std::string& parameterName);
};
