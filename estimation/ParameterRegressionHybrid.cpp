// Hybrid regression: synthetic users drawn around the measured samples and
// from the literature distribution are pooled with the samples, and the
// density of the chosen distribution closest to the pool's histogram is
// found by a 499 x 500 grid search over its two main parameters.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"

namespace {

// A draw that cannot be accepted this many times in a row means the
// distribution cannot produce a positive value (an exponential with a
// negative mean, uniform bounds below 0, a NaN scale): generation stops.
// Ordinary data accept far more than one draw in a thousand.
constexpr long kMaxConsecutiveRejections = 1000000;

constexpr double kRejectedError = statfit::HybridGrid::kRejectedError;

// One generator per generation call: the environment (GSL_RNG_TYPE,
// GSL_RNG_SEED) is read again each time and the sequence restarts, so a run
// repeats exactly.
class FreshGenerator {
public:
    FreshGenerator()
    {
        gsl_rng_env_setup();
        // An unknown GSL_RNG_TYPE leaves no default type.
        if (gsl_rng_default) rng_ = gsl_rng_alloc(gsl_rng_default);
    }
    ~FreshGenerator()
    {
        if (rng_) gsl_rng_free(rng_);
    }
    FreshGenerator(const FreshGenerator&) = delete;
    FreshGenerator& operator=(const FreshGenerator&) = delete;
    gsl_rng* get() const { return rng_; }

private:
    gsl_rng* rng_ = nullptr;
};

bool acceptable(double v) { return v > 0.0 && std::isfinite(v); }

// GSL's gamma variate recurses once per unit of shape below 1 and loops for
// ever on a NaN shape: only a positive finite shape can be drawn from.
bool gammaDrawable(double shape, double scale)
{
    return shape > 0.0 && std::isfinite(shape) && std::isfinite(scale);
}

// Truncation of a count computed in floating point; 0 for NaN or negative.
long long truncatedCount(double v)
{
    if (!(v > 0.0)) return 0;
    if (v > 1e15) return static_cast<long long>(1e15);
    return static_cast<long long>(v);
}

double divideByArea(PDF& curve)
{
    const double area = statfit::trapezoidArea(curve);
    for (PointD& p : curve) p.y /= area;
    return area;
}

bool usable(const PDF& curve, double area)
{
    return area > 0.0 && std::isfinite(area) && statfit::curveIsFinite(curve);
}

}  // namespace

int ParameterRegression::processHybrid()
{
    regressHybrid();
    result.distribution = GAUSSIAN;
    result.parameters = vScalar(hybridBest[0], hybridBest[1], hybridBest[2], hybridBest[3]);
    result.components.clear();
    createAdditionalPDFs();
    createMSPDataFitPDF(getDistributionParametersFromData());
    return 1;
}

