// Density and cumulative curves of the generator, and the value lookup.
#include "VUMGeneratorEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns distribution descriptions (a type with parameters, a Gaussian mixture, a weighted pair of
// types, or a fitted regression result) into densities sampled at 500 points, turns a density into
// a cumulative curve, and reads a value off that curve at a given level. The createPDF builders
// evaluate point densities over a range; all but the fitted-result builder then rescale them to
// unit trapezoid area. isUsableDensity decides what cumulativeCurve accepts, and valueFromCurve
// interpolates inside the result. An empty curve is the failure signal passed between these steps,
// and -1.0 is the failure value of the lookups.
const int kCurvePoints = 500;
const double kTwoPi = 6.283185307179586;

// Normal density exp(-(x - mean)^2 / 2sd^2) / sqrt(2 pi sd^2); at x = mean with sd = 1 this is
// about 0.399.
double gaussian(double x, double mean, double sd)
{
    const double d = x - mean;
    return std::exp(-(d * d) / (2.0 * sd * sd)) / std::sqrt(kTwoPi * sd * sd);
}

// Gamma density with shape a and scale b through the log-gamma function.
double gamma(double x, double a, double b)
{
    // Zero left of the origin. At exactly 0 only shape 1 (the exponential case) has a finite
    // non-zero value, 1/b, and every other shape gets 0.
    if (x < 0.0) return 0.0;
    if (x == 0.0) return a == 1.0 ? 1.0 / b : 0.0;
    // Computed in logs to stay in range for large shapes: x^(a-1) e^(-x/b) / (Gamma(a) b^a) equals
    // exp((a-1) ln(x/b) - x/b - lnGamma(a)) / b.
    return std::exp((a - 1.0) * std::log(x / b) - x / b - std::lgamma(a)) / b;
}

// The 500 abscissae lower + i * step, step = (upper - lower) / 500 (the upper
// end itself is not sampled). Empty when the range is not an ascending
// finite interval.
bool curveGrid(const vScalar& range, double& lower, double& step)
{
    lower = range.first;
    // Example: range 0..10 gives step 0.02, so x runs 0, 0.02, ..., 9.98.
    step = (range.second - range.first) / kCurvePoints;
    // A reversed or empty range gives step <= 0 and fails, as does an infinity or NaN in either
    // bound.
    return std::isfinite(lower) && std::isfinite(range.second) && std::isfinite(step) && step > 0.0;
}

double trapezoidArea(const QVector<QPointF>& c)
{
    double area = 0.0;
    // Widths are absolute, so point order cannot flip the sign; a curve of fewer than two points
    // has area 0.
    for (int i = 1; i < c.size(); ++i)
        area += (c[i].y() + c[i - 1].y()) / 2.0 * std::fabs(c[i].x() - c[i - 1].x());
    return area;
}

// Divides by the trapezoid area; a curve whose area is not a positive
// finite number has no density to offer and comes back empty.
QVector<QPointF> normalised(QVector<QPointF> c)
{
    const double area = trapezoidArea(c);
    // The negated comparison also rejects a NaN area.
    if (!(area > 0.0) || !std::isfinite(area)) return QVector<QPointF>();
    for (QPointF& p : c) {
        p.setY(p.y() / area);
        // Dividing by a tiny area can still overflow a point to infinity, which voids the whole
        // curve.
        if (!std::isfinite(p.y())) return QVector<QPointF>();
    }
    return c;
}

bool validType(int t)
{
    // Accepts any value from GAUSSIAN to GAMMA inclusive in the enum's ordering.
    return t >= GAUSSIAN && t <= GAMMA;
}

}  // namespace

