#include "KMeans1D.h"

#include <algorithm>

#include "KMdata.h"
#include "KMfilterCenters.h"
#include "KMlocalEZ_Hybrid.h"
#include "KMlocalHybrid.h"
#include "KMlocalLloyds.h"
#include "KMlocalSwap.h"
#include "KMrunLimits.h"

namespace statfit {

std::vector<double> kmeansCenters1D(const std::vector<double>& samples, int k, int method)
{
    const int n = static_cast<int>(std::min<size_t>(samples.size(), 0x7fffffff));
    // k distinct data points cannot be drawn from fewer points.
    k = std::min(k, n);
    if (k < 1) return {};
    KMdata data(1, n);
    for (int i = 0; i < n; ++i) data[i][0] = samples[static_cast<size_t>(i)];
    data.buildKcTree();
    KMfilterCenters ctrs(k, data);
    for (int j = 0; j < k; ++j) ctrs[j][0] = samples[static_cast<size_t>(j)];
    const KMrunLimits limits;
    switch (method) {
    case 0: ctrs = KMlocalLloyds(ctrs, limits).execute(); break;
    case 1: ctrs = KMlocalSwap(ctrs, limits).execute(); break;
    case 2: ctrs = KMlocalEZ_Hybrid(ctrs, limits).execute(); break;
    case 3: ctrs = KMlocalHybrid(ctrs, limits).execute(); break;
    default: break;  // no search: the centres it starts with
    }
    std::vector<double> centres(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) centres[static_cast<size_t>(j)] = ctrs[j][0];
    return centres;
}

}  // namespace statfit
