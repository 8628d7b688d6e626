/*
 * Each run makes swaps for as long as annealing accepts them, then Lloyd steps. simAnnealAccept
 * decides both when swapping stops and whether a run that did not improve is kept. save holds the
 * solution each run is measured against.
 */
#include "KMlocalHybrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "KMrand.h"

void KMlocalHybrid::reset()
{
    KMlocal::reset();
    save = curr;
    // At least 20 trials set the starting temperature.
    initTempRunLength = std::max(term.tempRunLength, 20);
    sumTrials = 0.0;
    isSwap = true;
    prevTempStage = INT_MAX;
}

bool KMlocalHybrid::simAnnealAccept(double x)
{
    double prob;
    if (--initTempRunLength >= 0) {
        sumTrials += std::fabs(x);
        prob = term.initProbAccept;
        if (initTempRunLength == 0) {
            // T is chosen so that exp(-mean |x| / T) equals initProbAccept. With p 0.5 and 20
            // trials summing to 2, T = 0.144.
            temperature = -sumTrials / (std::log(term.initProbAccept) *
                                        std::max(term.tempRunLength, 20));
            prevTempStage = stageNo;
        }
    } else {
        // After that, a loss of x = -0.2 at T = 0.144 gives exp(-1.39) = 0.25.
        prob = std::min(term.initProbAccept, std::exp(x / temperature));
    }
    return kmRanUnif(0.0, 1.0) < prob;
}

bool KMlocalHybrid::isRunDone()
{
    if (isSwap) {
        // The first rejected swap ends the swap phase.
        if (!simAnnealAccept(consecRDL())) isSwap = false;
        return false;
    }
    return consecRDL() <= term.minConsecRDL;
}

void KMlocalHybrid::endRun()
{
    // Cooling starts only once the temperature has been set.
    if (prevTempStage != INT_MAX && stageNo - prevTempStage >= term.tempRunLength) {
        prevTempStage = stageNo;
        temperature *= term.tempReducFact;
    }
    isSwap = true;
}

void KMlocalHybrid::tryAcceptance()
{
    const double accumRDL = relativeLoss(save.getDist(), curr.getDist());
    if (accumRDL > 0) {
        save = curr;
        if (save.getDist() < best.getDist()) best = save;
    } else if (simAnnealAccept(accumRDL)) {
        save = best;
    } else {
        curr = save;
    }
}
