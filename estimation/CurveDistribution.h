#pragma once

// A distribution given by a cumulative curve (points in ascending x, y from 0
// to 1), as the generator reads its values from: linear between the points.
// It is not fitted to anything (fit fails); it serves to test samples against
// the curve a method produced, whatever the method.
#include <vector>

#include "DistributionFamily.h"

namespace statfit {

class STATFIT_EXPORT CurveDistribution : public DistributionFamily {
public:
    // Points that are not finite are left out and the curve is made
    // non-decreasing; usable() is false without two distinct levels.
    explicit CurveDistribution(const std::vector<PointD>& cdf);
    bool usable() const { return xs.size() >= 2 && ps.back() > ps.front(); }

    DISTRIBUTION_TYPE type() const override;
    int parameterCount() const override;
    double logDensity(double x) const override;
    double cdf(double x) const override;
    double quantile(double p) const override;
    double mean() const override;
    double variance() const override;
    double supportLower() const override;
    double supportUpper() const override;
    int fit(const std::vector<double>& samples) override;
    double draw(gsl_rng* rng) const override;
    std::unique_ptr<DistributionFamily> clone() const override;
    RegressionResult parameters() const override;
    std::string describe() const override;

private:
    std::vector<double> xs;
    std::vector<double> ps;
};

}  // namespace statfit
