// Hybrid regression: pool composition, grid search, sort, curves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MethodsProbe.h"
#include "StatisticalPrimitives.h"

using methodstest::gaussianLiterature;
using methodstest::gaussianSamples;
using methodstest::loadFrom;

namespace {

class Hybrid : public ::testing::Test {
protected:
    void load(int n, bool literature = true)
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(loadFrom(r, dir, gaussianSamples(n, 40.0, 4.0),
                           literature ? gaussianLiterature(42.0, 5.0) : std::string()),
                  1);
        r.setParameter(REGRESSION_TYPE, 3);
    }
    QTemporaryDir dir;
    ParameterRegression r;
    MethodsProbe p{r};
};

}  // namespace

TEST_F(Hybrid, SourceOnePoolHoldsEachSampleAndTwoDraws)
{
    load(60);
    r.setParameter(HYBRID_SOURCE, 1);
    ASSERT_EQ(r.process(), 1);
    EXPECT_EQ(p.mspGenerated().size(), 120u);
    EXPECT_EQ(p.pool().size(), 180u);
    for (double v : p.pool()) EXPECT_GT(v, 0.0);
}

TEST_F(Hybrid, SourceZeroPoolIsTwiceTheSampleCountOfLiteratureUsers)
{
    load(40);
    r.setParameter(HYBRID_SOURCE, 0);
    r.process();
    EXPECT_EQ(p.literatureGenerated().size(), 80u);
    EXPECT_EQ(p.pool().size(), 80u);
    EXPECT_EQ(r.getPDF().size(), 500u);
}

TEST_F(Hybrid, WeightedSourceAtHalfWeight)
{
    // n = 50, w = 0.5: 100 literature users; the measured-sample argument
    // trunc(sqrt(100)) = 10 only selects step 1, so 100 draws.
    load(50);
    r.setParameter(HYBRID_SOURCE, 3);
    r.setParameter(LITERATURE_WEIGHT, 0.5);
    r.process();
    EXPECT_EQ(p.literatureGenerated().size(), 100u);
    EXPECT_EQ(p.mspGenerated().size(), 100u);
    EXPECT_EQ(p.pool().size(), 250u);
}

TEST_F(Hybrid, WeightedSourceExtremes)
{
    load(50);
    r.setParameter(HYBRID_SOURCE, 3);
    r.setParameter(LITERATURE_WEIGHT, 0.0);
    r.process();
    EXPECT_EQ(p.literatureGenerated().size(), 100u);
    EXPECT_TRUE(p.mspGenerated().empty());
    r.setParameter(LITERATURE_WEIGHT, 1.0);
    r.process();
    EXPECT_TRUE(p.literatureGenerated().empty());
    EXPECT_EQ(p.mspGenerated().size(), 100u);
    // A weight outside [0, 1] or NaN gives counts without undefined casts.
    r.setParameter(LITERATURE_WEIGHT, -3.0);
    EXPECT_EQ(r.process(), 1);
    r.setParameter(LITERATURE_WEIGHT, std::nan(""));
    EXPECT_EQ(r.process(), 1);
}

TEST_F(Hybrid, InvalidSourceReturnsZeroAndNoCurve)
{
    load(40);
    r.setParameter(HYBRID_SOURCE, 4);
    EXPECT_EQ(p.regressHybrid(), 0);
    EXPECT_EQ(r.process(), 1);
    EXPECT_TRUE(r.getPDF().empty());
}

TEST_F(Hybrid, GaussianCandidatesBelowFourDeviationsAreRejected)
{
    load(40);
    r.process();
    const auto& c = p.candidates();
    ASSERT_EQ(c.size(), 499u * 500u);
    size_t rejected = 0;
    for (const auto& k : c) {
        if (k[0] < 4.0 * k[1]) {
            EXPECT_EQ(k[4], 999999.0);
            ++rejected;
        }
        EXPECT_EQ(k[5], 1.0);
        EXPECT_EQ(k[6], 0.0);
    }
    EXPECT_GT(rejected, 0u);
    EXPECT_LT(p.best()[4], 999999.0);
    EXPECT_GE(p.best()[0], 4.0 * p.best()[1]);
}