QVector<QPointF> VUMGeneratorEngine::createPDFFromInfo(DISTRIBUTION_TYPE t, vScalar params,
                                                       vScalar range)
{
    double lower = 0.0, step = 0.0;
    // An unknown distribution has no density (its "-1" would make a flat
    // curve and an invented value).
    if (!validType(t) || !curveGrid(range, lower, step)) return QVector<QPointF>();
    QVector<QPointF> c;
    c.reserve(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        const double x = lower + i * step;
        // For GAUSSIAN_MIXTURE the point density is always 0, so normalised returns an empty
        // curve; mixtures need the component overload.
        c.append(QPointF(x, getTheoreticalDistributionPDFValue(t, params, x)));
    }
    return normalised(c);
}

QVector<QPointF> VUMGeneratorEngine::createPDFFromInfo(DISTRIBUTION_TYPE t,
                                                       std::vector<vScalar> components,
                                                       vScalar range)
{
    double lower = 0.0, step = 0.0;
    if (t != GAUSSIAN_MIXTURE || !curveGrid(range, lower, step)) return QVector<QPointF>();
    QVector<QPointF> c;
    c.reserve(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        const double x = lower + i * step;
        double y = 0.0;
        // Each component is read as mean first, deviation second and weight third. The weights
        // need not sum to 1 because the curve is normalised afterwards.
        for (const vScalar& m : components) y += m.third * gaussian(x, m.first, m.second);
        c.append(QPointF(x, y));
    }
    return normalised(c);
}

QVector<QPointF> VUMGeneratorEngine::createPDFFromInfo(DISTRIBUTION_TYPE type1, vScalar params1,
                                                       DISTRIBUTION_TYPE type2, vScalar params2,
                                                       double weight, vScalar range)
{
    double lower = 0.0, step = 0.0;
    if (!validType(type1) || !validType(type2) || !curveGrid(range, lower, step))
        return QVector<QPointF>();
    QVector<QPointF> c;
    c.reserve(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        const double x = lower + i * step;
        // Weight 0 gives pure type1 and 1 gives pure type2; 0.25 mixes three parts type1 with one
        // part type2.
        c.append(QPointF(x, (1.0 - weight) * getTheoreticalDistributionPDFValue(type1, params1, x) +
                                weight * getTheoreticalDistributionPDFValue(type2, params2, x)));
    }
    while (!c.isEmpty() && c.front().y() < 0.0) c.removeFirst();
    while (!c.isEmpty() && c.back().y() < 0.0) c.removeLast();
    // Before this, negative points are dropped only from the two ends, which shortens the x range.
    // Negative points inside remain, and isUsableDensity refuses such a curve later.
    return normalised(c);
}

QVector<QPointF> VUMGeneratorEngine::createPDFFromParameters(RegressionResult r)
{
    const double a = r.parameters.first;
    const double b = r.parameters.second;
    vScalar range;
    switch (r.distribution) {
    case GAUSSIAN:
        // Mean a, deviation b, 4 deviations each side but not below 0: a = 10, b = 2 gives 2..18,
        // and a = 3, b = 2 gives 0..11.
        range.first = std::max(0.0, a - 4.0 * b);
        range.second = a + 4.0 * b;
        break;
    case LEVY:
        range.first = a;
        range.second = 10.0 * a;
        break;
    case GAUSSIAN_MIXTURE: {
        // With no components the range becomes 999999..0, which curveGrid refuses, so the result
        // is empty.
        double smallestMean = 999999.0, largestMean = 0.0, largestSd = 0.0;
        for (const vScalar& m : r.components) {
            smallestMean = std::min(smallestMean, m.first);
            largestMean = std::max(largestMean, m.first);
            largestSd = std::max(largestSd, m.second);
        }
        range.first = smallestMean - 4.0 * largestSd;
        range.second = largestMean + 4.0 * largestSd;
        break;
    }
    case EXPONENTIAL:
        range.first = b;
        range.second = 10.0 * b;
        break;
    case UNIFORM:
        range.first = a;
        range.second = b;
        break;
    case GAMMA: {
        // Shape a, scale b: mean a*b, standard deviation sqrt(a)*b.
        if (!(a > 0.0) || !(b > 0.0)) return QVector<QPointF>();
        const double mean = a * b;
        const double sd = std::sqrt(a) * b;
        // Example: shape 4, scale 2 gives mean 8, deviation 4 and range max(0, -8)..24 = 0..24.
        range.first = std::max(0.0, mean - 4.0 * sd);
        range.second = mean + 4.0 * sd;
        break;
    }
    default:
        return QVector<QPointF>();
    }
    double lower = 0.0, step = 0.0;
    if (!curveGrid(range, lower, step)) return QVector<QPointF>();
    QVector<QPointF> c;
    c.reserve(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        const double x = lower + i * step;
        // Uniform gets its flat height directly, e.g. 1/(5 - 1) = 0.25 on 1..5. The curve is not
        // normalised here; cumulativeCurve rescales it anyway.
        const double y = r.distribution == UNIFORM ? 1.0 / (b - a) : getTheoreticalDistributionPDFValue(r, x);
        c.append(QPointF(x, y));
    }
    return c;
}

