#pragma once

// k-means local search (Kanungo, Mount, Netanyahu, Piatko, Silverman and
// Wu, "A local search approximation algorithm for k-means clustering",
// 2004): a run of stages applies Lloyd steps, swaps or new random centres to
// the current solution; after each run the best solution is updated. The
// heuristics differ in how they choose and accept moves.
#include "KMfilterCenters.h"
#include "KMrunLimits.h"
#include "statfit_global.h"

class STATFIT_EXPORT KMlocal {
public:
    enum Method { LLOYD = 0, SWAP = 1, RANDOM = 4 };

    KMlocal(const KMfilterCenters& sol, const KMrunLimits& lim);

    virtual void printStageStats() {}
    virtual ~KMlocal();
    virtual KMfilterCenters execute();

    int getTotalStages() const { return stageNo; }

protected:
    virtual void reset();
    virtual bool isDone() const { return stageNo >= maxTotStage; }
    virtual void beginRun() { runInitStage = stageNo; }
    virtual void beginStage() {}
    virtual int selectMethod() = 0;
    virtual void endStage() { stageNo++; }
    virtual bool isRunDone() { return isDone(); }
    virtual void endRun() {}
    virtual void tryAcceptance();
    virtual void printRunStats() {}

    // Relative distortion loss (old - new) / old; 0 when the old distortion
    // is 0 (nothing left to lose: the search has converged) or when the
    // loss is undefined (overflowing distortions), so that no run waits
    // forever for a loss below its threshold.
    static double relativeLoss(double oldDist, double newDist);

    KMrunLimits term;
    int maxTotStage;
    int stageNo = 0;
    int runInitStage = 0;
    KMfilterCenters curr;
    KMfilterCenters best;
};
