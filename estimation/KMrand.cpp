/*
 * Fills the shuffle table on the first draw. Each draw uses the previous output to pick a slot,
 * returns that slot's value, and refills the slot from crtRand.
 */
#include "KMrand.h"

#include "platform/CRand.h"

namespace {

// Plain data, no constructor: the table starts unfilled.
struct ShuffleTable {
    bool filled;
    int y;
    int v[98];  // slots 1..97
};
ShuffleTable g_table = {false, 0, {0}};

constexpr double kRandMax = 32767.0;

void fillTable()
{
    platform::crtSrand(0);
    // The first 97 values are thrown away before the table is filled.
    for (int j = 0; j < 97; ++j) platform::crtRand();
    for (int j = 1; j <= 97; ++j) g_table.v[j] = platform::crtRand();
    g_table.y = platform::crtRand();
    g_table.filled = true;
}

}  // namespace

double kmRanUnif(double lo, double hi)
{
    if (!g_table.filled) fillTable();
    // y = 16384 gives 1 + trunc(48.5) = 49. y = 32767 gives 98, which is clamped to 97.
    int j = 1 + static_cast<int>(97.0 * g_table.y / kRandMax);
    if (j > 97) j = 97;
    if (j < 1) j = 1;
    g_table.y = g_table.v[j];
    g_table.v[j] = platform::crtRand();
    return lo + (hi - lo) * (g_table.y / kRandMax);
}

int kmRanInt(int n)
{
    int r = static_cast<int>(kmRanUnif(0.0, 1.0) * n);
    // u = 1 would give n, so it is mapped to n - 1.
    if (r >= n) r = n - 1;
    return r;
}

void kmRanRestart() { g_table.filled = false; }
