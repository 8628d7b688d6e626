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

bool applySettings(ParameterRegression& regression, int regressionType)
{
    RegressionSettings settings = RegressionSettings::silentChoiceDefaults();
    settings.regressionType = regressionType;
    const auto values = settings.toArray();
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
    if (!applySettings(regression, 1)) return kNull;
    regression.calculateTheoreticalPDFs();
    const std::string distributionText = regression.getSampleErrorWithDistributions();
    const double parametricError = regression.getParametricError();
    regression.resetData();

    // Second pass: the small-sample regression.
    if (!prepare(regression, disability, parameterName)) return kNull;
    if (!applySettings(regression, 2)) return kNull;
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
