// Construction, settings, data sources, dispatch and the parametric method.
#include "ParameterRegression.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "KMeans1D.h"
#include "StatisticalPrimitives.h"
#include "io/CIniFile.h"
#include "io/SampleFileReader.h"
#include "platform/FileAccess.h"

namespace {

// Each disability is a subfolder of this root.
const char* const kDataRoot = "./Data/MSP Data";

// printf into a string of any length.
std::string formatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measuring with a null buffer uses up a va_list, so a copy is measured and the original is
    // kept for the real write.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // The extra byte holds vsnprintf's terminator and is trimmed afterwards. When the format
        // is empty or fails (n is 0 or less), the result is an empty string.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

// Integer settings: the value truncated toward zero, kept inside int.
// The literature's numbers are held at single precision.
double toSinglePrecision(double v)
{
    if (std::isnan(v)) return v;
    // Values beyond float range become infinities, so the float cast below never sees a value it
    // cannot hold. For example, 0.1 becomes 0.100000001490116.
    if (v > FLT_MAX) return HUGE_VAL;
    if (v < -FLT_MAX) return -HUGE_VAL;
    return static_cast<double>(static_cast<float>(v));
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // The search resumes after the inserted text, so replacement text that contains from is
        // never replaced again. For example, "x_msp.data" becomes "x_literature.data".
        pos += to.size();
    }
    return text;
}

// A curve is handed to callers only when it is a density: a positive,
// finite area and no undefined ordinate.
bool isUsableDensity(const PDF& curve, double area)
{
    // A NaN area fails the first comparison.
    return area > 0.0 && std::isfinite(area) && statfit::curveIsFinite(curve);
}

}  // namespace

ParameterRegression::ParameterRegression() = default;
ParameterRegression::ParameterRegression(const ParameterRegression& other) = default;
ParameterRegression& ParameterRegression::operator=(const ParameterRegression& other) = default;
ParameterRegression::~ParameterRegression() = default;

// ---------------------------------------------------------------- data sources

int ParameterRegression::setDisability(std::string disability)
{
    // dataFolder is set even when the folder is missing; only the return value reports that.
    dataFolder = platform::nativePath(std::string(kDataRoot) + "\\" + disability);
    return platform::pathExists(dataFolder) ? 1 : 0;
}

int ParameterRegression::setParameter(PARAMETER_STATUS status)
{
    // Only the status's name is used.
    parameterName = status.name;
    return 1;
}

int ParameterRegression::loadData()
{
    const std::string path = platform::nativePath(dataFolder + "\\" + parameterName + "_msp.data");
    mspSamples.clear();
    // The curves built before must not count until initializeData runs on the new samples.
    dataInitialized = 0;
    // A missing file leaves the samples empty.
    if (platform::pathExists(path)) statfit::readSampleFile(path, mspSamples);
    sampleCount = static_cast<int>(std::min<size_t>(mspSamples.size(), INT_MAX));
    // Only a file that gave values counts (an empty file after an earlier
    // parameter must not leave the flag set).
    mspAvailable = sampleCount >= 1 ? 1 : 0;

    const std::string literaturePath = replaceAll(path, "_msp.data", "_literature.data");
    if (!platform::pathExists(literaturePath)) {
        literatureAvailable = 0;
    } else {
        statfit::CIniFile ini(literaturePath);
        // Only "increases" equal to exactly 1 sets the flag. m and s fill the first two
        // parameters, and the rest stay at the vScalar defaults.
        literatureDistribution = statfit::distributionFromName(ini.readString("distribution", "null"));
        literatureIncreases = ini.readInt("increases", 0) == 1 ? 1 : 0;
        literatureParameters = vScalar();
        literatureParameters.first = toSinglePrecision(ini.readNumber("m", 0.0));
        literatureParameters.second = toSinglePrecision(ini.readNumber("s", 0.0));
        literatureAvailable = 1;
    }
    // Returns 1 when either source gave data.
    return (mspAvailable == 1 || literatureAvailable == 1) ? 1 : 0;
}

int ParameterRegression::setSamples(const std::vector<double>& samples)
{
    mspSamples = samples;
    sampleCount = static_cast<int>(std::min<size_t>(mspSamples.size(), INT_MAX));
    mspAvailable = sampleCount >= 1 ? 1 : 0;
    dataInitialized = 0;
    // The bin count is reset so initializeData starts again from 500 rather than from what an
    // earlier data set reduced it to.
    binCount = 500;
    return mspAvailable;
}

