#include "smallSampleRegression.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include <gsl/gsl_randist.h>

#include "GaussianPairing.h"
#include "StatisticalPrimitives.h"
#include "io/SampleFileReader.h"
#include "platform/CRand.h"
#include "platform/FileAccess.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Draws for one X value before the last non-negative one is taken.
constexpr long kPairingDrawsPerSample = 10000000;
// All X values together: beyond this the remaining ones take the last
// non-negative draw at once, so a literature spread far wider than the
// samples cannot keep a run busy for minutes.
constexpr long long kPairingDrawsTotal = 400000000;
// Redraws of a negative X, and iterations of the estimation loop.
constexpr long kMaxNegativeRedraws = 1000000;
constexpr int kMaxEstimationIterations = 10000;
constexpr long kMaxQuantileDraws = 1000000;

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int len = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (len > 0) {
        out.resize(static_cast<size_t>(len) + 1);
        std::vsnprintf(&out[0], out.size(), fmt, args);
        out.resize(static_cast<size_t>(len));
    }
    va_end(args);
    return out;
}

// The densities of this method: as the regression library's, except that
// Levy is 0 below its location, the mixture is 0, uniform is |1/(B - A)|
// and gamma with a negative shape or scale is 1000.
double getPDFValue(int type, const vScalar& p, double x)
{
    switch (type) {
    case LEVY:
        if (x < p.first) return 0.0;
        return statfit::theoreticalDensity(LEVY, p, x);
    case GAUSSIAN_MIXTURE: return 0.0;
    case UNIFORM: return std::fabs(1.0 / (p.second - p.first));
    case GAMMA:
        if (p.first < 0.0 || p.second < 0.0) return 1000.0;
        return statfit::gammaDensity(x, p.first, p.second);
    default: return statfit::theoreticalDensity(type, p, x);
    }
}

// The estimators work on a copy: the samples' order pairs them with X.
vScalar getDistributionParametersFromData(int type, std::vector<double> values)
{
    return statfit::estimateDistributionParameters(type, values);
}

double mean(const std::vector<double>& v)
{
    double s = 0.0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

double populationStd(const std::vector<double>& v, double m)
{
    double s = 0.0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size()));
}

// The 20-point Gaussian kernel estimate of a list over [lo, lo + 1.5 R]
// with lo = first - 0.25 R, R = last - first, normalised by its area.
PDF kernelEstimate(const std::vector<double>& values, double first, double last, double bandwidthSteps)
{
    const double R = last - first;
    const double lo = first - 0.25 * R;
    const double step = 1.5 * R / 20.0;
    const double h = bandwidthSteps * step;
    PDF curve(20);
    const double count = static_cast<double>(values.size());
    for (int i = 0; i < 20; ++i) {
        const double x = lo + i * step;
        double height = 0.0;
        for (double v : values) {
            const double z = (x - v) / h;
            height += std::exp(-z * z / 2.0) * h / (2.0 * kPi);
        }
        curve[static_cast<size_t>(i)] = PointD(x, height / count);
    }
    const double area = statfit::trapezoidArea(curve);
    for (PointD& p : curve) p.y /= area;
    return curve;
}

double chiSquare(const PDF& estimate, int type, const vScalar& p)
{
    double chi = 0.0;
    for (const PointD& pt : estimate) {
        const double f = getPDFValue(type, p, pt.x);
        chi += (pt.y - f) * (pt.y - f) / f;
    }
    return chi;
}

// NaN never wins and never breaks an ordering.
double orderKey(double v) { return std::isnan(v) ? std::numeric_limits<double>::infinity() : v; }

struct LineFit {
    double a = 0.0;
    double b = 0.0;
};

// Least squares of y on x over the entries selected by `use`.
template <typename Pred>
LineFit leastSquares(const std::vector<double>& x, const std::vector<double>& y, size_t count, Pred use)
{
    double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0;
    double m = 0.0;
    for (size_t i = 0; i < count; ++i) {
        if (!use(i)) continue;
        sx += x[i];
        sy += y[i];
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
        m += 1.0;
    }
    const double xbar = sx / m;
    LineFit f;
    f.b = (sxy - xbar * sy) / (sxx - xbar * sx);
    f.a = sy / m - f.b * xbar;
    return f;
}

}  // namespace

