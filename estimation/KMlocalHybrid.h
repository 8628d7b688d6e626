#pragma once

#include <climits>

#include "KMlocal.h"

// Swaps accepted by simulated annealing, followed by Lloyd steps; the
// temperature is fixed from the first 20 trials and then cooled.
class STATFIT_EXPORT KMlocalHybrid : public KMlocal {
public:
    KMlocalHybrid(const KMfilterCenters& sol, const KMrunLimits& lim)
        : KMlocal(sol, lim), save(sol)
    {
    }

protected:
    void reset() override;
    void beginStage() override { stageInitDist = curr.getDist(); }
    int selectMethod() override { return isSwap ? SWAP : LLOYD; }
    bool isRunDone() override;
    void endRun() override;
    void tryAcceptance() override;

private:
    double consecRDL() { return relativeLoss(stageInitDist, curr.getDist()); }
    bool simAnnealAccept(double x);

    KMfilterCenters save;
    bool isSwap = true;
    double stageInitDist = 0.0;
    int initTempRunLength = 20;
    double sumTrials = 0.0;
    double temperature = 0.0;
    int prevTempStage = INT_MAX;
};
