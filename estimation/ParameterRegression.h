#pragma once

// Estimation of one user-model parameter's density from its measured
// samples and, optionally, a published (literature) distribution.
//
// Methods (REGRESSION_TYPE):
//  0 parametric: moment estimators (Gaussian, exponential, uniform, gamma),
//    the quantile estimator for the Levy distribution (McCulloch, "Simple
//    consistent estimators of stable distribution parameters", 1986, with
//    the shape polynomial of the quantile ratio), and a Gaussian mixture on
//    k-means clusters (Kanungo, Mount et al., "A local search approximation
//    algorithm for k-means clustering", 2004; see KMlocal.h);
//  1 non-parametric: Nadaraya-Watson kernel regression (Nadaraya 1964,
//    Watson 1964) over the sample histogram, or a least-squares polynomial;
//  2 small sample: regression on an auxiliary variable with augmentation
//    (see smallSampleRegression.h);
//  3 hybrid: measured and literature users pooled and fitted by grid search;
//  4 all of them, compared in a text report.
//
// Call order: setDisability, setParameter(PARAMETER_STATUS), loadData,
// initializeData, the eleven setParameter(RegressionParameter, double),
// process, the getters, resetData. Every operation reports success as 1 and
// failure as 0; nothing throws.
#include <array>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "HybridGrid.h"
#include "RegressionSettings.h"
#include "StatisticalTypes.h"
#include "statfit_global.h"

class ParameterRegressionProbe;  // white-box access for the library's tests
class MethodsProbe;              // the same for the method tests

class STATFIT_EXPORT ParameterRegression {
public:
    ParameterRegression();
    ParameterRegression(const ParameterRegression& other);
    ParameterRegression& operator=(const ParameterRegression& other);
    ~ParameterRegression();

    // Data sources.
    // The folder "./Data/MSP Data/<disability>"; 1 if it exists (the folder
    // is set either way).
    int setDisability(std::string disability);
    // The parameter whose files "<name>_msp.data" and "<name>_literature.data"
    // are read. Always 1.
    int setParameter(PARAMETER_STATUS status);
    // 1 if the measured file gave at least one value or a literature file
    // exists.
    int loadData();
    // Replaces the measured samples read by loadData, so that a method can be
    // re-run on resampled data (the literature stays as loaded). 1 when at
    // least one sample is given.
    int setSamples(const std::vector<double>& samples);
    // Builds the sample histogram and its 500-point resampling; 0 with fewer
    // than two samples or when no histogram exists (all samples equal).
    int initializeData();
    void resetData();
    PDF getSamplesPDF();

    // Settings and processing.
    int setParameter(RegressionParameter which, double value);
    // 1 for REGRESSION_TYPE 0..4, 0 otherwise. Without successful data
    // (initializeData) nothing is computed and the result curve stays empty.
    int process();
    RegressionResult getRegressionDistribution();
    PDF getPDF();
    void calculateTheoreticalPDFs();
    std::vector<PDF> getTheoreticalPDFs();
    // Picks the theoretical curve closest to the samples and returns its
    // one-line block for the workbench's result file.
    std::string getSampleErrorWithDistributions();
    double getParametricError();
    double getSmallSampleError();

    // Hybrid curves.
    PDF getPDF_HybridSamples();
    PDF getPDF_Literature();
    PDF getPDF_LiteratureGenerated();
    PDF getPDF_MSPGenerated();
    PDF getMSPFit_PDF();

    // Small-sample curves.
    PDF getPDF_SmallSample_Y();
    PDF getPDF_SmallSample_Q();
    PDF getAugmentedDataPDF();

    // Reports.
    std::string getRegressionResult();
    std::string getSmallSampleStringResult();

private:
    friend class ::ParameterRegressionProbe;
    friend class ::MethodsProbe;

    // A hybrid candidate: u, F, third and fourth pool parameter, error,
    // weight (1.0), 0.
    typedef statfit::HybridGrid::Candidate HybridCandidate;

    // The polynomial coefficients, deep-copied with the object.
    class OwnedMat {
    public:
        OwnedMat() = default;
        OwnedMat(const OwnedMat& o) : mat(o.mat.clone()) {}
        OwnedMat& operator=(const OwnedMat& o)
        {
            if (this != &o) mat = o.mat.clone();
            return *this;
        }
        cv::Mat mat;
    };

