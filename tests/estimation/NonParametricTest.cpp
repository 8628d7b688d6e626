// Kernel and polynomial regression.
#include <gtest/gtest.h>

#include <cmath>

#include "MethodsProbe.h"
#include "StatisticalPrimitives.h"

using methodstest::gaussianSamples;
using methodstest::loadFrom;

namespace {

// Each test starts from the samples of gaussianSamples(150, 40.0, 6.0), set to regression type 1.
// Members are built in declaration order, so r exists before p binds to it.
class NonParametric : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // loadFrom reports success as 1. Anything else stops the test, so no test runs on a
        // regression without data.
        ASSERT_EQ(loadFrom(r, dir, gaussianSamples(150, 40.0, 6.0)), 1);
        r.setParameter(REGRESSION_TYPE, 1);
    }
    QTemporaryDir dir;
    ParameterRegression r;
    MethodsProbe p{r};
};

}  // namespace

TEST_F(NonParametric, UniformKernelWithUnitBandwidthReproducesTheHistogram)
{
    // Kernel 0 with factor 1 should make each Nadaraya-Watson value equal its histogram height,
    // with the abscissa unchanged.
    r.setParameter(KERNEL_TYPE, 0);
    r.setParameter(BANDWIDTH_FACTOR, 1.0);
    const PDF hist = p.samplesPDF();
    ASSERT_GE(hist.size(), 2u);
    for (size_t a = 0; a < hist.size(); ++a) {
        const PointD v = p.nadarayaWatsonValue(static_cast<int>(a));
        EXPECT_EQ(v.x, hist[a].x);
        // Neighbours lie exactly one bandwidth away, where the kernel is 0.
        EXPECT_NEAR(v.y, hist[a].y, 1e-15);
    }
}

TEST_F(NonParametric, KernelCurveIsAResampledDensityOnTheHistogramRange)
{
    // process returns 1 on success. The curve then has 500 points and starts at the first
    // histogram abscissa.
    ASSERT_EQ(r.process(), 1);
    const PDF c = r.getPDF();
    ASSERT_EQ(c.size(), 500u);
    EXPECT_EQ(c.front().x, p.samplesPDF().front().x);
    EXPECT_TRUE(statfit::curveIsFinite(c));
    // Six theoretical curves follow a type-1 run.
    EXPECT_EQ(r.getTheoreticalPDFs().size(), 6u);
}

TEST_F(NonParametric, InvalidKernelAveragesAllHistogramHeights)
{
    // Kernel 9 is no known kernel, and every estimate then equals the plain mean of all histogram
    // heights, computed here for comparison.
    r.setParameter(KERNEL_TYPE, 9);
    double mean = 0.0;
    for (const PointD& q : p.samplesPDF()) mean += q.y;
    mean /= static_cast<double>(p.samplesPDF().size());
    for (size_t a = 0; a < p.samplesPDF().size(); ++a)
        EXPECT_NEAR(p.nadarayaWatsonValue(static_cast<int>(a)).y, mean, 1e-12);
}

TEST_F(NonParametric, SecondRunUsesTheSameBandwidth)
{
    r.setParameter(BANDWIDTH_FACTOR, 2.5);
    r.process();
    const PDF first = r.getPDF();
    r.process();
    const PDF second = r.getPDF();
    // The factor is still 2.5 after two runs and both curves match exactly, so process leaves the
    // bandwidth setting alone.
    EXPECT_EQ(p.bandwidthFactor(), 2.5);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].y, second[i].y);
}

TEST_F(NonParametric, ZeroBandwidthGivesNoCurveInsteadOfNaN)
{
    // A factor of 0 leaves the curve empty instead of filling it with non-finite values.
    r.setParameter(BANDWIDTH_FACTOR, 0.0);
    r.process();
    EXPECT_TRUE(r.getPDF().empty());
}

TEST_F(NonParametric, InvalidMethodReturnsZeroAndLeavesTheCurveEmpty)
{
    // Method 7 is no known method. regressNonParametric returns 0 and writes no curve, yet process
    // still returns 1.
    r.setParameter(NONPARAMETRIC_METHOD, 7);
    EXPECT_EQ(p.regressNonParametric(), 0);
    EXPECT_TRUE(p.regressionPDF().empty());
    EXPECT_EQ(r.process(), 1);
}

TEST_F(NonParametric, PolynomialFitsAKnownParabolaExactly)
{
    // y = 1 + 2x - 0.5x^2 on 500 points of [0, 4).
    PDF& s = p.resampledPDF();
    s.clear();
    for (int i = 0; i < 500; ++i) {
        // x steps by 4 / 500 = 0.008, from 0 to 3.992.
        const double x = i * 4.0 / 500.0;
        s.push_back(PointD(x, 1.0 + 2.0 * x - 0.5 * x * x));
    }
    r.setParameter(POLYNOMIAL_DEGREE, 2);
    p.createPolynomialCoefficients();
    const cv::Mat& c = p.coefficients();
    // Coefficients come back as a column, constant term first, so rows 0, 1 and 2 hold 1, 2 and
    // -0.5.
    ASSERT_EQ(c.rows, 3);
    ASSERT_EQ(c.cols, 1);
    EXPECT_NEAR(c.at<double>(0, 0), 1.0, 1e-9);
    EXPECT_NEAR(c.at<double>(1, 0), 2.0, 1e-9);
    EXPECT_NEAR(c.at<double>(2, 0), -0.5, 1e-9);
}

