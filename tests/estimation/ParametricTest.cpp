// The parametric method, the Gaussian mixture, the settings and the result
// record of ParameterRegression.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KMrand.h"
#include "ParameterRegression.h"
#include "ParameterRegressionProbe.h"
#include "StatisticalPrimitives.h"

namespace {

// A regression over the given samples, set up for a parametric fit.
struct Fit {
    // Samples and their count are written before initializeData runs, and ok keeps its result for
    // the tests to check. Only after that are type 0 (parametric) and the distribution set.
    explicit Fit(const std::vector<double>& s, int distribution = GAUSSIAN) : p(r)
    {
        p.samples() = s;
        p.sampleCount() = static_cast<int>(s.size());
        ok = r.initializeData();
        r.setParameter(REGRESSION_TYPE, 0);
        r.setParameter(PARAMETRIC_DISTRIBUTION, distribution);
    }
    ParameterRegression r;
    ParameterRegressionProbe p;
    int ok = 0;
};

// Returns n evenly spaced values starting at from; range(1.0, 0.37, 60) runs from 1.0 to 1.0 + 59
// * 0.37 = 22.83.
std::vector<double> range(double from, double step, int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + step * i);
    return v;
}

// all_of is true on an empty range, so an empty curve counts as finite.
bool finiteCurve(const PDF& c)
{
    return std::all_of(c.begin(), c.end(), [](const PointD& q) { return std::isfinite(q.x) && std::isfinite(q.y); });
}

}  // namespace

TEST(Parametric, FreshResultRecord)
{
    ParameterRegression r;
    // A regression that never ran reports an undefined distribution, -1 in its parameters and no
    // mixture components.
    const RegressionResult res = r.getRegressionDistribution();
    EXPECT_EQ(res.distribution, UNDEFINED_DISTRIBUTION);
    EXPECT_EQ(res.parameters.first, -1.0);
    EXPECT_EQ(res.parameters.fourth, -1.0);
    EXPECT_TRUE(res.components.empty());
}

TEST(Parametric, GaussianFit)
{
    Fit f({4, 2, 3, 1});
    ASSERT_EQ(f.ok, 1);
    ASSERT_EQ(f.r.process(), 1);
    const RegressionResult res = f.r.getRegressionDistribution();
    EXPECT_EQ(res.distribution, GAUSSIAN);
    // For {4, 2, 3, 1} the mean is 2.5 and the population variance is (2.25 + 0.25 + 0.25 + 2.25)
    // / 4 = 1.25.
    EXPECT_DOUBLE_EQ(res.parameters.first, 2.5);
    EXPECT_DOUBLE_EQ(res.parameters.second, std::sqrt(1.25));
    EXPECT_EQ(res.parameters.third, 0.0);
    EXPECT_TRUE(res.components.empty());

    const PDF c = f.r.getPDF();
    ASSERT_EQ(c.size(), 500u);
    EXPECT_EQ(c.front().x, 1.0);  // the smallest sample
    // The resampled histogram ends at 1 + 499 * 3/500; the curve steps by a
    // 500th of that range.
    const double step = (499 * 3.0 / 500) / 500;
    EXPECT_NEAR(c[250].x, 1.0 + 250 * step, 1e-12);
    EXPECT_NEAR(statfit::trapezoidArea(c), 1.0, 1e-12);
    const double z0 = (c[0].x - 2.5), z1 = (c[250].x - 2.5);
    // For a Gaussian, the ratio of two densities is exp(-(z0^2 - z1^2) / (2 * sigma^2)), and 2 *
    // 1.25 = 2.5 is the divisor used here.
    EXPECT_NEAR(c[0].y / c[250].y, std::exp(-(z0 * z0 - z1 * z1) / 2.5), 1e-12);
}