smallSampleRegression::smallSampleRegression()
{
    gsl_rng_env_setup();
    gaussianSource = gsl_rng_alloc(gsl_rng_random128_glibc2);
    platform::crtSrand(1000);
}

smallSampleRegression::~smallSampleRegression()
{
    if (gaussianSource) gsl_rng_free(gaussianSource);
}

void smallSampleRegression::setDataSamples(std::vector<double> values)
{
    samples = values;
    n = static_cast<int>(std::min<size_t>(samples.size(), 1u << 30));
    sampleMean = mean(samples);
    sampleStd = populationStd(samples, sampleMean);
}

void smallSampleRegression::setXParameters(DISTRIBUTION_TYPE type, vScalar parameters)
{
    xDistribution = type;
    xParameters = xLiteratureParameters = parameters;
    xGiven = true;
    if (!gaussianSource) {
        drawsFailed = true;
        return;
    }
    const double m = parameters.first;
    const double s = parameters.second;
    const double delta = sampleMean - m;
    // A NaN mean or spread never gives a non-negative X.
    if (std::isnan(m) || std::isnan(s)) {
        drawsFailed = true;
        return;
    }
    // With no spread every draw is m itself: the test has one answer.
    const bool deterministic = s == 0.0;
    GaussianPairing pairing(gaussianSource, deterministic ? 1.0 : m, deterministic ? 1.0 : s);

    double lastNonNegative = std::numeric_limits<double>::quiet_NaN();
    long long drawsLeft = kPairingDrawsTotal;
    for (double yj : samples) {
        double x = 0.0;
        bool found = false;
        if (deterministic) {
            x = m;
            if (x >= 0.0) {
                lastNonNegative = x;
                found = std::fabs(yj - x - delta) <= 0.0001;
            }
        } else {
            const long long used =
                pairing.pair(yj, delta, std::min<long long>(kPairingDrawsPerSample, drawsLeft), found, x);
            // The draw that pairs is not counted against the total.
            drawsLeft -= found ? used - 1 : used;
            if (!found) lastNonNegative = pairing.lastNonNegative();
        }
        if (!found) {
            // No non-negative draw at all (a hugely negative mean): X
            // cannot be paired with anything sensible.
            if (std::isnan(lastNonNegative)) {
                drawsFailed = true;
                return;
            }
            x = lastNonNegative;
        }
        x += (platform::crtRand() % 1000) / 1000.0 - 0.5;
        xValues.push_back(x);
    }
}

void smallSampleRegression::createXFromSamples()
{
    xDistribution = 0;
    xGiven = true;
    const double am = std::fabs(sampleMean);
    for (double y : samples) {
        const double d = (platform::crtRand() % 1000) / 10000.0 - 0.05 + 1.0;
        xValues.push_back((y - am * d) / (d * am));
    }
    xMean = mean(xValues);
}

void smallSampleRegression::load_dummy_x_data(std::string path)
{
    if (!platform::pathExists(path)) return;
    statfit::readSampleFile(path, xValues);
}

void smallSampleRegression::calculate_q(int qType)
{
    if (samples.empty()) return;
    const PDF estimate = kernelEstimate(samples, samples.front(), samples.back(), 1.1);
    if (qType != -1) {
        qDistribution = qType;
        qParameters = getDistributionParametersFromData(qType, samples);
        return;
    }
    bool have = false;
    double bestChi = 0.0;
    for (int t = 0; t <= 5; ++t) {
        const vScalar p = getDistributionParametersFromData(t, samples);
        if (p.first == -1.0 && p.second == -1.0) continue;
        const double chi = orderKey(chiSquare(estimate, t, p));
        if (!have || chi < bestChi) {  // the earliest type wins a tie
            have = true;
            bestChi = chi;
            qDistribution = t;
            qParameters = p;
        }
    }
}

