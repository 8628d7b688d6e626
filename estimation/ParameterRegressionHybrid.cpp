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

constexpr double kPi = 3.14159265358979323846;

// A draw that cannot be accepted this many times in a row means the
// distribution cannot produce a positive value (an exponential with a
// negative mean, uniform bounds below 0, a NaN scale): generation stops.
// Ordinary data accept far more than one draw in a thousand.
constexpr long kMaxConsecutiveRejections = 1000000;

constexpr double kRejectedError = 999999.0;
constexpr int kGridRows = 499;  // u index 1..499
constexpr int kGridCols = 500;  // F index 0..499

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

// Stable ascending order of non-negative keys (NaN already mapped to the
// rejection value): an LSD radix sort over the IEEE bit patterns, which for
// non-negative doubles order like the values, one byte per pass (the
// counters stay in the first-level cache) and no pass for a byte that all
// keys share. Equal keys keep their index order, so the result is that of a
// stable sort by error.
void radixSortIndices(const std::vector<double>& keys, std::vector<uint32_t>& order)
{
    const size_t n = keys.size();
    std::vector<uint64_t> bits(n), bitsTmp(n);
    std::vector<uint32_t> tmp(n);
    order.resize(n);
    std::vector<uint32_t> count(8 * 256, 0);
    for (size_t k = 0; k < n; ++k) {
        double v = keys[k];
        if (v == 0.0) v = 0.0;  // -0 sorts with +0
        uint64_t b;
        std::memcpy(&b, &v, sizeof v);
        bits[k] = b;
        order[k] = static_cast<uint32_t>(k);
        for (int pass = 0; pass < 8; ++pass) ++count[static_cast<size_t>(pass) * 256 + ((b >> (8 * pass)) & 0xFFu)];
    }
    for (int pass = 0; pass < 8; ++pass) {
        uint32_t* c = &count[static_cast<size_t>(pass) * 256];
        const int shift = 8 * pass;
        if (n == 0 || c[(bits[0] >> shift) & 0xFFu] == n) continue;
        uint32_t sum = 0;
        for (int d = 0; d < 256; ++d) {
            const uint32_t c0 = c[d];
            c[d] = sum;
            sum += c0;
        }
        for (size_t k = 0; k < n; ++k) {
            const uint32_t slot = c[(bits[k] >> shift) & 0xFFu]++;
            bitsTmp[slot] = bits[k];
            tmp[slot] = order[k];
        }
        bits.swap(bitsTmp);
        order.swap(tmp);
    }
}

