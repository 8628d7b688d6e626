#include "GaussianMixtureFamily.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <gsl/gsl_randist.h>

namespace statfit {

namespace {
const double kLogSqrt2Pi = 0.91893853320467274178;

double logNormal(double x, double m, double s)
{
    const double z = (x - m) / s;
    return -0.5 * z * z - std::log(s) - kLogSqrt2Pi;
}

double populationVariance(const std::vector<double>& x)
{
    double m = 0.0;
    for (double v : x) m += v;
    m /= static_cast<double>(x.size());
    double sq = 0.0;
    for (double v : x) sq += (v - m) * (v - m);
    return sq / static_cast<double>(x.size());
}
}  // namespace

GaussianMixtureFamily::GaussianMixtureFamily(const std::vector<Component>& parts) : comps(parts)
{
    fitted = !parts.empty();
}

DISTRIBUTION_TYPE GaussianMixtureFamily::type() const { return GAUSSIAN_MIXTURE; }
int GaussianMixtureFamily::parameterCount() const { return 3 * componentCount() - 1; }

double GaussianMixtureFamily::logDensity(double x) const
{
    double best = -std::numeric_limits<double>::infinity();
    double terms[16];
    const size_t k = std::min<size_t>(comps.size(), 16);
    for (size_t j = 0; j < k; ++j) {
        terms[j] = std::log(comps[j].weight) + logNormal(x, comps[j].mean, comps[j].sd);
        best = std::max(best, terms[j]);
    }
    if (!std::isfinite(best)) return best;
    double sum = 0.0;
    for (size_t j = 0; j < k; ++j) sum += std::exp(terms[j] - best);
    return best + std::log(sum);
}

double GaussianMixtureFamily::cdf(double x) const
{
    double p = 0.0;
    for (const Component& c : comps) p += c.weight * 0.5 * std::erfc(-(x - c.mean) / (c.sd * std::sqrt(2.0)));
    return std::min(1.0, p);
}

double GaussianMixtureFamily::quantile(double p) const
{
    if (!(p > 0.0 && p < 1.0) || comps.empty()) return std::numeric_limits<double>::quiet_NaN();
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Component& c : comps) {
        lo = std::min(lo, c.mean - 40.0 * c.sd);
        hi = std::max(hi, c.mean + 40.0 * c.sd);
    }
    for (int it = 0; it < 200 && hi - lo > 1e-13 * (std::fabs(lo) + std::fabs(hi)); ++it) {
        const double mid = 0.5 * (lo + hi);
        if (cdf(mid) < p)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

double GaussianMixtureFamily::mean() const
{
    double m = 0.0;
    for (const Component& c : comps) m += c.weight * c.mean;
    return m;
}

double GaussianMixtureFamily::variance() const
{
    const double m = mean();
    double v = 0.0;
    for (const Component& c : comps) v += c.weight * (c.sd * c.sd + (c.mean - m) * (c.mean - m));
    return v;
}

double GaussianMixtureFamily::supportLower() const { return -std::numeric_limits<double>::infinity(); }
double GaussianMixtureFamily::supportUpper() const { return std::numeric_limits<double>::infinity(); }

std::vector<GaussianMixtureFamily::Component> GaussianMixtureFamily::groupStart(const std::vector<double>& samples,
                                                                                int count)
{
    std::vector<double> s(samples);
    std::sort(s.begin(), s.end());
    const double floorSd = std::sqrt(populationVariance(s)) * 1e-3;
    std::vector<Component> start;
    const size_t n = s.size();
    for (int j = 0; j < count; ++j) {
        const size_t a = n * static_cast<size_t>(j) / static_cast<size_t>(count);
        const size_t b = n * static_cast<size_t>(j + 1) / static_cast<size_t>(count);
        double m = 0.0;
        for (size_t i = a; i < b; ++i) m += s[i];
        m /= static_cast<double>(b - a);
        double sq = 0.0;
        for (size_t i = a; i < b; ++i) sq += (s[i] - m) * (s[i] - m);
        const double sd = std::sqrt(sq / static_cast<double>(b - a));
        start.push_back({static_cast<double>(b - a) / static_cast<double>(n), m, std::max(sd, floorSd)});
    }
    return start;
}

namespace {

// One pass of EM over the samples: the E-step's responsibilities and, from
// them, the M-step's sums for every component. In: per component
// base = log(weight) - log(sd) - log(sqrt(2 pi)), inv = 1/sd and the current
// mean. Out: the sums of responsibility r, r d and r d^2, d the distance to
// the current mean (about the current mean rather than zero, so that
// r d^2 - (r d)^2 / r is free of cancellation: the mean moves little in one
// step); returns the log-likelihood. No responsibility matrix is kept. K is
// the component count when known at compile time (the loops then unroll),
// 0 otherwise.
// The sums live in local arrays so that they stay in registers.
const size_t kMostComponents = 16;

template <size_t K>
double emPass(const double* x, size_t n, size_t count, const double* base, const double* inv, const double* mean,
              double* sumR, double* sumRD, double* sumRD2)
{
    const size_t k = K > 0 ? K : count;
    constexpr size_t room = K > 0 ? K : kMostComponents;
    double t[room], sw[room], s1[room], s2[room];
    for (size_t j = 0; j < k; ++j) sw[j] = s1[j] = s2[j] = 0.0;
    // The log-likelihood sums log(sum of exp(t - best)) over samples; each of
    // these sums lies in [1, k], so their product is kept and its logarithm
    // taken only before it could overflow, not once per sample.
    const double flushAbove = 1e250;
    double ll = 0.0, product = 1.0;
    for (size_t i = 0; i < n; ++i) {
        const double xi = x[i];
        double best = -std::numeric_limits<double>::infinity();
        size_t top = 0;
        for (size_t j = 0; j < k; ++j) {
            const double z = (xi - mean[j]) * inv[j];
            t[j] = base[j] - 0.5 * z * z;
            if (t[j] > best) {
                best = t[j];
                top = j;
            }
        }
        // The leading term is exp(0): no call for it. Terms below e^-700
        // (beneath the smallest normal number) are taken as zero rather
        // than sent through the slow underflow path of exp.
        double sum = 1.0;
        for (size_t j = 0; j < k; ++j) {
            if (j == top) {
                t[j] = 1.0;
                continue;
            }
            const double e = t[j] - best;
            t[j] = e > -700.0 ? std::exp(e) : 0.0;
            sum += t[j];
        }
        const double scale = 1.0 / sum;
        for (size_t j = 0; j < k; ++j) {
            const double r = t[j] * scale;
            const double d = xi - mean[j];
            sw[j] += r;
            s1[j] += r * d;
            s2[j] += r * d * d;
        }
        ll += best;
        product *= sum;
        if (product > flushAbove) {
            ll += std::log(product);
            product = 1.0;
        }
    }
    for (size_t j = 0; j < k; ++j) {
        sumR[j] = sw[j];
        sumRD[j] = s1[j];
        sumRD2[j] = s2[j];
    }
    return ll + std::log(product);
}

#if defined(__GNUC__) || defined(__clang__)
#define STATFIT_EM_PAIRS 1
// Two components, two samples at a time in the compiler's vector types: most
// bootstrap mixtures have two components, and with one exponential per sample
// the scalar pass is bound by arithmetic, not memory.
typedef double Pair __attribute__((vector_size(16)));
typedef long long PairBits __attribute__((vector_size(16)));

inline Pair select(PairBits mask, Pair yes, Pair no)
{
    return reinterpret_cast<Pair>((reinterpret_cast<PairBits>(yes) & mask) | (reinterpret_cast<PairBits>(no) & ~mask));
}

// e^x for x <= 0 in both lanes, within a few units in the last place; below
// -700 (near the smallest normal number) zero, which beside the leading term
// 1 of the sum vanishes. x = n ln 2 + r with |r| <= ln 2 / 2 (ln 2 in two
// parts so that r is exact), e^r by its Taylor polynomial of degree 13
// (truncation below 1e-17), 2^n written into the exponent bits.
inline Pair expNonPositive(Pair x)
{
    const Pair invLn2 = {1.44269504088896338700e+00, 1.44269504088896338700e+00};
    const Pair ln2Hi = {6.93147180369123816490e-01, 6.93147180369123816490e-01};
    const Pair ln2Lo = {1.90821492927058770002e-10, 1.90821492927058770002e-10};
    // Adding 1.5 * 2^52 rounds to an integer held in the low mantissa bits.
    const Pair shifter = {6755399441055744.0, 6755399441055744.0};
    const Pair floorArg = {-700.0, -700.0};
    const PairBits small = x > floorArg;
    x = select(small, x, floorArg);
    const Pair shifted = x * invLn2 + shifter;
    const Pair fn = shifted - shifter;
    const Pair r = (x - fn * ln2Hi) - fn * ln2Lo;
    // Estrin's scheme: pairs of terms, then powers r^2, r^4, r^8, so that
    // the chain of dependent operations is four deep instead of thirteen.
    const Pair r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const Pair q0 = 1.0 + r;
    const Pair q1 = 1.0 / 2.0 + r * (1.0 / 6.0);
    const Pair q2 = 1.0 / 24.0 + r * (1.0 / 120.0);
    const Pair q3 = 1.0 / 720.0 + r * (1.0 / 5040.0);
    const Pair q4 = 1.0 / 40320.0 + r * (1.0 / 362880.0);
    const Pair q5 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
    const Pair q6 = 1.0 / 479001600.0 + r * (1.0 / 6227020800.0);
    const Pair p = (q0 + q1 * r2 + (q2 + q3 * r2) * r4) + (q4 + q5 * r2 + q6 * r4) * r8;
    const PairBits one = {1023, 1023};
    const PairBits scaleBits = (reinterpret_cast<PairBits>(shifted) + one) << 52;
    const Pair zero = {0.0, 0.0};
    return select(small, p * reinterpret_cast<Pair>(scaleBits), zero);
}

double emPassTwo(const double* x, size_t n, const double* base, const double* inv, const double* mean,
                 double* sumR, double* sumRD, double* sumRD2)
{
    const Pair b0 = {base[0], base[0]}, b1 = {base[1], base[1]};
    const Pair i0 = {inv[0], inv[0]}, i1 = {inv[1], inv[1]};
    const Pair m0 = {mean[0], mean[0]}, m1 = {mean[1], mean[1]};
    const Pair half = {0.5, 0.5}, unit = {1.0, 1.0};
    Pair w0 = {0.0, 0.0}, w1 = w0, d0 = w0, d1 = w0, q0 = w0, q1 = w0, ll = w0, product = unit;
    size_t i = 0;
    int sinceFlush = 0;
    for (; i + 1 < n; i += 2) {
        Pair xi;
        std::memcpy(&xi, x + i, sizeof xi);
        const Pair z0 = (xi - m0) * i0, z1 = (xi - m1) * i1;
        const Pair t0 = b0 - half * z0 * z0, t1 = b1 - half * z1 * z1;
        // Ties go to the first component, as in the general pass.
        const PairBits firstLeads = t0 >= t1;
        const Pair best = select(firstLeads, t0, t1);
        const Pair e = expNonPositive(select(firstLeads, t1 - t0, t0 - t1));
        const Pair sum = unit + e;
        const Pair scale = unit / sum;
        const Pair r0 = select(firstLeads, scale, e * scale);
        const Pair r1 = select(firstLeads, e * scale, scale);
        const Pair e0 = xi - m0, e1 = xi - m1;
        w0 += r0;
        w1 += r1;
        d0 += r0 * e0;
        d1 += r1 * e1;
        q0 += r0 * e0 * e0;
        q1 += r1 * e1 * e1;
        ll += best;
        product *= sum;
        // Each sum lies in [1, 2]: 512 of them cannot overflow.
        if (++sinceFlush == 512) {
            ll += Pair{std::log(product[0]), std::log(product[1])};
            product = unit;
            sinceFlush = 0;
        }
    }
    double total = ll[0] + ll[1] + std::log(product[0]) + std::log(product[1]);
    double sw[2] = {w0[0] + w0[1], w1[0] + w1[1]};
    double s1[2] = {d0[0] + d0[1], d1[0] + d1[1]};
    double s2[2] = {q0[0] + q0[1], q1[0] + q1[1]};
    for (; i < n; ++i) {
        // The odd sample, as the general pass treats it.
        double t[2];
        for (size_t j = 0; j < 2; ++j) {
            const double z = (x[i] - mean[j]) * inv[j];
            t[j] = base[j] - 0.5 * z * z;
        }
        const size_t top = t[0] >= t[1] ? 0 : 1;
        const double other = t[1 - top] - t[top];
        const double e = other > -700.0 ? std::exp(other) : 0.0;
        const double scale = 1.0 / (1.0 + e);
        for (size_t j = 0; j < 2; ++j) {
            const double r = j == top ? scale : e * scale;
            const double d = x[i] - mean[j];
            sw[j] += r;
            s1[j] += r * d;
            s2[j] += r * d * d;
        }
        total += t[top] + std::log1p(e);
    }
    for (size_t j = 0; j < 2; ++j) {
        sumR[j] = sw[j];
        sumRD[j] = s1[j];
        sumRD2[j] = s2[j];
    }
    return total;
}
#endif

}  // namespace

int GaussianMixtureFamily::runEM(const std::vector<double>& x, std::vector<Component>& c, double& logLik,
                                 int limit) const
{
    const size_t n = x.size();
    const size_t k = c.size();
    // Components may not shrink below a thousandth of the data's spread:
    // without a floor a component settles on one sample and the likelihood
    // grows without bound.
    const double floorVar = populationVariance(x) * 1e-6;
    // Per component constants once per iteration, not per sample.
    if (k == 0 || k > kMostComponents) return 0;
    double buf[6 * kMostComponents];
    double* base = buf;
    double* inv = base + k;
    double* mean = inv + k;
    double* sw = mean + k;
    double* s1 = sw + k;
    double* s2 = s1 + k;
    double previous = -std::numeric_limits<double>::infinity();
    for (int it = 0; it < limit; ++it) {
        for (size_t j = 0; j < k; ++j) {
            base[j] = std::log(c[j].weight) - std::log(c[j].sd) - kLogSqrt2Pi;
            inv[j] = 1.0 / c[j].sd;
            mean[j] = c[j].mean;
        }
        double ll;
        switch (k) {
        case 1: ll = emPass<1>(x.data(), n, k, base, inv, mean, sw, s1, s2); break;
        case 2:
#ifdef STATFIT_EM_PAIRS
            ll = emPassTwo(x.data(), n, base, inv, mean, sw, s1, s2);
#else
            ll = emPass<2>(x.data(), n, k, base, inv, mean, sw, s1, s2);
#endif
            break;
        case 3: ll = emPass<3>(x.data(), n, k, base, inv, mean, sw, s1, s2); break;
        case 4: ll = emPass<4>(x.data(), n, k, base, inv, mean, sw, s1, s2); break;
        default: ll = emPass<0>(x.data(), n, k, base, inv, mean, sw, s1, s2); break;
        }
        logLik = ll;
        if (!std::isfinite(ll)) return 0;
        // A change of a millionth of a unit of log-likelihood per thousand
        // samples no longer moves any criterion or test.
        if (std::fabs(ll - previous) <= 1e-9 * static_cast<double>(n) + 1e-12) return 1;
        previous = ll;
        for (size_t j = 0; j < k; ++j) {
            const double w = sw[j];
            if (!(w > 1e-9)) return 0;  // an emptied component: this k does not fit
            const double shift = s1[j] / w;
            const double v = std::max(s2[j] / w - shift * shift, floorVar);
            c[j] = {w / static_cast<double>(n), mean[j] + shift, std::sqrt(v)};
        }
    }
    return 2;
}

int GaussianMixtureFamily::fit(const std::vector<double>& samples)
{
    std::string why;
    if (!usableSamples(samples, 3, why)) return fail(why);
    if (allEqual(samples) || !(populationVariance(samples) > 0.0)) return fail("all samples are equal");
    const double n = static_cast<double>(samples.size());
    double bestBic = std::numeric_limits<double>::infinity();
    std::vector<Component> best;
    std::string failure = "EM did not converge";
    for (int k = 1; k <= maxComponents; ++k) {
        if (samples.size() < static_cast<size_t>(3 * k)) break;
        std::vector<Component> c = groupStart(samples, k);
        double ll = 0.0;
        if (runEM(samples, c, ll, iterationLimit) != 1) {
            failure = "EM did not converge within " + std::to_string(iterationLimit) + " iterations for " +
                      std::to_string(k) + " components";
            continue;
        }
        const double bic = (3.0 * k - 1.0) * std::log(n) - 2.0 * ll;
        if (bic < bestBic) {
            bestBic = bic;
            best = c;
        }
    }
    if (best.empty()) return fail(failure);
    comps = best;
    return succeed();
}

int GaussianMixtureFamily::refit(const std::vector<double>& samples)
{
    if (!fitted) return fit(samples);
    std::string why;
    if (!usableSamples(samples, static_cast<size_t>(3 * comps.size()), why)) return fail(why);
    std::vector<Component> c = comps;
    double ll = 0.0;
    if (!runEM(samples, c, ll, refitIterationLimit)) return fail("a mixture component emptied");
    comps = c;
    return succeed();
}

double GaussianMixtureFamily::draw(gsl_rng* rng) const
{
    double u = gsl_rng_uniform(rng);
    for (const Component& c : comps) {
        if (u < c.weight) return c.mean + gsl_ran_gaussian_ziggurat(rng, c.sd);
        u -= c.weight;
    }
    const Component& last = comps.back();
    return last.mean + gsl_ran_gaussian_ziggurat(rng, last.sd);
}

void GaussianMixtureFamily::cdfMany(const std::vector<double>& x, std::vector<double>& out) const
{
    cdfEach(*this, x, out);
}

void GaussianMixtureFamily::drawMany(gsl_rng* rng, std::vector<double>& out) const
{
    drawEach(*this, rng, out);
}

std::unique_ptr<DistributionFamily> GaussianMixtureFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new GaussianMixtureFamily(*this));
}

RegressionResult GaussianMixtureFamily::parameters() const
{
    RegressionResult r;
    r.distribution = GAUSSIAN_MIXTURE;
    for (const Component& c : comps) r.components.emplace_back(c.mean, c.sd, c.weight, 0.0);
    return r;
}

std::string GaussianMixtureFamily::describe() const
{
    std::string text = "k=" + std::to_string(comps.size());
    char part[128];
    for (const Component& c : comps) {
        std::snprintf(part, sizeof part, " [w=%.4g mean=%.6g sd=%.6g]", c.weight, c.mean, c.sd);
        text += part;
    }
    return text;
}

}  // namespace statfit
