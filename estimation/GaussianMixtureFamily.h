#pragma once

#include <vector>

// Mixture of k Gaussian components. fit runs EM for k = 1..maxComponents
// (each started from k equal-count groups of the sorted samples, at most
// iterationLimit iterations, a variance floor against collapsing components)
// and keeps the k with the smallest BIC; refit keeps k and starts EM from the
// current components. A refit serves the goodness-of-fit bootstrap, where a
// thousand data sets are drawn from the fit itself: it runs at most
// refitIterationLimit iterations and keeps the last iterate when EM has not
// settled by then (overlapping components converge slowly; a fit a little
// short of the maximum only makes the bootstrap's statistics a little larger,
// so the p-values err on the side of accepting).
#include "DistributionFamily.h"

namespace statfit {

class STATFIT_EXPORT GaussianMixtureFamily : public DistributionFamily {
public:
    struct Component {
        double weight;
        double mean;
        double sd;
    };
    GaussianMixtureFamily() = default;
    explicit GaussianMixtureFamily(const std::vector<Component>& parts);
    int refit(const std::vector<double>& samples) override;
    int componentCount() const { return static_cast<int>(comps.size()); }
    const std::vector<Component>& components() const { return comps; }
    void setMaxComponents(int count) { maxComponents = count; }
    void setIterationLimit(int limit) { iterationLimit = limit; }
    void setRefitIterationLimit(int limit) { refitIterationLimit = limit; }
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
    // EM from `start` for at most `limit` iterations: 1 when converged, 2 when
    // the limit was reached, 0 when a component emptied or the likelihood is
    // not finite. `logLik` receives the final log-likelihood.
    int runEM(const std::vector<double>& samples, std::vector<Component>& start, double& logLik, int limit) const;
    static std::vector<Component> groupStart(const std::vector<double>& samples, int count);

    std::vector<Component> comps{{1.0, 0.0, 1.0}};
    int maxComponents = 4;
    int iterationLimit = 500;
    int refitIterationLimit = 25;
};

}  // namespace statfit
