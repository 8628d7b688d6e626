#pragma once

// Centres whose distortions are computed by the filtering algorithm over the
// data's kc-tree (Kanungo et al. 2002). The distortions are recomputed
// lazily: reading them while the centres have changed runs the filter again.
#include <vector>

#include "KMcenters.h"
#include "statfit_global.h"

class STATFIT_EXPORT KMfilterCenters : public KMcenters {
public:
    KMfilterCenters(int k, KMdata& p, double df = 1.0);
    ~KMfilterCenters() override;
    KMfilterCenters(const KMfilterCenters&) = default;
    KMfilterCenters& operator=(const KMfilterCenters&) = default;

    double getDist() { return valid ? currDist : computeDistortion(); }
    double getAvgDist() { return getDist() / getNPts(); }
    const std::vector<double>& getDists();
    const std::vector<int>& getWeights();

    // Every centre with points becomes damp * centroid + (1 - damp) * centre.
    void lloyd1Step();
    // A random centre takes the coordinates of a random data point.
    void swap1();
    // The centres become k distinct random data points.
    void genRandom();
    void invalidate() { valid = false; }

    // Accumulators filled by the tree's filter.
    void addPoints(int c, int count, const double* sum, double sumSq);
    void addPoint(int c, const double* p);

private:
    double computeDistortion();

    std::vector<double> sums;
    std::vector<double> sumSqs;
    std::vector<int> weights;
    std::vector<double> dists;
    double currDist = 0.0;
    bool valid = false;
    double dampFactor;
};
