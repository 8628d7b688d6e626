/*
 * Each run makes up to maxSwaps swaps and counts as one stage; its result is kept only if it
 * improves on best.
 */
#include "KMlocalSwap.h"

void KMlocalSwap::beginRun()
{
    KMlocal::beginRun();
    swapCount = 0;
}

bool KMlocalSwap::isRunDone()
{
    if (KMlocal::isRunDone()) return true;
    return ++swapCount >= maxSwaps;
}

void KMlocalSwap::tryAcceptance()
{
    if (curr.getDist() < best.getDist()) best = curr;
    else curr = best;  // undo the swap
}
