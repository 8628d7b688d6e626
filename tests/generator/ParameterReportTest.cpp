// The diagnostics of generated values on the demo data.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "EngineTestAccess.h"
#include "VUMGeneratorEngine.h"

using enginetest::statusList;

// The hybrid fit of Stroke / Velocity has a deviation of about 19 where the
// samples have about 42: the tests must reject it. Shoulder Flexion comes
// from distribution information and has no interval.
TEST(ParameterReport, FlagsThePoorHybridFitOfStrokeVelocity)
{
    VUMGeneratorEngine e;
    e.setType(VUM_MOTOR);
    ASSERT_EQ(e.setDisability("Stroke"), 1);
    e.setParametersList(statusList({"Velocity", "Shoulder Flexion"}));
    e.setUserPercentage(0.75);
    ASSERT_EQ(e.startDataProcessing(), 1);
    statfit::FitDiagnosticsSettings s;
    s.resamples = 199;
    const std::vector<ParameterReport> reports = e.diagnoseParameters(s, 9);
    ASSERT_EQ(reports.size(), 2u);
    const ParameterReport& v = reports[0].name == "Velocity" ? reports[0] : reports[1];
    const ParameterReport& f = reports[0].name == "Velocity" ? reports[1] : reports[0];

    EXPECT_EQ(v.method, "hybrid regression");
    EXPECT_EQ(v.poor, 1);
    EXPECT_NE(v.warning.find("rejected"), std::string::npos);
    EXPECT_LE(v.methodTest.ksP, 0.01);
    ASSERT_EQ(v.interval.ok, 1) << v.interval.message;
    EXPECT_EQ(v.interval.resamples, 9);
    EXPECT_NE(v.interval.message.find("9 resamples"), std::string::npos);
    EXPECT_LE(v.interval.lower, v.interval.upper);
    ASSERT_GE(v.fits.best, 0);

    EXPECT_EQ(f.method, "distribution information (Gaussian)");
    EXPECT_EQ(f.interval.ok, 0);
    EXPECT_FALSE(f.note.empty());

    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(v.json()), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_TRUE(o.value(QStringLiteral("poorFit")).toBool());
    EXPECT_DOUBLE_EQ(o.value(QStringLiteral("value")).toDouble(), v.value);
    EXPECT_TRUE(o.value(QStringLiteral("interval")).isObject());
}
