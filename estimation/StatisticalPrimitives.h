#pragma once

// Curve operations and densities shared by every estimation method. Curves
// are PDF vectors in ascending x. None of these functions throws; failures
// are reported by the documented return values.
#include <string>
#include <vector>

#include "StatisticalTypes.h"
#include "statfit_global.h"

namespace statfit {

// Display name of a distribution ("Gaussian", "Levy", "Gaussian Mixture",
// "Exponential", "Uniform", "Gamma"); "" for any other value.
STATFIT_EXPORT std::string distributionName(int type);
// Exact, case-sensitive inverse of distributionName; -2 for any other text.
STATFIT_EXPORT DISTRIBUTION_TYPE distributionFromName(const std::string& name);

// Smoothing kernels, 0 for |u| >= 1 (the Gaussian one is cut off there too):
// 0 uniform, 1 triangular, 2 Epanechnikov, 3 quadric, 4 triweight,
// 5 Gaussian, 6 cosine; -1 for every u with any other code.
STATFIT_EXPORT double kernelValue(int kernel, double u);

// Densities. gaussianDensity(x, m, s) = exp(-(x-m)^2/(2 s^2)) / sqrt(2 pi s^2);
// gammaDensity is GSL's gsl_ran_gamma_pdf (shape, scale), NaN instead of a
// GSL error for arguments GSL cannot evaluate.
STATFIT_EXPORT double gaussianDensity(double x, double mean, double sd);
STATFIT_EXPORT double gammaDensity(double x, double shape, double scale);
// The same for the points of one curve: log Gamma(shape) is computed once by
// gammaLnGamma (NaN for a shape GSL cannot take) and handed to every point;
// each value equals gammaDensity's to the last bit.
STATFIT_EXPORT double gammaLnGamma(double shape);
STATFIT_EXPORT double gammaDensity(double x, double shape, double scale, double lnGammaShape);

// The density of a distribution type at x for the types that are described
// by a vScalar alone (all but the Gaussian mixture, which gives 0 here, see
// gaussianMixtureDensity): -1 for a type outside 0..5. Levy is 0 within
// 0.0001 of its location and NaN below it; exponential and uniform are
// evaluated without a range check.
STATFIT_EXPORT double theoreticalDensity(int type, const vScalar& params, double x);

// Sum over the first `count` components ([mean, deviation, weight]) of
// weight * gaussianDensity; 0 without components or with count < 1.
// Components of weight 0 are skipped, so an empty cluster adds nothing (not
// 0 times an undefined density).
STATFIT_EXPORT double gaussianMixtureDensity(const std::vector<std::vector<double>>& components,
                                             int count, double x);

// Sum of |x[i-1] - x[i]| * (y[i-1] + y[i]) / 2; 0 for fewer than two points.
STATFIT_EXPORT double trapezoidArea(const PDF& curve);

// Divides every y by trapezoidArea / targetArea and returns the area. A zero
// or non-finite area leaves the curve unchanged (the caller tests the
// returned area).
STATFIT_EXPORT double normalizeCurve(PDF& curve, double targetArea = 1.0);

// Histogram density of `samples` with `bins` points over [min, max]
// (x_j = min + j*d, d = (max - min)/(bins - 1), each sample counting on the
// point trunc((s - min)/d)), scaled to trapezoid area targetArea. Returns 0
// and leaves `out` empty when no such histogram exists: fewer than two bins,
// no samples, all samples equal (zero step) or a non-finite step.
STATFIT_EXPORT int createHistogramPDF(const std::vector<double>& samples, int bins, PDF& out,
                                      double targetArea = 1.0);

// 0 if any y is exactly 0, else 1.
STATFIT_EXPORT int noZerosDetected(const PDF& curve);

// 1 if the curve has no NaN or infinite ordinate.
STATFIT_EXPORT bool curveIsFinite(const PDF& curve);

// Linear interpolation between the nearest points strictly left and right
// of x (an exact hit returns its y); 0 for an empty curve or outside it.
STATFIT_EXPORT double getInterpolatedValue(const PDF& curve, double x);

// Abscissa where a cumulative curve reaches p, interpolated between the
// nearest points below and above p; -999999 when a side is missing.
STATFIT_EXPORT double getQuantileValue(const PDF& cdf, double p);

// 500 points x_i = x_0 + i*(x_last - x_0)/500 (the last one step before
// x_last), y interpolated in the old curve; not renormalised. An empty curve
// stays empty.
STATFIT_EXPORT PDF resampleCurve(const PDF& curve);

// Rebuilds the shorter of the two curves on the abscissae of the longer one
// (`sample` is rebuilt when it is shorter, otherwise `regression`) and
// normalises the rebuilt curve.
STATFIT_EXPORT void equalizeCurves(PDF& regression, PDF& sample);

// Mean of |a[i].y - b[i].y| over the common indices where both y are
// non-zero; NaN when there is no such index.
STATFIT_EXPORT double meanAbsoluteDistance(const PDF& a, const PDF& b);

// The moment and quantile estimators of the parametric regression, applied
// to `samples` for a distribution type: Gaussian (mean, sd with divisor n),
// Levy (quantile method), exponential (rate), uniform (min, max), gamma
// (shape, scale); the mixture and any other type give first = -1. Levy and
// uniform sort `samples` ascending in place. Unwritten members stay 0.
STATFIT_EXPORT vScalar estimateDistributionParameters(int type, std::vector<double>& samples);

// Histogram bin count n/10 clamped to [lo, hi].
STATFIT_EXPORT int clampedBinCount(long long n, int current, int lo, int hi);

}  // namespace statfit
