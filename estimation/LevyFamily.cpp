#include "LevyFamily.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_roots.h>

namespace statfit {

namespace {
const double kPi = 3.14159265358979323846;
}

DISTRIBUTION_TYPE LevyFamily::type() const { return LEVY; }
int LevyFamily::parameterCount() const { return 2; }

double LevyFamily::logDensity(double x) const
{
    const double d = x - mu;
    if (!(d > 0.0)) return -std::numeric_limits<double>::infinity();
    return 0.5 * std::log(c / (2.0 * kPi)) - c / (2.0 * d) - 1.5 * std::log(d);
}

double LevyFamily::cdf(double x) const
{
    const double d = x - mu;
    if (!(d > 0.0)) return 0.0;
    return std::erfc(std::sqrt(c / (2.0 * d)));
}

double LevyFamily::quantile(double p) const
{
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    // erfc(z) = p  <=>  z = Q^-1(p / 2) / sqrt(2), and x = mu + c / (2 z^2).
    const double q = gsl_cdf_ugaussian_Qinv(p / 2.0);
    return mu + c / (q * q);
}

double LevyFamily::mean() const { return std::numeric_limits<double>::infinity(); }
double LevyFamily::variance() const { return std::numeric_limits<double>::infinity(); }
double LevyFamily::supportLower() const { return mu; }
double LevyFamily::supportUpper() const { return std::numeric_limits<double>::infinity(); }

double LevyFamily::profileSlope(double m, void* data)
{
    const std::vector<double>& x = *static_cast<const std::vector<double>*>(data);
    double s1 = 0.0, s2 = 0.0;
    for (double v : x) {
        const double inv = 1.0 / (v - m);
        s1 += inv;
        s2 += inv * inv;
    }
    const double n = static_cast<double>(x.size());
    // d/dm of n/2 log(n / (2 pi S1(m))) - n/2 - 3/2 sum log(x - m).
    return -0.5 * n * s2 / s1 + 1.5 * s1;
}

int LevyFamily::fit(const std::vector<double>& samples)
{
    std::string why;
    if (!usableSamples(samples, 4, why)) return fail(why);
    const auto range = std::minmax_element(samples.begin(), samples.end());
    const double lo = *range.first;
    const double spread = *range.second - lo;
    if (!(spread > 0.0)) return fail("all samples are equal");
    void* data = const_cast<std::vector<double>*>(&samples);
    // The slope is negative just below the smallest sample and positive far
    // below it; widen the lower end until the sign changes.
    double upper = lo - spread * 1e-9;
    if (!(profileSlope(upper, data) < 0.0)) return fail("no Levy location below the samples maximises the likelihood");
    double width = spread;
    double lower = lo - width;
    int widen = 0;
    while (profileSlope(lower, data) <= 0.0) {
        if (++widen > 60) return fail("no Levy location below the samples maximises the likelihood");
        upper = lower;
        width *= 2.0;
        lower = lo - width;
    }
    gsl_function fn;
    fn.function = &LevyFamily::profileSlope;
    fn.params = data;
    gsl_root_fsolver* solver = gsl_root_fsolver_alloc(gsl_root_fsolver_brent);
    gsl_error_handler_t* previous = gsl_set_error_handler_off();
    int status = gsl_root_fsolver_set(solver, &fn, lower, upper);
    double root = 0.5 * (lower + upper);
    bool converged = false;
    for (int it = 0; status == GSL_SUCCESS && it < 200; ++it) {
        status = gsl_root_fsolver_iterate(solver);
        root = gsl_root_fsolver_root(solver);
        const double a = gsl_root_fsolver_x_lower(solver);
        const double b = gsl_root_fsolver_x_upper(solver);
        if (gsl_root_test_interval(a, b, 0.0, 1e-12) == GSL_SUCCESS) {
            converged = true;
            break;
        }
    }
    gsl_set_error_handler(previous);
    gsl_root_fsolver_free(solver);
    if (!converged) return fail("the Levy location did not converge in 200 iterations");
    double s1 = 0.0;
    for (double v : samples) s1 += 1.0 / (v - root);
    mu = root;
    c = static_cast<double>(samples.size()) / s1;
    return succeed();
}

double LevyFamily::draw(gsl_rng* rng) const
{
    // A Levy variable is c / Z^2 above mu for a standard normal Z.
    const double z = gsl_ran_ugaussian(rng);
    return z == 0.0 ? std::numeric_limits<double>::max() : mu + c / (z * z);
}

std::unique_ptr<DistributionFamily> LevyFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new LevyFamily(*this));
}

RegressionResult LevyFamily::parameters() const
{
    RegressionResult r;
    r.distribution = LEVY;
    r.parameters = vScalar(mu, c, 0.0, 0.0);
    return r;
}

std::string LevyFamily::describe() const
{
    char text[96];
    std::snprintf(text, sizeof text, "location=%.6g scale=%.6g", mu, c);
    return text;
}

}  // namespace statfit
