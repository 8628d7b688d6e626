#pragma once

#include "KCnode.h"

// A leaf: the indices of its points (one, or none for an empty data set).
class STATFIT_EXPORT KCleaf : public KCnode {
public:
    void filter(KMfilterCenters& ctrs, const int* cands, int kCands) const override;

    const int* idx = nullptr;  // into the tree's point permutation
    int nIdx = 0;
    const double* pts = nullptr;  // the data points (row-major, dim per point)
    int dim = 1;
};
