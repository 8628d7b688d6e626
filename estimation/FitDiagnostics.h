#pragma once

// How well the distribution families describe one parameter's measured
// samples, and how uncertain a generated value is. Beside the regression
// methods, not part of them: their curves and reports are unchanged.
//
// For every family: the maximum-likelihood fit, its log-likelihood, AIC,
// AICc, BIC and Akaike weight (from AICc; from AIC when a sample too small
// leaves AICc undefined), and the Kolmogorov-Smirnov and
// Anderson-Darling statistics. Because the parameters are estimated from the
// same samples, the tests' p-values come from a parametric bootstrap: data
// sets drawn from the fitted distribution, each re-fitted, with a fixed seed
// so a report is reproducible. With too few samples the tests are withheld.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DistributionFamily.h"
#include "StatisticalTypes.h"
#include "statfit_global.h"

namespace statfit {

struct STATFIT_EXPORT FitDiagnosticsSettings {
    int resamples = 999;            // bootstrap data sets per goodness-of-fit test
    unsigned long seed = 20260417;  // of every bootstrap
    int minimumTestSamples = 8;     // fewer samples: tests withheld
    int maxMixtureComponents = 4;
    // Larger sample sets are diagnosed on a random subsample of this size
    // (stated in the result), so a huge file still answers in seconds.
    int maxSamples = 20000;
    int intervalResamples = 999;
    // The families to diagnose, as DISTRIBUTION_TYPE values; empty: all six.
    std::vector<int> families;
    double intervalLevel = 0.95;
    // How the interval is read from the resampled values: the percentile
    // interval, or the bias-corrected and accelerated one (BCa: Efron, "Better
    // bootstrap confidence intervals", JASA 82:171-185, 1987), which moves the
    // percentiles for the median bias of the resampled values and for a
    // spread that changes with the value (the acceleration, from a jackknife
    // of the method: one re-run per sample, or per group of samples above
    // 200). The percentile interval under-covers tail quantiles of small
    // samples.
    enum IntervalKind { PERCENTILE_INTERVAL = 0, BCA_INTERVAL = 1 };
    int intervalKind = PERCENTILE_INTERVAL;
};

// One family's line of the diagnostics.
struct STATFIT_EXPORT FamilyDiagnostics {
    DISTRIBUTION_TYPE type = UNDEFINED_DISTRIBUTION;
    std::string name;
    int fitted = 0;              // 0: the family cannot describe these samples
    std::string message;         // why not, when fitted is 0
    RegressionResult parameters;
    std::string parameterText;
    int parameterCount = 0;
    double logLikelihood = 0.0;
    double aic = 0.0;
    double aicc = 0.0;           // NaN when n <= parameters + 1
    double bic = 0.0;
    double weight = 0.0;         // Akaike weight among the fitted families
    int tested = 0;              // the goodness-of-fit tests were run
    double ks = 0.0;
    double ad = 0.0;
    double ksP = 0.0;
    double adP = 0.0;
    int resamplesUsed = 0;       // bootstrap data sets that could be re-fitted
    std::shared_ptr<DistributionFamily> distribution;  // the fit, for plots
};

struct STATFIT_EXPORT FitDiagnosticsResult {
    int ok = 0;                  // at least one family fitted
    std::string message;         // the reason when not, or notes (subsample)
    size_t sampleCount = 0;      // samples given
    size_t usedCount = 0;        // samples diagnosed
    int testsWithheld = 0;
    std::string testNote;        // why the tests were withheld
    std::string weightCriterion; // "AICc", or "AIC" when AICc is undefined for a fitted family
    int best = -1;               // index into families, smallest criterion
    std::vector<FamilyDiagnostics> families;
    std::vector<double> samples; // the diagnosed samples, sorted
};

// A bootstrap interval of a generated value (percentile or BCa).
struct STATFIT_EXPORT ValueInterval {
    int ok = 0;
    std::string message;
    double value = 0.0;          // the method on the samples themselves
    double lower = 0.0;
    double upper = 0.0;
    double level = 0.95;
    int resamples = 0;           // resamples asked for
    int resamplesUsed = 0;       // resamples on which the method succeeded
    int kind = FitDiagnosticsSettings::PERCENTILE_INTERVAL;  // as read (BCa falls back to percentile, see message)
    double biasCorrection = 0.0;  // BCa's z0
    double acceleration = 0.0;    // BCa's a
};

class STATFIT_EXPORT FitDiagnostics {
public:
    // A method re-run on (resampled) samples: 1 and the value on success.
    typedef std::function<int(const std::vector<double>& samples, double& value)> Method;

    FitDiagnostics() = default;
    explicit FitDiagnostics(const FitDiagnosticsSettings& s) : settings(s) {}
    const FitDiagnosticsSettings& config() const { return settings; }

    // Fits and tests every family; 1 when at least one family fitted.
    int run(const std::vector<double>& samples, FitDiagnosticsResult& out) const;

    // Percentile interval of `method` over `resamples` resamples with
    // replacement of `samples` (0: the settings' count).
    int interval(const std::vector<double>& samples, const Method& method, ValueInterval& out,
                 int resamples = 0) const;

    // The value a parametric method gives: the family's estimate from the
    // samples (the library's moment and quantile estimators for `type`),
    // read at cumulative level `level`.
    static Method parametricMethod(int type, double level);

    // KS and AD of `samples` against a distribution given in advance (not
    // fitted to them, e.g. the curve a method produced), with p-values from
    // the settings' number of data sets drawn from it. 0 without samples or
    // below the minimum for tests (`out` then says why).
    struct FixedTest {
        int tested = 0;
        std::string message;
        double ks = 0.0, ad = 0.0, ksP = 0.0, adP = 0.0;
    };
    int testFixed(const std::vector<double>& samples, const DistributionFamily& d, FixedTest& out) const;

    // Test statistics of sorted samples against a distribution.
    static double ksStatistic(const std::vector<double>& sorted, const DistributionFamily& d);
    static double adStatistic(const std::vector<double>& sorted, const DistributionFamily& d);
    static double aic(double logLik, int k);
    static double aicc(double logLik, int k, size_t n);
    static double bic(double logLik, int k, size_t n);

private:
    // BCa's levels in place of the percentile levels; 0 (and out.message)
    // when they cannot be had.
    int bcaLevels(const std::vector<double>& samples, const Method& method, const std::vector<double>& sortedValues,
                  ValueInterval& out, double& lowLevel, double& highLevel) const;
    void testFamily(FamilyDiagnostics& f, const std::vector<double>& sorted, unsigned long seed) const;

    FitDiagnosticsSettings settings;
};

}  // namespace statfit
