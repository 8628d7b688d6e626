#pragma once

// k-means centres of one-dimensional samples by one of the local-search
// heuristics (0 Lloyd's, 1 swap, 2 EZ-hybrid, 3 hybrid) with the library's
// run limits. k is limited to the number of samples; any other method runs
// no search and returns the first k samples.
#include <vector>

#include "statfit_global.h"

namespace statfit {

STATFIT_EXPORT std::vector<double> kmeansCenters1D(const std::vector<double>& samples, int k,
                                                   int method);

}  // namespace statfit
