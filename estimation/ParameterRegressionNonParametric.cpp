// Non-parametric regression: kernel (Nadaraya-Watson) smoothing of the sample
// histogram and the least-squares polynomial.
#include "ParameterRegression.h"

int ParameterRegression::processNonParametric()
{
    regressNonParametric();
    calculateTheoreticalPDFs();
    return 1;
}

int ParameterRegression::regressNonParametric()
{
    regressionPDF.clear();
    return 0;
}

PointD ParameterRegression::nadarayaWatsonValue(int /*index*/) { return PointD(); }

void ParameterRegression::createPolynomialCoefficients() { polynomialCoefficients.mat.release(); }

PointD ParameterRegression::polynomialRegressionValue_Coeffs(int /*index*/) { return PointD(); }
