#include "CRand.h"

namespace platform {
namespace {
unsigned int g_holdrand = 1u;  // trivially initialised, no constructor runs
}

int crtRand()
{
    g_holdrand = g_holdrand * 214013u + 2531011u;
    return static_cast<int>((g_holdrand >> 16) & 0x7fffu);
}

void crtSrand(unsigned int seed) { g_holdrand = seed; }

}  // namespace platform
