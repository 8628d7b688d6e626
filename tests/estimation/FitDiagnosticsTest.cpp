// Distribution families and fit diagnostics against figures computed
// independently (diagnostics_reference.py, closed forms) and by simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include "CurveDistribution.h"
#include "DistributionFamily.h"
#include "FitDiagnostics.h"
#include "GammaFamily.h"
#include "GaussianFamily.h"
#include "GaussianMixtureFamily.h"
#include "LevyFamily.h"
#include "io/SampleFileReader.h"

using namespace statfit;

namespace {

const std::vector<double> kData = {2.1, 3.4, 1.7, 5.9, 2.8, 4.4, 3.1, 2.2, 6.8, 3.9,
                                   2.6, 4.1, 3.3, 1.9, 5.2, 2.9, 3.6, 4.8, 2.4, 3.0};

struct Rng {
    explicit Rng(unsigned long seed) : r(gsl_rng_alloc(gsl_rng_mt19937)) { gsl_rng_set(r, seed); }
    ~Rng() { gsl_rng_free(r); }
    gsl_rng* r;
};

const FamilyDiagnostics& family(const FitDiagnosticsResult& r, DISTRIBUTION_TYPE t)
{
    for (const FamilyDiagnostics& f : r.families)
        if (f.type == t) return f;
    static FamilyDiagnostics none;
    return none;
}

}  // namespace

// Maximum-likelihood parameters, log-likelihood, KS and AD of each family on
// fixed data; figures printed by diagnostics_reference.py.
TEST(FitDiagnosticsReference, EachFamilyOnFixedData)
{
    struct Case {
        const char* name;
        DISTRIBUTION_TYPE type;
        double first, second, logLik, ks, ad, tol;
    };
    const Case cases[] = {
        {"Gaussian", GAUSSIAN, 3.505, 1.32946417778, -34.0742904083, 0.131475411173, 0.427797821056, 1e-9},
        {"Exponential", EXPONENTIAL, 0.285306704708, 0.0, -45.0838104097, 0.384315977785, 3.76287485313, 1e-9},
        {"Uniform", UNIFORM, 1.7, 6.8, -32.5848107946, 0.279411764706, 5.0077698834, 1e-9},
        {"Gamma", GAMMA, 7.49274202586, 0.467786023848, -32.4033239872, 0.0842027899067, 0.157732743842, 1e-8},
        {"Levy", LEVY, 1.56864226354, 0.87017745063, -40.5099185779, 0.316613602, 2.20850841033, 1e-6},
    };
    std::vector<double> sorted(kData);
    std::sort(sorted.begin(), sorted.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DistributionFamily> d = DistributionFamily::create(c.type);
        ASSERT_EQ(d->fit(kData), 1) << d->error();
        const vScalar p = d->parameters().parameters;
        EXPECT_NEAR(p.first, c.first, c.tol * std::max(1.0, std::fabs(c.first)));
        EXPECT_NEAR(p.second, c.second, c.tol * std::max(1.0, std::fabs(c.second)));
        EXPECT_NEAR(d->logLikelihood(kData), c.logLik, c.tol * 50);
        EXPECT_NEAR(FitDiagnostics::ksStatistic(sorted, *d), c.ks, c.tol * 10);
        EXPECT_NEAR(FitDiagnostics::adStatistic(sorted, *d), c.ad, c.tol * 50);
    }
}

TEST(FitDiagnosticsReference, InformationCriteria)
{
    // log-likelihood -31.5, two parameters, 20 samples.
    EXPECT_DOUBLE_EQ(FitDiagnostics::aic(-31.5, 2), 67.0);
    EXPECT_NEAR(FitDiagnostics::aicc(-31.5, 2, 20), 67.7058823529, 1e-9);
    EXPECT_NEAR(FitDiagnostics::bic(-31.5, 2, 20), 68.9914645471, 1e-9);
    EXPECT_TRUE(std::isnan(FitDiagnostics::aicc(-1.0, 2, 3)));  // n - k - 1 = 0
}

