// Curve primitives, densities, kernels and estimators. Expected values are
// worked by hand (or with python3's math module, quoted with the case).
#include <gtest/gtest.h>

#include <gsl/gsl_randist.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "StatisticalPrimitives.h"

using namespace statfit;

namespace {

// Builds a PDF from (x, y) pairs kept in the given order, with no sorting, so tests can pass
// unsorted or single-point curves to the primitives.
PDF curve(std::initializer_list<std::pair<double, double>> pts)
{
    PDF c;
    for (const auto& p : pts) c.emplace_back(p.first, p.second);
    return c;
}

}  // namespace

// Names must match exactly: a lower-case name, a trailing space or "null" all map to
// UNDEFINED_DISTRIBUTION, and codes 7 and -2 give an empty name.
TEST(CoreNames, DisplayNamesAndCodes)
{
    EXPECT_EQ(distributionFromName("Gaussian Mixture"), GAUSSIAN_MIXTURE);
    EXPECT_EQ(distributionFromName("gaussian"), UNDEFINED_DISTRIBUTION);
    EXPECT_EQ(distributionFromName("null"), UNDEFINED_DISTRIBUTION);
    EXPECT_EQ(distributionFromName("Gamma "), UNDEFINED_DISTRIBUTION);
    EXPECT_EQ(distributionFromName("Levy"), LEVY);
    EXPECT_EQ(distributionName(7), "");
    EXPECT_EQ(distributionName(-2), "");
    EXPECT_EQ(distributionName(3), "Exponential");
    // Codes 0 to 5 round-trip through their display names.
    for (int t = 0; t < 6; ++t) EXPECT_EQ(distributionFromName(distributionName(t)), t);
}

struct KernelCase {
    const char* name;
    int code;
    double u;
    double expected;
};

class CoreKernel : public ::testing::TestWithParam<KernelCase> {};

// Codes used below: 0 uniform, 1 triangular, 2 Epanechnikov, 3 quadric, 4 triweight, 5 Gaussian, 6
// cosine; any other code, inside or outside [-1, 1], gives -1.
TEST_P(CoreKernel, Value) { EXPECT_NEAR(kernelValue(GetParam().code, GetParam().u), GetParam().expected, 1e-12); }

// Worked at u = 0.5: Epanechnikov 0.75 * 0.75 = 0.5625, quadric 15/16 * 0.75^2 = 0.52734375,
// triweight 35/32 * 0.75^3 = 0.46142578125, cosine pi/4 * cos(pi/4). The uniform kernel is 0 at
// |u| = 1 and the Gaussian is 0 there, so both are cut off at the boundary.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreKernel,
    ::testing::Values(KernelCase{"GaussianAtOneIsCutOff", 5, 1.0, 0.0},
                      KernelCase{"GaussianAtZero", 5, 0.0, 0.3989422804014327},
                      KernelCase{"UniformHalf", 0, 0.5, 0.5},
                      KernelCase{"UniformAtMinusOne", 0, -1.0, 0.0},
                      KernelCase{"Triangular", 1, -0.5, 0.5},
                      KernelCase{"Epanechnikov", 2, 0.5, 0.5625},
                      KernelCase{"Quadric", 3, 0.5, 0.52734375},
                      KernelCase{"Triweight", 4, 0.5, 0.46142578125},
                      KernelCase{"Cosine", 6, 0.5, 0.5553603672697958},
                      KernelCase{"UnknownCodeInside", 7, 0.2, -1.0},
                      KernelCase{"UnknownCodeOutside", -1, 3.0, -1.0}),
    [](const ::testing::TestParamInfo<KernelCase>& i) { return std::string(i.param.name); });

struct DensityCase {
    const char* name;
    int type;
    // The four distribution parameters, read as first..fourth by the density.
    vScalar p;
    double x;
    double expected;
};

class CoreDensity : public ::testing::TestWithParam<DensityCase> {};

TEST_P(CoreDensity, Value)
{
    const DensityCase& c = GetParam();
    EXPECT_NEAR(theoreticalDensity(c.type, c.p, c.x), c.expected, 1e-12);
}

