// Value generation: curves from the distribution information, the
// regression path, the cumulative lookup and the joint percentile.
// Expected values come from an independent script of the same steps
// (500-point grid, trapezoid area, running-sum cumulative curve, nearest
// levels below and above the target).
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestAccess.h"

using enginetest::indexOf;
using enginetest::ScratchDirectory;
using enginetest::statusList;
using Access = VUMGeneratorEngineTestAccess;

namespace {

// A motor engine whose parameters carry the given information lines.
struct MotorSetup {
    // dir is declared before e, so the working directory is already switched when the engine is
    // built and is restored only after the engine is destroyed.
    ScratchDirectory dir;
    VUMGeneratorEngine e;

    // The information file for disability "Test" is written before setDisability and
    // setParametersList, so it is in place whichever of them reads it.
    MotorSetup(const std::string& ini, std::initializer_list<const char*> names)
    {
        dir.writeParameters("Test", ini);
        e.setDisability("Test");
        e.setParametersList(statusList(names));
    }
    PARAMETER_INFO info(const std::string& name) { return e.getParameterInfo(name); }
};

bool allFinite(const QVector<QPointF>& c)
{
    for (const QPointF& p : c)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return false;
    return true;
}

}  // namespace

// section serves both as the information section and as the parameter name; expected must match
// within tolerance at user share p.
struct InformationCase {
    const char* name;
    const char* section;
    const char* body;
    int processingType;
    double p;
    double expected;
    double tolerance;
};

class InformationPathTest : public ::testing::TestWithParam<InformationCase> {};

TEST_P(InformationPathTest, ValueAtTheSelectedLevel)
{
    const InformationCase& c = GetParam();
    // Builds a one-section information file, for example "[Cadence]\n" followed by the case body.
    MotorSetup s("[" + std::string(c.section) + "]\n" + c.body, {c.section});
    s.e.setUserPercentage(c.p);
    s.e.setProcessingType(c.processingType);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    const PARAMETER_INFO info = s.info(c.section);
    ASSERT_TRUE(info.enabled);
    EXPECT_EQ(info.pdf.size(), 500);
    EXPECT_EQ(info.cdf.size(), 500);
    // The running-sum cumulative curve is divided by its own total, so its last level is exactly
    // 1.0, not merely close to it.
    EXPECT_EQ(info.cdf.back().y(), 1.0);
    EXPECT_NEAR(info.value, c.expected, c.tolerance);
    // All cases use processing type 0, where each parameter keeps the user share itself.
    EXPECT_DOUBLE_EQ(info.percentile, c.p);
}

// The last argument names each test instance after the case's name field, so a failure reports,
// for example, Cases/InformationPathTest.LevyRange/...
INSTANTIATE_TEST_SUITE_P(
    Cases, InformationPathTest,
    ::testing::Values(
        // (a - 3b, a + 3b) with a = 25, b = 120: the rule as it stands.
        InformationCase{"OrdinaryGaussian", "Shoulder Flexion", "t=Parametric\ni=Gaussian\t2\t120\t25\n", 0, 0.8,
                        98.23815189189675, 1e-9},
        // Straight cumulative curve from 10 to 20: target 0.25.
        InformationCase{"UniformNearTwelveAndAHalf", "Wrist Extension Left", "t=Parametric\ni=Uniform\t2\t10\t20\n",
                        0, 0.75, 12.48, 1e-9},
        // Rate 0.5 over (0, 20), not (0.5, 5).
        InformationCase{"ExponentialRateRange", "HTT_tau", "t=Parametric\ni=Exponential\t1\t0.5\n", 0, 0.5,
                        1.3462938481470854, 1e-9},
        // Range from the components, (5, 155).
        InformationCase{"MixtureRangeFromComponents", "Knee Flexion Left",
                        "t=Parametric\ni=Gaussian Mixture\t2\t1\t95\t12\t0.6\t2\t65\t15\t0.4\n", 0, 0.5,
                        85.65684933585163, 1e-9},
        // N(1000, 0.1) falls between two grid points of (-2999.9, 3000.1):
        // rebuilt over 1000 +- 0.4.
        InformationCase{"NarrowGaussianFallback", "Cadence", "t=Parametric\ni=Gaussian\t2\t1000\t0.1\n", 0, 0.5,
                        999.9991997316299, 1e-9},
        // The Levy rule as it stands: (location, 10 x location).
        InformationCase{"LevyRange", "Double Support", "t=Parametric\ni=Levy\t2\t20\t5\n", 0, 0.5,
                        27.98460233592623, 1e-9},
        // Location 0 makes that range empty: location to 100 scales.
        InformationCase{"LevyAtZeroLocationFallback", "Double Support", "t=Parametric\ni=Levy\t2\t0\t5\n", 0,
                        0.5, 8.563592475363198, 1e-9},
        // HTT_rms increases: the upper quantile.
        InformationCase{"TwoComponentInformation", "HTT_rms",
                        "t=smallSample\ni=Gaussian\t1.35\t0.25\tGaussian\t1.9\t0.4\t0.25\n", 0, 0.9,
                        2.0056504558730572, 1e-9}),
    [](const ::testing::TestParamInfo<InformationCase>& i) { return std::string(i.param.name); });

