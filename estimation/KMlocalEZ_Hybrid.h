#pragma once

#include "KMlocal.h"

// One swap, then Lloyd steps until a stage loses at most the minimum
// consecutive RDL.
class STATFIT_EXPORT KMlocalEZ_Hybrid : public KMlocal {
public:
    KMlocalEZ_Hybrid(const KMfilterCenters& sol, const KMrunLimits& lim) : KMlocal(sol, lim) {}

protected:
    void reset() override;
    void beginStage() override { stageInitDist = curr.getDist(); }
    int selectMethod() override { return isSwap ? SWAP : LLOYD; }
    bool isRunDone() override;
    void endRun() override { isSwap = true; }

private:
    double consecRDL() { return relativeLoss(stageInitDist, curr.getDist()); }

    bool isSwap = true;
    double stageInitDist = 0.0;
};