// Worked cases: exponential rate 2 at x = -1 gives 2 e^2 because no x >= 0 check is made; uniform
// on [1, 3] gives 1/(3 - 1) even at 10; gamma shape 2 scale 1 at x = 1 is x e^-x = e^-1; a mixture
// through this entry point has no components and gives 0; type 6 and the undefined type give -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreDensity,
    ::testing::Values(
        // exp(-1/8)/sqrt(8 pi)
        DensityCase{"Gaussian", GAUSSIAN, {0, 2, 0, 0}, 1.0, 0.17603266338214976},
        // sqrt(1/(2 pi)) exp(-1/2)
        DensityCase{"Levy", LEVY, {0, 1, 0, 0}, 1.0, 0.24197072451914337},
        DensityCase{"LevyNearLocationIsZero", LEVY, {2, 1, 0, 0}, 2.00009, 0.0},
        DensityCase{"ExponentialWithoutRangeCheck", EXPONENTIAL, {2, 0, 0, 0}, -1.0, 2.0 * std::exp(2.0)},
        DensityCase{"UniformOutsideItsBounds", UNIFORM, {1, 3, 0, 0}, 10.0, 0.5},
        DensityCase{"GammaShapeOneAtZero", GAMMA, {1, 2, 0, 0}, 0.0, 0.5},
        DensityCase{"GammaShapeTwoAtZero", GAMMA, {2, 2, 0, 0}, 0.0, 0.0},
        DensityCase{"GammaBelowZero", GAMMA, {2, 1, 0, 0}, -1.0, 0.0},
        DensityCase{"GammaShapeTwoScaleOne", GAMMA, {2, 1, 0, 0}, 1.0, std::exp(-1.0)},
        DensityCase{"MixtureWithoutComponents", GAUSSIAN_MIXTURE, {0, 1, 0, 0}, 0.0, 0.0},
        DensityCase{"TypeSix", 6, {0, 1, 0, 0}, 0.0, -1.0},
        DensityCase{"UndefinedType", UNDEFINED_DISTRIBUTION, {0, 1, 0, 0}, 0.0, -1.0}),
    [](const ::testing::TestParamInfo<DensityCase>& i) { return std::string(i.param.name); });

// Invalid inputs give NaN rather than stopping the process: a Levy point below its location, a
// gamma shape of -1 or 0, and a Gaussian sigma of 0.
TEST(CoreDensity, UndefinedArgumentsGiveNaNNotAnAbort)
{
    EXPECT_TRUE(std::isnan(theoreticalDensity(LEVY, {0, 1, 0, 0}, -1.0)));
    EXPECT_TRUE(std::isnan(gammaDensity(1.0, -1.0, 1.0)));  // GSL would raise an error
    EXPECT_TRUE(std::isnan(gammaDensity(1.0, 0.0, 1.0)));
    EXPECT_TRUE(std::isnan(theoreticalDensity(GAUSSIAN, {0, 0, 0, 0}, 1.0)));
}

TEST(CoreDensity, MixtureSkipsEmptyComponentsAndHonoursTheCount)
{
    // Each component is {mean, sd, weight}; the third has sd 0 and weight 0.
    const std::vector<std::vector<double>> comps = {{0, 1, 0.5}, {10, 1, 0.5}, {5, 0, 0}};
    // 0.5 / sqrt(2 pi) + 0.5 exp(-50) / sqrt(2 pi)
    const double expected = 0.5 * 0.3989422804014327 * (1.0 + std::exp(-50.0));
    EXPECT_NEAR(gaussianMixtureDensity(comps, 3, 0.0), expected, 1e-15);
    // At x = 5 the zero-sd component would divide by zero if it were evaluated, so a non-NaN
    // result shows it is skipped.
    EXPECT_FALSE(std::isnan(gaussianMixtureDensity(comps, 3, 5.0)));
    // The count limits how many components are used: 1 keeps only the first, 0 gives 0, and 99 is
    // capped at the vector's three entries.
    EXPECT_NEAR(gaussianMixtureDensity(comps, 1, 0.0), 0.5 * 0.3989422804014327, 1e-15);
    EXPECT_EQ(gaussianMixtureDensity(comps, 0, 0.0), 0.0);
    EXPECT_EQ(gaussianMixtureDensity(comps, 99, 0.0), gaussianMixtureDensity(comps, 3, 0.0));
}

TEST(CoreCurve, TrapezoidAreaAndNormalisation)
{
    // (1 + 3) / 2 * 2 = 4; a single point encloses no area.
    EXPECT_EQ(trapezoidArea(curve({{0, 1}, {2, 3}})), 4.0);
    EXPECT_EQ(trapezoidArea(curve({{0, 1}})), 0.0);
    PDF c = curve({{0, 1}, {2, 3}});
    // normalizeCurve returns the area it divided by, so 1/4 and 3/4 follow.
    EXPECT_EQ(normalizeCurve(c), 4.0);
    EXPECT_EQ(c[0].y, 0.25);
    EXPECT_EQ(c[1].y, 0.75);

    PDF zero = curve({{0, 0}, {1, 0}});
    EXPECT_EQ(normalizeCurve(zero), 0.0);
    EXPECT_EQ(zero[0].y, 0.0);  // unchanged, no NaN
    EXPECT_EQ(zero[1].y, 0.0);
}

