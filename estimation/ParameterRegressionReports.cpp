// Result texts of every method and the comparison of all methods.
#include "ParameterRegression.h"

int ParameterRegression::processCompareAll() { return 1; }

std::string ParameterRegression::getRegressionResult() { return std::string(); }

std::string ParameterRegression::getDistributionParametersString() { return std::string(); }

std::string ParameterRegression::getDistributionParametersString_stripped() { return std::string(); }

std::string ParameterRegression::getErrorWithParametric() { return std::string(); }

std::string ParameterRegression::getSampleErrorWithParametric() { return std::string(); }