// The component range (5, 155) over 500 points gives a step of 150 / 500 = 0.3, so the last x is 5
// + 499 × 0.3 = 154.7.
TEST(GenerationTest, MixtureCurveAscendsFromTheComponents)
{
    MotorSetup s("[Knee Flexion Left]\nt=Parametric\ni=Gaussian Mixture\t2\t1\t95\t12\t0.6\t2\t65\t15\t0.4\n",
                 {"Knee Flexion Left"});
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    const PARAMETER_INFO info = s.info("Knee Flexion Left");
    EXPECT_DOUBLE_EQ(info.pdf.front().x(), 5.0);
    EXPECT_DOUBLE_EQ(info.pdf.back().x(), 5.0 + 499 * 0.3);
}

// With three enabled parameters jointly at 0.8, each gets 0.8^(1/3) = 0.92831…; rerunning the same
// engine with type 0 puts every parameter back at 0.8.
TEST(GenerationTest, JointPercentileOfThreeParameters)
{
    MotorSetup s("[A]\nt=Parametric\ni=Uniform\t2\t0\t1\n"
                 "[B]\nt=Parametric\ni=Gaussian\t2\t5\t1\n"
                 "[C]\nt=Parametric\ni=Uniform\t2\t3\t4\n",
                 {"A", "B", "C"});
    s.e.setUserPercentage(0.8);
    s.e.setProcessingType(1);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    for (const char* n : {"A", "B", "C"}) EXPECT_DOUBLE_EQ(s.info(n).percentile, 0.9283177667225558) << n;
    EXPECT_EQ(s.e.getEnabledCount(), 3);

    s.e.setProcessingType(0);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    for (const char* n : {"A", "B", "C"}) EXPECT_DOUBLE_EQ(s.info(n).percentile, 0.8) << n;
}

// At share 1.0 the lookup lands at an end of the grid (10, 20) with step 10 / 500 = 0.02: the last
// x, 19.98, for the increasing HTT_csi, and the first x, 10, for Cadence.
TEST(GenerationTest, PercentageOneGivesTheEndsOfTheCurve)
{
    MotorSetup s("[HTT_csi]\nt=Parametric\ni=Uniform\t2\t10\t20\n"
                 "[Cadence]\nt=Parametric\ni=Uniform\t2\t10\t20\n",
                 {"HTT_csi", "Cadence"});
    s.e.setUserPercentage(1.0);
    s.e.setProcessingType(0);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    EXPECT_DOUBLE_EQ(s.info("HTT_csi").value, 10.0 + 499 * 0.02);  // increases: last x
    EXPECT_DOUBLE_EQ(s.info("Cadence").value, 10.0);                 // first x
}

struct DisabledCase {
    const char* name;
    const char* body;
};

// Each case pairs one unusable section with a usable Uniform one, so the run still returns 1 and
// the joint share counts only the good parameter: 0.5^(1/1) = 0.5.
class UnusableInformationTest : public ::testing::TestWithParam<DisabledCase> {};

TEST_P(UnusableInformationTest, DisablesTheParameterWithoutNaN)
{
    MotorSetup s(std::string("[Bad]\n") + GetParam().body + "[Good]\nt=Parametric\ni=Uniform\t2\t1\t2\n",
                 {"Bad", "Good"});
    s.e.setProcessingType(1);
    s.e.setUserPercentage(0.5);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    const PARAMETER_INFO bad = s.info("Bad");
    EXPECT_FALSE(bad.enabled);
    EXPECT_EQ(bad.value, -1.0);
    EXPECT_TRUE(bad.pdf.isEmpty());
    EXPECT_TRUE(bad.cdf.isEmpty());
    // The joint share counts only the parameter left.
    EXPECT_DOUBLE_EQ(s.info("Good").percentile, 0.5);
    EXPECT_EQ(s.e.lastProcessingSummary().disabled, std::vector<std::string>{"Bad"});
}

