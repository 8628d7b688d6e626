#pragma once

// Gamma distribution with shape k and scale theta. The fit solves
// log k - digamma(k) = log(mean) - mean(log x) by safeguarded Newton steps
// (at most 100) and sets theta = mean / k; refit starts from the current k.
#include "DistributionFamily.h"

namespace statfit {

class STATFIT_EXPORT GammaFamily : public DistributionFamily {
public:
    GammaFamily() = default;
    GammaFamily(double shape, double scale) : k(shape), theta(scale) { fitted = shape > 0.0 && scale > 0.0; }
    int refit(const std::vector<double>& samples) override;
    DISTRIBUTION_TYPE type() const override;
    int parameterCount() const override;
    double logDensity(double x) const override;
    double cdf(double x) const override;
    // The regularised incomplete gamma function by its series below
    // x = k + 1 and Lentz's continued fraction above (Numerical Recipes,
    // 3rd ed., 6.2), log-gamma of the shape taken once for all points; GSL's
    // routine beyond shape 500, where both need many terms.
    void cdfMany(const std::vector<double>& x, std::vector<double>& out) const override;
    double quantile(double p) const override;
    double mean() const override;
    double variance() const override;
    double supportLower() const override;
    double supportUpper() const override;
    int fit(const std::vector<double>& samples) override;
    double draw(gsl_rng* rng) const override;
    void drawMany(gsl_rng* rng, std::vector<double>& out) const override;
    std::unique_ptr<DistributionFamily> clone() const override;
    RegressionResult parameters() const override;
    std::string describe() const override;

private:
    int fitFrom(const std::vector<double>& samples, double start);
    double k = 1.0;
    double theta = 1.0;
};

}  // namespace statfit