TEST(Parametric, ExponentialReportsItsLocation)
{
    Fit f({4, 2}, EXPONENTIAL);
    ASSERT_EQ(f.ok, 1);
    f.r.process();
    const RegressionResult res = f.r.getRegressionDistribution();
    EXPECT_EQ(res.distribution, EXPONENTIAL);
    // The rate is one over the sample mean: (2 + 4) / 2 = 3, giving 1/3. The second parameter is
    // the smallest sample, 2.
    EXPECT_DOUBLE_EQ(res.parameters.first, 1.0 / 3);
    EXPECT_EQ(res.parameters.second, 2.0);
    EXPECT_EQ(res.parameters.third, 0.0);
    EXPECT_EQ(res.parameters.fourth, 0.0);
    EXPECT_EQ(f.p.fittedParameters().second, 0.0);  // only the result carries it
    EXPECT_EQ(f.p.samples(), (std::vector<double>{2, 4}));  // sorted in place
}

TEST(Parametric, UniformIsFlat)
{
    Fit f({5, 1, 3, 2, 4}, UNIFORM);
    f.r.process();
    const PDF c = f.r.getPDF();
    ASSERT_EQ(c.size(), 500u);
    // Constant over [x_0, x_499] = [1, 1 + 499 * (4 * 499/500) / 500].
    const double width = 499 * (4.0 * 499 / 500) / 500;
    EXPECT_NEAR(c[0].y, 1.0 / width, 1e-12);
    EXPECT_NEAR(c[499].y, 1.0 / width, 1e-12);
    // The reported upper bound is the largest sample, 5, even though the curve ends before it.
    EXPECT_EQ(f.r.getRegressionDistribution().parameters.second, 5.0);
}

TEST(Parametric, GammaAndLevyOnPositiveData)
{
    for (int type : {GAMMA, LEVY}) {
        // range(1.0, 0.37, 60) keeps every sample positive, from 1.0 to 22.83.
        Fit f(range(1.0, 0.37, 60), type);
        f.r.process();
        const PDF c = f.r.getPDF();
        ASSERT_EQ(c.size(), 500u) << type;
        EXPECT_TRUE(finiteCurve(c));
        EXPECT_NEAR(statfit::trapezoidArea(c), 1.0, 1e-9);
    }
}

TEST(Parametric, UndefinedDensitiesGiveNoCurve)
{
    // Levy data below the location 0.9 * min (min < 0): the density is NaN
    // between min and the location.
    Fit levy(range(-5.0, 0.5, 9), LEVY);
    ASSERT_EQ(levy.ok, 1);
    EXPECT_EQ(levy.r.process(), 1);
    EXPECT_TRUE(levy.r.getPDF().empty());

    // Clusters of identical values have a deviation of 0.
    Fit mix({1, 1, 1, 9, 9, 9}, GAUSSIAN_MIXTURE);
    ASSERT_EQ(mix.ok, 1);
    // Restarts the k-means random generator so the clustering is the same on every run.
    kmRanRestart();
    EXPECT_EQ(mix.r.process(), 1);
    EXPECT_TRUE(mix.r.getPDF().empty());

    // A type outside 0..5.
    Fit other({1, 2, 3}, 9);
    EXPECT_EQ(other.r.process(), 1);
    EXPECT_TRUE(other.r.getPDF().empty());
    // A type outside 0..5 is still reported as the distribution, while its parameters stay at -1.
    EXPECT_EQ(other.r.getRegressionDistribution().distribution, 9);
    EXPECT_EQ(other.r.getRegressionDistribution().parameters.first, -1.0);
}