// The cases cover an unknown distribution name, zero deviation, NaN, an overflowing mean ("1e999"
// parses to infinity), a negative rate, an empty uniform range, a mixture without numbers and an
// unknown second component.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableInformationTest,
    ::testing::Values(DisabledCase{"UnknownDistribution", "t=Parametric\ni=Weibull\t2\t1\t2\n"},
                      DisabledCase{"ZeroDeviation", "t=Parametric\ni=Gaussian\t2\t5\t0\n"},
                      DisabledCase{"NotANumber", "t=Parametric\ni=Gaussian\t2\tnan\t1\n"},
                      DisabledCase{"InfiniteMean", "t=Parametric\ni=Gaussian\t2\t1e999\t1\n"},
                      DisabledCase{"NegativeRate", "t=Parametric\ni=Exponential\t1\t-2\n"},
                      DisabledCase{"EmptyUniform", "t=Parametric\ni=Uniform\t2\t3\t3\n"},
                      DisabledCase{"MixtureWithoutComponents", "t=Parametric\ni=Gaussian Mixture\n"},
                      DisabledCase{"UnknownSecondComponent", "t=smallSample\ni=Gaussian\t1\t1\tnull\t1\t1\t0.5\n"}),
    [](const ::testing::TestParamInfo<DisabledCase>& i) { return std::string(i.param.name); });

// The run returns 0 once no parameter is left enabled; the disabled flag persists, so a second run
// also returns 0. A bare cognitive engine returns 0 as well.
TEST(GenerationTest, NoParameterLeftReturnsZero)
{
    MotorSetup s("[Bad]\nt=Parametric\ni=Weibull\t2\t1\t2\n", {"Bad"});
    EXPECT_EQ(s.e.startDataProcessing(), 0);
    EXPECT_EQ(s.e.getEnabledCount(), 0);
    // Disabled for later runs too.
    EXPECT_EQ(s.e.startDataProcessing(), 0);

    VUMGeneratorEngine cognitive;
    cognitive.setType(VUM_COGNITIVE);
    EXPECT_EQ(cognitive.startDataProcessing(), 0);
}

// With location 20 and scale 5 at x = 30, the gap is 10: sqrt(5/2π) ≈ 0.8921, exp(-5/20) ≈ 0.7788,
// and dividing by 10^1.5 ≈ 31.62 gives ≈ 0.02197. Points at the location, or only just above it,
// give 0.
TEST(GenerationTest, LevyIsZeroAtAndBelowItsLocation)
{
    VUMGeneratorEngine e;
    const vScalar p(20, 5, 0, 0);
    EXPECT_EQ(Access::density(e, LEVY, p, 20.00005), 0.0);
    EXPECT_EQ(Access::density(e, LEVY, p, 10.0), 0.0);
    // sqrt(5 / 2pi) exp(-5 / 20) / 10^1.5
    EXPECT_NEAR(Access::density(e, LEVY, p, 30.0), 0.021969564473386122, 1e-12);
    RegressionResult r;
    r.distribution = LEVY;
    r.parameters = p;
    EXPECT_EQ(Access::density(e, r, 10.0), 0.0);
    // A distribution value outside those handled gives -1 rather than a density.
    EXPECT_EQ(Access::density(e, static_cast<DISTRIBUTION_TYPE>(9), p, 1.0), -1.0);
}

// Gamma with shape 1 and scale 4 at 0 gives 1/4; shape 2 at 0 gives 0. The two forms read the
// exponential differently: rate 2 gives 2e^{-2}, scale 2 gives e^{-1/2}/2. The equal-weight
// mixture of N(0,1) and N(2,1) at 1 sums two halves of e^{-1/2}/√(2π). A mixture in the
// information form without components gives 0.
TEST(GenerationTest, DensitiesOfBothForms)
{
    VUMGeneratorEngine e;
    // Gamma shape 2 scale 3 at 4: x e^{-x/3} / 9 = 4 e^{-4/3} / 9.
    EXPECT_NEAR(Access::density(e, GAMMA, vScalar(2, 3, 0, 0), 4.0), 4.0 * std::exp(-4.0 / 3.0) / 9.0, 1e-12);
    EXPECT_EQ(Access::density(e, GAMMA, vScalar(1, 4, 0, 0), 0.0), 0.25);
    EXPECT_EQ(Access::density(e, GAMMA, vScalar(2, 4, 0, 0), 0.0), 0.0);
    EXPECT_EQ(Access::density(e, GAMMA, vScalar(2, 4, 0, 0), -1.0), 0.0);
    // Exponential: rate in the information form, scale in the result form.
    EXPECT_NEAR(Access::density(e, EXPONENTIAL, vScalar(2, 0, 0, 0), 1.0), 2.0 * std::exp(-2.0), 1e-12);
    RegressionResult r;
    r.distribution = EXPONENTIAL;
    r.parameters = vScalar(2, 0, 0, 0);
    EXPECT_NEAR(Access::density(e, r, 1.0), std::exp(-0.5) / 2.0, 1e-12);
    EXPECT_EQ(Access::density(e, r, -1.0), 0.0);
    r.distribution = GAUSSIAN_MIXTURE;
    r.components = {vScalar(0, 1, 0.5, 0), vScalar(2, 1, 0.5, 0)};
    EXPECT_NEAR(Access::density(e, r, 1.0), std::exp(-0.5) / std::sqrt(2 * M_PI), 1e-12);
    EXPECT_EQ(Access::density(e, GAUSSIAN_MIXTURE, vScalar(0, 1, 0, 0), 0.0), 0.0);
}

