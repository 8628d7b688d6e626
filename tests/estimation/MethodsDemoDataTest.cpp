// Every method runs from process on every shipped measured parameter and
// hands back either no curve or a finite density of 500 points. One test per
// parameter and method, so ctest spreads the data set over every core.
#include <gtest/gtest.h>

#include <QDir>

#include <cctype>
#include <cmath>
#include <set>

#include "MethodsProbe.h"
#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"

namespace {

struct DemoCase {
    std::string disability;
    std::string parameter;
    int type = 0;
    std::string name;  // unique, letters, digits and '_' only
};

// The printed form, for gtest's failure messages.
void PrintTo(const DemoCase& c, std::ostream* os)
{
    *os << c.disability << " / " << c.parameter << " type " << c.type;
}

const char* const kTypeNames[] = {"Parametric", "NonParametric", "SmallSample", "Hybrid", "CompareAll"};

std::string identifier(const std::string& text)
{
    std::string out;
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

#if defined(__SANITIZE_ADDRESS__)
// The small-sample pairing draws up to hundreds of millions of Gaussian
// values per parameter; instrumented builds run it (alone and inside the
// comparison) on one parameter per disability.
constexpr bool kEveryParameterForSmallSample = false;
#else
constexpr bool kEveryParameterForSmallSample = true;
#endif

// The measured parameters as the data folder lists them (the tests run from
// the repository root, as the programs do), each with every method.
std::vector<DemoCase> demoCases()
{
    std::vector<DemoCase> out;
    std::set<std::string> names;
    QDir root("./Data/MSP Data");
    for (const QString& d : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QDir folder(root.filePath(d));
        bool firstOfDisability = true;
        for (const QString& f : folder.entryList({"*_msp.data"}, QDir::Files, QDir::Name)) {
            QString parameter = f;
            parameter.chop(QString("_msp.data").size());
            for (int type = 0; type <= 4; ++type) {
                if ((type == 2 || type == 4) && !kEveryParameterForSmallSample && !firstOfDisability) continue;
                DemoCase c{d.toStdString(), parameter.toStdString(), type, std::string()};
                std::string name = identifier(c.disability + "__" + c.parameter + "__" + kTypeNames[type]);
                while (!names.insert(name).second) name += "_";
                c.name = name;
                out.push_back(c);
            }
            firstOfDisability = false;
        }
    }
    return out;
}

class MethodsDemoData : public ::testing::TestWithParam<DemoCase> {};

}  // namespace

TEST(MethodsDemoDataSet, HoldsEveryDisabilityFolder)
{
    // A missing or moved data folder would otherwise leave the per-parameter
    // tests with nothing to run.
    const std::vector<DemoCase> cases = demoCases();
    std::set<std::string> parameters;
    for (const DemoCase& c : cases) parameters.insert(c.disability + "/" + c.parameter);
    EXPECT_GE(parameters.size(), 20u);
    EXPECT_EQ(parameters.count("Stroke/Velocity"), 1u);
}

TEST_P(MethodsDemoData, RunsFromProcess)
{
    const DemoCase& p = GetParam();
    ParameterRegression r;
    ASSERT_EQ(r.setDisability(p.disability), 1);
    PARAMETER_STATUS status;
    status.name = p.parameter;
    r.setParameter(status);
    ASSERT_EQ(r.loadData(), 1);
    ASSERT_EQ(r.initializeData(), 1);
    r.setParameter(REGRESSION_TYPE, p.type);
    ASSERT_EQ(r.process(), 1);
    const PDF curve = r.getPDF();
    if (p.type == 4) {
        EXPECT_NE(r.getRegressionResult().find("Small Sample:\t"), std::string::npos);
        return;
    }
    // Types 0..3 on shipped data always produce a density.
    ASSERT_EQ(curve.size(), 500u);
    EXPECT_TRUE(statfit::curveIsFinite(curve));
    // The non-parametric curve is normalised before its resampling.
    EXPECT_NEAR(statfit::trapezoidArea(curve), 1.0, p.type == 1 ? 1e-2 : 1e-9);
    EXPECT_FALSE(r.getRegressionResult().empty());
    if (p.type == 3) {
        // The screened grid search picks exactly the candidate that scoring
        // every candidate one by one picks.
        MethodsProbe probe(r);
        const methodstest::HybridReference ref = methodstest::exhaustiveGaussianHybrid(probe);
        EXPECT_EQ(probe.best()[0], ref.u);
        EXPECT_EQ(probe.best()[1], ref.F);
        EXPECT_EQ(probe.best()[4], ref.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MethodsDemoData, ::testing::ValuesIn(demoCases()),
                         [](const ::testing::TestParamInfo<DemoCase>& info) { return info.param.name; });
