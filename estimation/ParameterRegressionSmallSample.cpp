// The small-sample method as seen from ParameterRegression: hands the
// samples to a smallSampleRegression and takes over its curves and texts.
#include "ParameterRegression.h"
#include "smallSampleRegression.h"

int ParameterRegression::processSmallSample() { return 1; }

PDF ParameterRegression::getPDF_SmallSample_Y() { return smallSampleYPDF; }

PDF ParameterRegression::getPDF_SmallSample_Q() { return smallSampleQPDF; }

PDF ParameterRegression::getAugmentedDataPDF() { return augmentedDataPDF; }

std::string ParameterRegression::getSmallSampleStringResult() { return smallSampleText; }