    // --- statistical primitives on this object's curves
    double getTheoreticalDistributionPDFValue(int type, vScalar params, double x) const;
    double normalizePDF();      // regression curve to area 1; returns the area
    void resizeSamplesPDF();    // resampled sample curve to 500 points
    void resizeExtractedPDF();  // regression curve to 500 points
    void resizePDFs();          // equalise regression and resampled curves
    int createPDF_FromSamples(const std::vector<double>& samples, int bins, PDF& out);

    // --- parametric regression and Gaussian mixture
    int regressParametric();
    vScalar getDistributionParametersFromData();
    PDF createPDF_FromParameters();
    double getFitError();
    void createClustersFromDataSamples();
    void createGaussianMixtureVectors();
    int getClosestCenter(double x) const;
    void calculateGaussianMixtureStd();
    bool dataReady() const;

    // --- non-parametric regression (ParameterRegressionNonParametric.cpp)
    int processNonParametric();
    int regressNonParametric();
    PointD nadarayaWatsonValue(int index);
    void createPolynomialCoefficients();
    PointD polynomialRegressionValue_Coeffs(int index);

    // --- small sample (ParameterRegressionSmallSample.cpp)
    int processSmallSample();

    // --- hybrid regression (ParameterRegressionHybrid.cpp)
    int processHybrid();
    int regressHybrid();
    void generateUsersFromLiterature(int count);
    void generateUsersFromMSP(int count);
    void processHybridRegression();
    void createDesnityFromHybrid();
    void normalizeHybridPDF();
    int noZerosDetectedInHybrid();
    vScalar getDistributionParametersFromHybridData();
    double getHybridError(vScalar candidate);
    const std::vector<HybridCandidate>& hybridCandidateList();
    double getFinalHybridError();
    void createAdditionalPDFs();
    void createMSPDataFitPDF(vScalar parameters);

    // --- reports and comparison (ParameterRegressionReports.cpp)
    int processCompareAll();
    std::string getDistributionParametersString();
    std::string getDistributionParametersString_stripped();
    std::string getErrorWithParametric();
    std::string getSampleErrorWithParametric();

    // Settings, with the estimator's own defaults (see RegressionSettings).
    RegressionSettings settings;

    // Data sources.
    std::string parameterName;
    std::string dataFolder;
    int mspAvailable = 0;
    int literatureAvailable = 0;
    DISTRIBUTION_TYPE literatureDistribution = UNDEFINED_DISTRIBUTION;  // from the file
    int literatureIncreases = 0;
    vScalar literatureParameters;  // first = "m", second = "s"
    std::vector<double> mspSamples;
    int sampleCount = -1;
    int binCount = 500;
    int dataInitialized = 0;  // the last initializeData succeeded
    PDF samplesPDF;
    PDF resampledPDF;

    // Parametric results.
    vScalar fittedParameters;
    std::vector<std::vector<double>> mixtureComponents;  // [mean, deviation, weight]
    std::vector<std::vector<double>> clusterMembers;
    PDF regressionPDF;
    std::vector<PDF> theoreticalPDFs;
    RegressionResult result;
    double parametricError = 0.0;
    double smallSampleError = 0.0;
    std::string resultText;
    std::string smallSampleText;

    // Non-parametric.
    OwnedMat polynomialCoefficients;

    // Hybrid.
    std::vector<double> literatureGenerated;
    std::vector<double> mspGenerated;
    std::vector<double> hybridPool;
    PDF hybridDensity;
    statfit::HybridGrid hybridGrid;                 // every grid point evaluated
    std::vector<HybridCandidate> hybridCandidates;  // the grid by error, built when asked for
    HybridCandidate hybridBest{};
    double hybridTargetArea = 1.0;
    PDF literaturePDF;
    PDF literatureGeneratedPDF;
    PDF mspGeneratedPDF;
    PDF mspFitPDF;
    bool hybridDrawsFailed = false;  // a bounded draw loop gave up

    // Small sample.
    PDF smallSampleYPDF;  // the small-sample literature curve
    PDF smallSampleQPDF;
    PDF augmentedDataPDF;
};
