#include "FitDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_rng.h>
#include <gsl/gsl_statistics_double.h>

#include "ExponentialFamily.h"
#include "GammaFamily.h"
#include "GaussianFamily.h"
#include "GaussianMixtureFamily.h"
#include "LevyFamily.h"
#include "StatisticalPrimitives.h"
#include "UniformFamily.h"

namespace statfit {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The order of the table: the library's own families first, the mixture last.
const DISTRIBUTION_TYPE kFamilies[] = {GAUSSIAN, LEVY, EXPONENTIAL, UNIFORM, GAMMA, GAUSSIAN_MIXTURE};

struct Rng {
    explicit Rng(unsigned long seed) : r(gsl_rng_alloc(gsl_rng_mt19937)) { gsl_rng_set(r, seed); }
    ~Rng() { gsl_rng_free(r); }
    Rng(const Rng&) = delete;
    Rng& operator=(const Rng&) = delete;
    gsl_rng* r;
};

// A cumulative probability kept away from 0 and 1 so that the
// Anderson-Darling logarithms stay finite when a fitted support ends exactly
// at a sample (the uniform's maximum-likelihood bounds do).
double clampedProbability(double p)
{
    const double eps = 1e-12;
    if (!(p > eps)) return eps;  // also NaN
    return p < 1.0 - eps ? p : 1.0 - eps;
}

}  // namespace

double FitDiagnostics::aic(double logLik, int k)
{
    return 2.0 * k - 2.0 * logLik;
}

double FitDiagnostics::aicc(double logLik, int k, size_t n)
{
    const double nn = static_cast<double>(n);
    if (!(nn - k - 1.0 > 0.0)) return kNaN;
    return aic(logLik, k) + 2.0 * k * (k + 1.0) / (nn - k - 1.0);
}

double FitDiagnostics::bic(double logLik, int k, size_t n)
{
    return k * std::log(static_cast<double>(n)) - 2.0 * logLik;
}