void smallSampleRegression::calculate_x_alt()
{
    if (xValues.empty()) return;
    const double m = mean(xValues);
    const double sd = populationStd(xValues, m);
    const auto mm = std::minmax_element(xValues.begin(), xValues.end());
    const PDF estimate = kernelEstimate(xValues, *mm.first, *mm.second, 0.9);
    bool have = false;
    double bestChi = 0.0;
    double bestMu = 0.0, bestSigma = 0.0;
    for (int k = 0; k < 100; ++k) {
        const double mu = 0.75 * m + k * (0.5 * m / 100.0);
        for (int l = 0; l < 100; ++l) {
            const double sigma = 0.75 * sd + l * (0.5 * sd / 100.0);
            double chi = 0.0;
            for (const PointD& pt : estimate) {
                const double f = statfit::gaussianDensity(pt.x, mu, sigma);
                chi += (pt.y - f) * (pt.y - f) / f;
            }
            chi = orderKey(chi);
            if (!have || chi < bestChi) {
                have = true;
                bestChi = chi;
                bestMu = mu;
                bestSigma = sigma;
            }
        }
    }
    xParameters.first = bestMu;
    xParameters.second = bestSigma;
    xDistribution = 0;
    xMean = m;
}

vScalar smallSampleRegression::estimateInitialParameters()
{
    const size_t count = std::min(xValues.size(), samples.size());
    double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0;
    for (size_t i = 0; i < count; ++i) {
        sx += xValues[i];
        sy += samples[i];
        sxy += xValues[i] * samples[i];
        sxx += xValues[i] * xValues[i];
    }
    const double xbar = sx / static_cast<double>(count);
    const double b0 = (sxy - xbar * sy) / (sxx - xbar * sx);
    const double a0 = sampleMean - b0 * xMean;
    vScalar r;
    r.first = a0;
    if (b0 != 0.0) r.second = b0;
    return r;
}

void smallSampleRegression::shuffleArray(std::vector<double>& x, std::vector<double>& y)
{
    const size_t count = std::min(x.size(), y.size());
    for (size_t i = count; i >= 2; --i) {
        const size_t j = static_cast<size_t>(platform::crtRand()) % i;
        std::swap(x[i - 1], x[j]);
        std::swap(y[i - 1], y[j]);
    }
}

namespace {

// Fold of entry i of `count` entries with K folds.
int foldOf(size_t i, int K, size_t count)
{
    return static_cast<int>(std::ceil((static_cast<double>(i) + 0.9) * K / static_cast<double>(count))) - 1;
}

}  // namespace

vScalar smallSampleRegression::kfold(int K, std::vector<double> x, std::vector<double> y)
{
    shuffleArray(x, y);
    const size_t count = std::min(x.size(), y.size());
    if (count == 0) return vScalar();
    K = std::min<long long>(K, static_cast<long long>(count));
    std::vector<int> fold(count);
    for (size_t i = 0; i < count; ++i) fold[i] = foldOf(i, K, count);
    double sa = 0.0, sb = 0.0, se = 0.0;
    int folds = 0;
    for (int f = 0; f < K; ++f) {
        double err = 0.0;
        double members = 0.0;
        for (size_t i = 0; i < count; ++i) members += fold[i] == f ? 1.0 : 0.0;
        if (members == 0.0) continue;
        const LineFit fit = leastSquares(x, y, count, [&](size_t i) { return fold[i] != f; });
        for (size_t i = 0; i < count; ++i) {
            if (fold[i] != f) continue;
            const double r = y[i] - fit.a - fit.b * x[i];
            err += r * r;
        }
        sa += fit.a;
        sb += fit.b;
        se += err / members;
        ++folds;
    }
    return vScalar(sa / folds, sb / folds, se / folds, 0.0);
}

