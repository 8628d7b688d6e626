/*
 * Numeric helpers shared by the estimators: distribution names, kernel weights, densities, and
 * operations on curves stored as vectors of points sorted by x. A typical path builds a curve with
 * createHistogramPDF, scales it with normalizeCurve, aligns two curves with resampleCurve or
 * equalizeCurves, and compares them with meanAbsoluteDistance. The aligning functions use
 * interpolateOnto, which gives the same values as getInterpolatedValue in one pass. The value
 * 999999 appears throughout as the neighbour search radius, and -999999 as the no-result value of
 * getQuantileValue. estimateDistributionParameters turns raw samples into the parameters that
 * theoreticalDensity evaluates.
 */
#include "StatisticalPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gsl/gsl_randist.h>
#include <gsl/gsl_sf_gamma.h>

namespace statfit {
namespace {

constexpr double kPi = 3.14159265358979323846;

const char* const kNames[] = {"Gaussian", "Levy", "Gaussian Mixture", "Exponential", "Uniform",
                              "Gamma"};

}  // namespace

// Names are indexed in DISTRIBUTION_TYPE order, which distributionFromName relies on when it casts
// the index back. A type outside 0..5 gives an empty string.
std::string distributionName(int type)
{
    if (type < 0 || type > 5) return std::string();
    return kNames[type];
}

// The match is exact and case-sensitive, so "gaussian" gives UNDEFINED_DISTRIBUTION.
DISTRIBUTION_TYPE distributionFromName(const std::string& name)
{
    for (int t = 0; t < 6; ++t)
        if (name == kNames[t]) return static_cast<DISTRIBUTION_TYPE>(t);
    return UNDEFINED_DISTRIBUTION;
}

// Kernel indices 0 to 6 give the uniform, triangular, Epanechnikov, quartic, triweight, Gaussian
// and cosine shapes. An unknown index gives -1. Every shape is zero unless |u| < 1, so |u| = 1 and
// a NaN u (0/0 from a zero bandwidth) both give 0, and the Gaussian is cut off at |u| = 1.
// Example: kernel 2 at u = 0.5 gives 0.75 * 0.75 = 0.5625.
double kernelValue(int kernel, double u)
{
    if (kernel < 0 || kernel > 6) return -1.0;
    const double a = std::fabs(u);
    if (!(a < 1.0)) return 0.0;
    const double v = 1.0 - u * u;
    switch (kernel) {
    case 0: return 0.5;
    case 1: return 1.0 - a;
    case 2: return 0.75 * v;
    case 3: return 0.9375 * v * v;
    case 4: return 1.09375 * v * v * v;
    case 5: return std::exp(-u * u / 2.0) / std::sqrt(2.0 * kPi);
    default: return kPi / 4.0 * std::cos(kPi * u / 2.0);
    }
}

// Only sd*sd enters the formula, so a negative sd gives the same value as its absolute value.
double gaussianDensity(double x, double mean, double sd)
{
    const double d = x - mean;
    return std::exp(-(d * d) / (2.0 * sd * sd)) / std::sqrt(sd * sd * 2.0 * kPi);
}

double gammaDensity(double x, double shape, double scale)
{
    // The branches GSL takes before it needs log-gamma, then the arguments
    // for which its log-gamma would raise an error (a non-positive integer
    // shape) or that are not numbers.
    if (std::isnan(x) || std::isnan(shape) || std::isnan(scale)) return std::nan("");
    // The support is x >= 0. At x = 0 only shape 1 has a non-zero value, its limit 1/scale.
    if (x < 0) return 0.0;
    if (x == 0) return shape == 1 ? 1.0 / scale : 0.0;
    if (shape != 1 && (!std::isfinite(shape) || (shape <= 0 && std::floor(shape) == shape)))
        return std::nan("");
    return gsl_ran_gamma_pdf(x, shape, scale);
}

namespace {

// This is the domain on which gsl_sf_lngamma returns a value: finite, and not 0, -1, -2 and so on.
// A shape of -0.5 passes.
bool gslTakesShape(double shape)
{
    return std::isfinite(shape) && !(shape <= 0 && std::floor(shape) == shape);
}

}  // namespace

// The log-gamma value is computed once per shape so that the overload below can evaluate many x
// without recomputing it. Callers must pass the result for the same shape.
double gammaLnGamma(double shape) { return gslTakesShape(shape) ? gsl_sf_lngamma(shape) : std::nan(""); }

double gammaDensity(double x, double shape, double scale, double lnGammaShape)
{
    if (std::isnan(x) || std::isnan(shape) || std::isnan(scale)) return std::nan("");
    if (x < 0) return 0.0;
    if (x == 0) return shape == 1 ? 1.0 / scale : 0.0;
    // Shape 1 uses the exponential form directly and needs no log-gamma.
    if (shape == 1) return std::exp(-x / scale) / scale;
    if (!gslTakesShape(shape)) return std::nan("");
    // gsl_ran_gamma_pdf's expression, term for term, so the rounding matches.
    return std::exp((shape - 1) * std::log(x / scale) - x / scale - lnGammaShape) / scale;
}

double theoreticalDensity(int type, const vScalar& p, double x)
{
    // The unsigned cast sends negative types to the default case, which returns -1. For Levy,
    // p.first is the location and p.second the scale. Within 0.0001 of the location the Levy
    // density returns 0 rather than dividing by a tiny power. Mixtures return 0 here because their
    // components are evaluated by gaussianMixtureDensity.
    switch (static_cast<unsigned>(type)) {
    case GAUSSIAN: return gaussianDensity(x, p.first, p.second);
    case LEVY: {
        const double d = x - p.first;
        if (std::fabs(d) < 0.0001) return 0.0;
        return std::sqrt(p.second / (2.0 * kPi)) * std::exp(-p.second / (2.0 * d)) /
               std::pow(d, 1.5);
    }
    case GAUSSIAN_MIXTURE: return 0.0;
    case EXPONENTIAL: return p.first * std::exp(-x * p.first);
    case UNIFORM: return 1.0 / (p.second - p.first);
    case GAMMA: return gammaDensity(x, p.first, p.second);
    default: return -1.0;
    }
}

// Each component holds mean, sd and weight. At most count components are used, and short or
// zero-weight components are skipped. Example: {{0,1,0.5},{2,1,0.5}} with count 1 gives 0.5 times
// N(x; 0, 1).
double gaussianMixtureDensity(const std::vector<std::vector<double>>& components, int count,
                              double x)
{
    if (components.empty() || count < 1) return 0.0;
    const size_t m = std::min(components.size(), static_cast<size_t>(count));
    double sum = 0.0;
    for (size_t j = 0; j < m; ++j) {
        const std::vector<double>& c = components[j];
        if (c.size() < 3 || c[2] == 0.0) continue;
        sum += c[2] * gaussianDensity(x, c[0], c[1]);
    }
    return sum;
}

// The absolute x difference keeps the area positive whatever order the points are in. Fewer than
// two points give 0. Example: (0,1) and (2,3) give 2 * 4 / 2 = 4.
double trapezoidArea(const PDF& curve)
{
    double area = 0.0;
    for (size_t i = 1; i < curve.size(); ++i)
        area += std::fabs(curve[i - 1].x - curve[i].x) * (curve[i - 1].y + curve[i].y) / 2.0;
    return area;
}

// Scales y so that the area becomes targetArea and returns the area before scaling. Example: area
// 4 with target 1 divides every y by 4. A zero or non-finite area leaves the curve untouched.
double normalizeCurve(PDF& curve, double targetArea)
{
    const double area = trapezoidArea(curve);
    if (area == 0.0 || !std::isfinite(area)) return area;
    const double divisor = area / targetArea;
    for (PointD& p : curve) p.y /= divisor;
    return area;
}

// Points run from min to max inclusive, spaced (max - min) / (bins - 1). Each sample counts on the
// point at floor((s - min) / d). Example: samples from 0 to 10 with 6 bins give d = 2. Sample 3
// has pos 1.5 and lands on x = 2, and sample 10 lands on the last point. Empty input, bins < 2 or
// identical samples return 0 with out empty.
int createHistogramPDF(const std::vector<double>& samples, int bins, PDF& out, double targetArea)
{
    out.clear();
    if (samples.empty() || bins < 2) return 0;
    const auto mm = std::minmax_element(samples.begin(), samples.end());
    const double lo = *mm.first;
    const double hi = *mm.second;
    const double d = (hi - lo) / (bins - 1);
    if (!(d > 0.0) || !std::isfinite(d)) return 0;

    out.resize(static_cast<size_t>(bins));
    for (int j = 0; j < bins; ++j) out[static_cast<size_t>(j)] = PointD(lo + j * d, 0.0);
    for (double s : samples) {
        double pos = (s - lo) / d;
        if (!(pos >= 0.0)) continue;  // NaN sample: counted nowhere
        // (max - min)/d can round just above bins - 1: the maximum belongs
        // on the last point.
        long long j = static_cast<long long>(pos);
        if (j > bins - 1) j = bins - 1;
        out[static_cast<size_t>(j)].y += 1.0;
    }
    const double area = trapezoidArea(out);
    const double divisor = area / targetArea;
    for (PointD& p : out) p.y /= divisor;
    return 1;
}

// Returns 1 only if no y is exactly 0, so an empty curve returns 1.
int noZerosDetected(const PDF& curve)
{
    for (const PointD& p : curve)
        if (p.y == 0.0) return 0;
    return 1;
}

// An empty curve counts as finite.
bool curveIsFinite(const PDF& curve)
{
    for (const PointD& p : curve)
        if (!std::isfinite(p.y)) return false;
    return true;
}

// Linear interpolation between the nearest point below x and the nearest point above it, found by
// a full scan, so point order does not matter. An exact x returns its y. Without a neighbour on
// both sides within the 999999 radius the result is 0. Example: (0,0) and (2,4) at x = 0.5 give 1.
double getInterpolatedValue(const PDF& curve, double x)
{
    if (curve.empty()) return 0.0;
    double dl = 999999.0, dr = 999999.0;
    long long il = -1, ir = -1;
    for (size_t i = 0; i < curve.size(); ++i) {
        const double xi = curve[i].x;
        if (xi == x) return curve[i].y;
        if (xi < x) {
            const double d = x - xi;
            if (d <= dl) {  // later point wins a tie
                dl = d;
                il = static_cast<long long>(i);
            }
        } else if (xi > x) {
            const double d = xi - x;
            if (d < dr) {  // earlier point wins a tie
                dr = d;
                ir = static_cast<long long>(i);
            }
        }
    }
    if (il < 0 || ir < 0) return 0.0;
    const PointD& l = curve[static_cast<size_t>(il)];
    const PointD& r = curve[static_cast<size_t>(ir)];
    return l.y + (x - l.x) * (r.y - l.y) / (r.x - l.x);
}

double getQuantileValue(const PDF& cdf, double p)
{
    if (cdf.empty()) return -999999.0;
    double dl = 999999.0, dr = 999999.0;
    long long il = -1, ir = -1;
    for (size_t i = 0; i < cdf.size(); ++i) {
        const double yi = cdf[i].y;
        if (yi < p) {
            const double d = p - yi;
            if (d <= dl) {
                dl = d;
                il = static_cast<long long>(i);
            }
        } else if (yi > p) {
            const double d = yi - p;
            if (d < dr) {
                dr = d;
                ir = static_cast<long long>(i);
            }
        }
    }
    if (il < 0 || ir < 0) return -999999.0;
    const PointD& l = cdf[static_cast<size_t>(il)];
    const PointD& r = cdf[static_cast<size_t>(ir)];
    return l.x + (p - l.y) * (r.x - l.x) / (r.y - l.y);
}

namespace {

// Interpolation along an ascending grid of ascending query abscissae, with
// the same result as getInterpolatedValue point by point (one pass instead
// of one scan per point). Falls back to the scan where the curve is not
// strictly ascending.
void interpolateOnto(const PDF& curve, PDF& target)
{
    bool ascending = true;
    for (size_t i = 1; i < curve.size() && ascending; ++i)
        ascending = curve[i - 1].x < curve[i].x;
    if (!ascending) {
        for (PointD& t : target) t.y = getInterpolatedValue(curve, t.x);
        return;
    }
    // lower_bound finds the first point with x >= query by binary search, which is valid only
    // because ascending order was checked above.
    for (PointD& t : target) {
        const double x = t.x;
        auto it = std::lower_bound(curve.begin(), curve.end(), x,
                                   [](const PointD& p, double v) { return p.x < v; });
        if (it != curve.end() && it->x == x) {
            t.y = it->y;
            continue;
        }
        // A query before the first point or past the last has no neighbour on one side; the scan
        // then also returns 0.
        if (it == curve.begin() || it == curve.end()) {
            t.y = 0.0;
            continue;
        }
        const PointD& r = *it;
        const PointD& l = *(it - 1);
        // Neighbours beyond the 999999 search radius do not count.
        if (!(x - l.x <= 999999.0) || !(r.x - x < 999999.0)) {
            t.y = 0.0;
            continue;
        }
        t.y = l.y + (x - l.x) * (r.y - l.y) / (r.x - l.x);
    }
}

}  // namespace

// The grid has 500 points starting at the first x with step (last - first) / 500, so it stops one
// step short of the last x. Example: 0 to 10 gives step 0.02 and points 0 to 9.98. A one-point
// curve gives 500 copies of its x carrying its y.
PDF resampleCurve(const PDF& curve)
{
    PDF out;
    if (curve.empty()) return out;
    const double x0 = curve.front().x;
    const double step = (curve.back().x - x0) / 500.0;
    out.resize(500);
    for (int i = 0; i < 500; ++i) out[static_cast<size_t>(i)].x = x0 + i * step;
    interpolateOnto(curve, out);
    return out;
}

// The strictly shorter curve is rebuilt on the longer curve's x values and renormalised, so both
// end with equal length for index-wise comparison. On equal sizes the regression curve is rebuilt.
// Grid x values outside the rebuilt curve's range get 0.
void equalizeCurves(PDF& regression, PDF& sample)
{
    PDF& rebuilt = sample.size() < regression.size() ? sample : regression;
    const PDF& grid = sample.size() < regression.size() ? regression : sample;
    PDF fresh(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) fresh[i].x = grid[i].x;
    interpolateOnto(rebuilt, fresh);
    rebuilt.swap(fresh);
    normalizeCurve(rebuilt);
}

// Points are paired by index, not by x, and pairs where either y is zero are ignored. Example: y
// {1,0,3} against {2,5,1} gives (1 + 2) / 2 = 1.5. With no usable pair the result is 0/0, NaN.
double meanAbsoluteDistance(const PDF& a, const PDF& b)
{
    const size_t n = std::min(a.size(), b.size());
    double sum = 0.0;
    long long count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (a[i].y != 0.0 && b[i].y != 0.0) {
            sum += std::fabs(a[i].y - b[i].y);
            ++count;
        }
    }
    return sum / static_cast<double>(count);
}

