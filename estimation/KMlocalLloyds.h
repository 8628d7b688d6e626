#pragma once

#include "KMlocal.h"

// Repeated Lloyd's iterations; a run that loses less than the minimum
// accumulated RDL restarts from random centres.
class STATFIT_EXPORT KMlocalLloyds : public KMlocal {
public:
    KMlocalLloyds(const KMfilterCenters& sol, const KMrunLimits& lim) : KMlocal(sol, lim) {}

protected:
    void reset() override;
    int selectMethod() override { return isNewPhase ? RANDOM : LLOYD; }
    void endStage() override;
    bool isRunDone() override;
    void endRun() override;

private:
    double accumRDL() { return relativeLoss(initRunDist, curr.getDist()); }

    bool isNewPhase = false;
    double initRunDist = 0.0;
};
