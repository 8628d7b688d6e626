// Sampled populations: levels from the seeded generator, values from the
// parameters' cumulative curves, correlations through a Gaussian copula,
// and the correlation file with its refusals. Expected figures are worked
// out by hand in the comments (or from the C++ standard's fixed output of
// std::mt19937_64), not taken from the code under test.
#include <gtest/gtest.h>

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "CorrelationFile.h"
#include "CorrelationMatrix.h"
#include "EngineTestAccess.h"
#include "PopulationSampler.h"

using enginetest::ScratchDirectory;
using enginetest::statusList;

namespace {

// A motor engine over the given information lines, processed at 50 %.
struct Population {
    ScratchDirectory dir;
    VUMGeneratorEngine e;

    Population(const std::string& ini, std::initializer_list<const char*> names)
    {
        dir.writeParameters("Test", ini);
        e.setDisability("Test");
        e.setParametersList(statusList(names));
        e.setUserPercentage(0.5);
        e.setProcessingType(0);
    }
    // values[k][user] of the sampled parameters.
    std::vector<std::vector<double>> draw(int users, std::uint64_t seed, const std::vector<double>& factor = {})
    {
        const std::vector<int> indices = e.populationIndices();
        PopulationSampler sampler(seed, static_cast<int>(indices.size()));
        EXPECT_TRUE(sampler.setFactor(factor));
        std::vector<std::vector<double>> values(indices.size());
        for (int u = 0; u < users; ++u) {
            EXPECT_EQ(e.applyPopulationLevels(sampler.next()), 1);
            for (size_t k = 0; k < indices.size(); ++k) values[k].push_back(e.parameterAt(indices[k]).value);
        }
        return values;
    }
};

double mean(const std::vector<double>& x)
{
    return std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
}

double sd(const std::vector<double>& x)
{
    const double m = mean(x);
    double s = 0.0;
    for (double v : x) s += (v - m) * (v - m);
    return std::sqrt(s / static_cast<double>(x.size() - 1));
}

double pearson(const std::vector<double>& a, const std::vector<double>& b)
{
    const double ma = mean(a), mb = mean(b);
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

std::vector<double> ranks(const std::vector<double>& x)
{
    std::vector<size_t> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t i, size_t j) { return x[i] < x[j]; });
    std::vector<double> r(x.size());
    for (size_t k = 0; k < order.size(); ++k) r[order[k]] = static_cast<double>(k);
    return r;
}

double spearman(const std::vector<double>& a, const std::vector<double>& b)
{
    return pearson(ranks(a), ranks(b));
}

std::vector<double> factorOf(const std::vector<std::string>& names, const std::string& text)
{
    CorrelationFile file;
    EXPECT_TRUE(file.read(QByteArray::fromStdString(text), names)) << file.error();
    std::vector<double> f;
    EXPECT_TRUE(CorrelationMatrix(names, file.entries()).factor(f));
    return f;
}

}  // namespace

// 5,000 users of a Gaussian(25, 10) parameter. Its curve spans
// min(25,10) -+ 3 max(25,10) = -65..85 on 500 points -65 + i h, a step h of
// 150 / 500 = 0.3; the running-sum cumulative curve gives each point's
// mass at its own x, so the curve's quantiles sit h/2 = 0.15 low: the
// sampled mean is 24.85 and the spread 10 (the interpolation adds
// h^2/12 = 0.0075 to a variance of 100). 99 % intervals for n = 5000:
// mean +- 2.5758 * 10 / sqrt(5000) = +-0.36428; standard deviation
// +- 2.5758 * 10 / sqrt(2 * 4999) = +-0.25761. Kolmogorov-Smirnov at 1 %:
// D < 1.6276 / sqrt(5000) = 0.023018.
TEST(PopulationSampling, GaussianParameterKeepsItsMeanSpreadAndShape)
{
    Population p("[G]\nt=Parametric\ni=Gaussian\t2\t25\t10\n", {"G"});
    ASSERT_EQ(p.e.startDataProcessing(), 1);
    const std::vector<double> x = p.draw(5000, 20260101).at(0);
    EXPECT_NEAR(mean(x), 24.85, 0.36428);
    EXPECT_NEAR(sd(x), 10.0, 0.25761);

    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    double d = 0.0;
    const double n = static_cast<double>(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        const double f = gsl_cdf_gaussian_P(sorted[i] - 24.85, 10.0);
        d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
    }
    EXPECT_LT(d, 0.023018);
}