// Takes the smaller of current and n/10 and then clamps it into [lo, hi], with hi winning if lo >
// hi. Example: n = 120, current 20, range 15 to 20 gives 12, raised to 15.
int clampedBinCount(long long n, int current, int lo, int hi)
{
    long long b = std::min<long long>(current, n / 10);
    if (b < lo) b = lo;
    if (b > hi) b = hi;
    return static_cast<int>(b);
}

// The samples are taken by reference because Levy and Uniform sort them in place. Mean and sd
// divide by n. Parameters left unset keep vScalar's defaults. Gamma uses moments: mean 4 and sd 2
// give shape 4 and scale 1. Exponential gives the rate n / sum. An unknown type sets p.first to
// -1.
vScalar estimateDistributionParameters(int type, std::vector<double>& s)
{
    vScalar p;
    const double n = static_cast<double>(s.size());
    auto meanSd = [&](double& m, double& sd) {
        double sum = 0.0;
        for (double v : s) sum += v;
        m = sum / n;
        double sq = 0.0;
        for (double v : s) sq += (v - m) * (v - m);
        sd = std::sqrt(sq / n);
    };
    switch (type) {
    case GAUSSIAN: {
        double m, sd;
        meanSd(m, sd);
        p.first = m;
        if (sd != 0.0) p.second = sd;
        break;
    }
    case LEVY: {
        if (s.empty()) break;
        const int bins = clampedBinCount(static_cast<long long>(s.size()), 20, 15, 20);
        std::sort(s.begin(), s.end());
        const double location = 0.9 * s.front();
        PDF cdf;
        if (!createHistogramPDF(s, bins, cdf)) {
            p.first = location;
            break;
        }
        const double d = cdf[1].x - cdf[0].x;
        // The running sum turns the histogram into a cumulative curve, and the next lines scale it
        // to end at 1.
        for (size_t j = 1; j < cdf.size(); ++j) cdf[j].y += cdf[j - 1].y;
        const double last = cdf.back().y;
        for (PointD& c : cdf) c.y /= last;
        // A first value above 0.04 leaves low quantiles without a point below them. A zero point
        // one bin before the location, but not below 0, gives them one.
        if (cdf.front().y > 0.04) cdf.insert(cdf.begin(), PointD(std::max(location - d, 0.0), 0.0));
        const double scale = (getQuantileValue(cdf, 0.72) - getQuantileValue(cdf, 0.28)) / 1.654;
        const double nu = (getQuantileValue(cdf, 0.95) - getQuantileValue(cdf, 0.05)) /
                          (getQuantileValue(cdf, 0.75) - getQuantileValue(cdf, 0.25));
        const double shape = 0.02 * std::pow(nu, 4) - 0.36 * std::pow(nu, 3) +
                             2.49 * nu * nu - 7.77 * nu + 10.52;
        p.first = location;
        if (scale != 0.0) p.second = scale;
        if (shape != 0.0) p.third = shape;
        break;
    }
    case EXPONENTIAL: {
        double sum = 0.0;
        for (double v : s) sum += v;
        p.first = n / sum;
        break;
    }
    case UNIFORM: {
        std::sort(s.begin(), s.end());
        if (!s.empty()) {
            p.first = s.front();
            p.second = s.back();
        }
        break;
    }
    case GAMMA: {
        double m, sd;
        meanSd(m, sd);
        p.first = (m / sd) * (m / sd);
        const double scale = sd * sd / m;
        if (scale != 0.0) p.second = scale;
        break;
    }
    default: p.first = -1.0; break;
    }
    return p;
}

}  // namespace statfit