TEST(GenerationTest, CurvesFromRegressionResults)
{
    VUMGeneratorEngine e;
    RegressionResult r;
    r.distribution = GAUSSIAN;
    r.parameters = vScalar(10, 5, 0, 0);
    // The Gaussian range mean ± 4 sd is (10 - 20, 10 + 20); its lower end is raised to 0, so the
    // step is 30 / 500 = 0.06 and the last x is 29.94.
    QVector<QPointF> c = Access::fromResult(e, r);
    ASSERT_EQ(c.size(), 500);
    EXPECT_EQ(c.front().x(), 0.0);  // 10 - 20 raised to 0
    EXPECT_NEAR(c.back().x(), 30.0 * 499 / 500, 1e-12);

    // Gamma gets mean +- 4 sd: shape 2, scale 3 -> mean 6, sd 3 sqrt 2.
    r.distribution = GAMMA;
    r.parameters = vScalar(2, 3, 0, 0);
    c = Access::fromResult(e, r);
    ASSERT_EQ(c.size(), 500);
    EXPECT_EQ(c.front().x(), 0.0);
    // The start plus 500 steps recovers the upper end, 6 + 4 × 3√2 ≈ 22.97; the lower end, 6 -
    // 12√2, is negative and is raised to 0.
    EXPECT_NEAR(c.front().x() + 500 * (c[1].x() - c[0].x()), 6 + 12 * std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(allFinite(c));

    r.distribution = UNIFORM;
    r.parameters = vScalar(2, 6, 0, 0);
    c = Access::fromResult(e, r);
    ASSERT_EQ(c.size(), 500);
    // Uniform on (2, 6) has flat density 1 / (6 - 2) = 0.25 at interior grid points.
    EXPECT_EQ(c[7].y(), 0.25);

    r.distribution = UNDEFINED_DISTRIBUTION;
    EXPECT_TRUE(Access::fromResult(e, r).isEmpty());
    r.distribution = GAMMA;
    r.parameters = vScalar(-1, -1, -1, -1);
    // Both an undefined distribution and negative parameters give an empty curve instead of a grid
    // of invalid numbers.
    EXPECT_TRUE(Access::fromResult(e, r).isEmpty());
}

TEST(GenerationTest, TwoComponentBuilderDropsNegativeEnds)
{
    VUMGeneratorEngine e;
    // A weight above 1 makes the first component count negatively: its
    // tails on both sides are cut off.
    const QVector<QPointF> c = Access::twoComponent(e, UNIFORM, vScalar(0, 10, 0, 0), GAUSSIAN,
                                                    vScalar(5, 1, 0, 0), 1.5, vScalar(0, 10, 0, 0));
    // The checks are that the trimmed curve is shorter than the full 500-point grid, starts and
    // ends at a non-negative height, and keeps to within (2, 8).
    ASSERT_FALSE(c.isEmpty());
    EXPECT_LT(c.size(), 500);
    EXPECT_GE(c.front().y(), 0.0);
    EXPECT_GE(c.back().y(), 0.0);
    EXPECT_GT(c.front().x(), 2.0);
    EXPECT_LT(c.back().x(), 8.0);
}

// A parameter without a cumulative curve, or an index outside the list, gives -1. A one-point
// curve returns its only x for any share.
TEST(GenerationTest, ValueLookupOnShortCurves)
{
    VUMGeneratorEngine e;
    std::vector<PARAMETER_INFO>& list = Access::parameters(e);
    list.resize(3);
    list[1].cdf = {QPointF(7.5, 1.0)};
    list[2].cdf = {QPointF(1.0, 0.5), QPointF(2.0, 0.5)};
    EXPECT_EQ(Access::getValue(e, 0, 0.5), -1.0);  // no curve
    EXPECT_EQ(Access::getValue(e, 1, 0.3), 7.5);
    EXPECT_EQ(Access::getValue(e, 1, 0.0), 7.5);   // target 1 equals the only level
    EXPECT_EQ(Access::getValue(e, 2, 0.5), 1.0);   // every level at the target
    EXPECT_EQ(Access::getValue(e, 5, 0.5), -1.0);  // no such parameter
    EXPECT_EQ(Access::getValue(e, -1, 0.5), -1.0);
}

// The heights 1, 3, 0 and 4 sum to 8, so the running sums 1, 4, 4 and 8 become 0.125, 0.5, 0.5 and
// 1. A zero total, x values that do not ascend, or a negative height each give an empty curve.
TEST(GenerationTest, CumulativeCurveIsAPlainRunningSum)
{
    const QVector<QPointF> cdf =
        Access::cumulative({QPointF(0, 1), QPointF(1, 3), QPointF(5, 0), QPointF(6, 4)});
    ASSERT_EQ(cdf.size(), 4);
    EXPECT_DOUBLE_EQ(cdf[0].y(), 0.125);
    EXPECT_DOUBLE_EQ(cdf[1].y(), 0.5);
    EXPECT_DOUBLE_EQ(cdf[2].y(), 0.5);
    EXPECT_DOUBLE_EQ(cdf[3].y(), 1.0);
    EXPECT_TRUE(Access::cumulative({QPointF(0, 0), QPointF(1, 0)}).isEmpty());
    EXPECT_TRUE(Access::cumulative({QPointF(0, 1), QPointF(0, 1)}).isEmpty());  // not ascending
    EXPECT_TRUE(Access::cumulative({QPointF(0, 1), QPointF(1, -1)}).isEmpty());
}

TEST(GenerationTest, VisionValues)
{
    ScratchDirectory dir;
    // Vision information uses its own keys: d= for the distribution, with m=/s= or min=/max= for
    // its parameters.
    dir.writeParameters("Eyes",
                        "[visualAcuity]\nd=Gaussian\nm=0.45\ns=0.15\n"
                        "[blindSpotArea]\nd=Uniform\nmin=0.1\nmax=0.4\n"
                        "[blindSpotSize]\nd=Uniform\nmin=0\nmax=0.01\n"
                        "[blindSpotCount]\nd=Uniform\nmin=0\nmax=7\n"
                        "[blindSpotOpacity]\nd=Uniform\nmin=0\nmax=0.5\n");
    VUMGeneratorEngine e;
    e.setType(VUM_VISION);
    ASSERT_EQ(e.setDisability("Eyes"), 1);
    e.setParametersList(
        statusList({"Visual Acuity", "Blind Spot Area", "Blind Spot Size", "Blind Spot Count", "Blind Spot Opacity"}));
    e.setUserPercentage(0.6);
    e.setProcessingType(1);
    ASSERT_EQ(e.startDataProcessing(), 1);
    // Five parameters are listed, but only three are counted as enabled; the Blind Spot Area entry
    // checked below has no value of its own.
    EXPECT_EQ(e.getEnabledCount(), 3);
    // No joint rule for vision.
    EXPECT_DOUBLE_EQ(e.getParameterInfo("Visual Acuity").percentile, 0.6);
    const double count = e.getParameterInfo("Blind Spot Count").value;
    EXPECT_EQ(count, std::floor(count));
    EXPECT_EQ(count, 4.0);  // 0.6 of (0, 7) is 4.2
    // Opacity increases: 0.6 of (0, 0.5), one grid step below 0.3.
    EXPECT_NEAR(e.getParameterInfo("Blind Spot Opacity").value, 0.299, 1e-9);
    // The ranges keep their information values and get no value.
    const PARAMETER_INFO area = e.getParameterInfo("Blind Spot Area");
    EXPECT_EQ(area.value, -1.0);
    EXPECT_EQ(area.percentile, -1.0);
    // The stored minimum equals 0.1 after a round trip through float, not the double 0.1.
    EXPECT_EQ(area.distParams.first, static_cast<double>(0.1f));
    EXPECT_EQ(area.cdf.size(), 500);
}

// Only the left thresholds of the generic model are set, and an empty parameter list still yields
// the six band parameters named by frequency. At share 0.5, each band is half its threshold, for
// example 65 → 32.5.
TEST(GenerationTest, HearingScalesTheThresholds)
{
    VUMGeneratorEngine e;
    e.setType(VUM_HEARING);
    UserModel& m = Access::genericModel(e);
    const double t[6] = {10, 15, 20, 35, 50, 65};
    for (int k = 0; k < 6; ++k) m.hearing.leftThresholds[k] = t[k];
    e.setParametersList({});
    e.setUserPercentage(0.5);
    ASSERT_EQ(e.startDataProcessing(), 1);
    EXPECT_EQ(e.getBandValues(), (std::vector<double>{5, 7.5, 10, 17.5, 25, 32.5}));
    const char* names[6] = {"0250Hz", "0500Hz", "1000Hz", "2000Hz", "4000Hz", "8000Hz"};
    for (int k = 0; k < 6; ++k) {
        const PARAMETER_INFO info = e.getParameterInfo(names[k]);
        EXPECT_TRUE(info.enabled);
        EXPECT_EQ(info.value, t[k] / 2);
        EXPECT_EQ(info.value2, -1.0);
    }
}

// The first call adds the entry, so the list holds exactly one parameter. Passing -1 as the second
// value then keeps the earlier 0.4.
TEST(GenerationTest, SetParameterValueKeepsValue2WhenGivenMinusOne)
{
    VUMGeneratorEngine e;
    EXPECT_EQ(Access::setValue(e, "Blind Spot Area", 0.1, 0.4), 1);
    EXPECT_EQ(Access::setValue(e, "Blind Spot Area", 0.2, -1.0), 1);
    ASSERT_EQ(e.getProcessedParameters().size(), 1u);
    const PARAMETER_INFO info = e.getParameterInfo("Blind Spot Area");
    EXPECT_TRUE(info.enabled);
    EXPECT_EQ(info.value, 0.2);
    EXPECT_EQ(info.value2, 0.4);
}

TEST(GenerationTest, RegressionPathWithParametricFit)
{
    ScratchDirectory dir;
    dir.writeParameters("Test", "");
    std::string samples;
    for (int i = 1; i <= 20; ++i) samples += std::to_string(i) + "\n";
    dir.writeSamples("Test", "Velocity", samples);
    VUMGeneratorEngine e;
    e.setDisability("Test");
    e.setParametersList(statusList({"Missing", "Velocity"}));
    Access::parameters(e)[1].regressionSettings[REGRESSION_TYPE] = 0;  // Gaussian fit
    e.setUserPercentage(0.8);
    e.setProcessingType(0);

    std::vector<std::string> seen;
    // The callback runs before each parameter, with the count done so far, the total and the name,
    // and once more at the end with an empty name. Returning true lets the run go on; "Missing"
    // has no samples and ends up disabled.
    ASSERT_EQ(e.startDataProcessing([&seen](int done, int total, const std::string& name) {
                  seen.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + name);
                  return true;
              }),
              1);
    EXPECT_EQ(seen, (std::vector<std::string>{"0/2 Missing", "1/2 Velocity", "2/2 "}));
    EXPECT_FALSE(e.getParameterInfo("Missing").enabled);
    const PARAMETER_INFO v = e.getParameterInfo("Velocity");
    ASSERT_TRUE(v.enabled);
    // Mean 10.5, sd 5.766 (divisor n) over (0, 33.57), not normalised.
    EXPECT_NEAR(v.value, 6.1504896206388615, 1e-9);
    EXPECT_EQ(v.pdf.front().x(), 0.0);
}

