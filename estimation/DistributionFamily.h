#pragma once

// One parametric family of distributions with its fitted parameters: the
// density, cumulative distribution, quantile, moments and support of the
// current parameters, and a maximum-likelihood fit to samples. The fit
// diagnostics compare families through this interface; nothing here knows
// about curves or the regression methods.
#include <memory>
#include <string>
#include <vector>

#include "StatisticalTypes.h"
#include "statfit_global.h"

#include <gsl/gsl_rng.h>

namespace statfit {

class STATFIT_EXPORT DistributionFamily {
public:
    virtual ~DistributionFamily();

    // A family for GAUSSIAN, LEVY, GAUSSIAN_MIXTURE, EXPONENTIAL, UNIFORM or
    // GAMMA; null for any other value.
    static std::unique_ptr<DistributionFamily> create(int type);

    virtual DISTRIBUTION_TYPE type() const = 0;
    std::string name() const;
    // Free parameters of the fitted distribution (for the information
    // criteria; a mixture of k components has 3k - 1).
    virtual int parameterCount() const = 0;

    // -infinity outside the support.
    virtual double logDensity(double x) const = 0;
    double density(double x) const;
    virtual double cdf(double x) const = 0;
    // cdf at every value of `x` (ascending), into `out`; a family may share
    // work between the points (the goodness-of-fit bootstrap needs a
    // thousand such sets).
    virtual void cdfMany(const std::vector<double>& x, std::vector<double>& out) const;
    // NaN unless 0 < p < 1.
    virtual double quantile(double p) const = 0;
    // Infinite where the moment does not exist (Levy).
    virtual double mean() const = 0;
    virtual double variance() const = 0;
    virtual double supportLower() const = 0;
    virtual double supportUpper() const = 0;

    // Maximum-likelihood fit; 1 on success. On failure the parameters are
    // left as they were and error() says why.
    virtual int fit(const std::vector<double>& samples) = 0;
    // The same fit started from the current parameters, for re-fitting many
    // similar data sets (the mixture keeps its component count).
    virtual int refit(const std::vector<double>& samples);
    // One draw from the fitted distribution.
    virtual double draw(gsl_rng* rng) const = 0;
    // out.size() draws, in the order of that many calls of draw.
    virtual void drawMany(gsl_rng* rng, std::vector<double>& out) const;
    virtual std::unique_ptr<DistributionFamily> clone() const = 0;
    // The fitted parameters in the library's record layout.
    virtual RegressionResult parameters() const = 0;
    // Short text of the parameters, e.g. "mean=1.2 sd=0.3".
    virtual std::string describe() const = 0;

    // Sum of logDensity; -infinity when a sample lies outside the support.
    double logLikelihood(const std::vector<double>& samples) const;
    const std::string& error() const { return lastError; }
    bool isFitted() const { return fitted; }

protected:
    // Loops for the families' cdfMany and drawMany that call Family's own
    // cdf and draw directly, not through the table of virtual functions.
    template <class Family>
    static void cdfEach(const Family& f, const std::vector<double>& x, std::vector<double>& out)
    {
        out.resize(x.size());
        for (size_t i = 0; i < x.size(); ++i) out[i] = f.Family::cdf(x[i]);
    }
    template <class Family>
    static void drawEach(const Family& f, gsl_rng* rng, std::vector<double>& out)
    {
        for (double& v : out) v = f.Family::draw(rng);
    }

    int fail(const std::string& message);
    int succeed();
    // Checks shared by every fit: enough samples, all finite; fills `why`.
    static bool usableSamples(const std::vector<double>& samples, size_t minimum, std::string& why);
    // Compared exactly: rounding in a mean leaves a tiny non-zero deviation.
    static bool allEqual(const std::vector<double>& samples);

    std::string lastError;
    bool fitted = false;
};

}  // namespace statfit
