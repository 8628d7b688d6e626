/*
 * Implements the gamma distribution with shape k and scale theta. fit and refit both use fitFrom,
 * a maximum-likelihood fit. It solves log k - digamma(k) = s by Newton's method and then sets
 * theta = mean / k. refit starts Newton from the current shape once a fit exists, so repeated fits
 * of similar data converge in fewer steps. cdfMany evaluates the regularised incomplete gamma
 * itself, sharing lgamma(k) and a table of reciprocals across all points. For shapes above 500 it
 * falls back to the base class.
 */
#include "GammaFamily.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_sf_psi.h>

namespace statfit {

DISTRIBUTION_TYPE GammaFamily::type() const { return GAMMA; }
int GammaFamily::parameterCount() const { return 2; }

double GammaFamily::logDensity(double x) const
{
    // Zero, negative and NaN inputs all get minus infinity.
    if (!(x > 0.0)) return -std::numeric_limits<double>::infinity();
    return (k - 1.0) * std::log(x) - x / theta - std::lgamma(k) - k * std::log(theta);
}

double GammaFamily::cdf(double x) const
{
    return x <= 0.0 ? 0.0 : gsl_cdf_gamma_P(x, k, theta);
}

namespace {

// P(a, x) for x > 0 given log-gamma of a and the reciprocals 1/(a + n),
// n = 0, 1, ... (shared by all points: the series then multiplies instead of
// dividing); relative error near 1e-15 for moderate a.
double regularisedLowerGamma(double a, double x, double logGammaA, const std::vector<double>& reciprocal)
{
    const double eps = 1e-16;
    // This is the log of x^a e^-x / Gamma(a), the factor common to the series and the continued
    // fraction.
    const double logPrefactor = a * std::log(x) - x - logGammaA;
    // Below a + 1 the series converges fast. Above it, the continued fraction for Q converges fast
    // instead.
    if (x < a + 1.0) {
        // The series sums x^n / (a (a+1) ... (a+n)), starting from 1/a.
        double term = reciprocal[0], sum = term;
        size_t n = 1;
        for (; n < reciprocal.size(); ++n) {
            term *= x * reciprocal[n];
            sum += term;
            if (term < sum * eps) break;
        }
        // Beyond the table (not reached for x < a + 1: see cdfMany).
        for (; n < 4000 && !(term < sum * eps); ++n) {
            term *= x / (a + static_cast<double>(n));
            sum += term;
        }
        return std::min(1.0, sum * std::exp(logPrefactor));
    }
    // Q(a, x) as a continued fraction, modified Lentz.
    const double tiny = 1e-300;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 2000; ++i) {
        // The Lentz recurrence uses the partial numerators -i (i - a) and denominators x + 1 - a +
        // 2i.
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        // tiny replaces a zero denominator so the recurrence never divides by zero.
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < eps) break;
    }
    // P = 1 - Q. The clamp removes a negative result caused by rounding.
    return std::max(0.0, 1.0 - h * std::exp(logPrefactor));
}

}  // namespace

void GammaFamily::cdfMany(const std::vector<double>& x, std::vector<double>& out) const
{
    out.resize(x.size());
    // The negated test also sends a NaN shape to the per-point fallback.
    if (!(k <= 500.0)) {
        DistributionFamily::cdfMany(x, out);
        return;
    }
    const double logGammaK = std::lgamma(k);
    // Below x = k + 1 the series needs fewer than 30 + 8 sqrt(k + 1) terms
    // (28 at shape 3, 195 at shape 500).
    std::vector<double> reciprocal(static_cast<size_t>(40.0 + 8.0 * std::sqrt(k + 1.0)));
    for (size_t n = 0; n < reciprocal.size(); ++n) reciprocal[n] = 1.0 / (k + static_cast<double>(n));
    for (size_t i = 0; i < x.size(); ++i) {
        const double u = x[i] / theta;
        // Points are scaled to the unit-scale variable. Non-positive and NaN points get 0.
        out[i] = u > 0.0 ? regularisedLowerGamma(k, u, logGammaK, reciprocal) : 0.0;
    }
}

double GammaFamily::quantile(double p) const
{
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return gsl_cdf_gamma_Pinv(p, k, theta);
}

double GammaFamily::mean() const { return k * theta; }
double GammaFamily::variance() const { return k * theta * theta; }
double GammaFamily::supportLower() const { return 0.0; }
double GammaFamily::supportUpper() const { return std::numeric_limits<double>::infinity(); }

int GammaFamily::fit(const std::vector<double>& samples)
{
    return fitFrom(samples, 0.0);
}

int GammaFamily::refit(const std::vector<double>& samples)
{
    // Passing 0 selects the closed-form starting approximation.
    return fitFrom(samples, fitted ? k : 0.0);
}

int GammaFamily::fitFrom(const std::vector<double>& samples, double start)
{
    std::string why;
    if (!usableSamples(samples, 2, why)) return fail(why);
    double sum = 0.0, sumLog = 0.0;
    for (double x : samples) {
        if (!(x > 0.0)) return fail("samples that are not positive lie outside the gamma's support");
        sum += x;
        sumLog += std::log(x);
    }
    const double n = static_cast<double>(samples.size());
    const double m = sum / n;
    // s = log(mean) - mean(log) is at least zero, and reaches zero only for equal samples. For
    // samples 1 and 4: log 2.5 - log 2 gives about 0.223.
    const double s = std::log(m) - sumLog / n;
    if (!(s > 1e-14)) return fail("all samples are equal");
    // Minka's closed-form approximation is within a few percent of the root,
    // so Newton's method needs only a few steps from it.
    double shape = start > 0.0 ? start : (3.0 - s + std::sqrt((s - 3.0) * (s - 3.0) + 24.0 * s)) / (12.0 * s);
    for (int it = 0; it < 100; ++it) {
        // Substituting theta = mean / k into the likelihood leaves this single equation in k. Its
        // derivative uses the trigamma function.
        const double f = std::log(shape) - gsl_sf_psi(shape) - s;
        const double df = 1.0 / shape - gsl_sf_psi_1(shape);
        double next = shape - f / df;
        // If a Newton step overshoots to a non-positive shape, the shape is halved instead, which
        // keeps it in the domain of the digamma function.
        if (!(next > 0.0)) next = shape / 2.0;
        if (!std::isfinite(next)) break;
        // Convergence is tested with a relative tolerance of 1e-12 on the step.
        const bool done = std::fabs(next - shape) <= 1e-12 * shape;
        shape = next;
        if (done) {
            k = shape;
            theta = m / shape;
            return succeed();
        }
    }
    // This is also reached when a step becomes non-finite.
    return fail("the gamma shape did not converge in 100 Newton steps");
}

// gsl_ran_gamma takes the shape and the scale, as stored.
double GammaFamily::draw(gsl_rng* rng) const { return gsl_ran_gamma(rng, k, theta); }

void GammaFamily::drawMany(gsl_rng* rng, std::vector<double>& out) const
{
    drawEach(*this, rng, out);
}

std::unique_ptr<DistributionFamily> GammaFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new GammaFamily(*this));
}

RegressionResult GammaFamily::parameters() const
{
    RegressionResult r;
    r.distribution = GAMMA;
    r.parameters = vScalar(k, theta, 0.0, 0.0);
    return r;
}

std::string GammaFamily::describe() const
{
    char text[96];
    std::snprintf(text, sizeof text, "shape=%.6g scale=%.6g", k, theta);
    return text;
}

}  // namespace statfit
