#include "KMfilterCenters.h"

#include <algorithm>
#include <numeric>

#include "KCnode.h"
#include "KCtree.h"
#include "KMdata.h"
#include "KMfilterMemo.h"
#include "KMrand.h"

namespace {

// Candidate lists up to this size live on the stack.
constexpr int kStackCandidates = 32;

// The filter of KCsplit and KCleaf for one-dimensional data over the tree's
// plain node records: the same comparisons, and the same additions in the
// same order, so the sums and distortions are identical.
struct Filter1D {
    const KCtree::Node1D* nodes;
    const int* order;
    const double* pts;
    const double* ctr;
    double* sums;
    double* sumSqs;
    int* weights;
    int* stackBase;  // room for the tree's depth + 1 node indices

    void run(int ni, const int* cands, int kCands) const
    {
        const KCtree::Node1D& nd = nodes[ni];
        if (kCands == 1) {
            const int c = cands[0];
            sums[c] += nd.sum;
            sumSqs[c] += nd.sumSq;
            weights[c] += nd.count;
            return;
        }
        if (nd.child[0] < 0) {
            for (int i = 0; i < nd.nIdx; ++i) {
                const double p = pts[order[nd.first + i]];
                int bestC = cands[0];
                double best = 0.0;
                for (int j = 0; j < kCands; ++j) {
                    const double d = ctr[cands[j]] - p;
                    const double s = d * d;
                    if (j == 0 || s < best) {
                        best = s;
                        bestC = cands[j];
                    }
                }
                sums[bestC] += p;
                sumSqs[bestC] += p * p;
                weights[bestC] += 1;
            }
            return;
        }
        const double m = (nd.lo + nd.hi) / 2.0;
        int zi = 0;
        double best = (ctr[cands[0]] - m) * (ctr[cands[0]] - m);
        for (int j = 1; j < kCands; ++j) {
            const double dd = (ctr[cands[j]] - m) * (ctr[cands[j]] - m);
            if (dd < best) {
                best = dd;
                zi = j;
            }
        }
        const double z = ctr[cands[zi]];
        int stackKept[kStackCandidates];
        std::vector<int> heapKept;
        int* kept = stackKept;
        if (kCands > kStackCandidates) {
            heapKept.resize(static_cast<size_t>(kCands));
            kept = heapKept.data();
        }
        int nKept = 0;
        for (int j = 0; j < kCands; ++j) {
            if (j == zi) {
                kept[nKept++] = cands[j];
                continue;
            }
            const double u = ctr[cands[j]] - z;
            const double v = (u > 0 ? nd.hi : nd.lo) - z;
            if (!(u * u >= 2.0 * (u * v))) kept[nKept++] = cands[j];
        }
        if (nKept == 2) {
            run2(nd.child[0], kept[0], kept[1]);
            run2(nd.child[1], kept[0], kept[1]);
            return;
        }
        run(nd.child[0], kept, nKept);
        run(nd.child[1], kept, nKept);
    }

    void add1(int ni, int c) const
    {
        const KCtree::Node1D& nd = nodes[ni];
        sums[c] += nd.sum;
        sumSqs[c] += nd.sumSq;
        weights[c] += nd.count;
    }

    // run() with the two candidates a and b (in that order): most of a
    // search's passes have two centres left below the root. The same tests
    // and additions in the same depth-first order, over an explicit stack
    // of at most depth + 1 nodes instead of a call per node.
    void run2(int root, int a, int b) const
    {
        const double ca = ctr[a];
        const double cb = ctr[b];
        int* stack = stackBase;
        int top = 0;
        stack[top++] = root;
        while (top > 0) {
            const KCtree::Node1D& nd = nodes[stack[--top]];
            if (nd.child[0] < 0) {
                for (int i = 0; i < nd.nIdx; ++i) {
                    const double p = pts[order[nd.first + i]];
                    const double dA = ca - p;
                    const double dB = cb - p;
                    const int c = (dB * dB < dA * dA) ? b : a;
                    sums[c] += p;
                    sumSqs[c] += p * p;
                    weights[c] += 1;
                }
                continue;
            }
            const double m = (nd.lo + nd.hi) / 2.0;
            const bool bCloser = (cb - m) * (cb - m) < (ca - m) * (ca - m);
            const double z = bCloser ? cb : ca;
            const double u = (bCloser ? ca : cb) - z;
            const double v = (u > 0 ? nd.hi : nd.lo) - z;
            if (!(u * u >= 2.0 * (u * v))) {
                // The low child next, the high one after its whole subtree.
                stack[top++] = nd.child[1];
                stack[top++] = nd.child[0];
                continue;
            }
            const int only = bCloser ? b : a;
            add1(nd.child[0], only);
            add1(nd.child[1], only);
        }
    }
};

}  // namespace