vScalar smallSampleRegression::kfold_EM(int K, std::vector<double> x, std::vector<double> y, double a,
                                        double b, double /*e*/, double w)
{
    shuffleArray(x, y);
    const size_t count = std::min(x.size(), y.size());
    if (count == 0) return vScalar();
    K = std::min<long long>(K, static_cast<long long>(count));
    std::vector<int> fold(count);
    for (size_t i = 0; i < count; ++i) fold[i] = foldOf(i, K, count);
    double sa = 0.0, sb = 0.0, se = 0.0;
    int folds = 0;
    std::vector<double> trainingY;
    for (int f = 0; f < K; ++f) {
        trainingY.clear();
        double sx = 0.0;
        double members = 0.0;
        for (size_t i = 0; i < count; ++i) {
            if (fold[i] == f) {
                members += 1.0;
            } else {
                trainingY.push_back(y[i]);
                sx += x[i];
            }
        }
        if (members == 0.0) continue;
        const double D = calculate_D(trainingY, w);
        const double xbar = sx / static_cast<double>(trainingY.size());
        const double slope = (D - a) / xbar;
        const double intercept = D - xbar * b;
        double err = 0.0;
        for (size_t i = 0; i < count; ++i) {
            if (fold[i] != f) continue;
            const double r = y[i] - intercept - slope * x[i];
            err += r * r;
        }
        sa += intercept;
        sb += slope;
        se += err / members;
        ++folds;
    }
    return vScalar(sa / folds, sb / folds, se / folds, 0.0);
}

void smallSampleRegression::parameterEstimation(double w)
{
    if (candidates.empty()) return;
    std::vector<double> X = xValues;
    X.insert(X.end(), augmentedX.begin(), augmentedX.end());
    std::vector<double> Y = samples;
    Y.insert(Y.end(), augmentedY.begin(), augmentedY.end());
    const size_t pairs = std::min(X.size(), Y.size());
    const double xbar = mean(X);
    double a = candidates.front()[0];
    double b = candidates.front()[1];
    double e = candidates.front()[2];
    double L0 = -10000.0;
    double previousDelta = 0.0;
    int iterations = 0;
    const double root = std::sqrt(e);
    // Converges in a few steps on real data; the bound keeps a data set
    // that oscillates between two values from looping for ever.
    while (iterations < kMaxEstimationIterations) {
        yParameters = vScalar(b * xbar + a, root, 0.0, 0.0);
        const double D = calculate_D(Y, w);
        const double b1 = (D - a) / xbar;
        const double a1 = D - xbar * b;
        double S = 0.0;
        for (size_t i = 0; i < pairs; ++i) {
            const double r = Y[i] - a1 - b1 * X[i];
            S += r * r;
        }
        double L = -(n / 2.0) * std::log(2.0 * kPi * root) - S / (2.0 * root);
        ++iterations;
        const double delta = L0 - L;
        if (std::fabs(previousDelta / 100.0) > std::fabs(delta + previousDelta)) L = L0;
        previousDelta = delta;
        if (!(std::fabs(L0 - L) > 0.0001)) break;
        L0 = L;
        a = a1;
        b = b1;
    }
    const vScalar r = kfold_EM(10, X, Y, a, b, e, w);
    candidates.push_back({r.first, r.second, r.third, static_cast<double>(iterations), w,
                          static_cast<double>(Y.size()) - n});
}

double smallSampleRegression::calculate_D(const std::vector<double>& values, double w)
{
    double num = 0.0, den = 0.0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double p = getP_Value(values[i], w, static_cast<long long>(i) >= n);
        num += p * values[i];
        den += p;
    }
    return num / den;
}

double smallSampleRegression::getP_Value(double x, double w, bool yOnly)
{
    const double pY = getPDFValue(yDistribution, yParameters, x);
    if (yOnly) return pY;
    return (1.0 - w) * pY + w * getPDFValue(qDistribution, qParameters, x);
}

double smallSampleRegression::drawSingleSamplesFrom_Y_usingCDF(double w)
{
    const double mu = yParameters.first;
    const double sigma = yParameters.second;
    const double step = 0.3 * sigma;
    PDF cdf(20);
    double c = 0.0;
    for (int i = 0; i < 20; ++i) {
        const double x = mu - 3.0 * sigma + i * step;
        c += (1.0 - w) * getPDFValue(yDistribution, yParameters, x) +
             w * getPDFValue(qDistribution, qParameters, x);
        cdf[static_cast<size_t>(i)] = PointD(x, c);
    }
    const double last = cdf.back().y;
    for (PointD& p : cdf) p.y /= last;
    // Only u strictly between the lowest and highest cumulative value can
    // be inverted: when no u of the draw's set (0.010 .. 0.999) is, every
    // draw would fail and the answer is mu.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const PointD& p : cdf) {
        if (std::isnan(p.y)) continue;
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    bool invertible = false;
    for (int k = 0; k < 990 && !invertible; ++k) {
        const double u = (k + 10) / 1000.0;
        if (u > lo) {
            invertible = u < hi;
            break;
        }
    }
    if (!invertible) return mu;
    for (long draw = 0; draw < kMaxQuantileDraws; ++draw) {
        const double u = (platform::crtRand() % 990 + 10) / 1000.0;
        const double v = statfit::getQuantileValue(cdf, u);
        if (v != -999999.0) return v;
    }
    return mu;
}