// The distance sum of one Gaussian candidate: the same operations in the
// same order as theoreticalDensity, the trapezoid area and the distance.
// The loops without calls are vectorised (IEEE division and multiplication
// give the same result in vector registers; the sums stay sequential).
__attribute__((optimize("tree-vectorize"))) double gaussianCandidateSum(
    const double* xs, const double* ds, const double* gaps, double* y, double* terms, size_t K, double u,
    double tv, double nm)
{
    for (size_t k = 0; k < K; ++k) {
        const double d = xs[k] - u;
        y[k] = -(d * d) / tv;
    }
    // Below -746 the exponential rounds to +0 exactly: no call.
    for (size_t k = 0; k < K; ++k) y[k] = y[k] < -746.0 ? 0.0 : std::exp(y[k]);
    for (size_t k = 0; k < K; ++k) y[k] = y[k] / nm;
    for (size_t k = 1; k < K; ++k) terms[k] = gaps[k] * (y[k - 1] + y[k]) / 2.0;
    double area = 0.0;
    for (size_t k = 1; k < K; ++k) area += terms[k];
    for (size_t k = 0; k < K; ++k) terms[k] = std::fabs(y[k] / area - ds[k]);
    double sum = 0.0;
    for (size_t k = 0; k < K; ++k)
        if (ds[k] != 0.0) sum += terms[k];
    return sum;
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
    hybridDensity.clear();
    hybridBest = HybridCandidate{};
    regressionPDF.clear();

    const long long n = static_cast<long long>(mspSamples.size());
    auto append = [this](const std::vector<double>& v) {
        hybridPool.insert(hybridPool.end(), v.begin(), v.end());
    };
    switch (hybridSource) {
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
        const double w = literatureWeight;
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
    const int type = literatureDistributionSetting;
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
    const int type = parametricDistribution;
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

void ParameterRegression::processHybridRegression()
{
    hybridCandidates.clear();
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
    if (parametricDistribution == LEVY) {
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
    const int type = parametricDistribution;
    const double u0 = 0.5 * q.first;
    const double stepU = (1.5 * q.first - 0.5 * q.first) / 500.0;
    const double F0 = 0.1 * q.second;
    const double stepF = (1.5 * q.second - 0.1 * q.second) / 500.0;

    const size_t total = static_cast<size_t>(kGridRows) * kGridCols;
    std::vector<double> errors(total);
    std::vector<double> Fs(kGridCols);
    for (int j = 0; j < kGridCols; ++j) {
        const double F = F0 + j * stepF;
        Fs[static_cast<size_t>(j)] = F == 0.0 ? q.second : F;
    }

    const size_t K = hybridDensity.size();
    if (type == GAUSSIAN) {
        // The Gaussian case written out: the same operations in the same
        // order as theoreticalDensity, the trapezoid area and the distance,
        // with the per-F constants and the abscissa gaps computed once.
        std::vector<double> xs(K), ds(K), gaps(K, 0.0);
        long long nonZero = 0;
        for (size_t k = 0; k < K; ++k) {
            xs[k] = hybridDensity[k].x;
            ds[k] = hybridDensity[k].y;
            if (ds[k] != 0.0) ++nonZero;
            if (k) gaps[k] = std::fabs(hybridDensity[k - 1].x - hybridDensity[k].x);
        }
        std::vector<double> twoVar(kGridCols), norm(kGridCols);
        for (int j = 0; j < kGridCols; ++j) {
            const double sd = Fs[static_cast<size_t>(j)];
            twoVar[static_cast<size_t>(j)] = 2.0 * sd * sd;
            norm[static_cast<size_t>(j)] = std::sqrt(sd * sd * 2.0 * kPi);
        }
        std::vector<double> y(K), terms(K);
        for (int i = 1; i <= kGridRows; ++i) {
            const double u = u0 + i * stepU;
            double* row = &errors[static_cast<size_t>(i - 1) * kGridCols];
            for (int j = 0; j < kGridCols; ++j) {
                const double F = F0 + j * stepF;
                if (u < 4.0 * F) {
                    row[j] = kRejectedError;
                    continue;
                }
                const double tv = twoVar[static_cast<size_t>(j)];
                const double nm = norm[static_cast<size_t>(j)];
                // The densities first, then the sums: the sums then stay in
                // registers instead of being saved around every exp call.
                const double sum = gaussianCandidateSum(xs.data(), ds.data(), gaps.data(), y.data(), terms.data(),
                                                        K, u, tv, nm);
                const double e = sum / static_cast<double>(nonZero);
                row[j] = std::isnan(e) ? kRejectedError : e;
            }
        }
    } else {
        for (int i = 1; i <= kGridRows; ++i) {
            const double u = u0 + i * stepU;
            double* row = &errors[static_cast<size_t>(i - 1) * kGridCols];
            for (int j = 0; j < kGridCols; ++j) {
                const double e = getHybridError(vScalar(u, Fs[static_cast<size_t>(j)], q.third, q.fourth));
                row[j] = std::isnan(e) ? kRejectedError : e;
            }
        }
    }

    std::vector<uint32_t> order;
    radixSortIndices(errors, order);
    hybridCandidates.reserve(total);
    for (size_t k = 0; k < total; ++k) {
        const uint32_t idx = order[k];
        const int i = static_cast<int>(idx / kGridCols) + 1;
        const int j = static_cast<int>(idx % kGridCols);
        hybridCandidates.push_back(HybridCandidate{u0 + i * stepU, Fs[static_cast<size_t>(j)], q.third,
                                                   q.fourth, errors[idx], 1.0, 0.0});
    }

    // Without a single real error there is nothing to prefer: no curve
    // (rather than the first of equally undefined candidates).
    const double bestError = hybridCandidates.front()[4];
    if (!(bestError < kRejectedError)) return;
    hybridBest = hybridCandidates.front();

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
    const int type = parametricDistribution;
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
        curve[k] = PointD(x, getTheoreticalDistributionPDFValue(parametricDistribution, candidate, x));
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
        literaturePDF[k] = PointD(x, getTheoreticalDistributionPDFValue(literatureDistributionSetting, p, x));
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
            PointD(x, getTheoreticalDistributionPDFValue(parametricDistribution, parameters, x));
    }
    if (!usable(mspFitPDF, divideByArea(mspFitPDF))) mspFitPDF.clear();
}

PDF ParameterRegression::getPDF_HybridSamples() { return hybridDensity; }

PDF ParameterRegression::getPDF_Literature() { return literaturePDF; }

PDF ParameterRegression::getPDF_LiteratureGenerated() { return literatureGeneratedPDF; }

PDF ParameterRegression::getPDF_MSPGenerated() { return mspGeneratedPDF; }

PDF ParameterRegression::getMSPFit_PDF() { return mspFitPDF; }