TEST(Parametric, FewSamplesMakeOneComponent)
{
    Fit f({1, 2, 3, 4}, GAUSSIAN_MIXTURE);
    f.r.setParameter(CLUSTER_COUNT, 3);
    f.r.process();
    // With only four samples, the requested three clusters are cut down to one.
    EXPECT_EQ(f.p.clusterCount(), 1);
    const RegressionResult res = f.r.getRegressionDistribution();
    EXPECT_EQ(res.distribution, GAUSSIAN_MIXTURE);
    ASSERT_EQ(res.components.size(), 1u);
    EXPECT_DOUBLE_EQ(res.components[0].first, 2.5);
    EXPECT_DOUBLE_EQ(res.components[0].second, std::sqrt(1.25));
    // Each component reads mean, deviation, weight and 0. One component over all four samples has
    // weight 1 and the Gaussian fit's mean and deviation.
    EXPECT_EQ(res.components[0].third, 1.0);
    EXPECT_EQ(res.components[0].fourth, 0.0);
    // A mixture reports its result through components, so the single-distribution parameters keep
    // their -1.
    EXPECT_EQ(res.parameters.first, -1.0);
    EXPECT_EQ(f.r.getPDF().size(), 500u);
}

TEST(Parametric, MixtureOfTwoGroups)
{
    std::vector<double> s = range(0, 1, 10);
    const std::vector<double> high = range(100, 1, 10);
    s.insert(s.end(), high.begin(), high.end());
    // Runs each k-means method, 0 to 3, on two groups: 0..9 and 100..109.
    for (int method = 0; method < 4; ++method) {
        Fit f(s, GAUSSIAN_MIXTURE);
        f.r.setParameter(KMEANS_METHOD, method);
        f.r.process();
        std::vector<vScalar> comps = f.r.getRegressionDistribution().components;
        ASSERT_EQ(comps.size(), 2u) << method;
        // Components are sorted by mean because the checks do not rely on the order in which they
        // come back.
        std::sort(comps.begin(), comps.end(), [](const vScalar& a, const vScalar& b) { return a.first < b.first; });
        if (method == 1) {
            // Swaps only ever move centres onto data points; 4 and 5 lose
            // the same.
            EXPECT_TRUE(comps[0].first == 4 || comps[0].first == 5) << comps[0].first;
            EXPECT_TRUE(comps[1].first == 104 || comps[1].first == 105) << comps[1].first;
        } else {
            EXPECT_DOUBLE_EQ(comps[0].first, 4.5) << method;
            EXPECT_DOUBLE_EQ(comps[1].first, 104.5) << method;
        }
        for (const vScalar& c : comps) {
            // The variance of ten consecutive integers is (10^2 - 1) / 12 = 8.25. Each weight is
            // 10 of 20 samples, or 0.5.
            EXPECT_DOUBLE_EQ(c.second, std::sqrt(8.25));  // population sd of 0..9
            EXPECT_EQ(c.third, 0.5);
        }
        const PDF c = f.r.getPDF();
        ASSERT_EQ(c.size(), 500u);
        EXPECT_TRUE(finiteCurve(c));
    }
}

TEST(Parametric, EmptyClusterAddsNothing)
{
    // Six equal samples, k = 2: both centres on the value, weights 1 and 0.
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    p.samples() = std::vector<double>(6, 3.5);
    kmRanRestart();
    p.createClusters();
    p.assignMembers();
    p.mixtureStd();
    ASSERT_EQ(p.mixtureComponents().size(), 2u);
    // Component vectors hold centre, deviation and weight. The second cluster has no members, so
    // its weight is 0.
    EXPECT_EQ(p.mixtureComponents()[0], (std::vector<double>{3.5, 0, 1}));
    EXPECT_EQ(p.mixtureComponents()[1], (std::vector<double>{3.5, 0, 0}));
    EXPECT_EQ(p.clusterMembers()[1].size(), 0u);
}

TEST(Parametric, ClosestCentreTiesGoToTheLowestIndex)
{
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    // With no components there is no centre, and -1 comes back.
    EXPECT_EQ(p.closestCenter(1.0), -1);
    p.mixtureComponents() = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}};
    // 1.0 lies 1 away from both centre 0 and centre 2, so the lowest index, 0, wins. 1.5 is nearer
    // 2, and the tie between indices 1 and 2 goes to 1.
    EXPECT_EQ(p.closestCenter(1.0), 0);
    EXPECT_EQ(p.closestCenter(1.5), 1);
}

