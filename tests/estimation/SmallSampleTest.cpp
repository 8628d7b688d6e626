// Small-sample regression: the deterministic steps against independently
// computed figures, the draws, the candidate choice and the curves.
#include <gtest/gtest.h>

#include <cmath>

#include "MethodsProbe.h"
#include "StatisticalPrimitives.h"

using methodstest::gaussianLiterature;
using methodstest::gaussianSamples;
using methodstest::loadFrom;

TEST(SmallSample, SampleMeanAndPopulationDeviation)
{
    smallSampleRegression s;
    s.setDataSamples({2.0, 4.0});
    SmallSampleProbe p(s);
    // For {2, 4} the mean is 3. The deviation is sqrt((1 + 1) / 2) = 1, the population form; the
    // sample form would give sqrt(2).
    EXPECT_EQ(p.sampleMean(), 3.0);
    EXPECT_EQ(p.sampleStd(), 1.0);
}

TEST(SmallSample, PseudoXOfASampleAtTheMeanLiesInTheJitterRange)
{
    smallSampleRegression s;
    // All eight samples equal 5, so each one sits exactly at the mean.
    s.setDataSamples({5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0});
    s.createXFromSamples();
    SmallSampleProbe p(s);
    ASSERT_EQ(p.xValues().size(), 8u);
    for (double x : p.xValues()) {
        // Allowing 1e-12 of slack, every X must lie between 1/1.0499 − 1 ≈ −0.0475 and 1/0.95 − 1
        // ≈ 0.0526.
        EXPECT_GE(x, 1.0 / 1.0499 - 1.0 - 1e-12);
        EXPECT_LE(x, 1.0 / 0.95 - 1.0 + 1e-12);
    }
}

TEST(SmallSample, DeterministicStepsMatchTheReferenceComputation)
{
    // Figures from tests/estimation/methods_reference.py
    // (small_sample_reference): C-runtime rand seeded with 1000, the pseudo
    // X values, the 100 x 100 fit of X and the initial line.
    const std::vector<double> ys = {31.0, 35.5, 29.25, 40.0, 33.75, 38.5, 30.5, 36.0, 34.25, 32.0, 37.5, 39.0};
    // The reference X values are listed in the same order as ys.
    const double expectedX[] = {-0.090624411014298523, 0.050273265201580604, -0.18714630515442454,
                                0.20611182088837404,   -0.030231689023318156, 0.12217477471339444,
                                -0.15298188561506368,  0.049838277516729056,  -0.059017032249615527,
                                -0.047296517794342588, 0.04840100499720331,   0.10931630738230441};
    smallSampleRegression s;
    s.setDataSamples(ys);
    s.createXFromSamples();
    SmallSampleProbe p(s);
    ASSERT_EQ(p.xValues().size(), ys.size());
    // A tolerance of 1e-15 on values near 0.1 leaves room for only a few units in the last place.
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(p.xValues()[i], expectedX[i], 1e-15) << i;
    EXPECT_NEAR(p.xMean(), 0.0015681341540435708, 1e-15);
    // calculateXAlt has to run before xParameters is read, because it is what fills the fitted X
    // mean and spread.
    p.calculateXAlt();
    EXPECT_NEAR(p.xParameters().first, 0.001176100615532678, 1e-15);
    EXPECT_NEAR(p.xParameters().second, 0.12576084598789061, 1e-14);
    // The initial parameters are near 35 and 30, so the tolerance is looser here, at 1e-9.
    const vScalar init = p.initialParameters();
    EXPECT_NEAR(init.first, 34.724333487104481, 1e-9);
    EXPECT_NEAR(init.second, 29.652977144176411, 1e-9);
}

TEST(SmallSample, MixtureValueWithoutWeightIsTheYDensity)
{
    smallSampleRegression s;
    s.setDataSamples({1.0, 2.0, 3.0});
    SmallSampleProbe p(s);
    // Y is Gaussian with mean 2 and spread 0.5. Q is exponential with a first parameter of 1, and
    // its density at 2.3 is checked as exp(−2.3) ≈ 0.100.
    p.yParameters() = vScalar(2.0, 0.5, 0.0, 0.0);
    p.qDistribution() = EXPONENTIAL;
    p.qParameters() = vScalar(1.0, 0.0, 0.0, 0.0);
    const double y = statfit::gaussianDensity(2.3, 2.0, 0.5);
    // With weight 0, or with the third argument true (even at weight 0.7), the value is exactly
    // the Y density, about 0.666 at 2.3.
    EXPECT_EQ(p.pValue(2.3, 0.0, false), y);
    EXPECT_EQ(p.pValue(2.3, 0.7, true), y);
    // At weight 0.2 the value is the blend 0.8·Y + 0.2·Q.
    EXPECT_NEAR(p.pValue(2.3, 0.2, false), 0.8 * y + 0.2 * std::exp(-2.3), 1e-15);
}