KMfilterCenters::KMfilterCenters(int k, KMdata& p, double df)
    : KMcenters(k, p),
      sums(static_cast<size_t>(kCtrs) * dim, 0.0),
      sumSqs(static_cast<size_t>(kCtrs), 0.0),
      weights(static_cast<size_t>(kCtrs), 0),
      dists(static_cast<size_t>(kCtrs), 0.0),
      dampFactor(df)
{
}

KMfilterCenters::~KMfilterCenters() = default;

const std::vector<double>& KMfilterCenters::getDists()
{
    if (!valid) computeDistortion();
    return dists;
}

const std::vector<int>& KMfilterCenters::getWeights()
{
    if (!valid) computeDistortion();
    return weights;
}

void KMfilterCenters::addPoints(int c, int count, const double* sum, double sumSq)
{
    double* s = &sums[static_cast<size_t>(c) * dim];
    for (int d = 0; d < dim; ++d) s[d] += sum[d];
    sumSqs[static_cast<size_t>(c)] += sumSq;
    weights[static_cast<size_t>(c)] += count;
}

void KMfilterCenters::addPoint(int c, const double* p)
{
    double* s = &sums[static_cast<size_t>(c) * dim];
    double sq = 0.0;
    for (int d = 0; d < dim; ++d) {
        s[d] += p[d];
        sq += p[d] * p[d];
    }
    sumSqs[static_cast<size_t>(c)] += sq;
    weights[static_cast<size_t>(c)] += 1;
}

double KMfilterCenters::computeDistortion()
{
    std::fill(sums.begin(), sums.end(), 0.0);
    std::fill(sumSqs.begin(), sumSqs.end(), 0.0);
    std::fill(weights.begin(), weights.end(), 0);
    const KCnode* root = pts->getKcTreeRoot();
    if (!root) {
        pts->buildKcTree();
        root = pts->getKcTreeRoot();
    }
    if (kCtrs > 0 && root) {
        int stackCands[kStackCandidates];
        std::vector<int> heapCands;
        int* cands = stackCands;
        if (kCtrs > kStackCandidates) {
            heapCands.resize(static_cast<size_t>(kCtrs));
            cands = heapCands.data();
        }
        std::iota(cands, cands + kCtrs, 0);
        const KCtree* tree = pts->getKcTree();
        KMfilterMemo* memo = kCtrs <= KMfilterMemo::kMaxCentres ? pts->getFilterMemo() : nullptr;
        if (memo && memo->find(ctrs.data(), kCtrs, sums.data(), sumSqs.data(), weights.data())) {
            // the same centres were evaluated before: the same sums
        } else if (dim == 1 && tree && !tree->nodes1D().empty()) {
            static thread_local std::vector<int> stack;
            if (stack.size() < static_cast<size_t>(tree->depth()) + 2) stack.resize(static_cast<size_t>(tree->depth()) + 2);
            const Filter1D f{tree->nodes1D().data(), tree->pointOrder().data(), tree->points(), ctrs.data(),
                             sums.data(), sumSqs.data(), weights.data(), stack.data()};
            f.run(0, cands, kCtrs);
            if (memo) memo->insert(ctrs.data(), kCtrs, sums.data(), sumSqs.data(), weights.data());
        } else {
            root->filter(*this, cands, kCtrs);
        }
    }
    currDist = 0.0;
    for (int j = 0; j < kCtrs; ++j) {
        const double* c = (*this)[j];
        const double* s = &sums[static_cast<size_t>(j) * dim];
        double dot = 0.0, norm = 0.0;
        for (int d = 0; d < dim; ++d) {
            dot += c[d] * s[d];
            norm += c[d] * c[d];
        }
        dists[static_cast<size_t>(j)] =
            sumSqs[static_cast<size_t>(j)] - 2.0 * dot + norm * weights[static_cast<size_t>(j)];
        currDist += dists[static_cast<size_t>(j)];
    }
    valid = true;
    return currDist;
}

void KMfilterCenters::lloyd1Step()
{
    if (!valid) computeDistortion();
    for (int j = 0; j < kCtrs; ++j) {
        const int w = weights[static_cast<size_t>(j)];
        if (w <= 0) continue;  // an empty cell keeps its centre
        double* c = (*this)[j];
        const double* s = &sums[static_cast<size_t>(j) * dim];
        for (int d = 0; d < dim; ++d) c[d] = dampFactor * (s[d] / w) + (1.0 - dampFactor) * c[d];
    }
    invalidate();
}

void KMfilterCenters::swap1()
{
    const int i = kmRanInt(kCtrs);
    pts->sampleCtr((*this)[i]);
    invalidate();
}

void KMfilterCenters::genRandom()
{
    pts->sampleCtrs(ctrs.data(), kCtrs, false);
    invalidate();
}
