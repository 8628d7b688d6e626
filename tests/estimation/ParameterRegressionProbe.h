#pragma once

// White-box access to a ParameterRegression for the library's own tests.
#include <string>
#include <vector>

#include "ParameterRegression.h"

class ParameterRegressionProbe {
public:
    // Binds to r without copying it, so every later call reads or changes that same regression.
    explicit ParameterRegressionProbe(ParameterRegression& r) : r_(r) {}

    std::vector<double>& samples() { return r_.mspSamples; }
    PDF& samplesPDF() { return r_.samplesPDF; }
    PDF& resampledPDF() { return r_.resampledPDF; }
    PDF& regressionPDF() { return r_.regressionPDF; }
    int& binCount() { return r_.binCount; }
    int& sampleCount() { return r_.sampleCount; }
    int& mspAvailable() { return r_.mspAvailable; }
    int& literatureAvailable() { return r_.literatureAvailable; }
    DISTRIBUTION_TYPE& literatureDistribution() { return r_.literatureDistribution; }
    int& literatureIncreases() { return r_.literatureIncreases; }
    vScalar& literatureParameters() { return r_.literatureParameters; }
    std::string& dataFolder() { return r_.dataFolder; }
    std::string& parameterName() { return r_.parameterName; }
    vScalar& fittedParameters() { return r_.fittedParameters; }
    std::vector<std::vector<double>>& mixtureComponents() { return r_.mixtureComponents; }
    std::vector<std::vector<double>>& clusterMembers() { return r_.clusterMembers; }
    // Returns the matrix held inside the coefficient member, so tests can replace the whole matrix
    // or change single entries in place.
    cv::Mat& polynomialCoefficients() { return r_.polynomialCoefficients.mat; }
    double& parametricError() { return r_.parametricError; }

    int& regressionType() { return r_.settings.regressionType; }
    int& parametricDistribution() { return r_.settings.parametricDistribution; }
    int& literatureDistributionSetting() { return r_.settings.literatureDistribution; }
    int& nonParametricMethod() { return r_.settings.nonParametricMethod; }
    int& kernelType() { return r_.settings.kernelType; }
    int& polynomialDegree() { return r_.settings.polynomialDegree; }
    double& bandwidthFactor() { return r_.settings.bandwidthFactor; }
    int& kmeansMethod() { return r_.settings.kmeansMethod; }
    int& clusterCount() { return r_.settings.clusterCount; }
    int& hybridSource() { return r_.settings.hybridSource; }
    double& literatureWeight() { return r_.settings.literatureWeight; }

    double fitError() { return r_.getFitError(); }
    // The parameters are taken by value, so the caller's vScalar stays as it was whatever the
    // density computation does with its copy.
    double density(int type, vScalar p, double x) { return r_.getTheoreticalDistributionPDFValue(type, p, x); }
    vScalar parametersFromData() { return r_.getDistributionParametersFromData(); }
    int regressParametric() { return r_.regressParametric(); }
    // The tests call createClusters, assignMembers and mixtureStd in this order to build a mixture
    // step by step: centres first, then the members of each centre, then each component's
    // deviation.
    void createClusters() { r_.createClustersFromDataSamples(); }
    void assignMembers() { r_.createGaussianMixtureVectors(); }
    void mixtureStd() { r_.calculateGaussianMixtureStd(); }
    int closestCenter(double x) { return r_.getClosestCenter(x); }

private:
    // Held as a reference, so the probed regression must outlive the probe.
    ParameterRegression& r_;
};