TEST(SmallSample, InverseCdfDrawsStayOnTheGrid)
{
    smallSampleRegression s;
    s.setDataSamples({1.0, 2.0, 3.0});
    SmallSampleProbe p(s);
    p.yParameters() = vScalar(10.0, 2.0, 0.0, 0.0);
    p.qDistribution() = GAUSSIAN;
    p.qParameters() = vScalar(11.0, 1.0, 0.0, 0.0);
    for (int k = 0; k < 2000; ++k) {
        // Each draw must stay between 10 − 6 = 4 and 4 + 19 · 0.6 = 15.4, the bounds this test
        // sets for the grid.
        const double v = p.drawFromY(0.1);
        ASSERT_GE(v, 10.0 - 6.0);
        ASSERT_LE(v, 10.0 - 6.0 + 19 * 0.6);
    }
    // A spread of NaN cannot be inverted: the mean comes back at once.
    p.yParameters() = vScalar(10.0, std::nan(""), 0.0, 0.0);
    // With a NaN spread, the draw returns the Y mean of 10 exactly.
    EXPECT_EQ(p.drawFromY(0.1), 10.0);
}

TEST(SmallSample, ChosenCandidateIsNeverTheInitialOne)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        smallSampleRegression s;
        // Each seed gives a different sample set, so the property is checked on four independent
        // runs.
        s.setDataSamples(gaussianSamples(20, 30.0, 3.0, seed));
        s.createXFromSamples();
        s.process(-1);
        SmallSampleProbe p(s);
        ASSERT_EQ(p.chosen().size(), 6u);
        // Elements 4 and 5 of the chosen candidate must not both be zero.
        EXPECT_FALSE(p.chosen()[4] == 0.0 && p.chosen()[5] == 0.0) << seed;
        // 24 grid cells were estimated; the first sorted entry was removed.
        EXPECT_EQ(p.candidates().size(), 24u);
        // The result curve of the run has 500 points.
        EXPECT_EQ(s.getPDF().size(), 500u);
    }
}

TEST(SmallSample, ResultCurvesAndTexts)
{
    smallSampleRegression s;
    s.setDataSamples(gaussianSamples(25, 30.0, 3.0));
    s.setXParameters(GAUSSIAN, vScalar(31.0, 3.5, 0.0, 0.0));
    s.process(-1);
    SmallSampleProbe p(s);
    const PDF c = s.getPDF();
    ASSERT_EQ(c.size(), 500u);
    // Trapezoid integration of the result curve must give 1 to within 1e-12, so the curve is
    // normalised.
    EXPECT_NEAR(statfit::trapezoidArea(c), 1.0, 1e-12);
    const PDF q = s.getPDF_Q();
    EXPECT_EQ(q.size(), 500u);
    EXPECT_EQ(s.getPDF_Q().size(), 500u);  // asking again does not append
    EXPECT_EQ(s.getPDF_Literature().size(), 500u);
    EXPECT_EQ(s.getPDF_Y().size(), 500u);
    EXPECT_FALSE(s.getAugmentedDataPDF().empty());
    // The augmented set holds the 25 MSP samples plus 50 generated ones, matching "Generated
    // Samples:\t50" in the report.
    EXPECT_EQ(p.augmentedSamples().size(), 25u + 50u);
    const std::string text = s.getRegressionResult();
    EXPECT_EQ(text.rfind("Regression Hybrid:\n\n Regression Result:\nY: Gaussian,\t", 0), 0u);
    EXPECT_NE(text.find("\n\nLiterature:\nDistribution:\tGaussian\nParameters:\t31.00,3.50\n\n"), std::string::npos);
    EXPECT_NE(text.find("\n\nSamples:\nMSP Samples:\t25\nGenerated Samples:\t50"), std::string::npos);
    const std::vector<double> params = s.getRegressionParameters();
    ASSERT_EQ(params.size(), 5u);
    char expected[256];
    // The expected unformatted text is the Y name "Gaussian", two Y values, the Q distribution's
    // name, and the remaining three parameters, each with two decimals and tab-separated.
    std::snprintf(expected, sizeof expected, "Gaussian\t%3.2f\t%3.2f\t%s\t%3.2f\t%3.2f\t%3.2f", params[0], params[1],
                  statfit::distributionName(p.qDistribution()).c_str(), params[2], params[3], params[4]);
    EXPECT_EQ(s.getRegressionResultUnformated(), expected);
}

TEST(SmallSample, RunsRepeatFromAFreshObject)
{
    std::vector<double> first, second;
    // Two separate objects receive identical inputs in turn. Equal parameter vectors show that a
    // run does not depend on draws made by an earlier object.
    for (std::vector<double>* out : {&first, &second}) {
        smallSampleRegression s;
        s.setDataSamples(gaussianSamples(15, 30.0, 3.0));
        s.setXParameters(GAUSSIAN, vScalar(31.0, 3.5, 0.0, 0.0));
        s.process(-1);
        *out = s.getRegressionParameters();
    }
    EXPECT_EQ(first, second);
}

