// The excluded share of a population: the Wilson interval (values worked out
// by hand below), the causes read from the feedback texts the tasks write,
// merging slices of a population, and the JSON form against bad input.
#include "ExclusionSummary.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef ExclusionSummary E;

struct WilsonCase {
    long long k, n;
    double lower, upper;
};

// z = 1.959964, z^2 = 3.841459.
// 0/10:   lower 0; upper z^2/(n+z^2) = 3.841459/13.841459 = 0.277533.
// 10/10:  lower n/(n+z^2) = 10/13.841459 = 0.722467; upper 1.
// 3/10:   p = 0.3, z^2/n = 0.384146; centre (0.3 + 0.192073)/1.384146 = 0.355509;
//         half 1.959964 sqrt(0.021 + 0.0096037)/1.384146 = 1.959964 x 0.1749391/1.384146 = 0.247718
//         -> 0.107791 .. 0.603222.
// 50/100: centre 0.5; half 1.959964 sqrt(0.0025 + 0.000096)/1.038415 = 0.099864/1.038415 = 0.096170
//         (more digits: sqrt 0.0025960 = 0.0509515, half 0.0998632/1.0384146 = 0.0961689)
//         -> 0.403831 .. 0.596169.
// 1/3:    p = 1/3, z^2/n = 1.280486; centre (0.333333 + 0.640243)/2.280486 = 0.426916;
//         half 1.959964 sqrt(0.074074 + 0.106707)/2.280486 = 0.833343/2.280486 = 0.365423
//         (more digits: centre 0.426916, half 0.365424) -> 0.061492 .. 0.792340.
TEST(ExclusionWilson, HandComputedIntervals)
{
    const WilsonCase cases[] = {
        {0, 10, 0.0, 0.277533},       {10, 10, 0.722467, 1.0},      {3, 10, 0.107791, 0.603222},
        {50, 100, 0.403831, 0.596169}, {1, 3, 0.061492, 0.792340},
    };
    for (const WilsonCase& c : cases) {
        double lo = -1.0, hi = -1.0;
        E::WilsonInterval(c.k, c.n, lo, hi);
        EXPECT_NEAR(lo, c.lower, 2e-6) << c.k << "/" << c.n;
        EXPECT_NEAR(hi, c.upper, 2e-6) << c.k << "/" << c.n;
    }
    // The ends are exact, not merely close.
    double lo = -1.0, hi = -1.0;
    E::WilsonInterval(0, 10, lo, hi);
    EXPECT_EQ(lo, 0.0);
    E::WilsonInterval(10, 10, lo, hi);
    EXPECT_EQ(hi, 1.0);
    // No users: nothing is known.
    E::WilsonInterval(0, 0, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 1.0);
}

struct CauseCase {
    const char* feedback;
    int cause;
};

// Sentences as the tasks word them (reach, lift, posture, look, read, see,
// tell apart, hear, walk), and what else a run can end with.
TEST(ExclusionCauses, FeedbackTexts)
{
    const CauseCase cases[] = {
        {"Right hand cannot reach 'Top shelf': shoulder flexion limited to 95 degrees (12 cm short).\n", E::eJointRange},
        // As the kitchen's user with stiff shoulders ends today.
        {"Right hand cannot reach 'Top shelf': shoulder elevation in the plane 66 degrees forward of the frontal "
         "plane limited to 89 degrees (14 cm short).\n",
         E::eJointRange},
        {"Left hand cannot reach 'Top shelf': it is out of reach (20 cm short).\n", E::eReachDistance},
        {"Right hand cannot reach 'Top shelf': 'Cupboard door' is in the way (5 cm short).\n", E::ePlanning},
        {"Right arm cannot lift 'Pot' (5.0 kg): shoulder torque 40 N m needed, 25 N m available.\n", E::eStrength},
        {"Right arm cannot hold 2.0 kg at 'Top shelf': elbow torque 30 N m needed, 12 N m available.\n", E::eStrength},
        {"Left arm cannot hold itself up at 'Top shelf': shoulder torque 10 N m needed, 5 N m available.\n",
         E::eStrength},
        {"Right hand did not hold 'Pot' up within the time limit of 8 seconds.\n", E::eStrength},
        {"Posture 'Kneel' needs right knee flexion of 120 degrees: limited to 90 degrees.\n", E::eJointRange},
        {"The user cannot look at 'Middle shelf': neck rotation limited to 30 degrees (12 degrees off).\n",
         E::eJointRange},
        {"The user cannot look at 'Middle shelf': it is out of reach (12 degrees off).\n", E::eVision},
        {"Right hand did not reach 'Top shelf' within the time limit of 8 seconds.\n", E::eReachDistance},
        {"The user did not look at 'Sign' within the time limit of 5 seconds.\n", E::eVision},
        {"Cannot read 'Label' (12 mm text at 2.00 m): needs acuity 0.80, user has 0.50.\n", E::eVision},
        {"Cannot read 'Label': it lies in a blind spot of both eyes.\n", E::eVision},
        {"Cannot see 'Lamp' (5 mm light at 3 m): needs acuity 1.20, user has 0.60.\n", E::eVision},
        {"Cannot tell 'Red' from 'Green' apart (simulated colour difference 3.2, needs 10).\n", E::eVision},
        {"Cannot hear 'Bell' (1 kHz, 30 dB at the ear): threshold 45 dB. Better ear (left): 30 dB, needs 45 dB.\n",
         E::eHearing},
        {"The user cannot walk to 'Door': no way past the objects of the scene leads there.\n", E::ePlanning},
        {"The walk to 'Door' was cut short: its path was dropped on the way.\n", E::ePlanning},
        {"The user did not reach 'Door' within the time limit of 30 seconds.\n", E::eGait},
        {"Task 'ReachX' targets 'Nothing', which is not in the scene.\n", E::eOther},
        {"Posture 'Kneel' was not held within the time limit of 5 seconds.\n", E::eOther},
        {"The run did not end in time.", E::eOther},
        {"The user model could not be loaded.", E::eOther},
        {"", E::eOther},
        // The first sentence that names a limit decides.
        {"Task 'A' targets 'X', which is not in the scene.\nRight hand cannot reach 'Top shelf': it is out of reach "
         "(20 cm short).\n",
         E::eReachDistance},
        {"Cannot hear 'Bell' (1 kHz, 30 dB at the ear): threshold 45 dB.\nCannot read 'Label': it lies in a blind "
         "spot of both eyes.\n",
         E::eHearing},
    };
    for (const CauseCase& c : cases) EXPECT_EQ(E::ClassifyFeedback(c.feedback), c.cause) << c.feedback;
}