int ParameterRegression::regressHybrid()
{
    // Every run starts from an empty pool and empty generated lists, so a
    // repeated run gives the same answer.
    hybridDrawsFailed = false;
    hybridPool.clear();
    literatureGenerated.clear();
    mspGenerated.clear();
    hybridCandidates.clear();
    hybridGrid.clear();
    hybridDensity.clear();
    hybridBest = HybridCandidate{};
    regressionPDF.clear();

    const long long n = static_cast<long long>(mspSamples.size());
    auto append = [this](const std::vector<double>& v) {
        hybridPool.insert(hybridPool.end(), v.begin(), v.end());
    };
    switch (settings.hybridSource) {
    case 0:
        generateUsersFromLiterature(static_cast<int>(std::min<long long>(2 * n, INT32_MAX)));
        append(literatureGenerated);
        break;
    case 1:
        generateUsersFromMSP(static_cast<int>(std::min<long long>(n, INT32_MAX)));
        append(mspSamples);
        append(mspGenerated);
        break;
    case 2:
        generateUsersFromLiterature(static_cast<int>(std::min<long long>(2 * n, INT32_MAX)));
        generateUsersFromMSP(static_cast<int>(std::min<long long>(n, INT32_MAX)));
        append(mspSamples);
        append(mspGenerated);
        append(literatureGenerated);
        break;
    case 3: {
        const double w = settings.literatureWeight;
        const double N = 2.0 * static_cast<double>(n);
        long long literatureCount = 0;
        long long mspArgument = 0;
        if (w == 0.0) {
            literatureCount = static_cast<long long>(N);
        } else if (w == 1.0) {
            mspArgument = static_cast<long long>(N);
        } else {
            literatureCount = truncatedCount(std::min(2.0 * (1.0 - w), 1.0) * N);
            mspArgument = truncatedCount(std::sqrt(N * std::min(2.0 * w, 1.0)));
        }
        literatureCount = std::min<long long>(literatureCount, INT32_MAX);
        mspArgument = std::min<long long>(mspArgument, INT32_MAX);
        if (literatureCount > 0) generateUsersFromLiterature(static_cast<int>(literatureCount));
        if (mspArgument > 0) generateUsersFromMSP(static_cast<int>(mspArgument));
        append(mspSamples);
        append(mspGenerated);
        append(literatureGenerated);
        break;
    }
    default: return 0;
    }
    processHybridRegression();
    return 1;
}

void ParameterRegression::generateUsersFromLiterature(int count)
{
    if (count <= 0) return;
    const double m = literatureParameters.first;
    const double s = literatureParameters.second;
    const int type = settings.literatureDistribution;
    // The mixture and unknown types draw nothing: the rounds pass empty.
    if (type != GAUSSIAN && type != LEVY && type != EXPONENTIAL && type != UNIFORM && type != GAMMA)
        return;
    if (type == GAMMA && !gammaDrawable(m, s)) {
        hybridDrawsFailed = true;
        return;
    }
    FreshGenerator generator;
    gsl_rng* r = generator.get();
    if (!r) {
        hybridDrawsFailed = true;
        return;
    }
    literatureGenerated.reserve(literatureGenerated.size() + static_cast<size_t>(count));
    long rejections = 0;
    int kept = 0;
    while (kept < count) {
        double v = 0.0;
        switch (type) {
        case GAUSSIAN: v = m + gsl_ran_gaussian(r, s); break;
        case LEVY: v = m + gsl_ran_levy_skew(r, s, 0.5, 1.0); break;
        case EXPONENTIAL: v = gsl_ran_exponential(r, m); break;
        case UNIFORM: v = gsl_ran_flat(r, m, s); break;
        default: v = gsl_ran_gamma(r, m, s); break;
        }
        if (acceptable(v)) {
            literatureGenerated.push_back(v);
            ++kept;
            rejections = 0;
        } else if (++rejections >= kMaxConsecutiveRejections) {
            hybridDrawsFailed = true;
            return;
        }
    }
}

void ParameterRegression::generateUsersFromMSP(int count)
{
    const vScalar p = getDistributionParametersFromData();
    const int type = settings.parametricDistribution;
    if (type != GAUSSIAN && type != LEVY && type != EXPONENTIAL && type != UNIFORM && type != GAMMA)
        return;
    const double s = literatureParameters.second;
    if (type == GAMMA && s == 0.0 && !gammaDrawable(p.first, p.second)) {
        hybridDrawsFailed = true;
        return;
    }
    FreshGenerator generator;
    gsl_rng* r = generator.get();
    if (!r) {
        hybridDrawsFailed = true;
        return;
    }
    const size_t step = count < 2 ? 2 : 1;
    for (size_t b = 0; b < mspSamples.size(); b += step) {
        const double xb = mspSamples[b];
        const double spread = s != 0.0 ? std::fabs(xb - s) / 3.0 : p.second;
        if (type == GAMMA && !gammaDrawable(p.first, spread)) {
            hybridDrawsFailed = true;
            return;
        }
        for (int k = 0; k < 2; ++k) {
            long rejections = 0;
            for (;;) {
                double v = 0.0;
                switch (type) {
                case GAUSSIAN: v = xb + gsl_ran_gaussian(r, spread); break;
                case LEVY: v = p.first + gsl_ran_levy_skew(r, p.second, 0.5, 1.0); break;
                case EXPONENTIAL: v = gsl_ran_exponential(r, p.first); break;
                case UNIFORM: v = gsl_ran_flat(r, p.first, p.second); break;
                default: v = gsl_ran_gamma(r, p.first, spread); break;
                }
                if (acceptable(v)) {
                    mspGenerated.push_back(v);
                    break;
                }
                if (++rejections >= kMaxConsecutiveRejections) {
                    hybridDrawsFailed = true;
                    return;
                }
            }
        }
    }
}