TEST(PopulationSampling, SpearmanCorrelationOfTwoParameters)
{
    Population p("[A]\nt=Parametric\ni=Gaussian\t2\t25\t10\n[B]\nt=Parametric\ni=Uniform\t2\t0\t1\n", {"A", "B"});
    ASSERT_EQ(p.e.startDataProcessing(), 1);
    const auto x = p.draw(5000, 7, factorOf({"A", "B"}, "spearman A ; B ; 0.7\n"));
    EXPECT_NEAR(spearman(x[0], x[1]), 0.7, 0.05);
    // Without the file the two are independent: rank correlation within
    // 2.5758 / sqrt(4999) = 0.0364 of 0.
    const auto y = p.draw(5000, 7);
    EXPECT_NEAR(spearman(y[0], y[1]), 0.0, 0.0364);
}

TEST(PopulationSampling, PearsonCorrelationOfTwoGaussians)
{
    // Gaussian parameters through a Gaussian copula keep the copula's r.
    Population p("[A]\nt=Parametric\ni=Gaussian\t2\t25\t10\n[B]\nt=Parametric\ni=Gaussian\t2\t50\t20\n", {"A", "B"});
    ASSERT_EQ(p.e.startDataProcessing(), 1);
    const auto x = p.draw(5000, 99, factorOf({"A", "B"}, "pearson B ; A ; -0.6\n"));
    EXPECT_NEAR(pearson(x[0], x[1]), -0.6, 0.05);
}

TEST(PopulationSampling, LevelsGiveTheCurveValueAndReadBack)
{
    // Uniform(0, 10): 500 equal masses at x = 10 i / 500, the running sum
    // reaches 0.3 at the 150th point, x = 149 * 0.02 = 2.98. The parameter counts as
    // affected when small (increases 0), so getValue reads it back at the
    // share 1 - 0.3 = 0.7.
    Population p("[U]\nt=Parametric\ni=Uniform\t2\t0\t10\nincreases=0\n[V]\nt=Parametric\ni=Uniform\t2\t0\t10\n"
                 "increases=1\n",
                 {"U", "V"});
    ASSERT_EQ(p.e.startDataProcessing(), 1);
    ASSERT_EQ(p.e.populationIndices(), (std::vector<int>{0, 1}));
    ASSERT_EQ(p.e.applyPopulationLevels({0.3, 0.3}), 1);
    for (int i : {0, 1}) {
        const PARAMETER_INFO info = p.e.parameterAt(i);
        EXPECT_NEAR(info.value, 2.98, 1e-9) << info.name;
        EXPECT_DOUBLE_EQ(VUMGeneratorEngineTestAccess::getValue(p.e, i, info.percentile), info.value) << info.name;
    }
    EXPECT_DOUBLE_EQ(p.e.parameterAt(0).percentile, 0.7);
    EXPECT_DOUBLE_EQ(p.e.parameterAt(1).percentile, 0.3);
    EXPECT_EQ(p.e.estimationMethod(0), "distribution information (Uniform)");

    // Refused without a change: wrong count, a level outside 0..1, NaN.
    const double before = p.e.parameterAt(0).value;
    for (const std::vector<double>& bad : std::vector<std::vector<double>>{
             {0.5}, {0.5, 0.5, 0.5}, {1.5, 0.5}, {0.5, -0.1}, {std::nan(""), 0.5}})
        EXPECT_EQ(p.e.applyPopulationLevels(bad), 0);
    EXPECT_EQ(p.e.parameterAt(0).value, before);
}

TEST(PopulationSampling, NothingToSampleBeforeProcessing)
{
    Population p("[G]\nt=Parametric\ni=Gaussian\t2\t25\t10\n", {"G"});
    EXPECT_TRUE(p.e.populationIndices().empty());
    EXPECT_EQ(p.e.applyPopulationLevels({}), 1);
}

