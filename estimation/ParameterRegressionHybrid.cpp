// Hybrid regression: measured and literature users pooled and fitted by a
// grid search.
#include "ParameterRegression.h"

int ParameterRegression::processHybrid()
{
    regressHybrid();
    return 1;
}

int ParameterRegression::regressHybrid() { return 0; }

void ParameterRegression::generateUsersFromLiterature(int /*count*/) {}

void ParameterRegression::generateUsersFromMSP(int /*count*/) {}

void ParameterRegression::processHybridRegression() {}

void ParameterRegression::createDesnityFromHybrid() {}

void ParameterRegression::normalizeHybridPDF() {}

int ParameterRegression::noZerosDetectedInHybrid() { return 0; }

vScalar ParameterRegression::getDistributionParametersFromHybridData() { return vScalar(); }

double ParameterRegression::getHybridError(vScalar /*candidate*/) { return 0.0; }

double ParameterRegression::getFinalHybridError() { return 0.0; }

void ParameterRegression::createAdditionalPDFs() {}

void ParameterRegression::createMSPDataFitPDF(vScalar /*parameters*/) {}

PDF ParameterRegression::getPDF_HybridSamples() { return hybridDensity; }

PDF ParameterRegression::getPDF_Literature() { return literaturePDF; }

PDF ParameterRegression::getPDF_LiteratureGenerated() { return literatureGeneratedPDF; }

PDF ParameterRegression::getPDF_MSPGenerated() { return mspGeneratedPDF; }

PDF ParameterRegression::getMSPFit_PDF() { return mspFitPDF; }
