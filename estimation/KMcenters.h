#pragma once

// k centre points of dimension d over a KMdata set.
#include <cstddef>
#include <vector>

#include "statfit_global.h"

class KMdata;

class STATFIT_EXPORT KMcenters {
public:
    KMcenters(int k, KMdata& p);
    virtual ~KMcenters();
    KMcenters(const KMcenters&) = default;
    KMcenters& operator=(const KMcenters&) = default;

    int getK() const { return kCtrs; }
    int getDim() const { return dim; }
    int getNPts() const;
    KMdata& getData() const { return *pts; }
    double* operator[](int i) { return &ctrs[static_cast<std::size_t>(i) * dim]; }
    const double* operator[](int i) const { return &ctrs[static_cast<std::size_t>(i) * dim]; }

protected:
    int kCtrs;
    int dim;
    KMdata* pts;
    std::vector<double> ctrs;
};
