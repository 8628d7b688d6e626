#include "SilentRegression.h"

#include <cstdio>
#include <vector>

#include "estimation/ParameterRegression.h"

namespace {

const char* const kNull = "null";

bool prepare(ParameterRegression& regression, const std::string& disability,
             const std::string& parameterName)
{
    PARAMETER_STATUS status;
    status.name = parameterName;
    status.active = true;
    return regression.setDisability(disability) && regression.setParameter(status) &&
           regression.loadData() && regression.initializeData();
}

bool applySettings(ParameterRegression& regression, const double (&values)[REGRESSION_PARAMETER_COUNT])
{
    for (int i = 0; i < REGRESSION_PARAMETER_COUNT; ++i) {
        if (!regression.setParameter(static_cast<RegressionParameter>(i), values[i])) return false;
    }
    return true;
}

}  // namespace

std::string SilentRegression::choose(ParameterRegression& regression, const std::string& disability,
                                     const std::string& parameterName)
{
    // An object reused from an earlier run would otherwise take its old
    // regression curve as the abscissae of the theoretical curves.
    regression.resetData();

    // First pass: the standard distribution closest to the samples.
    if (!prepare(regression, disability, parameterName)) return kNull;
    const double distributionPass[REGRESSION_PARAMETER_COUNT] = {1, 0, 0, 0, 5, 8, 1.1, 0, 2, 2, 0.5};
    if (!applySettings(regression, distributionPass)) return kNull;
    regression.calculateTheoreticalPDFs();
    const std::string distributionText = regression.getSampleErrorWithDistributions();
    const double parametricError = regression.getParametricError();
    regression.resetData();

    // Second pass: the small-sample regression.
    if (!prepare(regression, disability, parameterName)) return kNull;
    const double smallSamplePass[REGRESSION_PARAMETER_COUNT] = {2, 0, 0, 0, 5, 8, 1.1, 0, 2, 2, 0.5};
    if (!applySettings(regression, smallSamplePass)) return kNull;
    regression.process();
    const double smallSampleError = regression.getSmallSampleError();
    std::vector<char> buffer(kMaxBlockLength + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), "[%s]\nt=smallSample\ni=%s\n\n", parameterName.c_str(),
                  regression.getSmallSampleStringResult().c_str());
    const std::string smallSampleText(buffer.data());
    regression.resetData();

    // A tie, or an error that is not a number, keeps the distribution.
    return parametricError > smallSampleError ? smallSampleText : distributionText;
}
