// The block-screened pairing against the literal loop over gsl_ran_gaussian:
// the same number of draws, the same pairing draw, the same last
// non-negative draw, and the generator left at the same place.
#include <gtest/gtest.h>

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GaussianPairing.h"

namespace {

struct Target {
    double y;
    long long budget;
};

struct PairingCase {
    const char* name;
    double m;
    double s;
    double delta;
    std::vector<Target> targets;
};

struct Outcome {
    long long used = 0;
    bool found = false;
    double x = 0.0;
    double last = 0.0;
};

// The loop as written: draw, skip negative values, test the window.
Outcome literal(gsl_rng* r, double m, double s, double y, double delta, long long budget, double& last)
{
    Outcome o;
    while (o.used < budget) {
        ++o.used;
        const double x = m + gsl_ran_gaussian(r, s);
        if (!(x >= 0.0)) continue;
        last = x;
        if (std::fabs(y - x - delta) <= 0.0001) {
            o.found = true;
            o.x = x;
            break;
        }
    }
    o.last = last;
    return o;
}

std::vector<unsigned long> nextWords(gsl_rng* r, int count)
{
    std::vector<unsigned long> out;
    for (int k = 0; k < count; ++k) out.push_back(gsl_rng_get(r));
    return out;
}

void expectSameAsLiteral(const PairingCase& c, gsl_rng* fast, gsl_rng* reference, bool expectFastPath)
{
    double last = std::nan("");
    {
        GaussianPairing pairing(fast, c.m, c.s);
        EXPECT_EQ(pairing.fast(), expectFastPath);
        for (size_t t = 0; t < c.targets.size(); ++t) {
            SCOPED_TRACE("target " + std::to_string(t));
            const Target& target = c.targets[t];
            const Outcome want = literal(reference, c.m, c.s, target.y, c.delta, target.budget, last);
            Outcome got;
            got.used = pairing.pair(target.y, c.delta, target.budget, got.found, got.x);
            got.last = pairing.lastNonNegative();
            EXPECT_EQ(got.used, want.used);
            EXPECT_EQ(got.found, want.found);
            if (want.found) {
                EXPECT_EQ(got.x, want.x);
            }
            if (std::isnan(want.last)) {
                EXPECT_TRUE(std::isnan(got.last));
            } else {
                EXPECT_EQ(got.last, want.last);
            }
        }
    }
    // Handed back where the literal loop left its generator.
    EXPECT_EQ(nextWords(fast, 100), nextWords(reference, 100));
}

const PairingCase kCases[] = {
    // A wide literature spread: hundreds of thousands of draws per target.
    {"wide spread", 74.0, 42.0, 7.0, {{81.0, 10000000}, {120.0, 10000000}, {60.5, 10000000}}},
    {"narrow spread", 1.12, 0.07, -0.02, {{1.1, 10000000}, {1.05, 10000000}, {1.2, 10000000}}},
    // Far in the tail: the budget ends first, at exactly that many draws.
    {"budget runs out", 10.0, 1.0, 0.0, {{30.0, 300000}, {10.0, 10000000}, {40.0, 1}}},
    {"no budget", 10.0, 1.0, 0.0, {{10.0, 0}, {10.2, 5000000}}},
    // Half of the draws negative, and a negative mean: the sign of many
    // draws is decided close to zero.
    {"mean near zero", 0.5, 3.0, 0.0, {{2.0, 10000000}, {0.001, 10000000}, {-1.0, 200000}}},
    {"negative mean", -1.0, 1.0, 0.0, {{0.3, 10000000}, {1.5, 10000000}}},
    {"tiny values", 0.002, 0.0005, 0.0, {{0.0021, 10000000}, {0.0025, 10000000}}},
};

}  // namespace

TEST(GaussianPairing, DrawsExactlyAsTheLiteralLoop)
{
    for (const PairingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        gsl_rng* fast = gsl_rng_alloc(gsl_rng_random128_glibc2);
        gsl_rng* reference = gsl_rng_alloc(gsl_rng_random128_glibc2);
        expectSameAsLiteral(c, fast, reference, true);
        gsl_rng_free(fast);
        gsl_rng_free(reference);
    }
}

TEST(GaussianPairing, AnyOtherGeneratorIsDrivenThroughGsl)
{
    gsl_rng* fast = gsl_rng_alloc(gsl_rng_mt19937);
    gsl_rng* reference = gsl_rng_alloc(gsl_rng_mt19937);
    expectSameAsLiteral(kCases[1], fast, reference, false);
    gsl_rng_free(fast);
    gsl_rng_free(reference);
}

TEST(GaussianPairing, SkippedZeroWordsShiftThePairsAsInGsl)
{
    // A state of mostly zero words: GSL skips every word whose uniform is 0,
    // which shifts the polar pairs, for the first few thousand words.
    struct State {
        int i;
        int j;
        long x[31];
    };
    gsl_rng* fast = gsl_rng_alloc(gsl_rng_random128_glibc2);
    ASSERT_EQ(gsl_rng_size(fast), sizeof(State));
    State crafted{};
    crafted.i = 3;
    crafted.j = 0;
    crafted.x[5] = 6;
    crafted.x[17] = 2;
    std::memcpy(gsl_rng_state(fast), &crafted, sizeof crafted);
    gsl_rng* reference = gsl_rng_clone(fast);
    const PairingCase c{"zero words", 5.0, 2.0, 0.0, {{6.0, 10000000}, {4.0, 10000000}, {5.5, 2000}}};
    expectSameAsLiteral(c, fast, reference, true);
    gsl_rng_free(fast);
    gsl_rng_free(reference);
}
