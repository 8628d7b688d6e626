#pragma once

// Levy distribution with location mu and scale c (density
// sqrt(c / 2 pi) exp(-c / 2(x - mu)) / (x - mu)^1.5 for x > mu). For a fixed
// mu the likelihood is maximal at c = n / sum 1/(x - mu); the fit finds the
// root of the profile likelihood's derivative in mu below the smallest sample
// by Newton's method safeguarded with bisection (bracket widened at most 60
// times, at most 200 iterations); refit starts from the current location.
// Mean and variance are infinite.
#include "DistributionFamily.h"

namespace statfit {

class STATFIT_EXPORT LevyFamily : public DistributionFamily {
public:
    LevyFamily() = default;
    LevyFamily(double location, double scale) : mu(location), c(scale) { fitted = scale > 0.0; }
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
    int refit(const std::vector<double>& samples) override;
    double draw(gsl_rng* rng) const override;
    void cdfMany(const std::vector<double>& x, std::vector<double>& out) const override;
    void drawMany(gsl_rng* rng, std::vector<double>& out) const override;
    std::unique_ptr<DistributionFamily> clone() const override;
    RegressionResult parameters() const override;
    std::string describe() const override;

    // Derivative of the profile log-likelihood at location m (for the root finder).
    static double profileSlope(double m, void* samples);

private:
    int fitFrom(const std::vector<double>& samples, double start);
    double mu = 0.0;
    double c = 1.0;
};

}  // namespace statfit
