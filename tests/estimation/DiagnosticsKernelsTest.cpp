// The fast inner parts of the fit diagnostics against independent figures:
// the gamma distribution function for many points (closed forms), the
// Anderson-Darling sum taken through logarithms of products (the formula
// written out term by term), the mixture EM (a textbook EM in
// diagnostics_reference.py) and the Levy re-fit from a distant start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FitDiagnostics.h"
#include "GammaFamily.h"
#include "GaussianFamily.h"
#include "GaussianMixtureFamily.h"
#include "LevyFamily.h"

using namespace statfit;

namespace {

// 1 - e^-u sum_{j < k} u^j / j!, the Erlang distribution function.
double erlangCdf(int k, double u)
{
    double term = 1.0, sum = 0.0;
    for (int j = 0; j < k; ++j) {
        sum += term;
        term *= u / (j + 1.0);
    }
    return 1.0 - std::exp(-u) * sum;
}

// A^2 term by term in long double, with the statistic's clamping of F to
// [1e-12, 1 - 1e-12] (in double: 1 - 1e-12 is not exact there).
double directAd(const std::vector<double>& sorted, const DistributionFamily& d)
{
    const size_t n = sorted.size();
    std::vector<long double> f(n);
    for (size_t i = 0; i < n; ++i) f[i] = std::min(std::max(d.cdf(sorted[i]), 1e-12), 1.0 - 1e-12);
    long double sum = 0.0L;
    for (size_t i = 0; i < n; ++i) sum += (2.0L * i + 1.0L) * (std::log(f[i]) + std::log(1.0L - f[n - 1 - i]));
    return static_cast<double>(-static_cast<long double>(n) - sum / n);
}

}  // namespace

TEST(DiagnosticsKernels, GammaCdfForManyPointsMatchesClosedForms)
{
    // Points on both sides of x = shape + 1, where the series hands over to
    // the continued fraction, and far into the upper tail.
    const double us[] = {1e-3, 0.1, 0.5, 1.0, 1.4, 1.6, 2.0, 2.5, 3.9, 4.1, 7.0, 10.0, 20.0, 50.0, 100.0};
    const double scale = 2.0;
    std::vector<double> x;
    for (double u : us) x.push_back(u * scale);
    x.insert(x.begin(), -1.0);
    x.insert(x.begin() + 1, 0.0);
    std::vector<double> p;
    for (int shape : {1, 3, 7}) {
        GammaFamily(shape, scale).cdfMany(x, p);
        ASSERT_EQ(p.size(), x.size());
        EXPECT_EQ(p[0], 0.0);
        EXPECT_EQ(p[1], 0.0);
        for (size_t i = 2; i < x.size(); ++i)
            EXPECT_NEAR(p[i], erlangCdf(shape, x[i] / scale), 1e-13) << "shape " << shape << " x " << x[i];
    }
    // Half-integer shapes: P(1/2, u) = erf(sqrt u), P(3/2, u) = erf(sqrt u) - 2 sqrt(u / pi) e^-u.
    GammaFamily(0.5, scale).cdfMany(x, p);
    for (size_t i = 2; i < x.size(); ++i) EXPECT_NEAR(p[i], std::erf(std::sqrt(x[i] / scale)), 1e-13) << x[i];
    GammaFamily(1.5, scale).cdfMany(x, p);
    for (size_t i = 2; i < x.size(); ++i) {
        const double u = x[i] / scale;
        EXPECT_NEAR(p[i], std::erf(std::sqrt(u)) - 2.0 * std::sqrt(u / M_PI) * std::exp(-u), 1e-13) << x[i];
    }
}

TEST(DiagnosticsKernels, GammaCdfAgreesWithGslAcrossTheLargeShapeHandOver)
{
    // Shape 500 still takes the series and continued fraction, just above it
    // GSL's routine: both must describe the same distribution.
    std::vector<double> x;
    for (double z = -4.0; z <= 4.0; z += 0.5) x.push_back(500.0 + z * std::sqrt(500.0));
    std::vector<double> own, gsl;
    GammaFamily(500.0, 1.0).cdfMany(x, own);
    GammaFamily(500.0 * (1.0 + 1e-12), 1.0).cdfMany(x, gsl);
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(own[i], gsl[i], 1e-10) << x[i];
        EXPECT_NEAR(own[i], GammaFamily(500.0, 1.0).cdf(x[i]), 1e-10) << x[i];
    }
}