TEST(PopulationSampler, FixedByTheStandardGenerator)
{
    // The C++ standard fixes the 10000th output of std::mt19937_64 seeded
    // with 5489: 9981545732273789042, whose top 52 bits plus one half over
    // 2^52 are 0.5411006783847329.
    PopulationSampler s(5489, 1);
    s.skipTo(9999);
    EXPECT_NEAR(s.next().at(0), 0.5411006783847329, 1e-16);
    // The levels never reach 0 or 1: 0.5 / 2^52 and 1 - 0.5 / 2^52 (with 53
    // bits the top level 1 - 2^-54 would round to 1).
    EXPECT_DOUBLE_EQ(PopulationSampler::toLevel(0), 1.1102230246251565e-16);
    EXPECT_LT(PopulationSampler::toLevel(~std::uint64_t(0)), 1.0);
}

TEST(PopulationSampler, SameSeedSameUsersAndSkipReachesAnyUser)
{
    PopulationSampler a(42, 3), b(42, 3), c(43, 3);
    std::vector<std::vector<double>> users;
    for (int u = 0; u < 5; ++u) {
        users.push_back(a.next());
        EXPECT_EQ(users.back(), b.next());
        EXPECT_NE(users.back(), c.next());
    }
    for (int u : {3, 0, 4}) {
        a.skipTo(static_cast<std::uint64_t>(u));
        EXPECT_EQ(a.next(), users[static_cast<size_t>(u)]) << u;
    }
    EXPECT_FALSE(a.setFactor(std::vector<double>(4, 0.0)));
}

// The correlation file -------------------------------------------------------

TEST(CorrelationFileTest, ReadsBothKinds)
{
    CorrelationFile f;
    // A byte order mark, CRLF, a bare CR, a leading plus.
    ASSERT_TRUE(f.read("\xEF\xBB\xBF# demo\r\n\r\n  spearman  A ; B ; 0.5\rpearson B;C;-0.25\r\npearson A ; C ; +0",
                       {"A", "B", "C"}))
        << f.error();
    ASSERT_EQ(f.entries().size(), 3u);
    // 2 sin(pi * 0.5 / 6) = 2 sin(15 degrees) = 0.5176381.
    EXPECT_NEAR(f.entries()[0].normal, 0.5176381, 1e-7);
    EXPECT_EQ(f.entries()[0].line, 3);
    EXPECT_EQ(f.entries()[1].first, "B");
    EXPECT_DOUBLE_EQ(f.entries()[1].normal, -0.25);
    // Rank correlations of +-1 are +-1 on the normal scale: 2 sin(30 degrees).
    EXPECT_NEAR(CorrelationFile::spearmanToNormal(1.0), 1.0, 1e-15);
    EXPECT_NEAR(CorrelationFile::spearmanToNormal(-1.0), -1.0, 1e-15);
    EXPECT_TRUE(f.read("", {"A"}));
    EXPECT_TRUE(f.entries().empty());
}

struct BadCorrelation {
    const char* name;
    std::string text;
    const char* expected;  // part of the message
};

class CorrelationFileRefuses : public ::testing::TestWithParam<BadCorrelation> {};

