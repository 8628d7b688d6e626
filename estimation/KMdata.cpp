#include "KMdata.h"

#include <algorithm>

#include "KCtree.h"
#include "KMfilterMemo.h"
#include "KMrand.h"

KMdata::KMdata(int d, int n)
    : dim(d < 1 ? 1 : d), nPts(n < 0 ? 0 : n), pts(static_cast<size_t>(nPts) * dim, 0.0)
{
}

KMdata::~KMdata() = default;

void KMdata::buildKcTree()
{
    tree.reset(new KCtree(pts.data(), nPts, dim));
    if (memo) memo->clear();
}

KMfilterMemo* KMdata::getFilterMemo()
{
    if (!memoOn || dim != 1 || !tree) return nullptr;
    if (!memo) memo.reset(new KMfilterMemo());
    return memo.get();
}

void KMdata::setFilterMemo(bool on)
{
    memoOn = on;
    if (!on) memo.reset();
}

const KCnode* KMdata::getKcTreeRoot() const { return tree ? tree->root() : nullptr; }

void KMdata::sampleCtr(double* c) const
{
    const int ri = kmRanInt(nPts);
    std::copy_n((*this)[ri], dim, c);
}

void KMdata::sampleCtrs(double* ctrs, int k, bool allowDuplicate) const
{
    std::vector<int> chosen;
    chosen.reserve(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        int ri = kmRanInt(nPts);
        if (!allowDuplicate) {
            while (std::find(chosen.begin(), chosen.end(), ri) != chosen.end()) ri = kmRanInt(nPts);
        }
        chosen.push_back(ri);
        std::copy_n((*this)[ri], dim, ctrs + static_cast<size_t>(i) * dim);
    }
}