TEST_F(Hybrid, CandidatesAreInStableAscendingOrder)
{
    load(40);
    r.process();
    const auto& c = p.candidates();
    const double u0 = c.front()[0];
    (void)u0;
    for (size_t k = 1; k < c.size(); ++k) {
        ASSERT_LE(c[k - 1][4], c[k][4]) << k;
        if (c[k - 1][4] == c[k][4]) {
            // Ties keep the evaluation order: u (i) first, then F (j).
            const bool earlier = c[k - 1][0] < c[k][0] || (c[k - 1][0] == c[k][0] && c[k - 1][1] < c[k][1]);
            ASSERT_TRUE(earlier) << k;
        }
    }
}

TEST_F(Hybrid, GridOnAFixedPoolMatchesTheReferenceComputation)
{
    // Figures from tests/estimation/methods_reference.py (hybrid_reference).
    load(40);
    std::vector<double> pool;
    for (int i = 0; i < 60; ++i) pool.push_back(10 + ((i * 37) % 23) / 4.0);
    p.pool() = pool;
    p.samples() = pool;
    p.binCount() = 15;
    p.processHybridRegression();
    ASSERT_EQ(p.hybridDensity().size(), 15u);
    const auto& b = p.best();
    EXPECT_DOUBLE_EQ(b[4], 0.060944073316131393);
    EXPECT_DOUBLE_EQ(b[0], 12.135675000000001);
    EXPECT_DOUBLE_EQ(b[1], 2.5100358799222811);
    size_t rejected = 0;
    for (const auto& k : p.candidates()) rejected += k[0] < 4.0 * k[1] ? 1 : 0;
    EXPECT_EQ(rejected, 14146u);
}

TEST_F(Hybrid, UnderflowingCandidatesSortLastInsteadOfNaN)
{
    // Mean 100, deviation about 1: narrow candidates at half the mean
    // underflow at every histogram point, so their error is 0/0.
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(60, 100.0, 1.0)), 1);
    r.setParameter(REGRESSION_TYPE, 3);
    r.process();
    const auto& c = p.candidates();
    size_t rejected = 0;
    for (size_t k = 0; k < c.size(); ++k) {
        ASSERT_FALSE(std::isnan(c[k][4]));
        if (c[k][4] == 999999.0) ++rejected;
        if (k && c[k - 1][4] == 999999.0) {
            ASSERT_EQ(c[k][4], 999999.0);
        }
    }
    // u >= 50 > 4F everywhere here, so every 999999 is an underflow.
    EXPECT_GT(rejected, 1000u);
    EXPECT_EQ(r.getPDF().size(), 500u);
    EXPECT_TRUE(statfit::curveIsFinite(r.getPDF()));
}

TEST_F(Hybrid, FreshObjectsAndRepeatedRunsGiveIdenticalResults)
{
    load(50);
    r.setParameter(HYBRID_SOURCE, 2);
    r.process();
    const PDF first = r.getPDF();
    const std::string text = r.getRegressionResult();
    r.process();
    const PDF again = r.getPDF();
    EXPECT_EQ(p.pool().size(), 50u + 100u + 100u);  // not grown by the second run
    EXPECT_EQ(r.getRegressionResult(), text);

    ParameterRegression other;
    QTemporaryDir d2;
    ASSERT_EQ(loadFrom(other, d2, gaussianSamples(50, 40.0, 4.0), gaussianLiterature(42.0, 5.0)), 1);
    other.setParameter(REGRESSION_TYPE, 3);
    other.setParameter(HYBRID_SOURCE, 2);
    other.process();
    const PDF fresh = other.getPDF();
    ASSERT_EQ(first.size(), 500u);
    ASSERT_EQ(again.size(), 500u);
    ASSERT_EQ(fresh.size(), 500u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].y, again[i].y);
        EXPECT_EQ(first[i].y, fresh[i].y);
    }
}