namespace {

// Sorts by the bits of the values: doubles map to unsigned integers of the
// same order (flip all bits of negatives, the sign bit of the rest). Above
// the highest bit in which the smallest and largest key differ all keys
// agree; a least-significant-digit radix sort on the 24 bits below it puts
// the values in order up to ties in those bits, which an insertion sort then
// resolves with a few moves (std::sort takes over should it need more than
// 8 moves per value, as for a tight cluster beside a far outlier). For the
// bootstrap's thousand data sets of a few hundred values this takes about a
// third of the time of std::sort, whose comparisons the processor cannot
// predict; the order is the same.
class SampleSorter {
public:
    void sort(std::vector<double>& v)
    {
        const size_t n = v.size();
        if (n < 2) return;
        keys.resize(n);
        spare.resize(n);
        uint64_t lo = ~0ull, hi = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t k = toKey(v[i]);
            keys[i] = k;
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
        if (lo == hi) return;
        int varying = 0;
        for (uint64_t d = lo ^ hi; d != 0; d >>= 1) ++varying;
        const int shift = varying > 24 ? varying - 24 : 0;
        uint32_t count[3][256];
        std::memset(count, 0, sizeof count);
        for (size_t i = 0; i < n; ++i) {
            const uint64_t k = keys[i] >> shift;
            ++count[0][k & 255u];
            ++count[1][(k >> 8) & 255u];
            ++count[2][(k >> 16) & 255u];
        }
        uint64_t* src = keys.data();
        uint64_t* dst = spare.data();
        for (int p = 0; p < 3; ++p) {
            uint32_t* c = count[p];
            uint32_t offset = 0;
            for (int j = 0; j < 256; ++j) {
                const uint32_t here = c[j];
                c[j] = offset;
                offset += here;
            }
            const int s = shift + 8 * p;
            for (size_t i = 0; i < n; ++i) dst[c[(src[i] >> s) & 255u]++] = src[i];
            std::swap(src, dst);
        }
        size_t moves = 0;
        const size_t moveLimit = 8 * n;
        for (size_t i = 1; i < n && moves <= moveLimit; ++i) {
            const uint64_t k = src[i];
            size_t j = i;
            for (; j > 0 && src[j - 1] > k && moves <= moveLimit; --j, ++moves) src[j] = src[j - 1];
            src[j] = k;
        }
        if (moves > moveLimit) std::sort(src, src + n);
        for (size_t i = 0; i < n; ++i) v[i] = fromKey(src[i]);
    }

private:
    static uint64_t toKey(double d)
    {
        uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        return (u >> 63) ? ~u : (u | 0x8000000000000000ull);
    }
    static double fromKey(uint64_t u)
    {
        u = (u >> 63) ? (u & 0x7fffffffffffffffull) : ~u;
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    std::vector<uint64_t> keys, spare;
};

// Both statistics from the cumulative probabilities of sorted samples, so
// that a bootstrap data set evaluates its distribution function once.
double ksFromCdf(const std::vector<double>& f)
{
    const double n = static_cast<double>(f.size());
    double worst = 0.0;
    for (size_t i = 0; i < f.size(); ++i) worst = std::max(worst, std::max((i + 1.0) / n - f[i], f[i] - i / n));
    return worst;
}

// A product of many positive factors kept as mantissa times a power of two
// (rescaled by exact powers of two), so that its logarithm is taken once.
struct LogProduct {
    double m = 1.0;
    int e2 = 0;
    void rescale()
    {
        const double low = 0x1p-300, high = 0x1p300;
        if (m < low) {
            m *= 0x1p600;
            e2 -= 600;
        } else if (m > high) {
            m *= 0x1p-600;
            e2 += 600;
        }
    }
    void times(double v)
    {
        m *= v;
        rescale();
    }
    void times(const LogProduct& p)
    {
        m *= p.m;
        e2 += p.e2;
        rescale();
    }
    double log() const { return std::log(m) + e2 * 0.69314718055994530942; }
};

// A^2 = -n - (1/n) sum_i (2i + 1) [log F_i + log(1 - F_(n-1-i))]. With
// C_j = sum_{i >= j} log F_i and D_j = sum_{i <= j} log(1 - F_i) the sum is
// 2 sum_j C_j - C_0 + 2 sum_j D_j - D_(n-1), and each of those is the
// logarithm of a product (of products): four logarithms per data set
// instead of two per sample, the same value up to rounding.
double adFromCdf(const std::vector<double>& f)
{
    const size_t n = f.size();
    if (n == 0) return 0.0;
    LogProduct suffix, suffixes, prefix, prefixes;
    for (size_t k = 0; k < n; ++k) {
        suffix.times(clampedProbability(f[n - 1 - k]));
        suffixes.times(suffix);
        // 1 - F is exact for F >= 1/2, where it matters.
        prefix.times(1.0 - clampedProbability(f[k]));
        prefixes.times(prefix);
    }
    const double sum = 2.0 * suffixes.log() - suffix.log() + 2.0 * prefixes.log() - prefix.log();
    return -static_cast<double>(n) - sum / static_cast<double>(n);
}

void cdfValues(const std::vector<double>& sorted, const DistributionFamily& d, std::vector<double>& f)
{
    d.cdfMany(sorted, f);
}

}  // namespace

double FitDiagnostics::ksStatistic(const std::vector<double>& sorted, const DistributionFamily& d)
{
    std::vector<double> f;
    cdfValues(sorted, d, f);
    return ksFromCdf(f);
}

double FitDiagnostics::adStatistic(const std::vector<double>& sorted, const DistributionFamily& d)
{
    std::vector<double> f;
    cdfValues(sorted, d, f);
    return adFromCdf(f);
}

void FitDiagnostics::testFamily(FamilyDiagnostics& f, const std::vector<double>& sorted, unsigned long seed) const
{
    f.ks = ksStatistic(sorted, *f.distribution);
    f.ad = adStatistic(sorted, *f.distribution);
    Rng rng(seed);
    std::vector<double> draw(sorted.size()), cdf;
    SampleSorter sorter;
    int ksAbove = 0, adAbove = 0, used = 0;
    for (int b = 0; b < settings.resamples; ++b) {
        f.distribution->drawMany(rng.r, draw);
        // Sorted before the fit, which does not depend on the order: the
        // statistics need the order anyway, and on sorted samples the
        // mixture's most probable component changes a few times instead of
        // at random, which the processor predicts.
        sorter.sort(draw);
        // Each bootstrap data set is fitted again, as the samples were:
        // estimated parameters make the statistics smaller than for a
        // distribution given in advance.
        std::unique_ptr<DistributionFamily> refitted = f.distribution->clone();
        if (!refitted->refit(draw)) continue;
        ++used;
        cdfValues(draw, *refitted, cdf);
        if (ksFromCdf(cdf) >= f.ks) ++ksAbove;
        if (adFromCdf(cdf) >= f.ad) ++adAbove;
    }
    f.resamplesUsed = used;
    if (used == 0) return;
    f.tested = 1;
    f.ksP = (1.0 + ksAbove) / (1.0 + used);
    f.adP = (1.0 + adAbove) / (1.0 + used);
}

int FitDiagnostics::run(const std::vector<double>& samples, FitDiagnosticsResult& out) const
{
    out = FitDiagnosticsResult();
    out.sampleCount = samples.size();
    if (samples.empty()) {
        out.message = "no samples";
        return 0;
    }
    size_t bad = 0;
    for (double v : samples)
        if (!std::isfinite(v)) ++bad;
    if (bad > 0) {
        out.message = std::to_string(bad) + " of " + std::to_string(samples.size()) +
                      " samples are not finite numbers; nothing was fitted";
        return 0;
    }
    if (std::all_of(samples.begin(), samples.end(), [&samples](double v) { return v == samples.front(); })) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", samples.front());
        out.message = "all " + std::to_string(samples.size()) + " samples are equal (" + value +
                      "); no distribution can be fitted";
        return 0;
    }
    std::vector<double> x(samples);
    if (settings.maxSamples > 0 && x.size() > static_cast<size_t>(settings.maxSamples)) {
        // A partial shuffle with the fixed seed: the first maxSamples values.
        Rng rng(settings.seed);
        const size_t m = static_cast<size_t>(settings.maxSamples);
        for (size_t i = 0; i < m; ++i) {
            const size_t j = i + gsl_rng_uniform_int(rng.r, x.size() - i);
            std::swap(x[i], x[j]);
        }
        x.resize(m);
        out.message = "diagnosed on a random subsample of " + std::to_string(m) + " of the " +
                      std::to_string(samples.size()) + " samples";
    }
    std::sort(x.begin(), x.end());
    out.usedCount = x.size();
    const size_t n = x.size();

