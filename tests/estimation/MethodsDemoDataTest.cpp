// Every method runs from process on every shipped measured parameter and
// hands back either no curve or a finite density of 500 points.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"

namespace {

struct DemoParameter {
    std::string disability;
    std::string parameter;
};

std::vector<DemoParameter> demoParameters()
{
    std::vector<DemoParameter> out;
    QDir root("./Data/MSP Data");
    for (const QString& d : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QDir folder(root.filePath(d));
        for (const QString& f : folder.entryList({"*_msp.data"}, QDir::Files, QDir::Name)) {
            QString name = f;
            name.chop(QString("_msp.data").size());
            out.push_back({d.toStdString(), name.toStdString()});
        }
    }
    return out;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The small-sample pairing draws up to hundreds of millions of Gaussian
// values per parameter; instrumented builds run it on one parameter per
// disability.
constexpr bool kEveryParameterForSmallSample = false;
#else
constexpr bool kEveryParameterForSmallSample = true;
#endif

TEST(MethodsDemoData, AllFiveTypesRunOnEveryMeasuredParameter)
{
    const std::vector<DemoParameter> params = demoParameters();
    ASSERT_GE(params.size(), 20u);
    std::string lastDisability;
    for (const DemoParameter& p : params) {
        const bool firstOfDisability = p.disability != lastDisability;
        lastDisability = p.disability;
        for (int type = 0; type <= 4; ++type) {
            if ((type == 2 || type == 4) && !kEveryParameterForSmallSample && !firstOfDisability) continue;
            SCOPED_TRACE(p.disability + " / " + p.parameter + " type " + std::to_string(type));
            ParameterRegression r;
            ASSERT_EQ(r.setDisability(p.disability), 1);
            PARAMETER_STATUS status;
            status.name = p.parameter;
            r.setParameter(status);
            ASSERT_EQ(r.loadData(), 1);
            ASSERT_EQ(r.initializeData(), 1);
            r.setParameter(REGRESSION_TYPE, type);
            ASSERT_EQ(r.process(), 1);
            const PDF curve = r.getPDF();
            if (type == 4) {
                EXPECT_NE(r.getRegressionResult().find("Small Sample:\t"), std::string::npos);
                continue;
            }
            // Types 0..3 on shipped data always produce a density.
            ASSERT_EQ(curve.size(), 500u);
            EXPECT_TRUE(statfit::curveIsFinite(curve));
            // The non-parametric curve is normalised before its resampling.
            EXPECT_NEAR(statfit::trapezoidArea(curve), 1.0, type == 1 ? 1e-2 : 1e-9);
            EXPECT_FALSE(r.getRegressionResult().empty());
        }
    }
}