TEST_F(Hybrid, GslSeedFromTheEnvironmentChangesTheDraws)
{
    load(40);
    r.setParameter(HYBRID_SOURCE, 1);
    r.process();
    const std::vector<double> base = p.mspGenerated();
    setenv("GSL_RNG_SEED", "12345", 1);
    r.process();
    const std::vector<double> seeded = p.mspGenerated();
    unsetenv("GSL_RNG_SEED");
    r.process();
    EXPECT_NE(seeded, base);
    EXPECT_EQ(p.mspGenerated(), base);
}

TEST_F(Hybrid, ResultIsReportedAsGaussianWithTheBestPair)
{
    load(40);
    r.setParameter(PARAMETRIC_DISTRIBUTION, 3);  // exponential fit, still reported Gaussian
    r.process();
    const RegressionResult res = r.getRegressionDistribution();
    EXPECT_EQ(res.distribution, GAUSSIAN);
    EXPECT_EQ(res.parameters.first, p.best()[0]);
    EXPECT_EQ(res.parameters.second, p.best()[1]);
    EXPECT_TRUE(res.components.empty());
}

TEST_F(Hybrid, AdditionalCurves)
{
    load(40);
    r.process();
    EXPECT_EQ(r.getPDF_LiteratureGenerated().size(), p.resampledPDF().size());
    for (const PointD& q : r.getPDF_LiteratureGenerated()) EXPECT_EQ(q.y, 0.0);
    EXPECT_TRUE(r.getPDF_MSPGenerated().empty());
    const PDF lit = r.getPDF_Literature();
    ASSERT_EQ(lit.size(), 500u);
    EXPECT_NEAR(statfit::trapezoidArea(lit), 1.0, 1e-12);
    EXPECT_EQ(lit.front().x, r.getPDF().front().x);
    const PDF fit = r.getMSPFit_PDF();
    ASSERT_EQ(fit.size(), 500u);
    EXPECT_EQ(fit.front().x, *std::min_element(p.samples().begin(), p.samples().end()));
    EXPECT_NEAR(statfit::trapezoidArea(fit), 1.0, 1e-12);
    EXPECT_FALSE(r.getPDF_HybridSamples().empty());
}

TEST_F(Hybrid, GammaHybridHasNoRealErrorAndNoCurve)
{
    load(40);
    r.setParameter(PARAMETRIC_DISTRIBUTION, 5);
    r.setParameter(HYBRID_SOURCE, 1);
    EXPECT_EQ(r.process(), 1);
    EXPECT_TRUE(r.getPDF().empty());
    const RegressionResult res = r.getRegressionDistribution();
    EXPECT_EQ(res.parameters.first, 0.0);
    EXPECT_EQ(res.parameters.second, 0.0);
}

TEST_F(Hybrid, LiteratureGammaWithShapeTwoDrawsOnlyPositiveUsers)
{
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(40, 3.0, 1.0), "[DATA]\ndistribution=Gamma\nm=2\ns=1\n"), 1);
    r.setParameter(REGRESSION_TYPE, 3);
    r.setParameter(LITERATURE_DISTRIBUTION, 5);
    r.setParameter(HYBRID_SOURCE, 0);
    r.process();
    ASSERT_EQ(p.literatureGenerated().size(), 80u);
    for (double v : p.literatureGenerated()) EXPECT_GT(v, 0.0);
}

TEST_F(Hybrid, ImpossibleDrawsStopAndGiveNoCurve)
{
    // An exponential with a negative mean never draws a positive user.
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(40, 3.0, 1.0), "[DATA]\ndistribution=Exponential\nm=-2\ns=1\n"), 1);
    r.setParameter(REGRESSION_TYPE, 3);
    r.setParameter(LITERATURE_DISTRIBUTION, 3);
    r.setParameter(HYBRID_SOURCE, 0);
    EXPECT_EQ(r.process(), 1);
    EXPECT_TRUE(p.drawsFailed());
    EXPECT_TRUE(r.getPDF().empty());
}

