#pragma once

#include "KMlocal.h"

// Random single swaps, each kept only if it lowers the total distortion.
class STATFIT_EXPORT KMlocalSwap : public KMlocal {
public:
    KMlocalSwap(const KMfilterCenters& sol, const KMrunLimits& lim, int maxSwaps = 1)
        : KMlocal(sol, lim), maxSwaps(maxSwaps)
    {
    }

protected:
    void beginRun() override;
    int selectMethod() override { return SWAP; }
    void endStage() override {}
    bool isRunDone() override;
    void endRun() override { stageNo++; }
    void tryAcceptance() override;

private:
    int maxSwaps;
    int swapCount = 0;
};
