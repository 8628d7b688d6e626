#include "KCtree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

KCtree::KCtree(const double* pts, int n, int dim) : pts_(pts), n_(n), dim_(dim), pidx_(static_cast<size_t>(n))
{
    std::iota(pidx_.begin(), pidx_.end(), 0);
    perm_.assign(pts, pts + static_cast<size_t>(n) * dim);
    // The root cell is the bounding box of all points.
    std::vector<double> lo(static_cast<size_t>(dim), 0.0), hi(static_cast<size_t>(dim), 0.0);
    for (int d = 0; d < dim; ++d) {
        if (n == 0) break;
        double mn = pts[d], mx = pts[d];
        for (int i = 1; i < n; ++i) {
            const double v = pts[static_cast<size_t>(i) * dim + d];
            if (v < mn) mn = v;
            if (v > mx) mx = v;
        }
        lo[static_cast<size_t>(d)] = mn;
        hi[static_cast<size_t>(d)] = mx;
    }
    // Every vector (sum, low and high corner of each of at most 2n - 1
    // nodes) in one zeroed block.
    blockSize_ = static_cast<size_t>(dim) * 3 * static_cast<size_t>(std::max(2 * n - 1, 1));
    blocks_.emplace_back(new double[blockSize_]());
    if (dim == 1) flat_.reserve(static_cast<size_t>(std::max(2 * n - 1, 1)));
    root_ = build(0, n, lo, hi, 1);
    std::vector<double>().swap(perm_);
}

double* KCtree::newVector()
{
    const size_t dim = static_cast<size_t>(dim_);
    if (blocks_.empty() || blockUsed_ + dim > blockSize_) {
        blockSize_ = dim * 3 * 4096;
        blocks_.emplace_back(new double[blockSize_]());
        blockUsed_ = 0;
    }
    double* v = blocks_.back().get() + blockUsed_;
    blockUsed_ += dim;
    return v;
}