    for (DISTRIBUTION_TYPE type : kFamilies) {
        if (!settings.families.empty() &&
            std::find(settings.families.begin(), settings.families.end(), static_cast<int>(type)) ==
                settings.families.end())
            continue;
        FamilyDiagnostics f;
        f.type = type;
        f.name = distributionName(type);
        std::unique_ptr<DistributionFamily> d = DistributionFamily::create(type);
        if (type == GAUSSIAN_MIXTURE)
            static_cast<GaussianMixtureFamily*>(d.get())->setMaxComponents(settings.maxMixtureComponents);
        if (!d->fit(x)) {
            f.message = d->error();
            out.families.push_back(f);
            continue;
        }
        f.fitted = 1;
        f.parameters = d->parameters();
        f.parameterText = d->describe();
        f.parameterCount = d->parameterCount();
        f.logLikelihood = d->logLikelihood(x);
        f.aic = aic(f.logLikelihood, f.parameterCount);
        f.aicc = aicc(f.logLikelihood, f.parameterCount, n);
        f.bic = bic(f.logLikelihood, f.parameterCount, n);
        f.distribution = std::shared_ptr<DistributionFamily>(d.release());
        out.families.push_back(f);
    }

    // AICc when it is defined for every fitted family; otherwise AIC for all,
    // so that no family drops out of the comparison for having more
    // parameters than a tiny sample allows.
    bool allAicc = true, anyFit = false;
    for (const FamilyDiagnostics& f : out.families) {
        anyFit = anyFit || f.fitted;
        if (f.fitted && !std::isfinite(f.aicc)) allAicc = false;
    }
    const bool anyAicc = allAicc;
    if (!anyFit) {
        std::string why = out.families.empty() ? std::string() : out.families.front().message;
        out.message = "no distribution family fits these samples (" + why + ")";
        return 0;
    }
    out.weightCriterion = anyAicc ? "AICc" : "AIC";
    auto criterion = [anyAicc](const FamilyDiagnostics& f) { return anyAicc ? f.aicc : f.aic; };
    double least = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < out.families.size(); ++i) {
        const FamilyDiagnostics& f = out.families[i];
        if (f.fitted && std::isfinite(criterion(f)) && criterion(f) < least) {
            least = criterion(f);
            out.best = static_cast<int>(i);
        }
    }
    double total = 0.0;
    for (FamilyDiagnostics& f : out.families) {
        f.weight = f.fitted && std::isfinite(criterion(f)) ? std::exp(-0.5 * (criterion(f) - least)) : 0.0;
        total += f.weight;
    }
    for (FamilyDiagnostics& f : out.families) f.weight = total > 0.0 ? f.weight / total : 0.0;

    if (n < static_cast<size_t>(settings.minimumTestSamples)) {
        out.testsWithheld = 1;
        out.testNote = "goodness-of-fit tests withheld: " + std::to_string(n) + " samples, at least " +
                       std::to_string(settings.minimumTestSamples) + " needed";
    } else if (settings.resamples < 1) {
        out.testsWithheld = 1;
        out.testNote = "goodness-of-fit tests not asked for";
    } else {
        for (FamilyDiagnostics& f : out.families)
            if (f.fitted) testFamily(f, x, settings.seed + static_cast<unsigned long>(f.type) + 1);
    }
    out.samples = x;
    out.ok = 1;
    return 1;
}