// B's Weibull section disables it in the first run, so A's percentile comes from two enabled
// parameters: 0.5^(1/2).
TEST(GenerationTest, CancelledRunLeavesEverythingAsItWas)
{
    MotorSetup s("[A]\nt=Parametric\ni=Uniform\t2\t0\t1\n[B]\nt=Parametric\ni=Weibull\t2\t0\t1\n"
                 "[C]\nt=Parametric\ni=Uniform\t2\t0\t1\n",
                 {"A", "B", "C"});
    s.e.setUserPercentage(0.5);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    const double before = s.info("A").value;
    ASSERT_FALSE(s.info("B").enabled);

    // Reenable B by hand, then cancel a run at its second parameter.
    Access::parameters(s.e)[1].enabled = true;
    s.e.setUserPercentage(0.9);
    int calls = 0;
    // The callback returns false on its second call, which cancels the run at B. The run returns 0
    // and leaves A's value and share from the earlier run.
    EXPECT_EQ(s.e.startDataProcessing([&calls](int, int, const std::string&) { return ++calls < 2; }), 0);
    EXPECT_EQ(s.e.lastProcessingSummary().cancelled, 1);
    EXPECT_EQ(s.info("A").value, before);
    EXPECT_TRUE(s.info("B").enabled);
    EXPECT_EQ(s.info("A").percentile, std::pow(0.5, 1.0 / 2));
}

