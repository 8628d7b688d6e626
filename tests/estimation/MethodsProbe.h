#pragma once

// White-box access to the non-parametric, hybrid and small-sample state of
// a ParameterRegression for the method tests.
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"

#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"
#include "smallSampleRegression.h"

class MethodsProbe {
public:
    explicit MethodsProbe(ParameterRegression& r) : r_(r) {}

    // The data folder and parameter, so tests read files from a temporary
    // folder.
    void useData(const std::string& folder, const std::string& parameter)
    {
        r_.dataFolder = folder;
        r_.parameterName = parameter;
    }
    void processHybridRegression() { r_.processHybridRegression(); }

    std::vector<double>& samples() { return r_.mspSamples; }
    PDF& samplesPDF() { return r_.samplesPDF; }
    PDF& resampledPDF() { return r_.resampledPDF; }
    PDF& regressionPDF() { return r_.regressionPDF; }
    int& binCount() { return r_.binCount; }
    int& literatureAvailable() { return r_.literatureAvailable; }
    DISTRIBUTION_TYPE& literatureDistribution() { return r_.literatureDistribution; }
    vScalar& literatureParameters() { return r_.literatureParameters; }
    int& parametricDistribution() { return r_.settings.parametricDistribution; }
    int& nonParametricMethod() { return r_.settings.nonParametricMethod; }
    int& hybridSource() { return r_.settings.hybridSource; }
    double& bandwidthFactor() { return r_.settings.bandwidthFactor; }
    std::string& resultText() { return r_.resultText; }
    std::vector<PDF>& theoreticalPDFs() { return r_.theoreticalPDFs; }
    vScalar& fittedParameters() { return r_.fittedParameters; }
    std::vector<std::vector<double>>& mixtureComponents() { return r_.mixtureComponents; }
    cv::Mat& coefficients() { return r_.polynomialCoefficients.mat; }

    std::vector<double>& literatureGenerated() { return r_.literatureGenerated; }
    std::vector<double>& mspGenerated() { return r_.mspGenerated; }
    std::vector<double>& pool() { return r_.hybridPool; }
    PDF& hybridDensity() { return r_.hybridDensity; }
    const std::vector<std::array<double, 7>>& candidates() { return r_.hybridCandidateList(); }
    std::array<double, 7>& best() { return r_.hybridBest; }
    bool drawsFailed() { return r_.hybridDrawsFailed; }

    int regressNonParametric() { return r_.regressNonParametric(); }
    void createPolynomialCoefficients() { r_.createPolynomialCoefficients(); }
    PointD nadarayaWatsonValue(int a) { return r_.nadarayaWatsonValue(a); }
    int regressHybrid() { return r_.regressHybrid(); }
    void generateUsersFromLiterature(int c) { r_.generateUsersFromLiterature(c); }
    void generateUsersFromMSP(int c) { r_.generateUsersFromMSP(c); }
    double hybridError(vScalar c) { return r_.getHybridError(c); }
    double finalHybridError() { return r_.getFinalHybridError(); }
    std::string parametersString() { return r_.getDistributionParametersString(); }
    std::string parametersStringStripped() { return r_.getDistributionParametersString_stripped(); }
    std::string errorWithParametric() { return r_.getErrorWithParametric(); }
    double fitError() { return r_.getFitError(); }
    int regressParametric() { return r_.regressParametric(); }

private:
    ParameterRegression& r_;
};

// The same for a smallSampleRegression.
class SmallSampleProbe {
public:
    explicit SmallSampleProbe(smallSampleRegression& s) : s_(s) {}
    double sampleMean() { return s_.sampleMean; }
    double sampleStd() { return s_.sampleStd; }
    std::vector<double>& xValues() { return s_.xValues; }
    double xMean() { return s_.xMean; }
    vScalar& xParameters() { return s_.xParameters; }
    vScalar& yParameters() { return s_.yParameters; }
    int& qDistribution() { return s_.qDistribution; }
    vScalar& qParameters() { return s_.qParameters; }
    std::vector<std::vector<double>>& candidates() { return s_.candidates; }
    std::vector<double>& chosen() { return s_.chosenCandidate; }
    std::vector<double>& augmentedSamples() { return s_.augmentedSamples; }
    void calculateXAlt() { s_.calculate_x_alt(); }
    void calculateQ(int t) { s_.calculate_q(t); }
    vScalar initialParameters() { return s_.estimateInitialParameters(); }
    double pValue(double x, double w, bool yOnly) { return s_.getP_Value(x, w, yOnly); }
    double drawFromY(double w) { return s_.drawSingleSamplesFrom_Y_usingCDF(w); }

private:
    smallSampleRegression& s_;
};

namespace methodstest {

// Writes "<P>_msp.data" (and "<P>_literature.data" when `literature` is not
// empty) into `dir` and loads and prepares them through the object.
inline int loadFrom(ParameterRegression& r, const QTemporaryDir& dir, const std::vector<double>& samples,
                    const std::string& literature = std::string())
{
    const std::string folder = dir.path().toStdString();
    std::string text;
    char buf[64];
    for (double v : samples) {
        std::snprintf(buf, sizeof buf, "%.17g\n", v);
        text += buf;
    }
    testsupport::writeFile(folder + "/P_msp.data", text);
    if (!literature.empty()) testsupport::writeFile(folder + "/P_literature.data", literature);
    MethodsProbe(r).useData(folder, "P");
    if (!r.loadData()) return 0;
    return r.initializeData();
}

// n values of a Gaussian(mean, sd), the same on every run.
inline std::vector<double> gaussianSamples(int n, double mean, double sd, unsigned seed = 7)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> dist(mean, sd);
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(dist(gen));
    return v;
}

inline std::string gaussianLiterature(double m, double s)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "[DATA]\ndistribution=Gaussian\nincreases=0\nm=%g\ns=%g\n", m, s);
    return buf;
}

// The Gaussian hybrid grid scored the slow way: every candidate through the
// one-candidate error function, in evaluation order, the first smallest
// error winning. `keys` receives every error (999999 for a rejected or
// undefined one) in evaluation order.
struct HybridReference {
    long index = -1;
    double u = 0.0;
    double F = 0.0;
    double error = 0.0;
    std::vector<double> keys;
};

inline HybridReference exhaustiveGaussianHybrid(MethodsProbe& p)
{
    std::vector<double> pool = p.pool();
    const vScalar q = statfit::estimateDistributionParameters(GAUSSIAN, pool);
    const double u0 = 0.5 * q.first, stepU = (1.5 * q.first - 0.5 * q.first) / 500.0;
    const double F0 = 0.1 * q.second, stepF = (1.5 * q.second - 0.1 * q.second) / 500.0;
    HybridReference ref;
    ref.keys.reserve(499 * 500);
    for (int i = 1; i <= 499; ++i) {
        const double u = u0 + i * stepU;
        for (int j = 0; j < 500; ++j) {
            const double F = F0 + j * stepF;
            const double Fused = F == 0.0 ? q.second : F;
            double e = 999999.0;
            if (!(u < 4.0 * F)) {
                e = p.hybridError(vScalar(u, Fused, q.third, q.fourth));
                if (std::isnan(e)) e = 999999.0;
            }
            if (ref.index < 0 || e < ref.error) {
                ref.index = static_cast<long>(ref.keys.size());
                ref.u = u;
                ref.F = Fused;
                ref.error = e;
            }
            ref.keys.push_back(e);
        }
    }
    return ref;
}

}  // namespace methodstest