QVector<QPointF> VUMGeneratorEngine::convertToQVector(std::vector<PointD> points)
{
    QVector<QPointF> c;
    // QVector sizes are int, so the reservation is capped at 2^30 elements. Larger inputs still
    // append, only without one upfront allocation.
    c.reserve(static_cast<int>(std::min<size_t>(points.size(), 1u << 30)));
    for (const PointD& p : points) c.append(QPointF(p.x, p.y));
    return c;
}

double VUMGeneratorEngine::getTheoreticalDistributionPDFValue(DISTRIBUTION_TYPE t, vScalar params,
                                                              double x)
{
    const double a = params.first;
    const double b = params.second;
    switch (t) {
    case GAUSSIAN:
        return gaussian(x, a, b);
    case LEVY: {
        const double d = x - a;
        // Below its location the Levy density is 0 (not the root of a
        // negative number).
        if (std::fabs(d) < 0.0001 || d < 0.0) return 0.0;
        // With d = x - location and scale b: sqrt(b / 2pi) e^(-b/2d) / d^1.5.
        return std::sqrt(b / kTwoPi) * std::exp(-b / (2.0 * d)) / std::sqrt(d * d * d);
    }
    case GAUSSIAN_MIXTURE:
        // A vScalar carries no components, so this lookup gives mixtures density 0.
        return 0.0;
    case EXPONENTIAL:
        // Here first is a rate: rate 0.5 at x = 2 gives 0.5 e^-1 ≈ 0.184.
        return a * std::exp(-a * x);
    case UNIFORM:
        return 1.0 / (b - a);
    case GAMMA:
        return gamma(x, a, b);
    default:
        // A negative value for an unknown type; isUsableDensity refuses any curve that contains
        // it.
        return -1.0;
    }
}

double VUMGeneratorEngine::getTheoreticalDistributionPDFValue(RegressionResult r, double x)
{
    const double a = r.parameters.first;
    const double b = r.parameters.second;
    switch (r.distribution) {
    case GAUSSIAN:
        return gaussian(x, a, b);
    case LEVY: {
        const double d = x - a;
        if (std::fabs(d) < 0.0001 || d < 0.0) return 0.0;
        return std::sqrt(b / kTwoPi) * std::exp(-b / (2.0 * d)) / std::pow(d, 1.5);
    }
    case GAUSSIAN_MIXTURE: {
        double y = 0.0;
        for (const vScalar& m : r.components) y += m.third * gaussian(x, m.first, m.second);
        return y;
    }
    case EXPONENTIAL:
        // Here first is a scale, not a rate as in the vScalar overload: scale 2 at x = 2 gives
        // e^-1 / 2 ≈ 0.184.
        return x < 0.0 ? 0.0 : std::exp(-x / a) / a;
    case UNIFORM:
        return 1.0 / (b - a);
    case GAMMA:
        return gamma(x, a, b);
    default:
        return -1.0;
    }
}