// A NaN share makes the run return 0 before any curve or value is built, so A keeps -1 and an
// empty cumulative curve.
TEST(GenerationTest, NonFinitePercentageChangesNothing)
{
    MotorSetup s("[A]\nt=Parametric\ni=Uniform\t2\t0\t1\n", {"A"});
    s.e.setUserPercentage(std::nan(""));
    EXPECT_EQ(s.e.startDataProcessing(), 0);
    EXPECT_EQ(s.info("A").value, -1.0);
    EXPECT_TRUE(s.info("A").cdf.isEmpty());
}

TEST(GenerationTest, SmoothedRegressionCurvesHaveNoNegativeDensity)
{
    ScratchDirectory dir;
    dir.writeParameters("Test", "");
    std::string samples;
    // A fixed seed of 7 makes the samples identical on every run; (state >> 16) % 1000 / 25 lies
    // in 0..39.96, so every sample falls in [40, 79.96].
    unsigned state = 7;
    for (int i = 0; i < 150; ++i) {
        state = state * 1103515245u + 12345u;
        samples += std::to_string(40.0 + ((state >> 16) % 1000) / 25.0) + " ";
    }
    dir.writeSamples("Test", "Cadence", samples);
    // Both nonparametric methods, 0 and 1, must keep every density non-negative and the value
    // inside the sample range.
    for (int method : {0, 1}) {
        VUMGeneratorEngine e;
        e.setDisability("Test");
        e.setParametersList(statusList({"Cadence"}));
        Access::parameters(e)[0].regressionSettings[REGRESSION_TYPE] = 1;
        Access::parameters(e)[0].regressionSettings[NONPARAMETRIC_METHOD] = method;
        ASSERT_EQ(e.startDataProcessing(), 1) << method;
        const PARAMETER_INFO c = e.getParameterInfo("Cadence");
        ASSERT_TRUE(c.enabled);
        for (const QPointF& p : c.pdf) EXPECT_GE(p.y(), 0.0);
        EXPECT_GE(c.value, 40.0);
        EXPECT_LE(c.value, 80.0);
    }
}

