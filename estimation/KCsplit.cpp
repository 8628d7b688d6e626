#include "KCsplit.h"

#include <vector>

#include "KMfilterCenters.h"

namespace {

double dist2(const double* a, const double* b, int dim)
{
    double s = 0.0;
    for (int d = 0; d < dim; ++d) s += (a[d] - b[d]) * (a[d] - b[d]);
    return s;
}

}  // namespace

void KCsplit::filter(KMfilterCenters& ctrs, const int* cands, int kCands) const
{
    if (kCands == 1) {
        addToCenter(ctrs, cands[0]);
        return;
    }
    const int dim = ctrs.getDim();
    // The candidate nearest to the cell's midpoint.
    double mid[16];
    std::vector<double> midHeap;
    double* m = mid;
    if (dim > 16) {
        midHeap.resize(static_cast<size_t>(dim));
        m = midHeap.data();
    }
    for (int d = 0; d < dim; ++d) m[d] = (bndLo[d] + bndHi[d]) / 2.0;
    int zi = 0;
    double best = dist2(ctrs[cands[0]], m, dim);
    for (int j = 1; j < kCands; ++j) {
        const double dd = dist2(ctrs[cands[j]], m, dim);
        if (dd < best) {
            best = dd;
            zi = j;
        }
    }
    const double* z = ctrs[cands[zi]];

    // Keep z and every candidate that is not farther than z from the whole
    // cell (tested at the cell vertex extreme in the direction c - z).
    int stackKept[32];
    std::vector<int> heapKept;
    int* kept = stackKept;
    if (kCands > 32) {
        heapKept.resize(static_cast<size_t>(kCands));
        kept = heapKept.data();
    }
    int nKept = 0;
    for (int j = 0; j < kCands; ++j) {
        if (j == zi) {
            kept[nKept++] = cands[j];
            continue;
        }
        const double* c = ctrs[cands[j]];
        double uu = 0.0, uv = 0.0;
        for (int d = 0; d < dim; ++d) {
            const double u = c[d] - z[d];
            const double v = (u > 0 ? bndHi[d] : bndLo[d]) - z[d];
            uu += u * u;
            uv += u * v;
        }
        if (!(uu >= 2.0 * uv)) kept[nKept++] = cands[j];
    }
    child[0]->filter(ctrs, kept, nKept);
    child[1]->filter(ctrs, kept, nKept);
}