bool smallSampleRegression::drawPositiveX(double& x)
{
    for (long k = 0; k < kMaxNegativeRedraws; ++k) {
        x = xParameters.first + gsl_ran_gaussian(gaussianSource, xParameters.second);
        if (x >= 0.0) return true;
    }
    drawsFailed = true;
    return false;
}

int smallSampleRegression::process(int qType)
{
    // One run's candidates and curves only.
    candidates.clear();
    mixturePDF.clear();
    qPDF.clear();
    literatureCurve.clear();
    augmentedPDF.clear();
    augmentedSamples.clear();
    if (drawsFailed || samples.empty() || xValues.empty() || !gaussianSource) {
        drawsFailed = true;
        return 0;
    }

    calculate_q(qType);
    calculate_x_alt();
    const vScalar initial = estimateInitialParameters();
    const double a0 = initial.first;
    const double b0 = initial.second;
    const vScalar cv = kfold(10, xValues, samples);
    candidates.push_back({a0, b0, cv.third, 0.0, 0.0, 0.0});
    yDistribution = GAUSSIAN;
    const double muX = xParameters.first;
    const double sigmaX = xParameters.second;

    for (int i = 0; i < 5; ++i) {
        const long long m = static_cast<long long>(std::ceil(n * sizeFactors[i]));
        for (int j = 0; j < 5; ++j) {
            if (i == 0 && j == 0) continue;
            const double w = weightLevels[j];
            augmentedX.clear();
            augmentedY.clear();
            const double a = candidates.front()[0];
            const double b = candidates.front()[1];
            const double e = candidates.front()[2];
            const double spread = e != 0.0 ? e : b0;
            if (m == 0) yParameters = vScalar(a + b * muX, spread, 0.0, 0.0);
            for (long long k = 0; k < m; ++k) {
                double x = 0.0;
                if (!drawPositiveX(x)) return 0;
                yParameters = vScalar(a + b * x, spread, 0.0, 0.0);
                const double y = drawSingleSamplesFrom_Y_usingCDF(w);
                augmentedX.push_back(x);
                augmentedY.push_back(y);
            }
            parameterEstimation(w);
        }
    }

    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& l, const Candidate& r) {
        return orderKey(l[2]) < orderKey(r[2]);
    });
    size_t chosen = 0;
    if (candidates.size() > 1 && candidates[0][4] == 0.0 && candidates[0][5] == 0.0) chosen = 1;
    chosenCandidate = candidates[chosen];
    const double a = candidates[chosen][0];
    const double b = candidates[chosen][1];
    const double e = candidates[chosen][2];
    const double w = candidates[chosen][4];
    yParameters = vScalar(a + muX * b, b * sigmaX, 0.0, 0.0);
    mixtureWeight = w;

    augmentedSamples = samples;
    const long long extra = static_cast<long long>(std::ceil(2.0 * n));
    for (long long k = 0; k < extra; ++k) {
        double x = 0.0;
        if (!drawPositiveX(x)) return 0;
        double spread = e != 0.0 ? e : b0;
        if (spread > 2.0 * sampleStd) spread = sampleStd;
        yParameters = vScalar(a + b * x, spread, 0.0, 0.0);
        augmentedSamples.push_back(drawSingleSamplesFrom_Y_usingCDF(w));
    }

    augmentedBinCount = statfit::clampedBinCount(static_cast<long long>(augmentedSamples.size()), 20, 15, 20);
    for (;;) {
        if (augmentedBinCount < 2 ||
            !statfit::createHistogramPDF(augmentedSamples, augmentedBinCount, augmentedPDF)) {
            augmentedPDF.clear();
            break;
        }
        if (statfit::noZerosDetected(augmentedPDF)) break;
        --augmentedBinCount;
    }

    yParameters = vScalar(a + muX * b, b * sigmaX, 0.0, 0.0);
    createPDF();
    if (!candidates.empty()) candidates.erase(candidates.begin());
    return 0;
}