TEST(CoreHistogram, OneCountPerPointOverThreeSamples)
{
    PDF h;
    // Three bins over [1, 3] put centres at 1, 2, 3 with one count each; the trapezoid area is 2,
    // so each y is 0.5. A return of 1 means success.
    ASSERT_EQ(createHistogramPDF({1, 2, 3}, 3, h), 1);
    ASSERT_EQ(h.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(h[j].x, 1.0 + j);
        EXPECT_EQ(h[j].y, 0.5);
    }
}

TEST(CoreHistogram, EmptyBinAndTruncation)
{
    // d = 1; counts 1, 2, 0, 1; area 1.5 + 1 + 0.5 = 3.
    PDF h;
    // 1.99 lands in bin 1, not bin 2, so the bin index is truncated rather than rounded; the empty
    // bin 2 makes noZerosDetected report 0.
    ASSERT_EQ(createHistogramPDF({0, 1, 1.99, 3}, 4, h), 1);
    EXPECT_DOUBLE_EQ(h[0].y, 1.0 / 3);
    EXPECT_DOUBLE_EQ(h[1].y, 2.0 / 3);
    EXPECT_EQ(h[2].y, 0.0);
    EXPECT_DOUBLE_EQ(h[3].y, 1.0 / 3);
    EXPECT_EQ(noZerosDetected(h), 0);
}

TEST(CoreHistogram, NoHistogramWithoutAStep)
{
    // The output starts non-empty to show that a failed build clears it.
    PDF h = curve({{1, 1}});
    // Failure cases, each returning 0: a zero range, no samples, a single bin (no step between
    // centres), and a range too wide for a double.
    EXPECT_EQ(createHistogramPDF({2, 2, 2}, 15, h), 0);
    EXPECT_TRUE(h.empty());
    EXPECT_EQ(createHistogramPDF({}, 15, h), 0);
    EXPECT_EQ(createHistogramPDF({1, 2}, 1, h), 0);
    EXPECT_EQ(createHistogramPDF({-1.7e308, 1.7e308}, 15, h), 0);  // step overflows
}

TEST(CoreHistogram, ScaledToTarget)
{
    PDF h;
    // The optional last argument is the target area: area 2 doubles the 0.5 of the unscaled case.
    ASSERT_EQ(createHistogramPDF({1, 2, 3}, 3, h, 2.0), 1);
    EXPECT_EQ(h[1].y, 1.0);
}

struct InterpCase {
    const char* name;
    double x;
    double expected;
};

class CoreInterpolation : public ::testing::TestWithParam<InterpCase> {};

