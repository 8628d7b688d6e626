#include "KCleaf.h"

#include <cstddef>

#include "KMfilterCenters.h"

void KCleaf::filter(KMfilterCenters& ctrs, const int* cands, int kCands) const
{
    if (kCands == 1) {
        addToCenter(ctrs, cands[0]);
        return;
    }
    for (int i = 0; i < nIdx; ++i) {
        const double* p = pts + static_cast<std::size_t>(idx[i]) * dim;
        int bestC = cands[0];
        double best = 0.0;
        for (int j = 0; j < kCands; ++j) {
            const double* c = ctrs[cands[j]];
            double s = 0.0;
            for (int d = 0; d < dim; ++d) s += (c[d] - p[d]) * (c[d] - p[d]);
            if (j == 0 || s < best) {
                best = s;
                bestC = cands[j];
            }
        }
        ctrs.addPoint(bestC, p);
    }
}
