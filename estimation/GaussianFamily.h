#pragma once

// Normal distribution; the fit is the closed form (mean, deviation with
// divisor n).
#include "DistributionFamily.h"

namespace statfit {

class STATFIT_EXPORT GaussianFamily : public DistributionFamily {
public:
    GaussianFamily() = default;
    GaussianFamily(double mean, double sd) : mu(mean), sigma(sd) { fitted = sd > 0.0; }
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
    double mu = 0.0;
    double sigma = 1.0;
};

}  // namespace statfit