TEST_P(CoreInterpolation, Value)
{
    // Worked: at 0.5 the value is 0.25 + 0.5 * (2 - 0.25) = 1.125; at 2 it is 2 + 0.5 * (4 - 2) =
    // 3. Outside [0, 3] the result is 0.
    const PDF c = curve({{0, 0.25}, {1, 2}, {3, 4}});
    EXPECT_DOUBLE_EQ(getInterpolatedValue(c, GetParam().x), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreInterpolation,
                         ::testing::Values(InterpCase{"FirstAbscissaExact", 0.0, 0.25},
                                           InterpCase{"OneStepLeftOfTheCurve", -1.0, 0.0},
                                           InterpCase{"Inside", 0.5, 1.125},
                                           InterpCase{"SecondSegment", 2.0, 3.0},
                                           InterpCase{"LastAbscissaExact", 3.0, 4.0},
                                           InterpCase{"RightOfTheCurve", 3.5, 0.0}),
                         [](const ::testing::TestParamInfo<InterpCase>& i) { return std::string(i.param.name); });

TEST(CoreInterpolation, EmptyCurveAndUnsortedCurve)
{
    // An empty curve also gives 0.
    EXPECT_EQ(getInterpolatedValue(PDF(), 1.0), 0.0);
    // The scan takes the nearest point on each side whatever the order.
    const PDF c = curve({{3, 4}, {0, 0}, {1, 2}});
    EXPECT_DOUBLE_EQ(getInterpolatedValue(c, 2.0), 3.0);
}

TEST(CoreQuantile, Lookups)
{
    // getQuantileValue inverts the CDF linearly between the points bracketing p: 0.25 falls
    // halfway between (0, 0) and (1, 0.5), so the result is 0.5.
    const PDF cdf = curve({{0, 0}, {1, 0.5}, {2, 1}});
    EXPECT_DOUBLE_EQ(getQuantileValue(cdf, 0.25), 0.5);
    EXPECT_DOUBLE_EQ(getQuantileValue(cdf, 0.75), 1.5);
    // A point exactly at p counts on neither side.
    EXPECT_DOUBLE_EQ(getQuantileValue(cdf, 0.5), 1.0);
    // -999999 marks a failed lookup: p below the first CDF value, p equal to the last value (no
    // point lies strictly above it), or an empty curve.
    EXPECT_EQ(getQuantileValue(curve({{0, 0.1}, {1, 1}}), 0.05), -999999.0);
    EXPECT_EQ(getQuantileValue(cdf, 1.0), -999999.0);
    EXPECT_EQ(getQuantileValue(PDF(), 0.5), -999999.0);
}

TEST(CoreResample, FiveHundredPointsEndingOneStepShort)
{
    // The curve is resampled into 500 points from the first x with step (last - first) / 500, so
    // the last x is 0.998, not 1; on the line y = x each value equals its abscissa.
    const PDF r = resampleCurve(curve({{0, 0}, {1, 1}}));
    ASSERT_EQ(r.size(), 500u);
    EXPECT_EQ(r.front().x, 0.0);
    EXPECT_DOUBLE_EQ(r.back().x, 0.998);
    for (size_t i = 0; i < r.size(); i += 37) EXPECT_NEAR(r[i].y, r[i].x, 1e-15);
    EXPECT_TRUE(resampleCurve(PDF()).empty());
}

TEST(CoreResample, MatchesThePointwiseScan)
{
    PDF c;
    // Uneven spacing (0.3 i^2) checks that each resampled value equals the pointwise lookup bit
    // for bit.
    for (int i = 0; i < 17; ++i) c.emplace_back(0.3 * i * i, std::sin(i));
    const PDF r = resampleCurve(c);
    for (const PointD& p : r) EXPECT_EQ(p.y, getInterpolatedValue(c, p.x));
}

TEST(CoreEqualize, ShorterCurveIsRebuiltAndNormalised)
{
    PDF regression = curve({{0, 1}, {1, 1}, {2, 1}});
    PDF sample = curve({{0, 0}, {2, 4}});
    // The sample curve has fewer points, so it is rebuilt on the regression curve's abscissas and
    // normalised; the regression curve is left as it was.
    equalizeCurves(regression, sample);
    ASSERT_EQ(sample.size(), 3u);
    // Interpolated 0, 2, 4 on x = 0, 1, 2: area 4 -> 0, 0.5, 1.
    EXPECT_DOUBLE_EQ(sample[1].y, 0.5);
    EXPECT_DOUBLE_EQ(sample[2].y, 1.0);
    EXPECT_EQ(regression[0].y, 1.0);  // untouched
}

TEST(CoreDistance, MeanOverCommonNonZeroPoints)
{
    const PDF a = curve({{0, 1}, {1, 0}, {2, 2}});
    const PDF b = curve({{0, 2}, {1, 5}, {2, 2}, {3, 9}});
    // Only x = 0 and x = 2 count: x = 1 is skipped because a is 0 there, and x = 3 exists only in
    // b. The mean of |1 - 2| and |2 - 2| is 0.5. With no common points the result is NaN.
    EXPECT_DOUBLE_EQ(meanAbsoluteDistance(a, b), 0.5);
    EXPECT_TRUE(std::isnan(meanAbsoluteDistance(a, PDF())));
}

struct EstimatorCase {
    const char* name;
    int type;
    std::vector<double> samples;
    vScalar expected;
};

class CoreEstimator : public ::testing::TestWithParam<EstimatorCase> {};

TEST_P(CoreEstimator, Parameters)
{
    // A copy, because the estimator may sort its input in place.
    std::vector<double> s = GetParam().samples;
    const vScalar p = estimateDistributionParameters(GetParam().type, s);
    EXPECT_DOUBLE_EQ(p.first, GetParam().expected.first);
    EXPECT_DOUBLE_EQ(p.second, GetParam().expected.second);
    EXPECT_DOUBLE_EQ(p.third, GetParam().expected.third);
    EXPECT_DOUBLE_EQ(p.fourth, GetParam().expected.fourth);
}

// Gaussian sigma uses divisor n: (2.25 + 0.25 + 0.25 + 2.25) / 4 = 1.25. The exponential rate is 1
// / mean = 1/3; uniform bounds are the minimum and maximum whatever the order; types without a
// parameter vector return first = -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreEstimator,
    ::testing::Values(
        EstimatorCase{"GaussianDivisorN", GAUSSIAN, {1, 2, 3, 4}, {2.5, std::sqrt(1.25), 0, 0}},
        EstimatorCase{"GaussianZeroSigmaLeftZero", GAUSSIAN, {2, 2}, {2, 0, 0, 0}},
        EstimatorCase{"ExponentialRate", EXPONENTIAL, {2, 4}, {1.0 / 3, 0, 0, 0}},
        EstimatorCase{"UniformBounds", UNIFORM, {3, 1, 2}, {1, 3, 0, 0}},
        // (m/sd)^2 = 6.25/1.25, sd^2/m = 1.25/2.5
        EstimatorCase{"GammaMoments", GAMMA, {1, 2, 3, 4}, {5, 0.5, 0, 0}},
        EstimatorCase{"MixtureHasNoVector", GAUSSIAN_MIXTURE, {1, 2}, {-1, 0, 0, 0}},
        EstimatorCase{"UnknownType", 9, {1, 2}, {-1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<EstimatorCase>& i) { return std::string(i.param.name); });

TEST(CoreEstimator, LevyQuantileMethod)
{
    // Samples 1..30: 15 bins over [1, 30] (d = 29/14); the running sum of the
    // normalised histogram, rescaled to end at 1, has c_0 = 2/30 > 0.04 so
    // (max(0.9 - d, 0), 0) is put in front. Reference values from a separate
    // python3 transcription of the method.
    std::vector<double> s;
    // Pushed in descending order so the sortedness check below shows the in-place sort.
    for (int i = 30; i >= 1; --i) s.push_back(i);
    const vScalar p = estimateDistributionParameters(LEVY, s);
    EXPECT_DOUBLE_EQ(p.first, 0.9);
    EXPECT_NEAR(p.second, 8.265676282604941, 1e-12);
    EXPECT_NEAR(p.third, 2.90779913866759, 1e-12);
    EXPECT_EQ(p.fourth, 0.0);
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));  // sorted in place
}

