/*
 * Keeps `a` and `b` at 0 and 1 until `fit` or the two-argument constructor sets them. The fitted
 * flag is set only when the bounds give a positive width.
 */
#pragma once

// Uniform distribution on [a, b]; the fit is the closed form (sample minimum
// and maximum).
#include "DistributionFamily.h"

namespace statfit {

class STATFIT_EXPORT UniformFamily : public DistributionFamily {
public:
    UniformFamily() = default;
    // Reversed or equal bounds are still stored, but `fitted` is left false. For example, (2, 2)
    // does not mark the family fitted.
    UniformFamily(double lower, double upper) : a(lower), b(upper) { fitted = upper > lower; }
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
    void cdfMany(const std::vector<double>& x, std::vector<double>& out) const override;
    void drawMany(gsl_rng* rng, std::vector<double>& out) const override;
    std::unique_ptr<DistributionFamily> clone() const override;
    RegressionResult parameters() const override;
    std::string describe() const override;

private:
    double a = 0.0;
    double b = 1.0;
};

}  // namespace statfit