bool VUMGeneratorEngine::isUsableDensity(const QVector<QPointF>& pdf)
{
    if (pdf.isEmpty()) return false;
    for (int i = 0; i < pdf.size(); ++i) {
        const QPointF& p = pdf[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || p.y() < 0.0) return false;
        // Strictly rising x is what lets valueFromCurve treat the cumulative curve as a monotone
        // map from x to level.
        if (i > 0 && !(p.x() > pdf[i - 1].x())) return false;
    }
    // A single point has no area, so it only needs a positive height.
    if (pdf.size() == 1) return pdf.front().y() > 0.0;
    const double area = trapezoidArea(pdf);
    return area > 0.0 && std::isfinite(area);
}

QVector<QPointF> VUMGeneratorEngine::cumulativeCurve(const QVector<QPointF>& pdf)
{
    if (!isUsableDensity(pdf)) return QVector<QPointF>();
    QVector<QPointF> cdf(pdf);
    // This is a running sum of heights, not of trapezoids; on the even 500-point grid the common
    // step cancels in the division below. Example: heights 1, 2, 1 give 1, 3, 4 and then 0.25,
    // 0.75, 1. The first point keeps its own share rather than 0.
    for (int i = 1; i < cdf.size(); ++i) cdf[i].setY(cdf[i - 1].y() + pdf[i].y());
    const double last = cdf.back().y();
    if (!(last > 0.0) || !std::isfinite(last)) return QVector<QPointF>();
    for (QPointF& p : cdf) p.setY(p.y() / last);
    // Exactly 1 at the end, whatever the rounding of the division.
    cdf.back().setY(1.0);
    return cdf;
}

double VUMGeneratorEngine::valueFromCurve(const QVector<QPointF>& cdf, int increases, double p)
{
    if (cdf.isEmpty()) return -1.0;
    if (cdf.size() == 1) return cdf.front().x();
    // A parameter that increases reads its curve at p, and one that decreases reads it at 1 - p: p
    // = 0.9 reads level 0.9 or 0.1.
    const double target = increases != 0 ? p : 1.0 - p;
    if (!std::isfinite(target)) return -1.0;

    int below = -1, above = -1;
    double belowDistance = 999999.0, aboveDistance = 999999.0;
    // Finds, by level, the closest point strictly below the target and the closest strictly above
    // it. On a non-decreasing curve, <= keeps the last of equal levels below and < keeps the first
    // of equal levels above, so the pair brackets the target as tightly as possible.
    for (int i = 0; i < cdf.size(); ++i) {
        const double y = cdf[i].y();
        const double d = std::fabs(y - target);
        if (y < target && d <= belowDistance) {
            below = i;
            belowDistance = d;
        } else if (y > target && d < aboveDistance) {
            above = i;
            aboveDistance = d;
        }
    }
    // A target below the whole curve clamps to the first x, and one above the whole curve clamps
    // to the last x.
    if (below < 0 && above >= 0) return cdf.front().x();
    if (above < 0 && below >= 0) return cdf.back().x();
    if (below < 0 && above < 0)
        // Every level equals the target (a flat curve): the nearest end.
        return target <= cdf.front().y() ? cdf.front().x() : cdf.back().x();
    const QPointF& lo = cdf[below];
    const QPointF& hi = cdf[above];
    // Interpolates linearly between the bracketing points: levels 0.25 at x = 0 and 0.75 at x = 1
    // with target 0.5 give 0 + 0.25 * 1 / 0.5 = 0.5. Because lo.y < target < hi.y, the divisor is
    // not zero.
    return lo.x() + (target - lo.y()) * (hi.x() - lo.x()) / (hi.y() - lo.y());
}

double VUMGeneratorEngine::getValue(int index, double p)
{
    // An index outside the parameter list gives -1, the same failure value valueFromCurve uses.
    if (index < 0 || index >= static_cast<int>(parameters.size())) return -1.0;
    const PARAMETER_INFO& info = parameters[static_cast<size_t>(index)];
    return valueFromCurve(info.cdf, info.increases, p);
}
