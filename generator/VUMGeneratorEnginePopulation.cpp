// Sampled populations: the values of one virtual user from uniform levels,
// read through the same cumulative curves a percentage run uses.
#include "VUMGeneratorEngine.h"

#include <cmath>

#include "StatisticalPrimitives.h"

namespace {

// Sets the parameters of one sampled virtual user from a vector of uniform levels, one level per
// parameter listed by populationIndices, reading each value through the parameter's stored
// cumulative curve. The curves must already exist from startDataProcessing. Disabled parameters,
// those without a curve and the two blind-spot ranges are left out of the list, and the caller's
// levels must follow its order. estimationMethod names how a parameter's value was obtained, with
// these method names indexed by regression type.
const char* const kRegressionMethods[] = {"parametric regression", "non-parametric regression",
                                          "small-sample regression", "hybrid regression", "comparison of all methods"};

bool keepsInformationRange(const std::string& name)
{
    return name == "Blind Spot Area" || name == "Blind Spot Size";
}

}  // namespace

std::vector<int> VUMGeneratorEngine::populationIndices() const
{
    std::vector<int> list;
    // Hearing and cognitive users have no curves, so their list is empty.
    if (type != VUM_MOTOR && type != VUM_VISION) return list;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const PARAMETER_INFO& p = parameters[i];
        if (!p.enabled || p.cdf.isEmpty() || keepsInformationRange(p.name)) continue;
        list.push_back(static_cast<int>(i));
    }
    return list;
}

int VUMGeneratorEngine::applyPopulationLevels(const std::vector<double>& levels)
{
    const std::vector<int> indices = populationIndices();
    if (levels.size() != indices.size()) return 0;
    // Every level is checked before any parameter changes, so one bad level (NaN included) leaves
    // them all as they were.
    for (double u : levels)
        if (!(u >= 0.0 && u <= 1.0)) return 0;
    for (size_t k = 0; k < indices.size(); ++k) {
        PARAMETER_INFO& p = parameters[static_cast<size_t>(indices[k])];
        const double u = levels[k];
        // getValue reads level p for a parameter that increases and 1 - p
        // otherwise; the share stored is the one that gives this value back.
        p.percentile = p.increases != 0 ? u : 1.0 - u;
        p.value = valueFromCurve(p.cdf, 1, u);
        // Rounded to a whole count, half up: 2.5 becomes 3.
        if (p.name == "Blind Spot Count") p.value = std::floor(p.value + 0.5);
    }
    return 1;
}

std::string VUMGeneratorEngine::estimationMethod(int index) const
{
    if (index < 0 || index >= static_cast<int>(parameters.size())) return std::string();
    const PARAMETER_INFO& info = parameters[static_cast<size_t>(index)];
    const bool byRegression = type == VUM_MOTOR && (info.infoLoaded == 0 || info.forceRegression == 1);
    const int regressionType = static_cast<int>(info.regressionSettings[REGRESSION_TYPE]);
    if (byRegression) {
        std::string method =
            regressionType >= 0 && regressionType <= 4 ? kRegressionMethods[regressionType] : "regression";
        if (regressionType == 0)
            method += " (" +
                      statfit::distributionName(static_cast<int>(info.regressionSettings[PARAMETRIC_DISTRIBUTION])) +
                      ")";
        return method;
    }
    if (info.infoType == 2) return "small-sample distribution information";
    return "distribution information (" + statfit::distributionName(info.distribution) + ")";
}
