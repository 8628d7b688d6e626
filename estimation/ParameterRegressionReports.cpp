// Result texts of every method and the comparison of all methods. Numbers
// follow the printf conventions of the format strings; a line is formatted
// at whatever length its numbers need.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <utility>

#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"
#include "smallSampleRegression.h"

namespace {

// Works like printf into a string sized to fit. The first vsnprintf with a null buffer only
// measures, and the second writes. Example: "%d" with 42 gives n = 2, a buffer of 3 for the
// terminating null, trimmed back to 2. Zero output or an encoding error (negative n) yields an
// empty string.
std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring call consumes its va_list, so it runs on a copy and args stays usable for the
    // writing call.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), fmt, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

// Distances of every theoretical curve to `reference`, nearest first; a
// curve without a common non-zero point (NaN distance) sorts last.
std::string distanceLines(const std::vector<PDF>& curves, const PDF& reference)
{
    // Each entry pairs a distance with its curve index, and that index is passed to
    // distributionName, so curve t is labelled as distribution t.
    std::vector<std::pair<double, int>> d;
    for (size_t t = 0; t < curves.size(); ++t)
        d.emplace_back(statfit::meanAbsoluteDistance(curves[t], reference), static_cast<int>(t));
    // NaN compares false with everything, which would break the ordering the sort needs. Mapping
    // it to 999999 places it after every smaller distance.
    auto key = [](double v) { return std::isnan(v) ? 999999.0 : v; };
    // The sort is stable, so equal distances keep their distribution order.
    std::stable_sort(d.begin(), d.end(),
                     [&](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                         return key(a.first) < key(b.first);
                     });
    std::string text;
    for (const auto& e : d)
        text += format("Distribution: %s\tDistance: %3.5f\n\n", statfit::distributionName(e.second).c_str(),
                       e.first);
    return text;
}

}  // namespace

// Runs every method in turn and collects their scores in resultText. It leaves
// settings.parametricDistribution, nonParametricMethod and hybridSource changed, and regressionPDF
// holding the small-sample curve. The caller's earlier choices are not restored.
int ParameterRegression::processCompareAll()
{
    // Each comparison run writes its own report.
    resultText.clear();

    resultText += "\n\nParametric:\n";
    getFitError();
    // Distributions 0 to 5 are the six that distributionName knows. getFitError is read right
    // after each regressParametric, so it scores that distribution's curve.
    for (int t = 0; t <= 5; ++t) {
        settings.parametricDistribution = t;
        regressParametric();
        resultText += format("Distribution: %s\tError: %3.5f\n\n", statfit::distributionName(t).c_str(),
                             getFitError());
    }
    resultText += "\n\n\n";
    resultText += "\n\nNon-Parametric:\n";

    settings.nonParametricMethod = 0;
    regressNonParametric();
    // Theoretical curves are recomputed after each regression so that getErrorWithParametric
    // measures the fresh curve against them.
    calculateTheoreticalPDFs();
    resultText += format("Kernel:\t%3.5f\n\n", getFitError());
    resultText += "Comparison with Theoretical PDFs:\n";
    resultText += getErrorWithParametric();

    settings.nonParametricMethod = 1;
    regressNonParametric();
    calculateTheoreticalPDFs();
    resultText += format("Polynomial:\t%3.5f\n\n", getFitError());
    resultText += "Comparison with Theoretical PDFs:\n";
    resultText += getErrorWithParametric();

    resultText += "\n\n\n";
    resultText += "Hybrid\n";
    settings.parametricDistribution = 0;
    // Source 2 when literature parameters exist, otherwise source 1.
    settings.hybridSource = literatureAvailable ? 2 : 1;
    regressHybrid();
    resultText += format("Using MSP & Literature:\t%3.5f\n", getFinalHybridError());
    resultText += "\n\n\n";

    // Same preparation as processSmallSample, but only the curve and the result text are taken
    // over.
    std::unique_ptr<smallSampleRegression> small(new smallSampleRegression());
    small->setDataSamples(mspSamples);
    if (literatureAvailable)
        small->setXParameters(literatureDistribution, literatureParameters);
    else
        small->createXFromSamples();
    small->process(-1);
    // regressionPDF is replaced before getFitError, so the small-sample curve is the one scored. A
    // curve with a non-finite value is scored as empty instead.
    regressionPDF = small->getPDF();
    if (!statfit::curveIsFinite(regressionPDF)) regressionPDF.clear();
    resultText += format("Small Sample:\t%3.5f\n\n", getFitError());
    resultText += small->getRegressionResult();
    return 1;
}