TEST(CoreBins, ClampedBinCount)
{
    // The results stay within the range given by the third and fourth arguments and never exceed
    // the second: 180 samples give 18, 149 are raised to 15, 5000 are capped at 20, or at 17 when
    // the second argument is 17.
    EXPECT_EQ(clampedBinCount(149, 500, 15, 20), 15);
    EXPECT_EQ(clampedBinCount(180, 500, 15, 20), 18);
    EXPECT_EQ(clampedBinCount(5000, 500, 15, 20), 20);
    EXPECT_EQ(clampedBinCount(5000, 17, 15, 20), 17);
    EXPECT_EQ(clampedBinCount(0, 500, 15, 50), 15);
}

TEST(CoreDensity, GammaCurveWithItsLnGammaOnceIsGslBitForBit)
{
    // The reference is GSL's own density, point by point.
    const double shapes[] = {0.3, 0.5, 1.0, 1.5, 2.0, 7.25, 40.0, 170.5, -0.5};
    const double scales[] = {0.01, 1.0, 3.7, 1e3};
    const double xs[] = {0.0, 1e-300, 1e-3, 0.2, 1.0, 2.5, 13.0, 400.0, 1e4};
    for (double a : shapes)
        for (double b : scales) {
            // The log-gamma depends only on the shape, so it is computed once and reused for every
            // x.
            const double lnGamma = gammaLnGamma(a);
            for (double x : xs) {
                const double want = gsl_ran_gamma_pdf(x, a, b);
                const double got = gammaDensity(x, a, b, lnGamma);
                // memcmp compares raw bits, so NaN results and signed zeros must match exactly;
                // EXPECT_EQ on doubles would fail on NaN == NaN.
                EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << a << " " << b << " " << x;
            }
        }
    // -2 is a pole of the gamma function; a NaN log-gamma and a NaN shape both carry through to a
    // NaN density.
    EXPECT_TRUE(std::isnan(gammaLnGamma(-2.0)));  // GSL would raise an error
    EXPECT_TRUE(std::isnan(gammaDensity(1.0, -2.0, 1.0, gammaLnGamma(-2.0))));
    EXPECT_TRUE(std::isnan(gammaDensity(1.0, std::nan(""), 1.0, 0.0)));
}