namespace {

// Pools the screened Gaussian search must agree on with the exhaustive one.
struct SearchCase {
    const char* name;
    std::vector<double> samples;
    int bins;  // 0: the ordinary bin count
    bool compareEveryError;
};

std::vector<double> evenlySpread(int n, double lo, double hi)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(lo + (hi - lo) * ((i * 7919) % n) / n);
    return v;
}

std::vector<double> skewed(int n)
{
    std::vector<double> v;
    for (int i = 1; i <= n; ++i) v.push_back(1.0 + 3.0 * std::pow(static_cast<double>(i) / n, 3.0));
    return v;
}

}  // namespace

TEST_F(Hybrid, ScreenedSearchPicksTheExhaustiveBest)
{
    const SearchCase cases[] = {
        {"150 samples, 15 points", gaussianSamples(150, 40.0, 4.0, 3), 0, true},
        {"50 points", evenlySpread(1000, 30.0, 50.0), 50, false},
        {"narrow, most candidates underflow", gaussianSamples(60, 100.0, 1.0), 0, true},
        {"tiny scale", gaussianSamples(80, 0.002, 0.0003, 5), 0, false},
        {"skewed", skewed(120), 0, false},
        {"six samples", {3.1, 2.9, 3.4, 3.0, 2.7, 3.3}, 0, false},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterRegression rr;
        MethodsProbe pp(rr);
        QTemporaryDir d;
        ASSERT_EQ(loadFrom(rr, d, c.samples), 1);
        rr.setParameter(REGRESSION_TYPE, 3);
        rr.setParameter(HYBRID_SOURCE, 1);
        pp.pool() = c.samples;
        pp.samples() = c.samples;
        pp.binCount() = c.bins ? c.bins : 500;
        pp.processHybridRegression();
        if (c.bins) {
            ASSERT_EQ(pp.hybridDensity().size(), static_cast<size_t>(c.bins));
        }
        const methodstest::HybridReference ref = methodstest::exhaustiveGaussianHybrid(pp);
        ASSERT_LT(ref.error, 999999.0);
        EXPECT_EQ(pp.best()[0], ref.u);
        EXPECT_EQ(pp.best()[1], ref.F);
        EXPECT_EQ(pp.best()[4], ref.error);
        EXPECT_EQ(rr.getPDF().size(), 500u);
        if (!c.compareEveryError) continue;
        // The list asked for afterwards holds every exact error, stably
        // sorted: the reference keys in the same order.
        std::vector<size_t> order(ref.keys.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return ref.keys[a] < ref.keys[b]; });
        const auto& list = pp.candidates();
        ASSERT_EQ(list.size(), order.size());
        size_t mismatches = 0;
        for (size_t k = 0; k < order.size(); ++k) mismatches += list[k][4] == ref.keys[order[k]] ? 0 : 1;
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(list.front()[0], ref.u);
    }
}

TEST_F(Hybrid, EveryCandidateRejectedGivesNoCurve)
{
    // Negative samples: every u is negative and below 4 F.
    std::vector<double> negative = gaussianSamples(60, -40.0, 4.0);
    ASSERT_EQ(loadFrom(r, dir, negative), 1);
    p.pool() = negative;
    p.samples() = negative;
    p.binCount() = 500;
    p.processHybridRegression();
    EXPECT_FALSE(p.hybridDensity().empty());
    EXPECT_TRUE(p.regressionPDF().empty());
    EXPECT_EQ(p.best()[4], 0.0);  // still the reset record
    const auto& list = p.candidates();
    ASSERT_EQ(list.size(), 499u * 500u);
    for (const auto& k : list) ASSERT_EQ(k[4], 999999.0);
    // Ties keep the evaluation order.
    EXPECT_EQ(list.front()[0], list[1][0]);
    EXPECT_LT(list.front()[1], list[1][1]);
}