TEST(GenerationTest, DefaultHybridRegressionOnMeasuredSamples)
{
    ScratchDirectory dir;
    dir.writeParameters("Test", "");
    std::string samples;
    // The 150 samples repeat 100..129 five times, an even spread; a Gaussian literature file sits
    // beside them.
    for (int i = 0; i < 150; ++i) samples += std::to_string(100.0 + (i % 30)) + "\n";
    dir.writeSamples("Test", "Cadence", samples);
    // The default hybrid pools measured and literature users.
    testsupport::writeFile(dir.file("Data/MSP Data/Test/Cadence_literature.data"),
                           "[DATA]\ndistribution=Gaussian\nincreases=0\nm=115\ns=9\n");
    VUMGeneratorEngine e;
    e.setDisability("Test");
    e.setParametersList(statusList({"Cadence"}));
    e.setUserPercentage(0.5);
    ASSERT_EQ(e.startDataProcessing(), 1);
    const PARAMETER_INFO c = e.getParameterInfo("Cadence");
    ASSERT_TRUE(c.enabled);
    EXPECT_EQ(c.pdf.size(), 500);
    // A Gaussian fitted to samples spread evenly over 100..129.
    EXPECT_GT(c.value, 100.0);
    EXPECT_LT(c.value, 129.0);
}

namespace {

// Three enabled motor parameters with straight cumulative curves, processed
// jointly at 0.8.
struct ThreeUniforms : MotorSetup {
    // The constructor already runs the joint processing at 0.8, so each instance starts with the
    // shares at 0.8^(1/3); processed keeps the result for the tests to assert.
    ThreeUniforms()
        : MotorSetup("[A]\nt=Parametric\ni=Uniform\t2\t0\t1\n[B]\nt=Parametric\ni=Uniform\t2\t0\t1\n"
                     "[C]\nt=Parametric\ni=Uniform\t2\t0\t1\n",
                     {"A", "B", "C"})
    {
        e.setUserPercentage(0.8);
        e.setProcessingType(1);
        processed = e.startDataProcessing();
    }
    int processed = 0;
};

}  // namespace