int ParameterRegression::initializeData()
{
    const size_t n = mspSamples.size();
    binCount = statfit::clampedBinCount(static_cast<long long>(n), binCount, 15, 20);
    // With fewer than two samples there is no range to bin.
    if (n < 2) return 0;
    dataInitialized = 0;
    // The histogram is rebuilt with one bin fewer until no bin is empty. For example, sparse data
    // with gaps at 500 bins is tried again at 499, 498, and so on. It stops with 0 when the bins
    // drop below 2 or a histogram cannot be built.
    for (;;) {
        if (binCount < 2 || !createPDF_FromSamples(mspSamples, binCount, resampledPDF)) {
            // All samples equal: no histogram step, so no density.
            resampledPDF.clear();
            samplesPDF.clear();
            return 0;
        }
        if (statfit::noZerosDetected(resampledPDF)) break;
        --binCount;
    }
    // samplesPDF keeps the histogram at its own bin count, while resampledPDF is resampled for
    // comparison with fitted curves.
    samplesPDF = resampledPDF;
    resizeSamplesPDF();
    dataInitialized = 1;
    return 1;
}

void ParameterRegression::resetData()
{
    // Returns every setting, source, curve and result to its starting value. After this,
    // sampleCount is -1, whereas loading always gives 0 or more.
    settings = RegressionSettings{};

    parameterName.clear();
    dataFolder.clear();
    mspAvailable = 0;
    literatureAvailable = 0;
    literatureDistribution = UNDEFINED_DISTRIBUTION;
    literatureIncreases = 0;
    literatureParameters = vScalar();
    mspSamples.clear();
    sampleCount = -1;
    binCount = 500;
    dataInitialized = 0;
    samplesPDF.clear();
    resampledPDF.clear();

    mixtureComponents.clear();
    clusterMembers.clear();
    regressionPDF.clear();
    theoreticalPDFs.clear();

    polynomialCoefficients.mat.release();

    literatureGenerated.clear();
    mspGenerated.clear();
    hybridPool.clear();
    hybridDensity.clear();
    hybridCandidates.clear();
    hybridGrid.clear();
    hybridBest = HybridCandidate{};
    hybridTargetArea = 1.0;
    literaturePDF.clear();
    literatureGeneratedPDF.clear();
    mspGeneratedPDF.clear();
    mspFitPDF.clear();

    smallSampleYPDF.clear();
    smallSampleQPDF.clear();
    augmentedDataPDF.clear();
}

PDF ParameterRegression::getSamplesPDF() { return samplesPDF; }

// ------------------------------------------------------------------- settings

int ParameterRegression::setParameter(RegressionParameter which, double value)
{
    return settings.set(which, value);
}

bool ParameterRegression::dataReady() const
{
    // All of these are set by a successful initializeData.
    return dataInitialized == 1 && !mspSamples.empty() && !samplesPDF.empty() &&
           resampledPDF.size() >= 2;
}

int ParameterRegression::process()
{
    // A type outside 0 to 4 changes nothing and returns 0.
    if (settings.regressionType < 0 || settings.regressionType > 4) return 0;
    // Missing data still returns 1, but with no curve.
    if (!dataReady()) {
        // Every method reads the curves initializeData builds.
        regressionPDF.clear();
        return 1;
    }
    switch (settings.regressionType) {
    case 0: {
        regressParametric();
        result.distribution = static_cast<DISTRIBUTION_TYPE>(settings.parametricDistribution);
        // These are the parameters createPDF_FromParameters left in fittedParameters.
        result.parameters = fittedParameters;
        result.components.clear();
        if (settings.parametricDistribution == GAUSSIAN_MIXTURE) {
            for (size_t j = 0; j < clusterMembers.size() && j < mixtureComponents.size(); ++j) {
                const std::vector<double>& c = mixtureComponents[j];
                // Each component is (centre, standard deviation, weight), as
                // calculateGaussianMixtureStd fills them.
                result.components.push_back(vScalar(c[0], c[1], c[2], 0.0));
            }
        }
        if (settings.parametricDistribution == EXPONENTIAL) {
            // The stored samples are sorted in place, and the second parameter becomes the
            // smallest sample.
            std::sort(mspSamples.begin(), mspSamples.end());
            result.parameters.second = mspSamples.front();
        }
        break;
    }
    case 1: processNonParametric(); break;
    case 2: processSmallSample(); break;
    case 3: processHybrid(); break;
    default: processCompareAll(); break;
    }
    return 1;
}

RegressionResult ParameterRegression::getRegressionDistribution() { return result; }

PDF ParameterRegression::getPDF() { return regressionPDF; }

std::vector<PDF> ParameterRegression::getTheoreticalPDFs() { return theoreticalPDFs; }

double ParameterRegression::getParametricError() { return parametricError; }

double ParameterRegression::getSmallSampleError() { return smallSampleError; }

// ------------------------------------------------------ primitives on curves

