#pragma once

// A node of the kc-tree (a k-d tree whose nodes carry the count, the vector
// sum and the sum of squared norms of their points), after Kanungo, Mount,
// Netanyahu, Piatko, Silverman and Wu, "An efficient k-means clustering
// algorithm: analysis and implementation", 2002.
#include "statfit_global.h"

class KMfilterCenters;

class STATFIT_EXPORT KCnode {
public:
    virtual ~KCnode() = default;

    // Adds the node's points to the candidate centres `cands` (indices into
    // the centres of `ctrs`), pruning candidates that are farther than the
    // nearest one from the whole cell.
    virtual void filter(KMfilterCenters& ctrs, const int* cands, int kCands) const = 0;

    int count = 0;
    double sumSq = 0.0;
    double* sum = nullptr;    // dim values, owned by the tree
    double* bndLo = nullptr;  // the cell: low corner
    double* bndHi = nullptr;  //           high corner

protected:
    // Adds the whole node to one centre.
    void addToCenter(KMfilterCenters& ctrs, int c) const;
};