TEST_P(CorrelationFileRefuses, WithTheLineAndTheReason)
{
    CorrelationFile f;
    EXPECT_FALSE(f.read(QByteArray::fromStdString(GetParam().text), {"Knee Flexion Left", "Knee Flexion Right", "B"}));
    EXPECT_NE(f.error().find(GetParam().expected), std::string::npos) << f.error();
    EXPECT_TRUE(f.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorrelationFileRefuses,
    ::testing::Values(
        BadCorrelation{"UnknownParameter", "spearman Knee Flexion Left ; Knee Flexion Middle ; 0.3\n",
                       "line 1: unknown parameter \"Knee Flexion Middle\""},
        BadCorrelation{"AboveOne", "# c\npearson B ; Knee Flexion Left ; 1.01\n", "line 2: the coefficient 1.01 lies outside -1..1"},
        BadCorrelation{"BelowMinusOne", "spearman B ; Knee Flexion Left ; -2\n", "outside -1..1"},
        BadCorrelation{"NotANumber", "spearman B ; Knee Flexion Left ; high\n", "\"high\" is not a number"},
        BadCorrelation{"Infinite", "spearman B ; Knee Flexion Left ; inf\n", "is not a number"},
        BadCorrelation{"NumberWithTail", "spearman B ; Knee Flexion Left ; 0.5x\n", "is not a number"},
        BadCorrelation{"DecimalComma", "spearman B ; Knee Flexion Left ; 0,5\n", "\"0,5\" is not a number"},
        BadCorrelation{"Hexadecimal", "spearman B ; Knee Flexion Left ; 0x0.8p0\n", "is not a number"},
        BadCorrelation{"NotANumberToken", "spearman B ; Knee Flexion Left ; nan\n", "is not a number"},
        BadCorrelation{"Overflow", "spearman B ; Knee Flexion Left ; 1e999\n", "is not a number"},
        BadCorrelation{"UnknownKind", "kendall B ; Knee Flexion Left ; 0.5\n", "expected \"spearman\" or \"pearson\""},
        BadCorrelation{"Garbage", "\x01\xff\xfe garbage\n", "line 1: expected \"spearman\" or \"pearson\""},
        BadCorrelation{"MissingField", "spearman B ; 0.5\n", "expected \"NAME ; NAME ; COEFFICIENT\""},
        BadCorrelation{"KindOnly", "pearson\n", "expected \"NAME ; NAME ; COEFFICIENT\""},
        BadCorrelation{"DuplicateReversed",
                       "spearman B ; Knee Flexion Left ; 0.5\n\npearson Knee Flexion Left ; B ; 0.1\n",
                       "line 3: the pair \"Knee Flexion Left\" / \"B\" is already given on line 1"},
        BadCorrelation{"SelfPair", "spearman B ; B ; 0.5\n", "paired with itself"},
        BadCorrelation{"NulByte", std::string("spearman B ; Knee Flexion Left ; 0.5\0", 37), "NUL"},
        BadCorrelation{"Huge", std::string(CorrelationFile::kMaxBytes + 1, '#'), "more than 1048576 bytes"}),
    [](const ::testing::TestParamInfo<BadCorrelation>& info) { return info.param.name; });

TEST(CorrelationFileTest, PathVersionNamesTheFile)
{
    CorrelationFile f;
    EXPECT_FALSE(f.readFile(QStringLiteral("/nonexistent/stroke.correlation"), {"A"}));
    EXPECT_NE(f.error().find("\"/nonexistent/stroke.correlation\""), std::string::npos) << f.error();
    ScratchDirectory dir;
    testsupport::writeFile(dir.file("bad.correlation"), "pearson A ; Z ; 0.5\n");
    EXPECT_FALSE(f.readFile(QString::fromStdString(dir.file("bad.correlation")), {"A"}));
    EXPECT_NE(f.error().find("bad.correlation\": line 1: unknown parameter \"Z\""), std::string::npos) << f.error();
}

// The correlation matrix -----------------------------------------------------

namespace {

std::vector<CorrelationFile::Entry> pearsonPairs(const std::string& text, const std::vector<std::string>& names)
{
    CorrelationFile f;
    EXPECT_TRUE(f.read(QByteArray::fromStdString(text), names)) << f.error();
    return f.entries();
}

const char* const kContradiction = "pearson A ; B ; 0.9\npearson A ; C ; 0.9\npearson B ; C ; -0.5\n"
                                   "pearson D ; E ; 0.3\n";

}  // namespace

TEST(CorrelationMatrixTest, NamesThePairTheOthersRuleOut)
{
    // With r_AB = r_AC = 0.9, r_BC must lie in
    // 0.81 -+ sqrt(0.19 * 0.19) = 0.62..1; -0.5 is 1.12 outside. (r_AB,
    // given the others, may lie in -0.45 -+ sqrt(0.19 * 0.75) =
    // -0.8275..-0.0725, only 0.9725 from 0.9.)
    const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
    const CorrelationMatrix m(names, pearsonPairs(kContradiction, names));
    std::string message;
    EXPECT_FALSE(m.isPositiveSemiDefinite(message));
    EXPECT_NE(message.find("the pair \"B\" / \"C\" (-0.5000, line 3) contradicts"), std::string::npos) << message;
    EXPECT_NE(message.find("allow 0.6200 to 1.0000"), std::string::npos) << message;
    // Smallest eigenvalue, from the (x, y, y) eigenvectors: the 2 x 2
    // matrix [[1, 1.8], [0.9, 0.5]] has (1.5 - sqrt(1.5^2 + 4 * 1.12)) / 2
    // = -0.54711.
    EXPECT_NEAR(m.smallestEigenvalue(), -0.54711, 1e-5);
    std::vector<double> f;
    EXPECT_FALSE(m.factor(f));
}

TEST(CorrelationMatrixTest, RepairGivesANearbyCorrelationMatrix)
{
    const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
    CorrelationMatrix m(names, pearsonPairs(kContradiction, names));
    const CorrelationMatrix input = m;
    std::vector<CorrelationMatrix::Change> changes;
    EXPECT_TRUE(m.repair(changes));
    std::string message;
    EXPECT_TRUE(m.isPositiveSemiDefinite(message, 0.0)) << message;
    double distance = 0.0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(m.at(i, i), 1.0);
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(m.at(i, j), m.at(j, i));
            distance += (m.at(i, j) - input.at(i, j)) * (m.at(i, j) - input.at(i, j));
        }
    }
    // No farther than shrinking the A, B, C block towards the identity
    // until it is positive semi-definite: factor 1 / (1 + 0.54711) =
    // 0.64637, a Frobenius distance of 0.35363 * sqrt(2 (0.81 + 0.81 + 0.25))
    // = 0.68389.
    EXPECT_LT(std::sqrt(distance), 0.68389);
    // The independent D, E block is left alone. Swapping B and C maps the
    // input onto itself and the nearest correlation matrix is unique, so it
    // keeps r_AB = r_AC; all three pairs of the triangle move.
    EXPECT_NEAR(m.at(3, 4), 0.3, 1e-6);
    EXPECT_NEAR(m.at(0, 1), m.at(0, 2), 1e-9);
    ASSERT_EQ(changes.size(), 3u);
    for (const CorrelationMatrix::Change& c : changes) EXPECT_NE(c.first + c.second, "DE");
    std::vector<double> f;
    EXPECT_TRUE(m.factor(f));
}

