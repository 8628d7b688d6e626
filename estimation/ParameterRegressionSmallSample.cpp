// The small-sample method as seen from ParameterRegression: hands the
// samples to a smallSampleRegression and takes over its curves and texts.
#include <memory>

#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"
#include "smallSampleRegression.h"

// Literature parameters are handed over when available; otherwise the small-sample object derives
// them from the samples. regressionPDF is set before getFitError, so smallSampleError scores the
// small-sample curve, or an empty curve if it held a non-finite value. The other curves and both
// texts are kept for the getters below.
int ParameterRegression::processSmallSample()
{
    std::unique_ptr<smallSampleRegression> small(new smallSampleRegression());
    small->setDataSamples(mspSamples);
    if (literatureAvailable)
        small->setXParameters(literatureDistribution, literatureParameters);
    else
        small->createXFromSamples();
    small->process(-1);
    regressionPDF = small->getPDF();
    if (!statfit::curveIsFinite(regressionPDF)) regressionPDF.clear();
    smallSampleYPDF = small->getPDF_Literature();
    smallSampleQPDF = small->getPDF_Q();
    smallSampleError = getFitError();
    augmentedDataPDF = small->getAugmentedDataPDF();
    resultText = small->getRegressionResult();
    smallSampleText = small->getRegressionResultUnformated();
    return 1;
}

// Each getter returns a copy of what the last processSmallSample stored.
PDF ParameterRegression::getPDF_SmallSample_Y() { return smallSampleYPDF; }

PDF ParameterRegression::getPDF_SmallSample_Q() { return smallSampleQPDF; }

PDF ParameterRegression::getAugmentedDataPDF() { return augmentedDataPDF; }

std::string ParameterRegression::getSmallSampleStringResult() { return smallSampleText; }
