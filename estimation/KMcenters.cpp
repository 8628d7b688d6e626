#include "KMcenters.h"

#include "KMdata.h"

KMcenters::KMcenters(int k, KMdata& p)
    : kCtrs(k < 0 ? 0 : k), dim(p.getDim()), pts(&p), ctrs(static_cast<size_t>(kCtrs) * dim, 0.0)
{
}

KMcenters::~KMcenters() = default;

int KMcenters::getNPts() const { return pts->getNPts(); }
