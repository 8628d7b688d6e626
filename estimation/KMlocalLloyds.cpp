/*
 * Runs Lloyd steps until a run's accumulated loss falls below minAccumRDL, then starts the next
 * run from random centres.
 */
#include "KMlocalLloyds.h"

void KMlocalLloyds::reset()
{
    KMlocal::reset();
    isNewPhase = false;
    initRunDist = curr.getDist();
}

void KMlocalLloyds::endStage()
{
    KMlocal::endStage();
    // Checking after every stage lets best keep any stage's result, not only the result at the end
    // of a run.
    if (curr.getAvgDist() < best.getAvgDist()) best = curr;
}

bool KMlocalLloyds::isRunDone()
{
    if (KMlocal::isRunDone()) return true;
    if (stageNo - runInitStage >= term.maxRunStage) return true;
    if (isNewPhase) {
        isNewPhase = false;
        initRunDist = curr.getDist();
        return false;
    }
    // For example, a drop from 100 to 85 is 0.15, so with a threshold of 0.1 the run goes on.
    return accumRDL() >= term.minAccumRDL;
}

void KMlocalLloyds::endRun()
{
    if (accumRDL() < term.minAccumRDL) isNewPhase = true;
    else initRunDist = curr.getDist();
}
