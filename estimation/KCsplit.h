#pragma once

#include "KCnode.h"

// An inner node: cut along one dimension, two children.
class STATFIT_EXPORT KCsplit : public KCnode {
public:
    void filter(KMfilterCenters& ctrs, const int* cands, int kCands) const override;

    int cutDim = 0;
    double cutVal = 0.0;
    double cdLo = 0.0;  // the cell's bounds along the cutting dimension
    double cdHi = 0.0;
    KCnode* child[2] = {nullptr, nullptr};
};