const std::vector<ParameterRegression::HybridCandidate>& ParameterRegression::hybridCandidateList()
{
    if (hybridCandidates.empty() && !hybridGrid.empty()) hybridCandidates = hybridGrid.sortedCandidates();
    return hybridCandidates;
}

void ParameterRegression::processHybridRegression()
{
    hybridCandidates.clear();
    hybridGrid.clear();
    hybridDensity.clear();
    hybridBest = HybridCandidate{};
    regressionPDF.clear();
    // A generation that had to give up would fit a pool that is not the
    // one asked for: no curve.
    if (hybridDrawsFailed || mspSamples.empty()) return;

    // The median from a sorted copy: the samples keep their order, so the
    // next run draws around them in the same order and repeats this one.
    std::vector<double> sorted = mspSamples;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::sort(hybridPool.begin(), hybridPool.end());
    if (settings.parametricDistribution == LEVY) {
        hybridPool.erase(std::upper_bound(hybridPool.begin(), hybridPool.end(), 5.0 * median),
                         hybridPool.end());
    }

    binCount = statfit::clampedBinCount(static_cast<long long>(hybridPool.size()), binCount, 15, 50);
    for (;;) {
        createDesnityFromHybrid();
        if (noZerosDetectedInHybrid()) break;
        --binCount;
    }
    // An empty or constant pool has no histogram.
    if (hybridDensity.size() < 2) {
        hybridDensity.clear();
        return;
    }

    const vScalar q = getDistributionParametersFromHybridData();
    const int type = settings.parametricDistribution;
    const double u0 = 0.5 * q.first;
    const double stepU = (1.5 * q.first - 0.5 * q.first) / 500.0;
    const double F0 = 0.1 * q.second;
    const double stepF = (1.5 * q.second - 0.1 * q.second) / 500.0;

    // The Gaussian grid is screened across F and only its closest
    // candidates are scored exactly; any other type is scored candidate by
    // candidate with the general density.
    hybridGrid.setAxes(u0, stepU, F0, stepF, q.second, q.third, q.fourth);
    if (type == GAUSSIAN) {
        hybridGrid.searchGaussian(hybridDensity);
    } else {
        hybridGrid.searchWith([&](double u, double F) { return getHybridError(vScalar(u, F, q.third, q.fourth)); });
    }

    // Without a single real error there is nothing to prefer: no curve
    // (rather than the first of equally undefined candidates).
    const long bestIndex = hybridGrid.bestIndex();
    if (bestIndex < 0) return;
    const HybridCandidate first = hybridGrid.candidate(static_cast<size_t>(bestIndex));
    if (!(first[4] < kRejectedError)) return;
    hybridBest = first;

    const vScalar best(hybridBest[0], hybridBest[1], hybridBest[2], hybridBest[3]);
    const double x0 = hybridDensity.front().x;
    const double step = (hybridDensity.back().x - x0) / 500.0;
    regressionPDF.resize(500);
    for (int k = 0; k < 500; ++k) {
        const double x = x0 + k * step;
        regressionPDF[static_cast<size_t>(k)] = PointD(x, getTheoreticalDistributionPDFValue(type, best, x));
    }
    const double area = normalizePDF();
    if (!usable(regressionPDF, area)) {
        regressionPDF.clear();
        hybridBest = HybridCandidate{};
    }
}

