#include "KMfilterCenters.h"

#include <algorithm>
#include <numeric>

#include "KCnode.h"
#include "KMdata.h"
#include "KMrand.h"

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
        std::vector<int> cands(static_cast<size_t>(kCtrs));
        std::iota(cands.begin(), cands.end(), 0);
        root->filter(*this, cands.data(), kCtrs);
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