TEST(SmallSample, ProcessThroughParameterRegression)
{
    QTemporaryDir dir;
    ParameterRegression r;
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(30, 1.1, 0.08), gaussianLiterature(1.08, 0.09)), 1);
    // Type 2 runs the small-sample regression through ParameterRegression. Its curves are then
    // read through the small-sample getters.
    r.setParameter(REGRESSION_TYPE, 2);
    ASSERT_EQ(r.process(), 1);
    EXPECT_EQ(r.getPDF().size(), 500u);
    EXPECT_EQ(r.getPDF_SmallSample_Y().size(), 500u);
    EXPECT_EQ(r.getPDF_SmallSample_Q().size(), 500u);
    EXPECT_FALSE(r.getAugmentedDataPDF().empty());
    EXPECT_FALSE(std::isnan(r.getSmallSampleError()));
    // The unformatted small-sample result begins with the Y distribution name and a tab.
    EXPECT_EQ(r.getSmallSampleStringResult().rfind("Gaussian\t", 0), 0u);
    const std::string text = r.getRegressionResult();
    EXPECT_EQ(text.rfind("Regression Hybrid:\n\n", 0), 0u);
    // The report ends with the fit error of the small-sample curve.
    char tail[64];
    // The 64-byte buffer holds the fixed text plus the fit error formatted with %3.5f.
    std::snprintf(tail, sizeof tail, "\n\nFit Error:\t%3.5f\n\n", MethodsProbe(r).fitError());
    ASSERT_GE(text.size(), std::string(tail).size());
    EXPECT_EQ(text.substr(text.size() - std::string(tail).size()), tail);
}

#include <gsl/gsl_randist.h>

#include "platform/CRand.h"

TEST(SmallSample, PairingMatchesPlainGslDraws)
{
    // The literal pairing loop with gsl_ran_gaussian: X = m + N(0, s) until
    // X >= 0 and |y - X - (mean - m)| <= 0.0001, at most 10,000,000 draws
    // (then the last non-negative draw), plus the rand() jitter. The first
    // and the fifth target lie below 0, so they take the fallback.
    const std::vector<double> ys = {5.2, 4.1, 6.3, 5.0, 3.9, 5.7, 4.4, 6.0, 5.5, 12.0};
    // The literature X distribution is Gaussian with mean 2 and spread 1.5, the same values passed
    // to setXParameters below.
    const double m = 2.0, sd = 1.5;
    smallSampleRegression s;
    s.setDataSamples(ys);
    s.setXParameters(GAUSSIAN, vScalar(m, sd, 0.0, 0.0));
    const std::vector<double> got = SmallSampleProbe(s).xValues();

    double mean = 0.0;
    for (double y : ys) mean += y;
    mean /= static_cast<double>(ys.size());
    // The mean of ys is 58.1 / 10 = 5.81, so delta is 3.81.
    const double delta = mean - m;
    // No explicit seed is set: gsl_rng_alloc starts the generator from GSL's default seed.
    gsl_rng* r = gsl_rng_alloc(gsl_rng_random128_glibc2);
    // The C-runtime rand is seeded with 1000, the same seed the reference computation uses.
    platform::crtSrand(1000);
    std::vector<double> expected;
    double lastNonNegative = 0.0;
    for (double y : ys) {
        double x = 0.0;
        bool found = false;
        for (long k = 0; k < 10000000 && !found; ++k) {
            x = m + gsl_ran_gaussian(r, sd);
            // Negative draws are skipped entirely, and they do not update lastNonNegative.
            if (x < 0) continue;
            lastNonNegative = x;
            found = std::fabs(y - x - delta) <= 0.0001;
        }
        // When no draw came within 0.0001, the last non-negative draw is kept. That draw may have
        // been made while pairing an earlier target.
        if (!found) x = lastNonNegative;
        // (rand % 1000) / 1000 − 0.5 adds a jitter between −0.5 and 0.499.
        x += (platform::crtRand() % 1000) / 1000.0 - 0.5;
        expected.push_back(x);
    }
    gsl_rng_free(r);
    ASSERT_EQ(got.size(), expected.size());
    // The comparison is exact, not approximate, so the class has to perform the same draws and
    // arithmetic in the same order.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

TEST(SmallSample, ZeroAndNaNSpreadsFinishAtOnce)
{
    smallSampleRegression a;
    a.setDataSamples({1.0, 2.0, 3.0});
    a.setXParameters(GAUSSIAN, vScalar(2.0, 0.0, 0.0, 0.0));
    // Even with a spread of 0, pairing still yields one X per sample, here 3.
    EXPECT_EQ(SmallSampleProbe(a).xValues().size(), 3u);
    smallSampleRegression b;
    b.setDataSamples({1.0, 2.0, 3.0});
    b.setXParameters(GAUSSIAN, vScalar(2.0, std::nan(""), 0.0, 0.0));
    b.process(-1);
    // With a NaN spread, process ends without building a result curve.
    EXPECT_TRUE(b.getPDF().empty());
}