void ParameterRegression::createDesnityFromHybrid()
{
    std::sort(hybridPool.begin(), hybridPool.end());
    if (!statfit::createHistogramPDF(hybridPool, binCount, hybridDensity)) {
        hybridDensity.clear();
        return;
    }
    normalizeHybridPDF();
}

void ParameterRegression::normalizeHybridPDF()
{
    statfit::normalizeCurve(hybridDensity, hybridTargetArea);
}

int ParameterRegression::noZerosDetectedInHybrid() { return statfit::noZerosDetected(hybridDensity); }

vScalar ParameterRegression::getDistributionParametersFromHybridData()
{
    const int type = settings.parametricDistribution;
    if (type == GAUSSIAN || type == LEVY || type == EXPONENTIAL || type == UNIFORM)
        return statfit::estimateDistributionParameters(type, hybridPool);
    vScalar p;
    p.first = -1.0;
    return p;
}

double ParameterRegression::getHybridError(vScalar candidate)
{
    PDF curve(hybridDensity.size());
    for (size_t k = 0; k < hybridDensity.size(); ++k) {
        const double x = hybridDensity[k].x;
        curve[k] = PointD(x, getTheoreticalDistributionPDFValue(settings.parametricDistribution, candidate, x));
    }
    divideByArea(curve);
    double sum = 0.0;
    long long count = 0;
    for (size_t k = 0; k < hybridDensity.size(); ++k) {
        if (hybridDensity[k].y == 0.0) continue;
        sum += std::fabs(curve[k].y - hybridDensity[k].y);
        ++count;
    }
    return sum / static_cast<double>(count);
}

double ParameterRegression::getFinalHybridError()
{
    // Index by index: the two curves have different abscissae.
    return statfit::meanAbsoluteDistance(hybridDensity, regressionPDF);
}

void ParameterRegression::createAdditionalPDFs()
{
    literatureGeneratedPDF.assign(resampledPDF.size(), PointD(0.0, 0.0));
    literaturePDF.clear();
    if (regressionPDF.empty()) return;
    const vScalar p(literatureParameters.first, literatureParameters.second, 0.0, 0.0);
    literaturePDF.resize(regressionPDF.size());
    for (size_t k = 0; k < regressionPDF.size(); ++k) {
        const double x = regressionPDF[k].x;
        literaturePDF[k] = PointD(x, getTheoreticalDistributionPDFValue(settings.literatureDistribution, p, x));
    }
    if (!usable(literaturePDF, divideByArea(literaturePDF))) literaturePDF.clear();
}

void ParameterRegression::createMSPDataFitPDF(vScalar parameters)
{
    mspFitPDF.clear();
    if (mspSamples.empty()) return;
    const auto range = std::minmax_element(mspSamples.begin(), mspSamples.end());
    const double x0 = *range.first;
    const double step = (*range.second - x0) / 500.0;
    mspFitPDF.resize(500);
    for (int k = 0; k < 500; ++k) {
        const double x = x0 + k * step;
        mspFitPDF[static_cast<size_t>(k)] =
            PointD(x, getTheoreticalDistributionPDFValue(settings.parametricDistribution, parameters, x));
    }
    if (!usable(mspFitPDF, divideByArea(mspFitPDF))) mspFitPDF.clear();
}

PDF ParameterRegression::getPDF_HybridSamples() { return hybridDensity; }

PDF ParameterRegression::getPDF_Literature() { return literaturePDF; }

PDF ParameterRegression::getPDF_LiteratureGenerated() { return literatureGeneratedPDF; }

PDF ParameterRegression::getPDF_MSPGenerated() { return mspGeneratedPDF; }

PDF ParameterRegression::getMSPFit_PDF() { return mspFitPDF; }