TEST(ExclusionCauses, NamesRoundTrip)
{
    for (int c = 0; c < E::eNumCauses; ++c) EXPECT_EQ(E::CauseFromName(E::CauseName(c)), c);
    EXPECT_EQ(E::CauseFromName("Strength"), -1);   // names are exact
    EXPECT_EQ(E::CauseFromName(""), -1);
    EXPECT_STREQ(E::CauseName(E::eNumCauses), "");
}

// Ten users: 3 joint range, 1 strength, 1 other failed; 5 succeeded.
E population(const std::vector<int>& outcomes)
{
    E e("Kitchen", "Reach");
    for (int o : outcomes) {
        if (o < 0) e.AddSucceeded();
        else e.AddFailed(o);
    }
    return e;
}

const std::vector<int> kTen = {-1, E::eJointRange, -1, E::eStrength, E::eJointRange, -1, E::eOther, -1,
                               E::eJointRange, -1};

TEST(ExclusionSummaryCounts, SharesAndCauses)
{
    const E e = population(kTen);
    EXPECT_EQ(e.GetUsers(), 10);
    EXPECT_EQ(e.GetSucceeded(), 5);
    EXPECT_EQ(e.GetFailed(), 5);
    EXPECT_DOUBLE_EQ(e.GetExcludedShare(), 0.5);
    EXPECT_EQ(e.GetCauseCount(E::eJointRange), 3);
    EXPECT_EQ(e.GetCauseCount(E::eStrength), 1);
    EXPECT_EQ(e.GetCauseCount(E::eOther), 1);
    EXPECT_EQ(e.GetCauseCount(E::eVision), 0);
    // An out-of-range cause is still a failure, counted as "other".
    E odd;
    odd.AddFailed(42);
    EXPECT_EQ(odd.GetCauseCount(E::eOther), 1);
    // Counts whose causes do not add up are refused whole.
    E c;
    EXPECT_FALSE(c.AddCounts(1, 2, std::vector<long long>(E::eNumCauses, 0)));
    EXPECT_FALSE(c.AddCounts(-1, 0, std::vector<long long>(E::eNumCauses, 0)));
    EXPECT_EQ(c.GetUsers(), 0);
    const std::string text = e.ToText();
    EXPECT_NE(text.find("Users: 10, succeeded: 5, failed: 5"), std::string::npos) << text;
    // 5/10: centre (0.5 + 0.192073)/1.384146 = 0.5; half 1.959964 sqrt(0.025 + 0.009604)/1.384146
    // = 1.959964 x 0.186021/1.384146 = 0.364594/1.384146 = 0.263407 -> 23.7 % .. 76.3 %.
    EXPECT_NE(text.find("Excluded: 50.0 % (95 % interval 23.7 % to 76.3 %)"), std::string::npos) << text;
    EXPECT_NE(text.find("joint range: 3"), std::string::npos) << text;
}