int FitDiagnostics::testFixed(const std::vector<double>& samples, const DistributionFamily& d, FixedTest& out) const
{
    out = FixedTest();
    for (double v : samples)
        if (!std::isfinite(v)) {
            out.message = "samples contain a value that is not a finite number";
            return 0;
        }
    if (samples.size() < static_cast<size_t>(std::max(1, settings.minimumTestSamples))) {
        out.message = "goodness-of-fit tests withheld: " + std::to_string(samples.size()) + " samples, at least " +
                      std::to_string(settings.minimumTestSamples) + " needed";
        return 0;
    }
    std::vector<double> x(samples), f;
    std::sort(x.begin(), x.end());
    cdfValues(x, d, f);
    out.ks = ksFromCdf(f);
    out.ad = adFromCdf(f);
    Rng rng(settings.seed);
    int ksAbove = 0, adAbove = 0;
    const int r = std::max(1, settings.resamples);
    SampleSorter sorter;
    for (int b = 0; b < r; ++b) {
        d.drawMany(rng.r, x);
        sorter.sort(x);
        cdfValues(x, d, f);
        if (ksFromCdf(f) >= out.ks) ++ksAbove;
        if (adFromCdf(f) >= out.ad) ++adAbove;
    }
    out.ksP = (1.0 + ksAbove) / (1.0 + r);
    out.adP = (1.0 + adAbove) / (1.0 + r);
    out.tested = 1;
    return 1;
}

int FitDiagnostics::interval(const std::vector<double>& samples, const Method& method, ValueInterval& out,
                             int resamples) const
{
    out = ValueInterval();
    out.level = settings.intervalLevel;
    out.resamples = resamples > 0 ? resamples : settings.intervalResamples;
    if (samples.empty()) {
        out.message = "no samples";
        return 0;
    }
    if (!method(samples, out.value)) {
        out.message = "the method gives no value for these samples";
        return 0;
    }
    Rng rng(settings.seed);
    std::vector<double> draw(samples.size());
    std::vector<double> values;
    values.reserve(static_cast<size_t>(out.resamples));
    for (int b = 0; b < out.resamples; ++b) {
        for (double& v : draw) v = samples[gsl_rng_uniform_int(rng.r, samples.size())];
        double v = 0.0;
        if (method(draw, v) && std::isfinite(v)) values.push_back(v);
    }
    out.resamplesUsed = static_cast<int>(values.size());
    if (values.size() < 2) {
        out.message = "the method failed on the resampled samples";
        return 0;
    }
    std::sort(values.begin(), values.end());
    const double tail = (1.0 - out.level) / 2.0;
    double lowLevel = tail, highLevel = 1.0 - tail;
    std::string note;
    if (settings.intervalKind == FitDiagnosticsSettings::BCA_INTERVAL) {
        if (bcaLevels(samples, method, values, out, lowLevel, highLevel))
            out.kind = FitDiagnosticsSettings::BCA_INTERVAL;
        else
            note = "BCa not possible (" + out.message + "); percentile interval";
        out.message.clear();
    }
    out.lower = gsl_stats_quantile_from_sorted_data(values.data(), 1, values.size(), lowLevel);
    out.upper = gsl_stats_quantile_from_sorted_data(values.data(), 1, values.size(), highLevel);
    if (out.resamplesUsed < out.resamples)
        out.message = "the method failed on " + std::to_string(out.resamples - out.resamplesUsed) + " of " +
                      std::to_string(out.resamples) + " resamples";
    if (!note.empty()) out.message = out.message.empty() ? note : out.message + "; " + note;
    out.ok = 1;
    return 1;
}