KCnode* KCtree::build(int first, int n, std::vector<double>& lo, std::vector<double>& hi, int level)
{
    if (level > depth_) depth_ = level;
    auto coord = [&](int slot, int d) { return perm_[static_cast<size_t>(slot) * dim_ + d]; };

    const size_t flatIndex = flat_.size();
    if (dim_ == 1) flat_.emplace_back();

    if (n <= 1) {
        leaves_.emplace_back();
        KCleaf* leaf = &leaves_.back();
        leaf->idx = pidx_.data() + first;
        leaf->nIdx = n;
        leaf->pts = pts_;
        leaf->dim = dim_;
        leaf->sum = newVector();
        leaf->bndLo = newVector();
        leaf->bndHi = newVector();
        std::copy(lo.begin(), lo.end(), leaf->bndLo);
        std::copy(hi.begin(), hi.end(), leaf->bndHi);
        computeSums(leaf, true);
        if (dim_ == 1) {
            Node1D& f = flat_[flatIndex];
            f.lo = lo[0];
            f.hi = hi[0];
            f.sum = leaf->sum[0];
            f.sumSq = leaf->sumSq;
            f.count = leaf->count;
            f.first = first;
            f.nIdx = n;
        }
        return leaf;
    }

    // Sliding midpoint: among the (nearly) longest sides, the dimension with
    // the largest spread of points.
    double maxLength = hi[0] - lo[0];
    for (int d = 1; d < dim_; ++d) maxLength = std::max(maxLength, hi[static_cast<size_t>(d)] - lo[static_cast<size_t>(d)]);
    int cd = 0;
    double maxSpread = -1.0;
    double mn = 0.0, mx = 0.0;  // the points' range along cd
    for (int d = 0; d < dim_; ++d) {
        if (hi[static_cast<size_t>(d)] - lo[static_cast<size_t>(d)] >= 0.999 * maxLength) {
            double dmn = coord(first, d), dmx = dmn;
            for (int i = first + 1; i < first + n; ++i) {
                const double v = coord(i, d);
                if (v < dmn) dmn = v;
                if (v > dmx) dmx = v;
            }
            if (dmx - dmn > maxSpread) {
                maxSpread = dmx - dmn;
                cd = d;
                mn = dmn;
                mx = dmx;
            }
        }
    }
    const size_t cds = static_cast<size_t>(cd);
    double ideal = (lo[cds] + hi[cds]) / 2.0;
    if (!std::isfinite(ideal)) ideal = lo[cds] / 2.0 + hi[cds] / 2.0;
    const double cut = ideal < mn ? mn : (ideal > mx ? mx : ideal);

    // Points below the cut, then equal to it, then above.
    int* a = pidx_.data() + first;
    double* c = perm_.data() + static_cast<size_t>(first) * dim_;
    auto val = [&](int i) { return c[static_cast<size_t>(i) * dim_ + cd]; };
    auto swapPoints = [&](int i, int j) {
        std::swap(a[i], a[j]);
        for (int d = 0; d < dim_; ++d)
            std::swap(c[static_cast<size_t>(i) * dim_ + d], c[static_cast<size_t>(j) * dim_ + d]);
    };
    int l = 0, r = n - 1;
    for (;;) {
        while (l < n && val(l) < cut) l++;
        while (r >= 0 && val(r) >= cut) r--;
        if (l > r) break;
        swapPoints(l, r);
        l++;
        r--;
    }
    const int br1 = l;
    r = n - 1;
    for (;;) {
        while (l < n && val(l) <= cut) l++;
        while (r >= br1 && val(r) > cut) r--;
        if (l > r) break;
        swapPoints(l, r);
        l++;
        r--;
    }
    const int br2 = l;

    int nLo;
    if (ideal < mn) nLo = 1;
    else if (ideal > mx) nLo = n - 1;
    else if (br1 > n / 2) nLo = br1;
    else if (br2 < n / 2) nLo = br2;
    else nLo = n / 2;

    splits_.emplace_back();
    KCsplit* node = &splits_.back();
    node->cutDim = cd;
    node->cutVal = cut;
    node->cdLo = lo[cds];
    node->cdHi = hi[cds];
    node->sum = newVector();
    node->bndLo = newVector();
    node->bndHi = newVector();
    std::copy(lo.begin(), lo.end(), node->bndLo);
    std::copy(hi.begin(), hi.end(), node->bndHi);

    const double savedHi = hi[cds];
    hi[cds] = cut;
    const int lowIndex = static_cast<int>(flat_.size());
    node->child[0] = build(first, nLo, lo, hi, level + 1);
    hi[cds] = savedHi;
    const double savedLo = lo[cds];
    lo[cds] = cut;
    const int highIndex = static_cast<int>(flat_.size());
    node->child[1] = build(first + nLo, n - nLo, lo, hi, level + 1);
    lo[cds] = savedLo;
    computeSums(node, false);
    if (dim_ == 1) {
        Node1D& f = flat_[flatIndex];
        f.lo = node->bndLo[0];
        f.hi = node->bndHi[0];
        f.sum = node->sum[0];
        f.sumSq = node->sumSq;
        f.count = node->count;
        f.child[0] = lowIndex;
        f.child[1] = highIndex;
    }
    return node;
}

void KCtree::computeSums(KCnode* node, bool isLeaf)
{
    if (isLeaf) {
        KCleaf* leaf = static_cast<KCleaf*>(node);
        leaf->count = leaf->nIdx;
        leaf->sumSq = 0.0;
        // The leaf's points lie together in perm_ while the tree is built.
        const size_t slot = static_cast<size_t>(leaf->idx - pidx_.data());
        for (int i = 0; i < leaf->nIdx; ++i) {
            const double* p = perm_.data() + (slot + static_cast<size_t>(i)) * dim_;
            for (int d = 0; d < dim_; ++d) {
                leaf->sum[d] += p[d];
                leaf->sumSq += p[d] * p[d];
            }
        }
        return;
    }
    KCsplit* split = static_cast<KCsplit*>(node);
    const KCnode* c0 = split->child[0];
    const KCnode* c1 = split->child[1];
    split->count = c0->count + c1->count;
    split->sumSq = c0->sumSq + c1->sumSq;
    for (int d = 0; d < dim_; ++d) split->sum[d] = c0->sum[d] + c1->sum[d];
}