TEST(RebalanceTest, OthersShareWhatTheSelectedOneLeaves)
{
    ThreeUniforms s;
    ASSERT_EQ(s.processed, 1);
    // With A fixed at 0.95, the other two share 0.8 / 0.95 ≈ 0.8421, each taking its square root ≈
    // 0.91766.
    EXPECT_DOUBLE_EQ(s.e.rebalancePercentiles(0, 0.95), 0.95);
    EXPECT_DOUBLE_EQ(s.info("A").percentile, 0.95);
    EXPECT_NEAR(s.info("B").percentile, 0.9176629354822471, 1e-12);
    EXPECT_NEAR(s.info("C").percentile, 0.9176629354822471, 1e-12);
    // The values follow the shares (increases 0: 1 - share of (0, 1)).
    EXPECT_NEAR(s.info("A").value, 0.05 - 0.002, 1e-9);
    EXPECT_NEAR(s.info("B").value, 1.0 - 0.9176629354822471 - 0.002, 1e-9);

    // Back to the processing shares.
    s.e.resetToUserPercentage();
    // Resetting restores the processing share 0.8^(1/3) to each parameter.
    for (const char* n : {"A", "B", "C"}) EXPECT_DOUBLE_EQ(s.info(n).percentile, 0.9283177667225558) << n;
}

TEST(RebalanceTest, LockedOthersRaiseTheSelectedShare)
{
    MotorSetup s("[A]\nt=Parametric\ni=Uniform\t2\t0\t1\n[B]\nt=Parametric\ni=Uniform\t2\t0\t1\n", {"A", "B"});
    s.e.setUserPercentage(0.8);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    Access::parameters(s.e)[1].percentile = 0.9;
    s.e.setLocked(1, 1);
    // No unlocked other: the share is unbounded until 0.9 x share exceeds 0.8.
    const double share = s.e.rebalancePercentiles(0, 0.5);
    // With B locked at 0.9, A alone must cover 0.8 / 0.9 ≈ 0.889; the returned 0.89 lies just
    // above that.
    EXPECT_NEAR(share, 0.89, 1e-9);
    EXPECT_GT(0.9 * share, 0.8);
    EXPECT_DOUBLE_EQ(s.info("B").percentile, 0.9);
}

TEST(RebalanceTest, AnUnreachableProductStopsAtTheWholePopulation)
{
    MotorSetup s("[A]\nt=Parametric\ni=Uniform\t2\t0\t1\n[B]\nt=Parametric\ni=Uniform\t2\t0\t1\n"
                 "[C]\nt=Parametric\ni=Uniform\t2\t0\t1\n",
                 {"A", "B", "C"});
    s.e.setUserPercentage(0.8);
    ASSERT_EQ(s.e.startDataProcessing(), 1);
    Access::parameters(s.e)[1].percentile = 0.0;
    s.e.setLocked(1, 1);
    // A locked share of 0 makes the product 0.8 unreachable, so the selected share and C's both
    // stop at 1.0, and C's value stays finite.
    EXPECT_DOUBLE_EQ(s.e.rebalancePercentiles(0, 0.3), 1.0);
    EXPECT_DOUBLE_EQ(s.info("C").percentile, 1.0);
    EXPECT_TRUE(std::isfinite(s.info("C").value));
}

TEST(RebalanceTest, NotForVisionHearingOrBlindSpotOpacity)
{
    ThreeUniforms s;
    // Index 7 is outside the three-parameter list, and the vision and hearing types also refuse to
    // rebalance; all three calls leave the shares unchanged.
    EXPECT_EQ(s.e.rebalancePercentiles(7, 0.5), -1.0);
    s.e.setType(VUM_VISION);
    EXPECT_EQ(s.e.rebalancePercentiles(0, 0.5), -1.0);
    s.e.setType(VUM_HEARING);
    EXPECT_EQ(s.e.rebalancePercentiles(0, 0.5), -1.0);
    EXPECT_DOUBLE_EQ(s.info("A").percentile, 0.9283177667225558);
}

TEST(RebalanceTest, DialogLookups)
{
    ThreeUniforms s;
    // Lower-case "b" finds parameter B at index 1, and text that matches no name gives -1.
    EXPECT_EQ(s.e.findParameterInText(QStringLiteral("b")), 1);
    EXPECT_EQ(s.e.findParameterInText(QStringLiteral("xyz")), -1);
    // The marker is a single point at C's value, at the height of the first point of C's density
    // curve; an index outside the list gives an empty marker.
    const QVector<QPointF> marker = s.e.markerFor(2);
    ASSERT_EQ(marker.size(), 1);
    EXPECT_EQ(marker[0].x(), s.info("C").value);
    EXPECT_DOUBLE_EQ(marker[0].y(), s.info("C").pdf[0].y());
    EXPECT_TRUE(s.e.markerFor(9).isEmpty());
}