// Closed forms of the distribution functions.
TEST(DistributionFamilies, ClosedForms)
{
    GaussianFamily g(10.0, 2.0);
    EXPECT_NEAR(g.quantile(0.975), 10.0 + 2.0 * 1.959963984540054, 1e-9);
    EXPECT_NEAR(g.density(10.0), 1.0 / (2.0 * std::sqrt(2.0 * M_PI)), 1e-15);
    // Levy median: mu + c / (2 erfcinv(1/2)^2), erfcinv(1/2) = 0.4769362762044699.
    LevyFamily l(1.0, 3.0);
    EXPECT_NEAR(l.quantile(0.5), 1.0 + 3.0 / (2.0 * 0.4769362762044699 * 0.4769362762044699), 1e-9);
    EXPECT_TRUE(std::isinf(l.mean()));
    EXPECT_EQ(l.logDensity(0.5), -INFINITY);
    // A gamma of shape 1 is the exponential of rate 1/scale.
    GammaFamily e(1.0, 4.0);
    EXPECT_NEAR(e.cdf(3.0), 1.0 - std::exp(-0.75), 1e-12);
    EXPECT_NEAR(e.quantile(0.5), 4.0 * std::log(2.0), 1e-9);
    GaussianMixtureFamily m({{0.25, 0.0, 1.0}, {0.75, 10.0, 2.0}});
    EXPECT_NEAR(m.mean(), 7.5, 1e-12);
    EXPECT_NEAR(m.variance(), 0.25 * 1.0 + 0.75 * 4.0 + 0.25 * 56.25 + 0.75 * 6.25, 1e-12);
    EXPECT_NEAR(m.cdf(m.quantile(0.3)), 0.3, 1e-10);
    // quantile inverts cdf for every family.
    for (int t : {GAUSSIAN, LEVY, EXPONENTIAL, UNIFORM, GAMMA}) {
        std::unique_ptr<DistributionFamily> d = DistributionFamily::create(t);
        ASSERT_EQ(d->fit(kData), 1);
        for (double p : {0.01, 0.3, 0.9})
            EXPECT_NEAR(d->cdf(d->quantile(p)), p, 1e-9) << d->name() << " p=" << p;
        EXPECT_TRUE(std::isnan(d->quantile(0.0)));
    }
}

TEST(DistributionFamilies, MixtureFindsTwoSeparatedGroups)
{
    Rng rng(7);
    std::vector<double> x;
    for (int i = 0; i < 300; ++i) x.push_back(i < 100 ? gsl_ran_gaussian(rng.r, 1.0) : 20.0 + gsl_ran_gaussian(rng.r, 2.0));
    GaussianMixtureFamily m;
    ASSERT_EQ(m.fit(x), 1) << m.error();
    ASSERT_EQ(m.componentCount(), 2);
    const auto& c = m.components();
    const bool lowFirst = c[0].mean < c[1].mean;
    EXPECT_NEAR(c[lowFirst ? 0 : 1].weight, 1.0 / 3.0, 1e-3);
    EXPECT_NEAR(c[lowFirst ? 0 : 1].mean, 0.0, 0.3);
    EXPECT_NEAR(c[lowFirst ? 1 : 0].mean, 20.0, 0.5);
}

// On 200 data sets of 150 gamma samples the gamma family has the smallest
// AICc in at least 90 %.
TEST(FitDiagnosticsSimulation, GammaWinsByAICc)
{
    FitDiagnosticsSettings s;
    s.resamples = 0;  // criteria only
    FitDiagnostics diag(s);
    Rng rng(11);
    int wins = 0;
    for (int set = 0; set < 200; ++set) {
        std::vector<double> x(150);
        for (double& v : x) v = gsl_ran_gamma(rng.r, 3.0, 2.0);
        FitDiagnosticsResult r;
        ASSERT_EQ(diag.run(x, r), 1);
        if (r.best >= 0 && r.families[static_cast<size_t>(r.best)].type == GAMMA) ++wins;
    }
    EXPECT_GE(wins, 180);
}

// The 95 % percentile interval of the 5th percentile of n = 50 Gaussian
// samples (mean - 1.645 sd, sd with divisor n, as the parametric method
// estimates it). Resampling the samples, the percentile interval of this
// estimator is known to run short at n = 50: a standard-library simulation of
// the same procedure (3 x 400 data sets) covered 89-91 %. The band checks
// that the interval has that coverage, neither the much lower coverage of a
// broken resampling nor more than nominal.
TEST(FitDiagnosticsSimulation, IntervalCoverage)
{
    FitDiagnostics diag;
    const FitDiagnostics::Method method = FitDiagnostics::parametricMethod(GAUSSIAN, 0.05);
    const double truth = 100.0 + 15.0 * -1.6448536269514722;
    Rng rng(23);
    int covered = 0;
    for (int set = 0; set < 400; ++set) {
        std::vector<double> x(50);
        for (double& v : x) v = 100.0 + gsl_ran_gaussian(rng.r, 15.0);
        ValueInterval iv;
        ASSERT_EQ(diag.interval(x, method, iv), 1);
        if (iv.lower <= truth && truth <= iv.upper) ++covered;
    }
    EXPECT_GE(covered, 344);  // 86 %
    EXPECT_LE(covered, 388);  // 97 %
}

