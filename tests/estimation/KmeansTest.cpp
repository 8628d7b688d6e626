// The k-means local search: its random numbers, the kc-tree, the filtering
// evaluation and the four heuristics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KCleaf.h"
#include "KCsplit.h"
#include "KCtree.h"
#include "KMdata.h"
#include "KMeans1D.h"
#include "KMfilterCenters.h"
#include "KMfilterMemo.h"
#include "KMlocalEZ_Hybrid.h"
#include "KMlocalHybrid.h"
#include "KMlocalLloyds.h"
#include "KMlocalSwap.h"
#include "KMrand.h"
#include "platform/CRand.h"

namespace {

// Deterministic test data that does not touch the shared generator.
std::vector<double> spread(int n, unsigned seed)
{
    std::vector<double> v;
    unsigned s = seed;
    for (int i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        const double u = ((s >> 8) & 0xffff) / 65536.0;
        v.push_back((i % 3) * 10.0 + u);
    }
    return v;
}

void fill(KMdata& d, const std::vector<double>& v)
{
    for (int i = 0; i < d.getNPts(); ++i) d[i][0] = v[static_cast<size_t>(i)];
}

struct Totals {
    int count = 0;
    double sum = 0.0;
    double sumSq = 0.0;
    int leaves = 0;
    int maxLeafPoints = 0;
};

void walk(const KCnode* n, Totals& t)
{
    if (const KCsplit* s = dynamic_cast<const KCsplit*>(n)) {
        EXPECT_EQ(s->count, s->child[0]->count + s->child[1]->count);
        EXPECT_LE(s->bndLo[0], s->cutVal);
        EXPECT_GE(s->bndHi[0], s->cutVal);
        walk(s->child[0], t);
        walk(s->child[1], t);
        return;
    }
    const KCleaf* l = dynamic_cast<const KCleaf*>(n);
    ASSERT_NE(l, nullptr);
    t.leaves++;
    t.maxLeafPoints = std::max(t.maxLeafPoints, l->nIdx);
    for (int i = 0; i < l->nIdx; ++i) {
        const double v = l->pts[l->idx[i]];
        EXPECT_GE(v, l->bndLo[0]);
        EXPECT_LE(v, l->bndHi[0]);
        t.count++;
        t.sum += v;
        t.sumSq += v * v;
    }
}

}  // namespace

TEST(Kmeans, RandomSequenceAfterStartUp)
{
    // Reference: a python3 transcription of the C runtime's rand and the
    // 97-entry shuffle (srand(0), 97 values discarded).
    kmRanRestart();
    const double expected[5] = {0.9220862453077792, 0.7573473311563463, 0.923123874629963,
                                0.5192419202246162, 0.03241065706350902};
    for (double e : expected) EXPECT_DOUBLE_EQ(kmRanUnif(), e);
}

TEST(Kmeans, ReseedingTheRuntimeChangesTheRefills)
{
    // The small-sample method's srand(1000) reseeds the sequence the table
    // refills from: the next draw still comes from the table, later ones
    // differ from the unseeded sequence.
    kmRanRestart();
    std::vector<double> a{kmRanUnif()};
    platform::crtSrand(1000);
    for (int i = 0; i < 200; ++i) a.push_back(kmRanUnif());
    EXPECT_DOUBLE_EQ(a[1], 0.7573473311563463);
    EXPECT_DOUBLE_EQ(a[100], 0.3681142612994781);
    EXPECT_DOUBLE_EQ(a[200], 0.0815454573198645);
}