// Text depends on settings.regressionType. Types 0, 1 and 3 are assembled here. Types 2 and 4
// reuse resultText as the last processing run left it, with 2 adding the current fit error. Any
// other value gives an empty string.
std::string ParameterRegression::getRegressionResult()
{
    const double e = getFitError();
    std::string text;
    switch (settings.regressionType) {
    case 0:
        text += "Regression Parametric\n\n";
        text += statfit::distributionName(settings.parametricDistribution);
        text += "\n\n";
        text += format("Number of MSP Samples:\t%d\n\n", sampleCount);
        text += format("Fit Error:\t%3.5f\n\n", e);
        text += getDistributionParametersString();
        break;
    case 1:
        text += "Regression Non-Parametric\n\n";
        text += format("Number of MSP Samples:\t%d\n\n", sampleCount);
        text += format("Fit Error:\t%3.5f\n\n", e);
        break;
    case 2:
        text += resultText;
        text += format("\n\nFit Error:\t%3.5f\n\n", e);
        break;
    case 3: {
        text += "Regression Hybrid\n\n";
        text += format("Regression Result:\nDistribution:\tGaussian\nParameters:\t%3.2f,%3.2f\n\n",
                       hybridBest[0], hybridBest[1]);
        text += format("Fit Error:\t%3.5f\n\n", getFinalHybridError());
        text += "\n\nMSP Data info:\n";
        const vScalar p = getDistributionParametersFromData();
        text += format("Distribution: %s\nParameters: %3.5f, %3.5f\n\n",
                       statfit::distributionName(settings.parametricDistribution).c_str(), p.first, p.second);
        if (literatureDistribution != UNDEFINED_DISTRIBUTION) {
            text += "\n\nLiterature info:\n";
            text += format("Distribution: %s\nParameters: %3.5f, %3.5f\n\n",
                           statfit::distributionName(settings.literatureDistribution).c_str(),
                           literatureParameters.first, literatureParameters.second);
        }
        text += "\n\nSamples:\n";
        // The generated count reports the larger of the two pools.
        const size_t generated = std::max(literatureGenerated.size(), mspGenerated.size());
        text += format("MSP Samples:\t%d\nGenerated Samples:\t%d\n", sampleCount, static_cast<int>(generated));
        break;
    }
    case 4: text = resultText; break;
    default: break;
    }
    return text;
}

// Labelled lines for the current parametric distribution, read from fittedParameters. A mixture
// prints one line per mixtureComponents entry, each of which must hold mean, std and weight first.
std::string ParameterRegression::getDistributionParametersString()
{
    std::string text = "Distribution Parameters:\n";
    const vScalar& p = fittedParameters;
    switch (settings.parametricDistribution) {
    case GAUSSIAN: text += format("Mean: %3.5f\nStd: %3.5f", p.first, p.second); break;
    case LEVY: text += format("Location: %3.5f\nScale: %3.5f", p.first, p.second); break;
    case GAUSSIAN_MIXTURE:
        for (size_t j = 0; j < mixtureComponents.size(); ++j) {
            const std::vector<double>& c = mixtureComponents[j];
            text += format("Cluster: %d, Mean %3.5f, Std: %3.5f, w: %3.5f\n", static_cast<int>(j), c[0], c[1],
                           c[2]);
        }
        break;
    case EXPONENTIAL: text += format("Lamda: %3.5f", p.first); break;
    case UNIFORM: text += format("A: %3.5f\nB: %3.5f", p.first, p.second); break;
    default: break;
    }
    return text;
}

// Same values, tab-separated and without labels. Each mixture entry ends with a tab, and
// distributions without a case give an empty string.
std::string ParameterRegression::getDistributionParametersString_stripped()
{
    const vScalar& p = fittedParameters;
    switch (settings.parametricDistribution) {
    case GAUSSIAN:
    case LEVY:
    case UNIFORM:
    case GAMMA: return format("%3.5f\t%3.5f", p.first, p.second);
    case EXPONENTIAL: return format("%3.5f", p.first);
    case GAUSSIAN_MIXTURE: {
        std::string text;
        for (size_t j = 0; j < mixtureComponents.size(); ++j) {
            const std::vector<double>& c = mixtureComponents[j];
            text += format("%d\t%3.5f\t%3.5f\t%3.5f\t", static_cast<int>(j), c[0], c[1], c[2]);
        }
        return text;
    }
    default: return std::string();
    }
}

// Measures against the regression curve; the next method measures the same theoretical curves
// against resampledPDF instead.
std::string ParameterRegression::getErrorWithParametric()
{
    return distanceLines(theoreticalPDFs, regressionPDF);
}

std::string ParameterRegression::getSampleErrorWithParametric()
{
    return distanceLines(theoreticalPDFs, resampledPDF);
}
