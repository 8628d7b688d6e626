#pragma once

// Small-sample density estimation: the few measured values Y are linked to
// an auxiliary variable X (literature draws or pseudo-values made from the
// samples), Y | X ~ N(a + b X, e); the data are enlarged with synthetic
// pairs, (a, b, e) is fitted by an iterative weighted-mean scheme with
// ten-fold cross-validation, and the result is the mixture
// (1 - w) N(a + b mu_X, b sigma_X) + w Q, Q being the standard distribution
// closest to a kernel estimate of the samples. The line is fitted by an
// EM-style iteration (Dempster, Laird and Rubin, "Maximum likelihood from
// incomplete data via the EM algorithm", 1977) and chosen by k-fold
// cross-validation over augmentation sizes and mixture weights.
//
// A plain engine class: it needs no window and runs in batch programs.
#include <string>
#include <vector>

#include <gsl/gsl_rng.h>

#include "StatisticalTypes.h"
#include "statfit_global.h"

class SmallSampleProbe;  // white-box access for the library's tests

class STATFIT_EXPORT smallSampleRegression {
public:
    smallSampleRegression();
    virtual ~smallSampleRegression();
    smallSampleRegression(const smallSampleRegression&) = delete;
    smallSampleRegression& operator=(const smallSampleRegression&) = delete;

    void setDataSamples(std::vector<double> values);
    void setXParameters(DISTRIBUTION_TYPE type, vScalar parameters);
    void createXFromSamples();
    void load_dummy_x_data(std::string path);
    int process(int qType);
    PDF getPDF();
    PDF getPDF_Q();
    PDF getPDF_Y();
    PDF getPDF_Literature();
    PDF getAugmentedDataPDF();
    std::string getRegressionResult();
    std::string getRegressionResultUnformated();
    std::vector<double> getRegressionParameters();

private:
    friend class ::SmallSampleProbe;

    // Candidate record: a, b, e, iterations, w, augmented count.
    typedef std::vector<double> Candidate;

    void calculate_q(int qType);
    void calculate_x_alt();
    vScalar estimateInitialParameters();
    vScalar kfold(int K, std::vector<double> x, std::vector<double> y);
    vScalar kfold_EM(int K, std::vector<double> x, std::vector<double> y, double a, double b,
                     double e, double w);
    void shuffleArray(std::vector<double>& x, std::vector<double>& y);
    void parameterEstimation(double w);
    double calculate_D(const std::vector<double>& values, double w);
    double getP_Value(double x, double w, bool yOnly);
    double drawSingleSamplesFrom_Y_usingCDF(double w);
    void createPDF();
    void createPDF_Literature();
    // A curve of `type` over the abscissa range of the result curve,
    // normalised; empty when there is no result or no density.
    PDF curveOnResultRange(int type, const vScalar& parameters) const;
    // mu_X + gaussian(sigma_X), redrawn while negative (bounded).
    bool drawPositiveX(double& x);

    std::vector<double> samples;
    int n = 0;
    double sampleMean = 0.0;
    double sampleStd = 0.0;
    std::vector<double> xValues;
    int xDistribution = 0;
    vScalar xParameters;
    vScalar xLiteratureParameters;
    double xMean = 0.0;
    bool xGiven = false;
    int yDistribution = 0;
    vScalar yParameters;
    int qDistribution = 0;
    vScalar qParameters;
    double mixtureWeight = 0.0;
    double sizeFactors[5] = {0.0, 0.5, 1.0, 2.0, 3.0};
    double weightLevels[5] = {0.0, 0.01, 0.05, 0.1, 0.2};
    std::vector<Candidate> candidates;
    Candidate chosenCandidate;  // the one the result is built from
    std::vector<double> augmentedX;
    std::vector<double> augmentedY;
    std::vector<double> augmentedSamples;
    int augmentedBinCount = 15;
    PDF mixturePDF;
    PDF qPDF;
    PDF literatureCurve;
    PDF augmentedPDF;

    gsl_rng* gaussianSource = nullptr;  // "random128-glibc2"
    bool drawsFailed = false;           // a bounded draw loop gave up
};
