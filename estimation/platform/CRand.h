#pragma once

#include "../statfit_global.h"

// The C runtime's rand/srand of the platform the estimation figures were made
// on, so that every platform draws the same sequence: one state per process,
// state = state * 214013 + 2531011, result (state >> 16) & 0x7fff, initial
// seed 1. Not thread-safe, like the original; the estimation library runs on
// its caller's thread.
namespace platform {

constexpr int CRT_RAND_MAX = 32767;

STATFIT_EXPORT int crtRand();
STATFIT_EXPORT void crtSrand(unsigned int seed);

}  // namespace platform