TEST_F(NonParametric, NegativePolynomialValuesBecomeZero)
{
    // y = 1 - x^2 on [-2, 2): negative beyond |x| = 1.
    PDF& s = p.resampledPDF();
    s.clear();
    for (int i = 0; i < 500; ++i) {
        // x steps by 0.008 from -2, so c[250] lands at -2 + 250 * 0.008 = 0, the parabola's peak.
        const double x = -2.0 + i * 4.0 / 500.0;
        s.push_back(PointD(x, 1.0 - x * x));
    }
    // Method 1 is the polynomial fit. Its curve has negative values set to zero and is scaled to
    // area 1, as the checks below show.
    r.setParameter(NONPARAMETRIC_METHOD, 1);
    r.setParameter(POLYNOMIAL_DEGREE, 2);
    ASSERT_EQ(p.regressNonParametric(), 1);
    const PDF c = p.regressionPDF();
    ASSERT_EQ(c.size(), 500u);
    for (const PointD& q : c) {
        // A margin of 0.01 on each side of |x| = 1 skips the points next to the parabola's roots.
        if (std::fabs(q.x) > 1.01) {
            EXPECT_EQ(q.y, 0.0) << q.x;
        }
        if (std::fabs(q.x) < 0.99) {
            EXPECT_GT(q.y, 0.0) << q.x;
        }
    }
    // Area of 1 - x^2 over [-1, 1] is 4/3, so the peak becomes 3/4.
    EXPECT_NEAR(c[250].y, 0.75, 1e-3);
}

TEST_F(NonParametric, DegreeZeroIsTheMeanHeightNormalised)
{
    r.setParameter(NONPARAMETRIC_METHOD, 1);
    r.setParameter(POLYNOMIAL_DEGREE, 0);
    double mean = 0.0;
    for (const PointD& q : p.resampledPDF()) mean += q.y;
    // Dividing by 500 assumes the fixture's resampled histogram has 500 points.
    mean /= 500.0;
    p.createPolynomialCoefficients();
    ASSERT_EQ(p.coefficients().rows, 1);
    EXPECT_NEAR(p.coefficients().at<double>(0, 0), mean, 1e-12);
    ASSERT_EQ(p.regressNonParametric(), 1);
    const PDF c = p.regressionPDF();
    // A constant over [x0, x0 + 499 step] with area 1.
    const double width = p.resampledPDF().back().x - p.resampledPDF().front().x;
    // The loop stops one point short, so the last point is not checked.
    for (size_t i = 0; i + 1 < c.size(); ++i) EXPECT_NEAR(c[i].y, 1.0 / width, 1e-9);
}

// One parameterised case: name becomes the test-name suffix and degree the polynomial degree
// tried.
struct SingularCase {
    const char* name;
    int degree;
};

class NonParametricSingular : public NonParametric, public ::testing::WithParamInterface<SingularCase> {};

// Degrees -1, 500 (one per resampled point) and 2000000000 each leave process returning 1, with no
// curve and no coefficients.
TEST_P(NonParametricSingular, NoCrashAndNoCurve)
{
    r.setParameter(NONPARAMETRIC_METHOD, 1);
    r.setParameter(POLYNOMIAL_DEGREE, GetParam().degree);
    EXPECT_EQ(r.process(), 1);
    EXPECT_TRUE(r.getPDF().empty());
    EXPECT_TRUE(p.coefficients().empty());
}

INSTANTIATE_TEST_SUITE_P(Degrees, NonParametricSingular,
                         ::testing::Values(SingularCase{"Negative", -1}, SingularCase{"AsManyAsPoints", 500},
                                           SingularCase{"Huge", 2000000000}),
                         [](const ::testing::TestParamInfo<SingularCase>& i) { return i.param.name; });

TEST_F(NonParametric, CoefficientsAreCopiedWithTheObject)
{
    r.setParameter(NONPARAMETRIC_METHOD, 1);
    r.process();
    ASSERT_FALSE(p.coefficients().empty());
    ParameterRegression copy(r);
    ParameterRegression assigned;
    assigned = r;
    const double c0 = p.coefficients().at<double>(0, 0);
    p.coefficients().at<double>(0, 0) = 12345.0;
    // cv::Mat copies share data by default, so this checks that the copy and the assigned object
    // kept c0 after the original's entry was overwritten with 12345.
    EXPECT_EQ(MethodsProbe(copy).coefficients().at<double>(0, 0), c0);
    EXPECT_EQ(MethodsProbe(assigned).coefficients().at<double>(0, 0), c0);
}
