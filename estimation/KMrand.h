#pragma once

// The k-means search's uniform random numbers: one process-wide generator
// that shuffles the C runtime's rand() through a 97-entry table (Bays and
// Durham's shuffle, as in "Numerical Recipes", ran0). On first use it seeds
// rand() with 0; the table is refilled from the same rand() sequence that
// every other user of platform::crtRand draws from.
#include "statfit_global.h"

// Uniform in [lo, hi]; the raw value is divided by 32767, so hi itself can
// be drawn.
STATFIT_EXPORT double kmRanUnif(double lo = 0.0, double hi = 1.0);
// trunc(u * n) with u from kmRanUnif, n mapped to n - 1: an index in [0, n).
STATFIT_EXPORT int kmRanInt(int n);
// Forgets the table, so that the next draw seeds and fills it as at the
// start of the process (for tests that need the start-up sequence).
STATFIT_EXPORT void kmRanRestart();
