// Literature files with absurd values: every method finishes and hands back
// either no curve or a finite density.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "MethodsProbe.h"
#include "StatisticalPrimitives.h"

using methodstest::gaussianSamples;
using methodstest::loadFrom;

namespace {

struct BadLiterature {
    const char* name;
    std::string text;
    int literatureType;
};

// One test per file and method, so the slow methods run side by side.
class MethodsBadLiterature : public ::testing::TestWithParam<std::tuple<BadLiterature, int>> {};

const char* const kMethodNames[] = {"Parametric", "NonParametric", "SmallSample", "Hybrid", "CompareAll"};

}  // namespace

TEST_P(MethodsBadLiterature, EveryMethodSurvives)
{
    const BadLiterature& c = std::get<0>(GetParam());
    const int type = std::get<1>(GetParam());
    {
        QTemporaryDir dir;
        ParameterRegression r;
        ASSERT_EQ(loadFrom(r, dir, gaussianSamples(24, 40.0, 4.0), c.text), 1);
        r.setParameter(REGRESSION_TYPE, type);
        r.setParameter(LITERATURE_DISTRIBUTION, c.literatureType);
        r.setParameter(HYBRID_SOURCE, 2);
        EXPECT_EQ(r.process(), 1);
        const PDF curve = r.getPDF();
        EXPECT_TRUE(curve.empty() || (curve.size() == 500u && statfit::curveIsFinite(curve)));
        for (const PDF& extra : {r.getPDF_Literature(), r.getMSPFit_PDF(), r.getPDF_SmallSample_Y(),
                                 r.getPDF_SmallSample_Q()})
            EXPECT_TRUE(statfit::curveIsFinite(extra));
        r.getRegressionResult();
        r.getSmallSampleStringResult();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MethodsBadLiterature,
    ::testing::Combine(::testing::Values(
        BadLiterature{"HugeMean", "[DATA]\ndistribution=Gaussian\nm=1e308\ns=4\n", 0},
        BadLiterature{"NegativeSpread", "[DATA]\ndistribution=Gaussian\nm=40\ns=-5\n", 0},
        BadLiterature{"ZeroSpread", "[DATA]\ndistribution=Gaussian\nm=40\ns=0\n", 0},
        BadLiterature{"LongDistributionText", "[DATA]\ndistribution=" + std::string(2000, 'G') + "\nm=40\ns=4\n", 0},
        BadLiterature{"GammaNegativeShape", "[DATA]\ndistribution=Gamma\nm=-3\ns=2\n", 5},
        BadLiterature{"UniformBelowZero", "[DATA]\ndistribution=Uniform\nm=-5\ns=-1\n", 4}),
                       ::testing::Range(0, 5)),
    [](const ::testing::TestParamInfo<std::tuple<BadLiterature, int>>& i) {
        return std::string(std::get<0>(i.param).name) + "_" + kMethodNames[std::get<1>(i.param)];
    });
