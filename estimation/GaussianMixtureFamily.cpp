#include "GaussianMixtureFamily.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

int GaussianMixtureFamily::runEM(const std::vector<double>& x, std::vector<Component>& c, double& logLik,
                                 int limit) const
{
    const size_t n = x.size();
    const size_t k = c.size();
    // Components may not shrink below a thousandth of the data's spread:
    // without a floor a component settles on one sample and the likelihood
    // grows without bound.
    const double floorVar = populationVariance(x) * 1e-6;
    std::vector<double> r(n * k);
    std::vector<double> base(k), inv(k);
    double previous = -std::numeric_limits<double>::infinity();
    for (int it = 0; it < limit; ++it) {
        // log(weight) - log(sd) - log(sqrt(2 pi)) once per component, not per sample.
        for (size_t j = 0; j < k; ++j) {
            base[j] = std::log(c[j].weight) - std::log(c[j].sd) - kLogSqrt2Pi;
            inv[j] = 1.0 / c[j].sd;
        }
        double ll = 0.0;
        for (size_t i = 0; i < n; ++i) {
            double* ri = &r[i * k];
            double best = -std::numeric_limits<double>::infinity();
            for (size_t j = 0; j < k; ++j) {
                const double z = (x[i] - c[j].mean) * inv[j];
                ri[j] = base[j] - 0.5 * z * z;
                best = std::max(best, ri[j]);
            }
            double sum = 0.0;
            for (size_t j = 0; j < k; ++j) {
                ri[j] = std::exp(ri[j] - best);
                sum += ri[j];
            }
            const double scale = 1.0 / sum;
            for (size_t j = 0; j < k; ++j) ri[j] *= scale;
            ll += best + std::log(sum);
        }
        logLik = ll;
        if (!std::isfinite(ll)) return 0;
        // A change of a millionth of a unit of log-likelihood per thousand
        // samples no longer moves any criterion or test.
        if (std::fabs(ll - previous) <= 1e-9 * static_cast<double>(n) + 1e-12) return 1;
        previous = ll;
        for (size_t j = 0; j < k; ++j) {
            double w = 0.0, m = 0.0;
            for (size_t i = 0; i < n; ++i) {
                w += r[i * k + j];
                m += r[i * k + j] * x[i];
            }
            if (!(w > 1e-9)) return 0;  // an emptied component: this k does not fit
            m /= w;
            double v = 0.0;
            for (size_t i = 0; i < n; ++i) v += r[i * k + j] * (x[i] - m) * (x[i] - m);
            v = std::max(v / w, floorVar);
            c[j] = {w / static_cast<double>(n), m, std::sqrt(v)};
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
