/*
 * Holds a piecewise-linear cumulative distribution built from a list of points. The constructor
 * turns the points into strictly ascending xs and non-decreasing levels ps capped at 1. cdf and
 * quantile interpolate linearly between them, and logDensity is the log of a segment's slope. mean
 * and variance place each segment's probability mass at its midpoint, and draw maps a uniform
 * number into [ps.front(), ps.back()] through quantile. The curve has no parameters, so fit always
 * fails.
 */
#include "CurveDistribution.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace statfit {

CurveDistribution::CurveDistribution(const std::vector<PointD>& cdf)
{
    // level is a running maximum, starting at 0: the points (0, 0.2), (1, 0.1), (2, 0.5) give ps
    // 0.2, 0.2, 0.5, and a negative y is raised to 0. A point whose x is not above the last kept x
    // is dropped.
    double level = 0.0;
    for (const PointD& p : cdf) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!xs.empty() && p.x <= xs.back()) continue;
        level = std::max(level, std::min(1.0, p.y));
        xs.push_back(p.x);
        ps.push_back(level);
    }
    // fitted is set from usable here, not through succeed, since fit never succeeds.
    fitted = usable();
}

DISTRIBUTION_TYPE CurveDistribution::type() const { return UNDEFINED_DISTRIBUTION; }
int CurveDistribution::parameterCount() const { return 0; }

double CurveDistribution::cdf(double x) const
{
    // Below the first point the curve returns its first level, which may be above 0; beyond the
    // last point it returns 1 even when the last level is lower.
    if (xs.empty() || x <= xs.front()) return xs.empty() ? 0.0 : ps.front();
    if (x >= xs.back()) return 1.0;
    const size_t i = static_cast<size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    // Example: xs {0, 2}, ps {0, 1}, x = 0.5: upper_bound gives i = 1, t = 0.25, result 0.25.
    const double t = (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    return ps[i - 1] + t * (ps[i] - ps[i - 1]);
}

double CurveDistribution::logDensity(double x) const
{
    if (xs.size() < 2 || x < xs.front() || x > xs.back()) return -std::numeric_limits<double>::infinity();
    size_t i = static_cast<size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    // For x equal to xs.back(), upper_bound returns size(), so i is clamped to the last segment. A
    // flat segment gives log(0), that is -infinity.
    i = std::min(std::max<size_t>(i, 1), xs.size() - 1);
    return std::log((ps[i] - ps[i - 1]) / (xs[i] - xs[i - 1]));
}

double CurveDistribution::quantile(double p) const
{
    if (!(p > 0.0 && p < 1.0) || !usable()) return std::numeric_limits<double>::quiet_NaN();
    if (p <= ps.front()) return xs.front();
    // lower_bound finds the first level not below p; i is at least 1 because p > ps.front().
    // Example: xs {0, 1, 3}, ps {0, 0.5, 1}, p = 0.75: i = 2, span 0.5, result 1 + 0.5 * 2 = 2.
    const size_t i = static_cast<size_t>(std::lower_bound(ps.begin(), ps.end(), p) - ps.begin());
    if (i >= ps.size()) return xs.back();
    const double span = ps[i] - ps[i - 1];
    return span > 0.0 ? xs[i - 1] + (p - ps[i - 1]) / span * (xs[i] - xs[i - 1]) : xs[i];
}

double CurveDistribution::mean() const
{
    double m = 0.0;
    // Only mass between the first and last level counts, so a curve starting above 0 or ending
    // below 1 gives a mean of a partial mass.
    for (size_t i = 1; i < xs.size(); ++i) m += (ps[i] - ps[i - 1]) * 0.5 * (xs[i] + xs[i - 1]);
    return m;
}

double CurveDistribution::variance() const
{
    const double m = mean();
    double v = 0.0;
    for (size_t i = 1; i < xs.size(); ++i) {
        const double c = 0.5 * (xs[i] + xs[i - 1]) - m;
        v += (ps[i] - ps[i - 1]) * c * c;
    }
    return v;
}

double CurveDistribution::supportLower() const { return xs.empty() ? 0.0 : xs.front(); }
double CurveDistribution::supportUpper() const { return xs.empty() ? 0.0 : xs.back(); }

int CurveDistribution::fit(const std::vector<double>&)
{
    return fail("a curve is given, not fitted");
}

double CurveDistribution::draw(gsl_rng* rng) const
{
    // gsl_rng_uniform_pos excludes 0, so u lies above ps.front(). When quantile gives NaN, as on a
    // curve that is not usable, the last x is returned.
    const double u = ps.front() + gsl_rng_uniform_pos(rng) * (ps.back() - ps.front());
    const double q = quantile(u);
    return std::isfinite(q) ? q : xs.back();
}

std::unique_ptr<DistributionFamily> CurveDistribution::clone() const
{
    return std::unique_ptr<DistributionFamily>(new CurveDistribution(*this));
}

RegressionResult CurveDistribution::parameters() const
{
    return RegressionResult();
}

std::string CurveDistribution::describe() const
{
    return "curve of " + std::to_string(xs.size()) + " points";
}

}  // namespace statfit