double ParameterRegression::getTheoreticalDistributionPDFValue(int type, vScalar params,
                                                               double x) const
{
    // A mixture is evaluated from the stored components and ignores params.
    if (type == GAUSSIAN_MIXTURE)
        return statfit::gaussianMixtureDensity(mixtureComponents, settings.clusterCount, x);
    return statfit::theoreticalDensity(type, params, x);
}

// Returns the area that normalizeCurve gives, which callers test with isUsableDensity.
double ParameterRegression::normalizePDF() { return statfit::normalizeCurve(regressionPDF); }

void ParameterRegression::resizeSamplesPDF() { resampledPDF = statfit::resampleCurve(resampledPDF); }

void ParameterRegression::resizeExtractedPDF()
{
    regressionPDF = statfit::resampleCurve(regressionPDF);
}

void ParameterRegression::resizePDFs() { statfit::equalizeCurves(regressionPDF, resampledPDF); }

int ParameterRegression::createPDF_FromSamples(const std::vector<double>& samples, int bins,
                                               PDF& out)
{
    return statfit::createHistogramPDF(samples, bins, out);
}

// ------------------------------------------------------ parametric regression

int ParameterRegression::regressParametric()
{
    if (settings.parametricDistribution == GAUSSIAN_MIXTURE) {
        // The order matters: centres come first, then the members nearest each centre, then each
        // cluster's deviation and weight from those members.
        createClustersFromDataSamples();
        createGaussianMixtureVectors();
        calculateGaussianMixtureStd();
    }
    regressionPDF = createPDF_FromParameters();
    const double area = normalizePDF();
    // A zero deviation, a one-value cluster or Levy data below the location
    // give no density: hand back no curve rather than NaN.
    if (!isUsableDensity(regressionPDF, area)) regressionPDF.clear();
    return 1;
}

vScalar ParameterRegression::getDistributionParametersFromData()
{
    return statfit::estimateDistributionParameters(settings.parametricDistribution, mspSamples);
}

PDF ParameterRegression::createPDF_FromParameters()
{
    // The parameters are stored even when no curve can be built.
    fittedParameters = getDistributionParametersFromData();
    PDF curve;
    // The unsigned cast turns negative types into large values, so only types 0 to 5 pass.
    if (static_cast<unsigned>(settings.parametricDistribution) > 5u || resampledPDF.empty()) return curve;
    const double x0 = resampledPDF.front().x;
    // The last point is one step short of the histogram's end. For a range of 0 to 10, the step is
    // 0.02 and the last x is 9.98.
    const double step = (resampledPDF.back().x - x0) / 500.0;
    curve.resize(500);
    for (int i = 0; i < 500; ++i) {
        const double x = x0 + i * step;
        curve[static_cast<size_t>(i)] =
            PointD(x, getTheoreticalDistributionPDFValue(settings.parametricDistribution, fittedParameters, x));
    }
    return curve;
}

double ParameterRegression::getFitError()
{
    // Equalising an empty regression curve would hand back 500 zero points.
    if (regressionPDF.empty()) return std::nan("");
    // Curves of different lengths are brought to the same length before the point-by-point
    // distance.
    if (regressionPDF.size() != resampledPDF.size()) resizePDFs();
    return statfit::meanAbsoluteDistance(regressionPDF, resampledPDF);
}

void ParameterRegression::createClustersFromDataSamples()
{
    const size_t n = mspSamples.size();
    // With no samples, the existing components are left as they are.
    if (n == 0) return;
    mixtureComponents.clear();
    // Five samples or fewer make one component at their mean and force clusterCount to 1. For
    // example, {1, 2, 3} gives a single centre at 2.
    if (n <= 5) {
        settings.clusterCount = 1;
        double sum = 0.0;
        for (double s : mspSamples) sum += s;
        mixtureComponents.push_back({sum / static_cast<double>(n), 0.0, 0.0});
        return;
    }
    const std::vector<double> centres = statfit::kmeansCenters1D(mspSamples, settings.clusterCount, settings.kmeansMethod);
    for (double c : centres) mixtureComponents.push_back({c, 0.0, 0.0});
}

void ParameterRegression::createGaussianMixtureVectors()
{
    // One member list per centre, each sample going to its nearest centre.
    clusterMembers.assign(mixtureComponents.size(), std::vector<double>());
    for (double s : mspSamples) {
        const int c = getClosestCenter(s);
        if (c >= 0) clusterMembers[static_cast<size_t>(c)].push_back(s);
    }
}