// The same simulation with the BCa interval. It covers more often than the
// percentile interval but, for this tail quantile at n = 50, still short of
// 95 %: over 2000 data sets (seed 99) 92.4 % against the percentile's 91.1 %,
// its misses still mostly above the truth. The bounds hold it to at least
// the percentile interval's band; the levels themselves are checked on the
// mean below.
TEST(FitDiagnosticsSimulation, BcaIntervalCoverage)
{
    FitDiagnosticsSettings settings;
    settings.intervalKind = FitDiagnosticsSettings::BCA_INTERVAL;
    FitDiagnostics diag(settings);
    const FitDiagnostics::Method method = FitDiagnostics::parametricMethod(GAUSSIAN, 0.05);
    const double truth = 100.0 + 15.0 * -1.6448536269514722;
    Rng rng(23);
    int covered = 0, bca = 0;
    for (int set = 0; set < 400; ++set) {
        std::vector<double> x(50);
        for (double& v : x) v = 100.0 + gsl_ran_gaussian(rng.r, 15.0);
        ValueInterval iv;
        ASSERT_EQ(diag.interval(x, method, iv), 1);
        if (iv.kind == FitDiagnosticsSettings::BCA_INTERVAL) ++bca;
        if (iv.lower <= truth && truth <= iv.upper) ++covered;
    }
    EXPECT_EQ(bca, 400);
    EXPECT_GE(covered, 360);  // 90 %
    EXPECT_LE(covered, 388);  // 97 %
}

// BCa's adjusted levels against the formulas worked by hand for a value with
// a known bias and skew: the mean of skewed data, whose jackknife values give
// the acceleration in closed form.
TEST(FitDiagnosticsTests, BcaLevelsOnTheMean)
{
    FitDiagnosticsSettings settings;
    settings.intervalKind = FitDiagnosticsSettings::BCA_INTERVAL;
    settings.intervalResamples = 1999;
    FitDiagnostics diag(settings);
    const std::vector<double> x = {1.0, 1.5, 2.0, 2.2, 3.0, 3.1, 4.0, 6.0, 9.0, 15.0};
    const FitDiagnostics::Method mean = [](const std::vector<double>& s, double& v) {
        v = 0.0;
        for (double e : s) v += e;
        v /= static_cast<double>(s.size());
        return 1;
    };
    ValueInterval iv;
    ASSERT_EQ(diag.interval(x, mean, iv), 1);
    EXPECT_EQ(iv.kind, FitDiagnosticsSettings::BCA_INTERVAL);
    // Jackknife of the mean: theta_(i) = (n xbar - x_i) / (n - 1), so
    // mean - theta_(i) = (x_i - xbar) / (n - 1) and
    // a = sum (x_i - xbar)^3 / (6 (sum (x_i - xbar)^2)^1.5).
    double xbar = 0.0;
    for (double v : x) xbar += v;
    xbar /= x.size();
    double m2 = 0.0, m3 = 0.0;
    for (double v : x) {
        m2 += (v - xbar) * (v - xbar);
        m3 += (v - xbar) * (v - xbar) * (v - xbar);
    }
    EXPECT_NEAR(iv.acceleration, m3 / (6.0 * std::pow(m2, 1.5)), 1e-12);
    EXPECT_GT(iv.acceleration, 0.05);  // right skew: the interval leans right
    // The resampled means are skewed right as well, so more than half of them
    // fall below the mean of the samples: a positive bias correction.
    EXPECT_GT(iv.biasCorrection, 0.0);
    EXPECT_DOUBLE_EQ(iv.value, xbar);
    EXPECT_LT(iv.lower, xbar);
    EXPECT_GT(iv.upper, xbar);
    EXPECT_GT(iv.upper - xbar, xbar - iv.lower);
    // The percentile interval of the same resamples is narrower on the right.
    FitDiagnosticsSettings plain = settings;
    plain.intervalKind = FitDiagnosticsSettings::PERCENTILE_INTERVAL;
    ValueInterval pv;
    ASSERT_EQ(FitDiagnostics(plain).interval(x, mean, pv), 1);
    EXPECT_EQ(pv.kind, FitDiagnosticsSettings::PERCENTILE_INTERVAL);
    EXPECT_GT(iv.upper, pv.upper);
}

TEST(FitDiagnosticsTests, BootstrapPValuesSeparateGoodAndPoorFits)
{
    Rng rng(5);
    std::vector<double> x(150);
    for (double& v : x) v = 40.0 + gsl_ran_gaussian(rng.r, 5.0);
    FitDiagnosticsSettings s;
    s.resamples = 199;
    FitDiagnosticsResult r;
    ASSERT_EQ(FitDiagnostics(s).run(x, r), 1);
    EXPECT_EQ(r.testsWithheld, 0);
    const FamilyDiagnostics& g = family(r, GAUSSIAN);
    const FamilyDiagnostics& e = family(r, EXPONENTIAL);
    ASSERT_TRUE(g.tested && e.tested);
    EXPECT_GT(g.ksP, 0.05);
    EXPECT_GT(g.adP, 0.05);
    EXPECT_LE(e.ksP, 0.01);
    EXPECT_LE(e.adP, 0.01);
    double total = 0.0;
    for (const FamilyDiagnostics& f : r.families) total += f.weight;
    EXPECT_NEAR(total, 1.0, 1e-12);
}

