// The diagnostics as text and JSON, and on every shipped sample file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <string>
#include <vector>

#include "DiagnosticsReport.h"
#include "FitDiagnostics.h"
#include "ParameterRegression.h"

using namespace statfit;

TEST(DiagnosticsReport, JsonEscapesAndWritesNullForUndefinedNumbers)
{
    EXPECT_EQ(DiagnosticsReport::jsonString("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\u0001\"");
    EXPECT_EQ(DiagnosticsReport::jsonNumber(NAN), "null");
    EXPECT_EQ(DiagnosticsReport::jsonNumber(INFINITY), "null");
    EXPECT_EQ(DiagnosticsReport::jsonNumber(0.25), "0.25");
}

TEST(DiagnosticsReport, TableAndJsonOfTwoSamples)
{
    // Two samples: fits exist, AICc is undefined for two parameters, the
    // tests are withheld; the JSON must still parse with nulls in place.
    FitDiagnosticsResult r;
    ASSERT_EQ(FitDiagnostics().run({1.5, 2.5}, r), 1);
    const std::string table = DiagnosticsReport::table(r);
    EXPECT_NE(table.find("withheld"), std::string::npos) << table;
    EXPECT_NE(table.find("* "), std::string::npos) << table;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(DiagnosticsReport::json(r)), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonObject o = doc.object();
    EXPECT_TRUE(o.value("testsWithheld").toBool());
    EXPECT_EQ(o.value("families").toArray().size(), 6);
    // n = 2: AICc is undefined for the two-parameter families (n - k - 1 =
    // 0), so all are compared by AIC: uniform 4 (log-likelihood 0), Gaussian
    // 2 * 2 + 2 * 2 * (0.5 + ln 0.5 + ln sqrt(2 pi)) = 6.90, exponential 8.77.
    EXPECT_EQ(o.value("criterion").toString(), QStringLiteral("AIC"));
    EXPECT_EQ(o.value("best").toString(), QStringLiteral("Uniform"));
}

// Every shipped measured-sample file gives a result or a clear message.
TEST(DiagnosticsReport, EveryShippedSampleFile)
{
    FitDiagnosticsSettings s;
    s.resamples = 0;  // the tests themselves are checked elsewhere
    const FitDiagnostics diag(s);
    int files = 0;
    QDirIterator it(QStringLiteral("Data/MSP Data"), {QStringLiteral("*_msp.data")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString disability = QFileInfo(path).dir().dirName();
        const QString parameter = QFileInfo(path).fileName().chopped(9);
        std::vector<double> x;
        std::string message;
        ASSERT_EQ(DiagnosticsReport::loadSamples(disability.toStdString(), parameter.toStdString(), x, message), 1)
            << message;
        FitDiagnosticsResult r;
        EXPECT_EQ(diag.run(x, r), 1) << path.toStdString() << ": " << r.message;
        EXPECT_GE(r.best, 0) << path.toStdString();
        ++files;
    }
    EXPECT_GT(files, 50);
}

// A method re-run on other samples after loadData: the parametric Gaussian
// regression of 1..5 gives the mean 3 and the deviation sqrt(2) (divisor n).
TEST(DiagnosticsReport, RegressionOnReplacedSamples)
{
    ParameterRegression r;
    PARAMETER_STATUS status;
    status.name = "Velocity";
    status.active = true;
    ASSERT_EQ(r.setDisability("Stroke"), 1);
    r.setParameter(status);
    ASSERT_EQ(r.loadData(), 1);
    ASSERT_EQ(r.setSamples({1.0, 2.0, 3.0, 4.0, 5.0}), 1);
    ASSERT_EQ(r.initializeData(), 1);
    const double settings[REGRESSION_PARAMETER_COUNT] = {0, 0, 0, 0, 5, 8, 1.1, 2, 2, 2, 0.5};
    for (int k = 0; k < REGRESSION_PARAMETER_COUNT; ++k) r.setParameter(static_cast<RegressionParameter>(k), settings[k]);
    ASSERT_EQ(r.process(), 1);
    const RegressionResult res = r.getRegressionDistribution();
    EXPECT_EQ(res.distribution, GAUSSIAN);
    EXPECT_NEAR(res.parameters.first, 3.0, 1e-12);
    EXPECT_NEAR(res.parameters.second, std::sqrt(2.0), 1e-12);
    EXPECT_EQ(r.setSamples({}), 0);
    EXPECT_EQ(r.initializeData(), 0);
}
