/*
 * Drives the search as a template method. execute calls reset, then repeats runs of stages through
 * virtual hooks that subclasses override, and tryAcceptance accepts or rejects each run's result.
 * The best solution is returned by value.
 */
#include "KMlocal.h"

#include <climits>
#include <cmath>

KMlocal::KMlocal(const KMfilterCenters& sol, const KMrunLimits& lim)
    : term(lim), curr(sol), best(sol)
{
    const double n = sol.getNPts();
    const double k = sol.getK();
    double limit = lim.a;
    // For example, a=0, b=1, c=1, d=0.5, n=96 and k=4 give (96 + 4)^0.5 = 10 stages.
    if (lim.d != 0.0) limit = lim.a + std::pow(n * lim.c + k * lim.b, lim.d);
    // A limit that is NaN, not positive, or too large for int means no stage limit.
    if (!(limit > 0.0) || limit >= static_cast<double>(INT_MAX)) maxTotStage = INT_MAX;
    else maxTotStage = static_cast<int>(limit);
}

KMlocal::~KMlocal() = default;

double KMlocal::relativeLoss(double oldDist, double newDist)
{
    // For example, a drop from 10 to 8 gives 0.2.
    if (oldDist == 0.0) return 0.0;
    const double loss = (oldDist - newDist) / oldDist;
    // inf/inf (distortions beyond the double range) is no progress either.
    return std::isnan(loss) ? 0.0 : loss;
}

KMfilterCenters KMlocal::execute()
{
    reset();
    while (!isDone()) {
        beginRun();
        do {
            beginStage();
            switch (selectMethod()) {
            case LLOYD: curr.lloyd1Step(); break;
            case SWAP: curr.swap1(); break;
            case RANDOM: curr.genRandom(); break;
            default: break;
            }
            endStage();
        } while (!isRunDone());
        endRun();
        tryAcceptance();
    }
    return best;
}

void KMlocal::reset()
{
    stageNo = 0;
    runInitStage = 0;
    curr.genRandom();
    // The distortion is read before the copy, so best starts with its distortion already computed.
    curr.getDist();
    best = curr;
}

void KMlocal::tryAcceptance()
{
    if (curr.getDist() < best.getDist()) best = curr;
}
