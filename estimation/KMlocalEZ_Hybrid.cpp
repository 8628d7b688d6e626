/*
 * Each run makes one swap stage and then Lloyd stages until a stage's loss is small.
 */
#include "KMlocalEZ_Hybrid.h"

void KMlocalEZ_Hybrid::reset()
{
    KMlocal::reset();
    isSwap = true;
}

bool KMlocalEZ_Hybrid::isRunDone()
{
    if (isSwap) {  // one swap, then Lloyd steps
        isSwap = false;
        return false;
    }
    return consecRDL() <= term.minConsecRDL;
}