TEST(CorrelationMatrixTest, ValidMatricesAreLeftAsTheyAre)
{
    // Positive definite: unchanged by repair, the Cholesky factor of
    // [[1, 0.5], [0.5, 1]] is [[1, 0], [0.5, sqrt(0.75)]].
    const std::vector<std::string> names = {"A", "B"};
    CorrelationMatrix m(names, pearsonPairs("pearson A ; B ; 0.5\n", names));
    std::vector<double> f;
    ASSERT_TRUE(m.factor(f));
    EXPECT_NEAR(f[0], 1.0, 1e-15);
    EXPECT_NEAR(f[1], 0.0, 1e-15);
    EXPECT_NEAR(f[2], 0.5, 1e-15);
    EXPECT_NEAR(f[3], std::sqrt(0.75), 1e-15);
    std::vector<CorrelationMatrix::Change> changes;
    m.repair(changes);
    EXPECT_TRUE(changes.empty());
    // Semi-definite only (r = 1): no Cholesky factor, but an eigen factor
    // whose product is the matrix.
    const CorrelationMatrix one(names, pearsonPairs("pearson A ; B ; 1\n", names));
    std::string message;
    EXPECT_TRUE(one.isPositiveSemiDefinite(message));
    ASSERT_TRUE(one.factor(f));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(f[i * 2] * f[j * 2] + f[i * 2 + 1] * f[j * 2 + 1], 1.0, 1e-12);
    EXPECT_TRUE(CorrelationMatrix(names, std::vector<CorrelationFile::Entry>()).isIdentity());
}

TEST(CorrelationMatrixTest, ShippedStrokeCorrelationsArePositiveDefinite)
{
    const std::vector<std::string> names = {
        "Shoulder Flexion",     "Shoulder Abduction",    "Elbow Extension Left", "Elbow Extension Right",
        "Wrist Prono Left",     "Wrist Prono Right",     "Wrist Flexion Left",   "Wrist Flexion Right",
        "Wrist Extension Left", "Wrist Extension Right", "Hip Flexion Left",     "Hip Flexion Right",
        "Hip Extension Left",   "Hip Extension Right",   "Knee Flexion Left",    "Knee Flexion Right"};
    CorrelationFile f;
    ASSERT_TRUE(f.readFile(QStringLiteral(SUITE_SOURCE_DIR "/Data/Correlations/Stroke.correlation"), names))
        << f.error();
    EXPECT_EQ(f.entries().size(), 13u);
    EXPECT_GT(CorrelationMatrix(names, f.entries()).smallestEigenvalue(), 0.0);
}