TEST(Kmeans, RandomIndicesStayInRange)
{
    kmRanRestart();
    for (int i = 0; i < 5000; ++i) {
        const int r = kmRanInt(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
}

TEST(Kmeans, TreeOverDuplicates)
{
    const std::vector<double> v = {2, 1, 3, 1, 2, 1};
    KMdata d(1, 6);
    fill(d, v);
    d.buildKcTree();
    Totals t;
    walk(d.getKcTreeRoot(), t);
    EXPECT_EQ(d.getKcTreeRoot()->count, 6);
    EXPECT_EQ(d.getKcTreeRoot()->sum[0], 10.0);
    EXPECT_EQ(d.getKcTreeRoot()->sumSq, 20.0);
    EXPECT_EQ(t.count, 6);
    EXPECT_EQ(t.sum, 10.0);
    EXPECT_EQ(t.sumSq, 20.0);
    EXPECT_EQ(t.leaves, 6);  // cells are split down to one point
    EXPECT_EQ(t.maxLeafPoints, 1);
    // Root cell [1, 3], midpoint 2: below = {1,1,1} (3 = n/2), so the
    // low child takes n/2 = 3 points.
    const KCsplit* root = dynamic_cast<const KCsplit*>(d.getKcTreeRoot());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->cutVal, 2.0);
    EXPECT_EQ(root->child[0]->count, 3);
    EXPECT_EQ(root->child[0]->sum[0], 3.0);
}

TEST(Kmeans, TreeOverEqualPointsIsBalanced)
{
    KMdata d(1, 1024);
    fill(d, std::vector<double>(1024, 5.0));
    d.buildKcTree();
    EXPECT_LE(d.getKcTree()->depth(), 12);
    EXPECT_EQ(d.getKcTreeRoot()->sum[0], 5120.0);
}

TEST(Kmeans, TreeOverGeometricDataStaysShallow)
{
    // Halving gaps: the sliding midpoint peels one point per level, bounded
    // by the halvings a double allows.
    std::vector<double> v;
    for (int i = 0; i < 3000; ++i) v.push_back(std::ldexp(1.0, -i));
    KMdata d(1, static_cast<int>(v.size()));
    fill(d, v);
    d.buildKcTree();
    Totals t;
    walk(d.getKcTreeRoot(), t);
    EXPECT_EQ(t.count, 3000);
    EXPECT_LE(d.getKcTree()->depth(), 3100);
}

TEST(Kmeans, FilteringMatchesBruteForce)
{
    const std::vector<double> v = spread(2000, 7);
    KMdata d(1, 2000);
    fill(d, v);
    d.buildKcTree();
    const double centres[4] = {1.3, 9.7, 12.1, 25.05};
    KMfilterCenters c(4, d);
    for (int j = 0; j < 4; ++j) c[j][0] = centres[j];
    double total = 0.0;
    std::vector<int> weights(4, 0);
    std::vector<double> dists(4, 0.0);
    for (double x : v) {
        int best = 0;
        for (int j = 1; j < 4; ++j)
            if ((x - centres[j]) * (x - centres[j]) < (x - centres[best]) * (x - centres[best])) best = j;
        weights[best]++;
        dists[best] += (x - centres[best]) * (x - centres[best]);
        total += (x - centres[best]) * (x - centres[best]);
    }
    EXPECT_NEAR(c.getDist(), total, 1e-9 * total);
    EXPECT_EQ(c.getWeights(), weights);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(c.getDists()[j], dists[j], 1e-9 * total);
}

TEST(Kmeans, LloydStepMovesToCentroids)
{
    KMdata d(1, 6);
    fill(d, {0, 1, 2, 100, 101, 105});
    d.buildKcTree();
    KMfilterCenters c(3, d);
    c[0][0] = 0.5;
    c[1][0] = 102;
    c[2][0] = 1000;  // no points: stays where it is
    c.lloyd1Step();
    EXPECT_DOUBLE_EQ(c[0][0], 1.0);
    EXPECT_DOUBLE_EQ(c[1][0], 102.0);
    EXPECT_EQ(c[2][0], 1000.0);
    // (0-1)^2 + 0 + 1 + 4 + 1 + 9
    EXPECT_DOUBLE_EQ(c.getDist(), 16.0);
}

class KmeansMethod : public ::testing::TestWithParam<int> {};

TEST_P(KmeansMethod, TwoCleanGroups)
{
    kmRanRestart();
    const std::vector<double> c = statfit::kmeansCenters1D({0, 1, 2, 100, 101, 102}, 2, GetParam());
    ASSERT_EQ(c.size(), 2u);
    EXPECT_DOUBLE_EQ(std::min(c[0], c[1]), 1.0);
    EXPECT_DOUBLE_EQ(std::max(c[0], c[1]), 101.0);
}

TEST_P(KmeansMethod, SixEqualSamplesEndWithoutHanging)
{
    // A total distortion of 0 used to make every relative loss 0/0.
    kmRanRestart();
    const std::vector<double> c = statfit::kmeansCenters1D(std::vector<double>(6, 3.5), 2, GetParam());
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], 3.5);
    EXPECT_EQ(c[1], 3.5);
}

TEST_P(KmeansMethod, MoreClustersThanPoints)
{
    // 25 distinct indices cannot be drawn from 6 points.
    const std::vector<double> v = {4, 8, 15, 16, 23, 42};
    const std::vector<double> c = statfit::kmeansCenters1D(v, 25, GetParam());
    ASSERT_EQ(c.size(), 6u);
    std::vector<double> sorted = c;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, v);
}