TEST(Parametric, MoreClustersThanSamples)
{
    Fit f(range(1, 1, 8), GAUSSIAN_MIXTURE);
    f.r.setParameter(CLUSTER_COUNT, 25);
    EXPECT_EQ(f.r.process(), 1);
    // Asking for 25 clusters over 8 samples gives one component per sample.
    EXPECT_EQ(f.r.getRegressionDistribution().components.size(), 8u);
    EXPECT_TRUE(f.r.getPDF().empty());  // one sample per cluster: deviation 0
}

TEST(Parametric, Settings)
{
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    // Parameters 11 and -1 are refused with 0, and the defaults checked next, type 3 and weight
    // 1.0, are left unchanged.
    EXPECT_EQ(r.setParameter(static_cast<RegressionParameter>(11), 4), 0);
    EXPECT_EQ(r.setParameter(static_cast<RegressionParameter>(-1), 4), 0);
    EXPECT_EQ(p.regressionType(), 3);
    EXPECT_EQ(p.literatureWeight(), 1.0);
    EXPECT_EQ(r.setParameter(CLUSTER_COUNT, 2.9), 1);
    // Integer settings truncate toward zero: 2.9 becomes 2 and -1.7 becomes -1. A value of 1e300
    // saturates at INT_MAX.
    EXPECT_EQ(p.clusterCount(), 2);
    r.setParameter(CLUSTER_COUNT, -1.7);
    EXPECT_EQ(p.clusterCount(), -1);
    r.setParameter(POLYNOMIAL_DEGREE, 1e300);
    EXPECT_EQ(p.polynomialDegree(), 2147483647);
    r.setParameter(BANDWIDTH_FACTOR, 1.75);
    EXPECT_EQ(p.bandwidthFactor(), 1.75);
    r.setParameter(REGRESSION_TYPE, 5);
    // Regression types 5 and -1 make process return 0.
    EXPECT_EQ(r.process(), 0);
    r.setParameter(REGRESSION_TYPE, -1);
    EXPECT_EQ(r.process(), 0);
}

TEST(Parametric, ProcessWithoutDataComputesNothing)
{
    ParameterRegression r;
    r.setParameter(REGRESSION_TYPE, 0);
    // With no samples, process still returns 1 but builds no curve and no result.
    EXPECT_EQ(r.process(), 1);
    EXPECT_TRUE(r.getPDF().empty());
    EXPECT_EQ(r.getRegressionDistribution().distribution, UNDEFINED_DISTRIBUTION);
}

TEST(Parametric, FitErrorOfAnEmptyCurveLeavesItEmpty)
{
    Fit f(range(-5.0, 0.5, 9), LEVY);
    f.r.process();
    // The Levy data of range(-5.0, 0.5, 9) give no curve, so the fit error comes out as NaN and
    // the curve stays empty.
    EXPECT_TRUE(std::isnan(f.p.fitError()));
    EXPECT_TRUE(f.r.getPDF().empty());
}

TEST(Parametric, FitErrorEqualisesCurves)
{
    Fit f(range(0, 1, 30));
    f.r.process();
    // A three-point regression curve is rebuilt on the 500 sample abscissae.
    f.p.regressionPDF() = {PointD(0, 1), PointD(15, 1), PointD(30, 1)};
    // Besides returning the error, fitError rebuilds the stored curve on the 500 sample abscissae
    // and scales it to area 1.
    const double e = f.p.fitError();
    EXPECT_EQ(f.p.regressionPDF().size(), 500u);
    EXPECT_TRUE(std::isfinite(e));
    EXPECT_NEAR(statfit::trapezoidArea(f.p.regressionPDF()), 1.0, 1e-12);
}