// Awkward sample files give a clear result and no crash.
TEST(FitDiagnosticsBadInput, SampleFiles)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> extra;  // values a file cannot hold (NaN)
        int ok;
        const char* says;
    };
    std::string big;
    {
        Rng rng(3);
        big.reserve(12000000);
        char buf[32];
        for (int i = 0; i < 1000000; ++i) {
            std::snprintf(buf, sizeof buf, "%.4f\n", 50.0 + gsl_ran_gaussian(rng.r, 10.0));
            big += buf;
        }
    }
    const Case cases[] = {
        {"empty", "", {}, 0, "no samples"},
        {"constant", "4.2 4.2 4.2 4.2 4.2 4.2 4.2 4.2 4.2 4.2", {}, 0, "samples are equal (4.2)"},
        {"two values", "1.5 2.5", {}, 1, "withheld"},
        {"NaN", "1 2 3 4 5 6 7 8 9", {NAN}, 0, "not finite"},
        {"a million values", big, {}, 1, "subsample of 20000"},
    };
    FitDiagnosticsSettings s;
    s.resamples = 9;  // only the handling is checked here
    const FitDiagnostics diag(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x;
        readSampleText(c.text.data(), c.text.size(), x);
        x.insert(x.end(), c.extra.begin(), c.extra.end());
        FitDiagnosticsResult r;
        EXPECT_EQ(diag.run(x, r), c.ok);
        EXPECT_EQ(r.ok, c.ok);
        const std::string said = r.message + " " + r.testNote;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        for (const FamilyDiagnostics& f : r.families)
            if (f.fitted) {
                EXPECT_TRUE(std::isfinite(f.logLikelihood)) << f.name;
            } else {
                EXPECT_FALSE(f.message.empty()) << f.name;
            }
    }
}

// A cumulative curve as a distribution: a straight line from (0, 0) to
// (10, 1) in 101 points is the uniform distribution on [0, 10].
TEST(CurveDistribution, LinearCurveIsUniform)
{
    std::vector<PointD> cdf;
    for (int i = 0; i <= 100; ++i) cdf.emplace_back(i / 10.0, i / 100.0);
    cdf.emplace_back(NAN, 0.5);  // ignored
    CurveDistribution d(cdf);
    ASSERT_TRUE(d.usable());
    EXPECT_NEAR(d.cdf(2.5), 0.25, 1e-12);
    EXPECT_NEAR(d.quantile(0.75), 7.5, 1e-12);
    EXPECT_NEAR(d.mean(), 5.0, 1e-12);
    EXPECT_NEAR(d.variance(), 100.0 / 12.0, 1e-2);
    EXPECT_EQ(d.cdf(-1.0), 0.0);
    EXPECT_EQ(d.cdf(11.0), 1.0);
    EXPECT_FALSE(CurveDistribution({{1.0, 0.3}}).usable());
}

// Samples against a distribution given in advance: the statistic is the
// one of the reference script for the same distribution, and the p-value
// separates the right distribution from a shifted one.
TEST(FitDiagnosticsTests, FixedDistribution)
{
    FitDiagnosticsSettings s;
    s.resamples = 199;
    const FitDiagnostics diag(s);
    FitDiagnostics::FixedTest t;
    ASSERT_EQ(diag.testFixed(kData, GaussianFamily(3.505, 1.32946417778), t), 1);
    EXPECT_NEAR(t.ks, 0.131475411173, 1e-9);
    EXPECT_NEAR(t.ad, 0.427797821056, 1e-8);
    Rng rng(9);
    std::vector<double> x(150);
    for (double& v : x) v = gsl_ran_gaussian(rng.r, 1.0);
    ASSERT_EQ(diag.testFixed(x, GaussianFamily(0.0, 1.0), t), 1);
    EXPECT_GT(t.ksP, 0.05);
    ASSERT_EQ(diag.testFixed(x, GaussianFamily(0.5, 1.0), t), 1);
    EXPECT_LE(t.ksP, 0.01);
    EXPECT_LE(t.adP, 0.01);
    EXPECT_EQ(diag.testFixed({1.0, 2.0}, GaussianFamily(0.0, 1.0), t), 0);
    EXPECT_NE(t.message.find("withheld"), std::string::npos);
}