// Any split of a population into slices merges back into the whole.
TEST(ExclusionSummaryCounts, SlicesMergeIntoTheWhole)
{
    const E whole = population(kTen);
    for (size_t cut1 = 0; cut1 <= kTen.size(); ++cut1) {
        for (size_t cut2 = cut1; cut2 <= kTen.size(); ++cut2) {
            E merged;
            std::string error;
            for (const auto& part : {std::vector<int>(kTen.begin(), kTen.begin() + cut1),
                                     std::vector<int>(kTen.begin() + cut1, kTen.begin() + cut2),
                                     std::vector<int>(kTen.begin() + cut2, kTen.end())}) {
                // Each slice goes through its file form, as shards do.
                E back;
                ASSERT_TRUE(back.FromJson(population(part).ToJson(), error)) << error;
                ASSERT_TRUE(merged.Merge(back, error)) << error;
            }
            EXPECT_EQ(merged, whole) << cut1 << " " << cut2;
        }
    }
    E other("Office", "Reach");
    other.AddFailed(E::eVision);
    E merged = whole;
    std::string error;
    EXPECT_FALSE(merged.Merge(other, error));
    EXPECT_NE(error.find("Office"), std::string::npos);
    EXPECT_EQ(merged, whole);
}

TEST(ExclusionSummaryJson, RoundTripAndRecomputedInterval)
{
    const E e = population(kTen);
    E back;
    std::string error;
    ASSERT_TRUE(back.FromJson(e.ToJson(), error)) << error;
    EXPECT_EQ(back, e);
    // A file with a wrong interval: the counts decide.
    const std::string edited = "{\"scene\":\"Kitchen\",\"scenario\":\"Reach\",\"users\":10,\"succeeded\":7,"
                               "\"failed\":3,\"excludedShare\":0.9,\"interval\":[0.8,0.95],"
                               "\"causes\":{\"joint range\":3}}";
    ASSERT_TRUE(back.FromJson(edited, error)) << error;
    double lo = 0.0, hi = 0.0;
    back.GetInterval(lo, hi);
    EXPECT_NEAR(lo, 0.107791, 2e-6);   // 3/10 as worked out above
    EXPECT_NEAR(hi, 0.603222, 2e-6);
    EXPECT_DOUBLE_EQ(back.GetExcludedShare(), 0.3);

    QTemporaryDir tmp;
    const std::string path = tmp.filePath("s.json").toStdString();
    testsupport::writeFile(path, e.ToJson());
    ASSERT_TRUE(back.FromJsonFile(path, error)) << error;
    EXPECT_EQ(back, e);
    EXPECT_FALSE(back.FromJsonFile(tmp.filePath("missing.json").toStdString(), error));
}

struct BadJson {
    const char* name;
    std::string text;
};

TEST(ExclusionSummaryJson, BadInputLeavesTheSummaryUnchanged)
{
    const std::string good = population(kTen).ToJson();
    const std::string head = "{\"scene\":\"K\",\"scenario\":\"R\",";
    const BadJson cases[] = {
        {"Empty", ""},
        {"Truncated", good.substr(0, good.size() / 2)},
        {"Garbage", "\x01\xff\xfe garbage {{{"},
        {"Array", "[1,2,3]"},
        {"NoCounts", head + "\"causes\":{}}"},
        {"CountAsText", head + "\"users\":\"1\",\"succeeded\":1,\"failed\":0,\"causes\":{}}"},
        {"Negative", head + "\"users\":-1,\"succeeded\":0,\"failed\":-1,\"causes\":{\"other\":-1}}"},
        {"Fraction", head + "\"users\":1.5,\"succeeded\":0.5,\"failed\":1,\"causes\":{\"other\":1}}"},
        {"Huge", head + "\"users\":1e300,\"succeeded\":1e300,\"failed\":0,\"causes\":{}}"},
        {"UsersDoNotAdd", head + "\"users\":3,\"succeeded\":1,\"failed\":1,\"causes\":{\"other\":1}}"},
        {"CausesDoNotAdd", head + "\"users\":2,\"succeeded\":0,\"failed\":2,\"causes\":{\"other\":1}}"},
        {"UnknownCause", head + "\"users\":1,\"succeeded\":0,\"failed\":1,\"causes\":{\"luck\":1}}"},
        {"CausesNotObject", head + "\"users\":1,\"succeeded\":0,\"failed\":1,\"causes\":[1]}"},
        {"SceneNotText", "{\"scene\":1,\"scenario\":\"R\",\"users\":0,\"succeeded\":0,\"failed\":0,\"causes\":{}}"},
        {"TooLarge", std::string(2 << 20, ' ') + good},
    };
    const E before = population(kTen);
    for (const BadJson& c : cases) {
        E e = before;
        std::string error;
        EXPECT_FALSE(e.FromJson(c.text, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(e, before) << c.name;
    }
}

}  // namespace
