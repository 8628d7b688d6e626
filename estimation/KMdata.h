#pragma once

// A k-means data set: n points of dimension d and their kc-tree.
#include <memory>
#include <cstddef>
#include <vector>

#include "statfit_global.h"

class KCtree;
class KCnode;
class KMfilterMemo;

class STATFIT_EXPORT KMdata {
public:
    KMdata(int dim, int n);
    ~KMdata();
    KMdata(const KMdata&) = delete;
    KMdata& operator=(const KMdata&) = delete;

    int getDim() const { return dim; }
    int getNPts() const { return nPts; }
    double* operator[](int i) { return &pts[static_cast<std::size_t>(i) * dim]; }
    const double* operator[](int i) const { return &pts[static_cast<std::size_t>(i) * dim]; }
    const double* points() const { return pts.data(); }

    // (Re)builds the kc-tree over the current points.
    void buildKcTree();
    const KCnode* getKcTreeRoot() const;
    const KCtree* getKcTree() const { return tree.get(); }

    // The filter's results for centre sets already evaluated over this
    // tree (one-dimensional data; emptied when the tree is rebuilt), or null
    // when switched off or not applicable.
    KMfilterMemo* getFilterMemo();
    // On by default; off, every evaluation runs the filter.
    void setFilterMemo(bool on);

    // One random data point copied into c (index kmRanInt(n)).
    void sampleCtr(double* c) const;
    // k random data points copied into ctrs (k * dim values); without
    // duplicates a repeated index is drawn again, so k must not exceed n.
    void sampleCtrs(double* ctrs, int k, bool allowDuplicate) const;

private:
    int dim;
    int nPts;
    std::vector<double> pts;
    std::unique_ptr<KCtree> tree;
    std::unique_ptr<KMfilterMemo> memo;
    bool memoOn = true;
};