// Divides a curve by its trapezoid area; a curve without a positive finite
// area or with an undefined point is emptied, so callers never see NaN.
static void normaliseOrClear(PDF& curve)
{
    const double area = statfit::trapezoidArea(curve);
    for (PointD& p : curve) p.y /= area;
    if (!(area > 0.0) || !std::isfinite(area) || !statfit::curveIsFinite(curve)) curve.clear();
}

void smallSampleRegression::createPDF()
{
    mixturePDF.clear();
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    const double x0 = samples.front();
    const double step = (samples.back() - x0) / 500.0;
    mixturePDF.resize(500);
    for (int i = 0; i < 500; ++i) {
        const double x = x0 + i * step;
        mixturePDF[static_cast<size_t>(i)] = PointD(x, getP_Value(x, mixtureWeight, false));
    }
    // A zero spread or a constant sample list give no density.
    normaliseOrClear(mixturePDF);
}

PDF smallSampleRegression::curveOnResultRange(int type, const vScalar& parameters) const
{
    PDF curve;
    if (mixturePDF.empty()) return curve;
    const double x0 = mixturePDF.front().x;
    const double step = (mixturePDF.back().x - x0) / 500.0;
    curve.resize(500);
    for (int i = 0; i < 500; ++i) {
        const double x = x0 + i * step;
        curve[static_cast<size_t>(i)] = PointD(x, getPDFValue(type, parameters, x));
    }
    normaliseOrClear(curve);
    return curve;
}

void smallSampleRegression::createPDF_Literature()
{
    literatureCurve = curveOnResultRange(xDistribution, xLiteratureParameters);
}

PDF smallSampleRegression::getPDF() { return mixturePDF; }

PDF smallSampleRegression::getPDF_Q()
{
    // Rebuilt, not appended: asking twice gives the same curve.
    qPDF = curveOnResultRange(qDistribution, qParameters);
    return qPDF;
}

PDF smallSampleRegression::getPDF_Y() { return curveOnResultRange(yDistribution, yParameters); }

PDF smallSampleRegression::getPDF_Literature()
{
    createPDF_Literature();
    return literatureCurve;
}

PDF smallSampleRegression::getAugmentedDataPDF() { return augmentedPDF; }

std::string smallSampleRegression::getRegressionResult()
{
    const std::string y = statfit::distributionName(yDistribution);
    return format(
        "Regression Hybrid:\n\n Regression Result:\nY: %s,\t%3.2f\t%3.2f\nQ: %s,\t%3.2f\t%3.2f\ne: "
        "%3.2f\n\nMSP Info:\nDistribution:\t%s\nParameters:\t%3.2f,%3.2f\n\nLiterature:\nDistribution:\t%"
        "s\nParameters:\t%3.2f,%3.2f\n\nSamples:\nMSP Samples:\t%d\nGenerated Samples:\t%d",
        y.c_str(), yParameters.first, yParameters.second, statfit::distributionName(qDistribution).c_str(),
        qParameters.first, qParameters.second, mixtureWeight, y.c_str(), sampleMean, sampleStd,
        statfit::distributionName(xDistribution).c_str(), xLiteratureParameters.first,
        xLiteratureParameters.second, n,
        std::max(0, static_cast<int>(augmentedSamples.size()) - n));
}

std::string smallSampleRegression::getRegressionResultUnformated()
{
    return format("%s\t%3.2f\t%3.2f\t%s\t%3.2f\t%3.2f\t%3.2f", statfit::distributionName(yDistribution).c_str(),
                  yParameters.first, yParameters.second, statfit::distributionName(qDistribution).c_str(),
                  qParameters.first, qParameters.second, mixtureWeight);
}

std::vector<double> smallSampleRegression::getRegressionParameters()
{
    return {yParameters.first, yParameters.second, qParameters.first, qParameters.second, mixtureWeight};
}
