#include "smallSampleRegression.h"

smallSampleRegression::smallSampleRegression() {}

smallSampleRegression::~smallSampleRegression()
{
    if (gaussianSource) gsl_rng_free(gaussianSource);
}

void smallSampleRegression::setDataSamples(std::vector<double> values)
{
    samples = values;
    n = static_cast<int>(samples.size());
}

void smallSampleRegression::setXParameters(DISTRIBUTION_TYPE type, vScalar parameters)
{
    xDistribution = type;
    xParameters = xLiteratureParameters = parameters;
    xGiven = true;
}

void smallSampleRegression::createXFromSamples() { xGiven = true; }

void smallSampleRegression::load_dummy_x_data(std::string /*path*/) {}

int smallSampleRegression::process(int /*qType*/) { return 0; }

PDF smallSampleRegression::getPDF() { return mixturePDF; }

PDF smallSampleRegression::getPDF_Q() { return qPDF; }

PDF smallSampleRegression::getPDF_Y() { return PDF(); }

PDF smallSampleRegression::getPDF_Literature() { return literatureCurve; }

PDF smallSampleRegression::getAugmentedDataPDF() { return augmentedPDF; }

std::string smallSampleRegression::getRegressionResult() { return std::string(); }

std::string smallSampleRegression::getRegressionResultUnformated() { return std::string(); }

std::vector<double> smallSampleRegression::getRegressionParameters()
{
    return {yParameters.first, yParameters.second, qParameters.first, qParameters.second,
            mixtureWeight};
}

void smallSampleRegression::calculate_q(int /*qType*/) {}

void smallSampleRegression::calculate_x_alt() {}

vScalar smallSampleRegression::estimateInitialParameters() { return vScalar(); }

vScalar smallSampleRegression::kfold(int /*K*/, std::vector<double> /*x*/, std::vector<double> /*y*/)
{
    return vScalar();
}

vScalar smallSampleRegression::kfold_EM(int /*K*/, std::vector<double> /*x*/,
                                        std::vector<double> /*y*/, double /*a*/, double /*b*/,
                                        double /*e*/, double /*w*/)
{
    return vScalar();
}

void smallSampleRegression::shuffleArray(std::vector<double>& /*x*/, std::vector<double>& /*y*/) {}

void smallSampleRegression::parameterEstimation(double /*w*/) {}

double smallSampleRegression::calculate_D(const std::vector<double>& /*values*/, double /*w*/)
{
    return 0.0;
}

double smallSampleRegression::getP_Value(double /*x*/, double /*w*/, bool /*yOnly*/) { return 0.0; }

double smallSampleRegression::drawSingleSamplesFrom_Y_usingCDF(double /*w*/) { return 0.0; }

void smallSampleRegression::createPDF() {}

void smallSampleRegression::createPDF_Literature() {}