int FitDiagnostics::bcaLevels(const std::vector<double>& samples, const Method& method,
                              const std::vector<double>& sortedValues, ValueInterval& out, double& lowLevel,
                              double& highLevel) const
{
    // Bias correction: the normal quantile of the share of resampled values
    // below the method's value (ties counted half).
    const auto range = std::equal_range(sortedValues.begin(), sortedValues.end(), out.value);
    const double below = static_cast<double>(range.first - sortedValues.begin()) +
                         0.5 * static_cast<double>(range.second - range.first);
    const double share = below / static_cast<double>(sortedValues.size());
    if (!(share > 0.0 && share < 1.0)) {
        out.message = "every resampled value lies on one side of the value";
        return 0;
    }
    const double z0 = gsl_cdf_ugaussian_Pinv(share);
    // Acceleration from the jackknife: the method without each sample (or,
    // for many samples, without each of 200 contiguous groups).
    const size_t n = samples.size();
    const size_t groups = std::min<size_t>(n, 200);
    if (groups < 2) {
        out.message = "too few samples for the jackknife";
        return 0;
    }
    std::vector<double> rest, jack;
    rest.reserve(n);
    for (size_t g = 0; g < groups; ++g) {
        const size_t a = n * g / groups, b = n * (g + 1) / groups;
        rest.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(a));
        rest.insert(rest.end(), samples.begin() + static_cast<std::ptrdiff_t>(b), samples.end());
        double v = 0.0;
        if (!method(rest, v) || !std::isfinite(v)) {
            out.message = "the method failed on a jackknife sample";
            return 0;
        }
        jack.push_back(v);
    }
    double mean = 0.0;
    for (double v : jack) mean += v;
    mean /= static_cast<double>(jack.size());
    double s2 = 0.0, s3 = 0.0;
    for (double v : jack) {
        const double d = mean - v;
        s2 += d * d;
        s3 += d * d * d;
    }
    const double a = s2 > 0.0 ? s3 / (6.0 * std::pow(s2, 1.5)) : 0.0;
    auto adjusted = [z0, a](double level) {
        const double z = z0 + gsl_cdf_ugaussian_Pinv(level);
        return gsl_cdf_ugaussian_P(z0 + z / (1.0 - a * z));
    };
    lowLevel = adjusted(lowLevel);
    highLevel = adjusted(highLevel);
    if (!(lowLevel >= 0.0 && highLevel <= 1.0 && lowLevel < highLevel)) {
        out.message = "the adjusted levels are not usable";
        return 0;
    }
    out.biasCorrection = z0;
    out.acceleration = a;
    return 1;
}

FitDiagnostics::Method FitDiagnostics::parametricMethod(int type, double level)
{
    return [type, level](const std::vector<double>& samples, double& value) -> int {
        std::unique_ptr<DistributionFamily> d;
        if (type == GAUSSIAN_MIXTURE) {
            d = DistributionFamily::create(type);
            if (!d->fit(samples)) return 0;
        } else {
            std::vector<double> s(samples);
            const vScalar p = estimateDistributionParameters(type, s);
            switch (type) {
            case GAUSSIAN: d.reset(new GaussianFamily(p.first, p.second)); break;
            case LEVY: d.reset(new LevyFamily(p.first, p.second)); break;
            case EXPONENTIAL: d.reset(new ExponentialFamily(p.first)); break;
            case UNIFORM: d.reset(new UniformFamily(p.first, p.second)); break;
            case GAMMA: d.reset(new GammaFamily(p.first, p.second)); break;
            default: return 0;
            }
            if (!d->isFitted()) return 0;
        }
        value = d->quantile(level);
        return std::isfinite(value) ? 1 : 0;
    };
}

}  // namespace statfit
