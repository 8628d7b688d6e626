#pragma once

// White-box access to the non-parametric, hybrid and small-sample state of
// a ParameterRegression for the method tests.
#include <array>
#include <string>
#include <vector>

#include "ParameterRegression.h"

class MethodsProbe {
public:
    explicit MethodsProbe(ParameterRegression& r) : r_(r) {}

    std::vector<double>& samples() { return r_.mspSamples; }
    PDF& samplesPDF() { return r_.samplesPDF; }
    PDF& resampledPDF() { return r_.resampledPDF; }
    PDF& regressionPDF() { return r_.regressionPDF; }
    int& binCount() { return r_.binCount; }
    int& literatureAvailable() { return r_.literatureAvailable; }
    DISTRIBUTION_TYPE& literatureDistribution() { return r_.literatureDistribution; }
    vScalar& literatureParameters() { return r_.literatureParameters; }
    int& parametricDistribution() { return r_.parametricDistribution; }
    int& nonParametricMethod() { return r_.nonParametricMethod; }
    int& hybridSource() { return r_.hybridSource; }
    double& bandwidthFactor() { return r_.bandwidthFactor; }
    std::string& resultText() { return r_.resultText; }
    std::vector<PDF>& theoreticalPDFs() { return r_.theoreticalPDFs; }
    vScalar& fittedParameters() { return r_.fittedParameters; }
    std::vector<std::vector<double>>& mixtureComponents() { return r_.mixtureComponents; }
    cv::Mat& coefficients() { return r_.polynomialCoefficients.mat; }

    std::vector<double>& literatureGenerated() { return r_.literatureGenerated; }
    std::vector<double>& mspGenerated() { return r_.mspGenerated; }
    std::vector<double>& pool() { return r_.hybridPool; }
    PDF& hybridDensity() { return r_.hybridDensity; }
    std::vector<std::array<double, 7>>& candidates() { return r_.hybridCandidates; }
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