int ParameterRegression::getClosestCenter(double x) const
{
    int best = -1;
    double bestDistance = 0.0;
    for (size_t j = 0; j < mixtureComponents.size(); ++j) {
        double d = std::fabs(mixtureComponents[j][0] - x);
        // A NaN distance becomes large, so a NaN centre loses to any centre nearer than 999999.
        if (std::isnan(d)) d = 999999.0;
        // The strict comparison keeps the first of equal distances. For example, centres at 1 and
        // 3 with x = 2 give index 0.
        if (best < 0 || d < bestDistance) {  // lowest index wins a tie
            best = static_cast<int>(j);
            bestDistance = d;
        }
    }
    return best;
}

void ParameterRegression::calculateGaussianMixtureStd()
{
    const double n = static_cast<double>(mspSamples.size());
    const size_t m = std::min(mixtureComponents.size(), clusterMembers.size());
    // Components beyond clusterCount keep whatever values they already hold.
    for (size_t j = 0; j < m && static_cast<long long>(j) < settings.clusterCount; ++j) {
        std::vector<double>& comp = mixtureComponents[j];
        const std::vector<double>& members = clusterMembers[j];
        if (members.empty()) {
            // An empty cluster keeps its centre and adds nothing.
            comp[1] = 0.0;
            comp[2] = 0.0;
            continue;
        }
        const double c = static_cast<double>(members.size());
        double sum = 0.0;
        for (double v : members) sum += v;
        const double mu = sum / c;
        double sq = 0.0;
        for (double v : members) sq += (v - mu) * (v - mu);
        // This is the population deviation, dividing by the member count. Members {1, 3} give a
        // mean of 2 and a deviation of 1.
        comp[1] = std::sqrt(sq / c);
        // The weight is the cluster's share of all samples, so the weights of the non-empty
        // clusters add up to 1.
        comp[2] = c / n;
    }
}

void ParameterRegression::calculateTheoreticalPDFs()
{
    // Components are built only when missing, so a mixture evaluated below has centres.
    if (mixtureComponents.empty()) {
        createClustersFromDataSamples();
        createGaussianMixtureVectors();
        calculateGaussianMixtureStd();
    }
    theoreticalPDFs.clear();
    // Curves use the x values of the regression curve when there is one, otherwise those of the
    // resampled histogram, up to 500 points.
    const PDF& grid = regressionPDF.empty() ? resampledPDF : regressionPDF;
    const size_t m = std::min<size_t>(500, grid.size());
    for (int t = 0; t <= 5; ++t) {
        // The loop overwrites the chosen family and leaves it at 5 when it ends.
        settings.parametricDistribution = t;
        const vScalar p = getDistributionParametersFromData();
        PDF curve(m);
        if (t == GAMMA) {
            // log Gamma(shape) once for the curve rather than once per point.
            const double lnGamma = statfit::gammaLnGamma(p.first);
            for (size_t i = 0; i < m; ++i)
                curve[i] = PointD(grid[i].x, statfit::gammaDensity(grid[i].x, p.first, p.second, lnGamma));
        } else {
            for (size_t i = 0; i < m; ++i)
                curve[i] = PointD(grid[i].x, getTheoreticalDistributionPDFValue(t, p, grid[i].x));
        }
        const double area = statfit::normalizeCurve(curve);
        // An unusable curve is kept as an empty entry, so position t always holds family t.
        if (!isUsableDensity(curve, area)) curve.clear();
        theoreticalPDFs.push_back(curve);
    }
}

std::string ParameterRegression::getSampleErrorWithDistributions()
{
    // Without the curves from calculateTheoreticalPDFs there is nothing to rank.
    if (theoreticalPDFs.empty()) return std::string();
    std::vector<std::pair<double, int>> distances;
    for (size_t t = 0; t < theoreticalPDFs.size(); ++t) {
        double d = statfit::meanAbsoluteDistance(theoreticalPDFs[t], resampledPDF);
        if (std::isnan(d)) d = 999999.0;  // no curve: sorts last
        distances.emplace_back(d, static_cast<int>(t));
    }
    // The stable sort keeps the lower family number first when distances are equal.
    std::stable_sort(distances.begin(), distances.end(),
                     [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                         return a.first < b.first;
                     });
    const int best = distances.front().second;
    regressionPDF = theoreticalPDFs[static_cast<size_t>(best)];
    // Choosing the winner also makes it the current family, so its parameters are computed again
    // for the text.
    settings.parametricDistribution = best;
    parametricError = distances.front().first;
    fittedParameters = getDistributionParametersFromData();
    // The text reads "[name]", then "t=Parametric", then "i=" followed by the family name, sample
    // count and parameters separated by tabs.
    return formatText("[%s]\nt=Parametric\ni=%s\t%d\t%s\n\n", parameterName.c_str(),
                      statfit::distributionName(best).c_str(), sampleCount,
                      getDistributionParametersString_stripped().c_str());
}