TEST_P(KmeansMethod, FirstRunAfterStartUpRepeats)
{
    const std::vector<double> v = spread(300, 3);
    kmRanRestart();
    const std::vector<double> first = statfit::kmeansCenters1D(v, 5, GetParam());
    const double next = kmRanUnif();
    kmRanRestart();
    EXPECT_EQ(statfit::kmeansCenters1D(v, 5, GetParam()), first);
    EXPECT_EQ(kmRanUnif(), next);  // the same number of draws too
}

std::string heuristicName(const ::testing::TestParamInfo<int>& i)
{
    static const char* const names[] = {"Lloyds", "Swap", "EZ_Hybrid", "Hybrid"};
    return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(Heuristics, KmeansMethod, ::testing::Values(0, 1, 2, 3), heuristicName);

TEST(Kmeans, SecondRunInAProcessUsesAnotherStream)
{
    const std::vector<double> v = spread(300, 3);
    kmRanRestart();
    statfit::kmeansCenters1D(v, 5, 1);
    const double after1 = kmRanUnif();
    statfit::kmeansCenters1D(v, 5, 1);
    const double after2 = kmRanUnif();
    EXPECT_NE(after1, after2);
}

TEST(Kmeans, UnknownMethodKeepsTheFirstSamples)
{
    kmRanRestart();
    const double before = kmRanUnif();
    kmRanRestart();
    EXPECT_EQ(statfit::kmeansCenters1D({9, 3, 7, 1, 5, 6}, 3, 7), (std::vector<double>{9, 3, 7}));
    EXPECT_EQ(kmRanUnif(), before);  // no draws
    EXPECT_TRUE(statfit::kmeansCenters1D({1, 2, 3}, 0, 2).empty());
}

TEST(Kmeans, SwapRunsNeverWorsenTheBest)
{
    const std::vector<double> v = spread(500, 11);
    KMdata d(1, 500);
    fill(d, v);
    d.buildKcTree();
    KMfilterCenters start(3, d);
    kmRanRestart();
    KMlocalSwap swap(start, KMrunLimits());
    KMfilterCenters best = swap.execute();
    // The best of 1000 swaps over three groups ten apart lies near the
    // three group centres (0.5, 10.5, 20.5): distortion about n/12.
    EXPECT_LT(best.getDist(), 500.0 / 12 * 1.5);
    EXPECT_EQ(swap.getTotalStages(), 1000);
}

TEST_P(KmeansMethod, OverflowingDistortionsEndTheSearch)
{
    // Squares of these values overflow: every loss is inf/inf.
    const std::vector<double> v = {1e300, 1.1e300, 1.2e300, -1e300, -1.1e300, 1.3e300, 0.9e300};
    kmRanRestart();
    const std::vector<double> c = statfit::kmeansCenters1D(v, 2, GetParam());
    EXPECT_EQ(c.size(), 2u);
}

// The stored filter results: a search must end on the same centres, bit for
// bit, whether the sums come from the table or from the filter.
namespace {

struct SearchEnd {
    std::vector<double> centres;
    double distortion;
    double nextDraw;
};

SearchEnd searchOnce(const std::vector<double>& v, int k, int method, bool memo)
{
    const int n = static_cast<int>(v.size());
    KMdata d(1, n);
    d.setFilterMemo(memo);
    fill(d, v);
    d.buildKcTree();
    KMfilterCenters start(k, d);
    for (int j = 0; j < k; ++j) start[j][0] = v[static_cast<size_t>(j)];
    kmRanRestart();
    platform::crtSrand(7);
    const KMrunLimits limits;
    KMfilterCenters best = start;
    switch (method) {
    case 0: best = KMlocalLloyds(start, limits).execute(); break;
    case 1: best = KMlocalSwap(start, limits).execute(); break;
    case 2: best = KMlocalEZ_Hybrid(start, limits).execute(); break;
    default: best = KMlocalHybrid(start, limits).execute(); break;
    }
    SearchEnd e;
    for (int j = 0; j < k; ++j) e.centres.push_back(best[j][0]);
    e.distortion = best.getDist();
    e.nextDraw = kmRanUnif();
    return e;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

TEST(KmeansMemo, SearchEndsOnTheSameCentresWithAndWithoutIt)
{
    std::vector<std::vector<double>> sets = {spread(150, 1), spread(150, 2), spread(40, 3), spread(700, 4)};
    std::vector<double> integers;  // many equal values, ties between centres
    for (int i = 0; i < 150; ++i) integers.push_back((i * 37) % 11);
    sets.push_back(integers);
    std::vector<double> skewed;  // one long tail: a deep tree
    for (int i = 1; i <= 150; ++i) skewed.push_back(std::pow(1.07, i));
    sets.push_back(skewed);
    for (size_t s = 0; s < sets.size(); ++s)
        for (int method = 0; method < 4; ++method)
            for (int k = 2; k <= 5; ++k) {  // 5: more centres than the table keeps
                SCOPED_TRACE("set " + std::to_string(s) + ", method " + std::to_string(method) + ", k " +
                             std::to_string(k));
                const SearchEnd with = searchOnce(sets[s], k, method, true);
                const SearchEnd without = searchOnce(sets[s], k, method, false);
                EXPECT_TRUE(sameBits(with.centres, without.centres));
                EXPECT_TRUE(sameBits({with.distortion}, {without.distortion}));
                EXPECT_EQ(with.nextDraw, without.nextDraw);  // the same number of draws
            }
}

TEST(KmeansMemo, TwoCentresMatchBruteForceOnWholeNumbers)
{
    // Whole numbers add exactly in any order, so the filter's sums must equal
    // a plain pass over the points; centres at x.3 and y.55 never tie.
    std::vector<double> v;
    for (int i = 0; i < 300; ++i) v.push_back(static_cast<double>((i * 7919) % 97));
    KMdata d(1, 300);
    fill(d, v);
    d.buildKcTree();
    for (int a = 0; a < 97; a += 8)
        for (int b = 3; b < 97; b += 11) {
            const double ca = a + 0.3, cb = b + 0.55;
            KMfilterCenters c(2, d);
            c[0][0] = ca;
            c[1][0] = cb;
            std::vector<int> w(2, 0);
            double sum[2] = {0, 0}, sq[2] = {0, 0};
            for (double x : v) {
                const int j = (x - cb) * (x - cb) < (x - ca) * (x - ca) ? 1 : 0;
                w[static_cast<size_t>(j)]++;
                sum[j] += x;
                sq[j] += x * x;
            }
            EXPECT_EQ(c.getWeights(), w) << ca << " " << cb;
            for (int j = 0; j < 2; ++j) {
                const double cj = j ? cb : ca;
                EXPECT_DOUBLE_EQ(c.getDists()[static_cast<size_t>(j)], sq[j] - 2 * cj * sum[j] + cj * cj * w[static_cast<size_t>(j)]);
            }
            // Asked again with the same centres, the table answers the same.
            KMfilterCenters again(2, d);
            again[0][0] = ca;
            again[1][0] = cb;
            EXPECT_EQ(again.getWeights(), w);
        }
}

TEST(KmeansMemo, TableKeepsKeysApartAndStopsWhenFull)
{
    KMfilterMemo m(3);
    double sums[2], sq[2];
    int w[2];
    const double plusZero[2] = {0.0, 1.0}, minusZero[2] = {-0.0, 1.0};
    const double nan[2] = {std::nan(""), 1.0};
    const double s1[2] = {10, 20}, q1[2] = {100, 400};
    const int w1[2] = {3, 4};
    EXPECT_FALSE(m.find(plusZero, 2, sums, sq, w));
    m.insert(plusZero, 2, s1, q1, w1);
    EXPECT_TRUE(m.find(plusZero, 2, sums, sq, w));
    EXPECT_EQ(sums[1], 20);
    EXPECT_EQ(sq[0], 100);
    EXPECT_EQ(w[1], 4);
    EXPECT_FALSE(m.find(minusZero, 2, sums, sq, w));  // another bit pattern
    EXPECT_FALSE(m.find(plusZero, 3, sums, sq, w));   // another k
    m.insert(nan, 2, s1, q1, w1);
    EXPECT_TRUE(m.find(nan, 2, sums, sq, w));  // a NaN key finds itself
    m.insert(minusZero, 2, s1, q1, w1);
    EXPECT_EQ(m.size(), 3);
    const double other[2] = {5.0, 6.0};
    m.insert(other, 2, s1, q1, w1);  // full: not kept
    EXPECT_EQ(m.size(), 3);
    EXPECT_FALSE(m.find(other, 2, sums, sq, w));
    EXPECT_TRUE(m.find(minusZero, 2, sums, sq, w));
    const double three[3] = {1, 2, 3}, s3[3] = {1, 2, 3}, q3[3] = {1, 4, 9};
    const int w3[3] = {1, 1, 1};
    m.insert(three, 3, s3, q3, w3);  // another k starts afresh
    EXPECT_EQ(m.size(), 1);
    EXPECT_FALSE(m.find(plusZero, 2, sums, sq, w));
    m.insert(three, 5, s3, q3, w3);  // more centres than it keeps
    EXPECT_EQ(m.size(), 1);
}