TEST(Parametric, TheoreticalCurvesAndTheBestOfThem)
{
    // Evenly spread samples: the uniform curve lies closest to the histogram.
    Fit f(range(10, 0.1, 300));
    f.p.parameterName() = "Reach";
    f.r.process();
    f.r.calculateTheoreticalPDFs();
    EXPECT_EQ(f.p.parametricDistribution(), 5);
    const std::vector<PDF> curves = f.r.getTheoreticalPDFs();
    ASSERT_EQ(curves.size(), 6u);
    for (int t = 0; t < 6; ++t) {
        ASSERT_EQ(curves[t].size(), 500u) << t;
        EXPECT_EQ(curves[t][0].x, f.r.getPDF()[0].x);
        EXPECT_NEAR(statfit::trapezoidArea(curves[t]), 1.0, 1e-9) << t;
    }
    const std::string text = f.r.getSampleErrorWithDistributions();
    // The report begins with the parameter name in brackets, then the type line, then the best
    // distribution's line holding the sample count 300.
    EXPECT_EQ(text.rfind("[Reach]\nt=Parametric\ni=Uniform\t300\t", 0), 0u) << text;
    EXPECT_EQ(f.p.parametricDistribution(), UNIFORM);
    // Once the report is built, the setting, the fitted lower bound (10, the smallest sample) and
    // the stored curve all follow the uniform distribution.
    EXPECT_EQ(f.p.fittedParameters().first, 10.0);
    EXPECT_EQ(f.r.getPDF().size(), 500u);
    EXPECT_EQ(f.r.getPDF()[10].y, curves[UNIFORM][10].y);
    for (int t = 0; t < 6; ++t)
        EXPECT_LE(f.r.getParametricError(), statfit::meanAbsoluteDistance(curves[t], f.p.resampledPDF()));
}

TEST(Parametric, CopiesAreIndependent)
{
    Fit f(range(1, 0.5, 40));
    f.r.process();
    // Sets a 3 by 1 matrix of 2.0 so that copying can be checked entry by entry.
    f.p.polynomialCoefficients() = cv::Mat(3, 1, CV_64F, cv::Scalar(2.0));

    ParameterRegression copy(f.r);
    ParameterRegressionProbe cp(copy);
    cp.polynomialCoefficients().at<double>(1, 0) = 7.0;
    cp.samples().push_back(1000);
    copy.setParameter(PARAMETRIC_DISTRIBUTION, UNIFORM);
    copy.process();
    // Changing the copy's coefficients, samples and distribution, and running it, leaves the
    // original's matrix, its 40 samples and its Gaussian result as they were.
    EXPECT_EQ(f.p.polynomialCoefficients().at<double>(1, 0), 2.0);
    EXPECT_EQ(f.p.samples().size(), 40u);
    EXPECT_EQ(f.r.getRegressionDistribution().distribution, GAUSSIAN);
    EXPECT_EQ(copy.getRegressionDistribution().distribution, UNIFORM);

    ParameterRegression assigned;
    assigned = f.r;
    ParameterRegressionProbe ap(assigned);
    // An assigned regression gets its own matrix too, while its curve equals the original's point
    // for point.
    ap.polynomialCoefficients().at<double>(0, 0) = -1.0;
    EXPECT_EQ(f.p.polynomialCoefficients().at<double>(0, 0), 2.0);
    EXPECT_EQ(assigned.getPDF().size(), 500u);
    EXPECT_EQ(assigned.getPDF()[7].y, f.r.getPDF()[7].y);
}

TEST(Parametric, HugeSamplesGiveNoCurveAndNoHang)
{
    // Every value is close to 1e300, where sums and squares overflow a double.
    const std::vector<double> huge = {1e300, 1.1e300, 1.2e300, 1.3e300, 0.9e300, 1.05e300, 1.15e300};
    for (int type = 0; type <= 5; ++type) {
        Fit f(huge, type);
        ASSERT_EQ(f.ok, 1);
        EXPECT_EQ(f.r.process(), 1);
        // Each type must still return 1. Whatever curve comes back must be finite, and an empty
        // curve passes.
        EXPECT_TRUE(finiteCurve(f.r.getPDF())) << type;
    }
}