TEST(DiagnosticsKernels, AndersonDarlingMatchesTheTermByTermSum)
{
    // Samples in both far tails (F clamped), and a long sample whose products
    // of probabilities pass far below the smallest double.
    const GaussianFamily standard(0.0, 1.0);
    const std::vector<double> tails = {-40.0, -9.0, -3.0, -1.0, 0.0, 0.5, 2.0, 9.0, 40.0};
    EXPECT_NEAR(FitDiagnostics::adStatistic(tails, standard), directAd(tails, standard), 1e-9);
    std::vector<double> many;
    for (int i = 0; i < 20000; ++i) many.push_back(-4.0 + 8.0 * (i + 0.5) / 20000.0);
    const double expected = directAd(many, standard);
    EXPECT_GT(expected, 100.0);  // far from normal: large terms in the sum
    EXPECT_NEAR(FitDiagnostics::adStatistic(many, standard), expected, 1e-9 * expected);
}

TEST(DiagnosticsKernels, MixtureEmStepsMatchTheReference)
{
    // 40 EM steps from fixed starts on 21 samples (odd, so the two-component
    // pass also handles a sample outside its pairs); figures from
    // diagnostics_reference.py, whose log-likelihood changes stay above the
    // convergence threshold, so both run all 40 steps.
    std::vector<double> data = {2.1, 3.4, 1.7, 5.9, 2.8, 4.4, 3.1, 2.2, 6.8, 3.9, 2.6,
                                4.1, 3.3, 1.9, 5.2, 2.9, 3.6, 4.8, 2.4, 3.0, 9.5};
    struct Case {
        std::vector<GaussianMixtureFamily::Component> start, expected;
    };
    const Case cases[] = {
        {{{0.5, 2.5, 1.0}, {0.5, 5.0, 1.5}},
         {{0.696586058185934, 2.96110769927673, 0.803996086816318},
          {0.303413941814066, 5.69456314381165, 2.05696232972272}}},
        {{{1.0 / 3.0, 2.0, 0.5}, {1.0 / 3.0, 3.5, 0.7}, {1.0 / 3.0, 6.0, 1.5}},
         {{0.207033952706191, 2.19332507855332, 0.368831284292017},
          {0.555644613290175, 3.38134336379706, 0.81021247463855},
          {0.237321434003634, 6.14170485794825, 2.03956935027566}}},
    };
    for (const Case& c : cases) {
        for (bool sorted : {false, true}) {
            std::vector<double> x(data);
            if (sorted) std::sort(x.begin(), x.end());  // the order must not matter
            GaussianMixtureFamily m(c.start);
            m.setRefitIterationLimit(40);
            ASSERT_EQ(m.refit(x), 1) << m.error();
            ASSERT_EQ(m.components().size(), c.expected.size());
            for (size_t j = 0; j < c.expected.size(); ++j) {
                SCOPED_TRACE(testing::Message() << "k=" << c.expected.size() << " component " << j
                                                << (sorted ? " sorted" : ""));
                EXPECT_NEAR(m.components()[j].weight, c.expected[j].weight, 1e-10);
                EXPECT_NEAR(m.components()[j].mean, c.expected[j].mean, 1e-10);
                EXPECT_NEAR(m.components()[j].sd, c.expected[j].sd, 1e-10);
            }
        }
    }
}

TEST(DiagnosticsKernels, LevyRefitFromAnyStartFindsTheMaximum)
{
    const std::vector<double> data = {2.1, 3.4, 1.7, 5.9, 2.8, 4.4, 3.1, 2.2, 6.8, 3.9,
                                      2.6, 4.1, 3.3, 1.9, 5.2, 2.9, 3.6, 4.8, 2.4, 3.0};
    // A start far below the samples, one just below the smallest and one
    // above it (outside the bracket): the figures of the fixed-data test.
    for (double start : {-500.0, 1.6999, 3.0}) {
        LevyFamily l(start, 1.0);
        ASSERT_EQ(l.refit(data), 1) << l.error();
        EXPECT_NEAR(l.parameters().parameters.first, 1.56864226354, 1e-6) << start;
        EXPECT_NEAR(l.parameters().parameters.second, 0.87017745063, 1e-6) << start;
    }
}
