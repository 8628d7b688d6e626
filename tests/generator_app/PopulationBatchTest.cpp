// The population road of the batch mode on the demo data: the documents,
// the table, the provenance comment, reproducibility by seed, and the
// refusals (exit status 2 and a line naming the culprit).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sstream>

#include "AppTestSupport.h"
#include "BatchRunner.h"
#include "PopulationRun.h"

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

Result population(QStringList args)
{
    args.prepend("usergen");
    std::ostringstream out, err;
    Result r;
    const BatchRunner::Options o = BatchRunner::parse(args);
    EXPECT_TRUE(o.populationRoad);
    r.status = BatchRunner::runPopulation(o, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document without its two date attributes.
QByteArray withoutDates(QByteArray text)
{
    return QString::fromUtf8(text)
        .replace(QRegularExpression(QStringLiteral("(creationDate|modifDate)=\"[^\"]*\"")), QStringLiteral("DATE"))
        .toUtf8();
}

// sha256sum's digest of a file: computed outside the program.
std::string sha256sum(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sha256sum"));
    if (tool.isEmpty()) return std::string();
    QProcess p;
    p.start(tool, {path});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().left(64).toStdString();
}

const QStringList kStroke = {"--batch", "--motor", "Stroke", "--percent", "50"};

}  // namespace

TEST(PopulationBatch, DocumentsTableAndProvenance)
{
    QTemporaryDir a, b, c;
    QStringList args = kStroke;
    args << "--population" << "3" << "--seed" << "11" << "--correlation" << "Data/Correlations/Stroke.correlation";
    const Result first = population(QStringList(args) << "--output-dir" << a.path());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("population: 3 users over "), std::string::npos) << first.out;
    EXPECT_NE(first.err.find("users written: 3/3"), std::string::npos) << first.err;
    for (const char* name : {"user_0001.usi", "user_0002.usi", "user_0003.usi", "population.csv"})
        EXPECT_TRUE(QFileInfo::exists(a.path() + "/" + name)) << name;
    EXPECT_FALSE(QFileInfo::exists(a.path() + "/user_0004.usi"));
    EXPECT_EQ(apptest::schemaErrors(a.path() + "/user_0002.usi"), "");

    // Same seed: the same documents but for their dates, the same table.
    ASSERT_EQ(population(QStringList(args) << "--output-dir" << b.path()).status, 0);
    for (const char* name : {"user_0001.usi", "user_0002.usi", "user_0003.usi"})
        EXPECT_EQ(withoutDates(readAll(a.path() + "/" + name)), withoutDates(readAll(b.path() + "/" + name))) << name;
    EXPECT_EQ(readAll(a.path() + "/population.csv"), readAll(b.path() + "/population.csv"));
    // Another seed: other users.
    args[args.indexOf("11")] = "12";
    ASSERT_EQ(population(QStringList(args) << "--output-dir" << c.path()).status, 0);
    EXPECT_NE(readAll(a.path() + "/population.csv"), readAll(c.path() + "/population.csv"));

    // The table: a header with units, one row per user, every user differs.
    const QStringList rows = QString::fromUtf8(readAll(a.path() + "/population.csv")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith("user,")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].contains("Shoulder Flexion (")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("1,"));
    EXPECT_TRUE(rows[3].startsWith("3,"));
    EXPECT_EQ(rows[0].count(','), rows[2].count(','));
    EXPECT_NE(rows[1].section(',', 1), rows[2].section(',', 1));

    // The provenance comment of user 2.
    const QString doc = QString::fromUtf8(readAll(a.path() + "/user_0002.usi"));
    const int open = doc.indexOf("<!--"), close = doc.indexOf("-->");
    ASSERT_GE(open, 0);
    ASSERT_LT(open, doc.indexOf("<uiModel"));
    const QString comment = doc.mid(open, close - open);
    for (const char* part : {"\nmode: population", "\nseed: 11\n", "\nuser: 2 of 3 (sampler index 1)\n",
                             "\ndisability: motor \"Stroke\"\n", "Stroke.correlation (as given)",
                             "\nparameter: motor \"Shoulder Flexion\"; distribution information (Gaussian); level 0."})
        EXPECT_TRUE(comment.contains(QString::fromUtf8(part))) << part << "\n" << comment.toStdString();
    const std::string digest = sha256sum(QStringLiteral("./Data/MSP Data/Stroke_parameters.ini"));
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_TRUE(comment.contains(QString::fromStdString("file: \"./Data/MSP Data/Stroke_parameters.ini\" sha256 " +
                                                        digest)))
        << comment.toStdString();
    EXPECT_TRUE(comment.contains("file: \"Data/Correlations/Stroke.correlation\" sha256 "));
}

TEST(PopulationBatch, MissingOutputFolderIsMade)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/stroke/population";
    QStringList args = kStroke;
    args << "--population" << "1" << "--output-dir" << dir;
    const Result r = population(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(QFileInfo::exists(dir + "/user_0001.usi"));
    // Independent parameters without a correlation file.
    EXPECT_TRUE(readAll(dir + "/user_0001.usi").contains("correlation: none (independent parameters)"));
}

TEST(PopulationBatch, DocumentNames)
{
    EXPECT_EQ(PopulationRun::documentName(1, 200), "user_0001.usi");
    EXPECT_EQ(PopulationRun::documentName(200, 200), "user_0200.usi");
    EXPECT_EQ(PopulationRun::documentName(12345, 20000), "user_12345.usi");
    EXPECT_EQ(PopulationRun::documentName(7, 100000), "user_000007.usi");
}

struct PopulationError {
    const char* name;
    QStringList args;
    const char* expected;
};

class PopulationErrors : public ::testing::TestWithParam<PopulationError> {};

TEST_P(PopulationErrors, StatusTwoAndTheCulpritNamed)
{
    QTemporaryDir out;
    QTemporaryDir bad;
    QFile nonPsd(bad.path() + "/contradiction.correlation");
    ASSERT_TRUE(nonPsd.open(QIODevice::WriteOnly));
    nonPsd.write("spearman Shoulder Flexion ; Shoulder Abduction ; 0.95\n"
                 "spearman Shoulder Flexion ; Elbow Extension Left ; 0.95\n"
                 "spearman Shoulder Abduction ; Elbow Extension Left ; -0.9\n");
    nonPsd.close();
    QStringList args = kStroke;
    for (QString a : GetParam().args) args << a.replace("OUT", out.path()).replace("BAD", bad.path());
    const Result r = population(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().expected), std::string::npos) << r.err;
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopulationErrors,
    ::testing::Values(
        PopulationError{"NoOutputDir", {"--population", "2"}, "--population needs --output-dir DIR"},
        PopulationError{"OutputDirBelowAFile",
                        {"--population", "2", "--output-dir", "BAD/contradiction.correlation/users"},
                        "/users\" cannot be made or is not a writable folder"},
        PopulationError{"ZeroUsers", {"--population", "0", "--output-dir", "OUT"}, "--population wants a whole number"},
        PopulationError{"BadSeed", {"--population", "2", "--seed", "-3", "--output-dir", "OUT"}, "--seed wants"},
        PopulationError{"SeedWithoutPopulation", {"--seed", "3", "--output-dir", "OUT"}, "belong to --population N"},
        PopulationError{"MissingCorrelation",
                        {"--population", "2", "--output-dir", "OUT", "--correlation", "BAD/none.correlation"},
                        "no such file \""},
        PopulationError{"UnknownParameter",
                        {"--population", "2", "--output-dir", "OUT", "--correlation",
                         "Data/MSP Data/Stroke_parameters.ini"},
                        "correlation file \"Data/MSP Data/Stroke_parameters.ini\": line 1:"},
        PopulationError{"NotPositiveSemiDefinite",
                        {"--population", "2", "--output-dir", "OUT", "--correlation", "BAD/contradiction.correlation"},
                        "contradiction.correlation\": the correlations are not positive semi-definite"},
        PopulationError{"WithOutput", {"--population", "2", "--output-dir", "OUT", "--output", "OUT/x"},
                        "--output, --persona and --report do not apply"}),
    [](const ::testing::TestParamInfo<PopulationError>& info) { return info.param.name; });

TEST(PopulationBatch, RepairIsAskedForAndPrinted)
{
    QTemporaryDir out, bad;
    QFile f(bad.path() + "/contradiction.correlation");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("spearman Shoulder Flexion ; Shoulder Abduction ; 0.95\n"
            "spearman Shoulder Flexion ; Elbow Extension Left ; 0.95\n"
            "spearman Shoulder Abduction ; Elbow Extension Left ; -0.9\n");
    f.close();
    QStringList args = kStroke;
    args << "--population" << "2" << "--output-dir" << out.path() << "--correlation" << f.fileName()
         << "--repair-correlation";
    const Result r = population(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("repaired to the nearest correlation matrix:\n"), std::string::npos) << r.err;
    // Spearman -0.9 is 2 sin(-0.9 pi / 6) = -0.9080 on the copula's scale.
    EXPECT_NE(r.err.find("  \"Elbow Extension Left\" / \"Shoulder Abduction\": -0.9080 -> "), std::string::npos)
        << r.err;
    EXPECT_TRUE(readAll(out.path() + "/user_0001.usi").contains("(repaired to the nearest correlation matrix)"));
}

TEST(PopulationBatch, SingleUserDocumentsCarryTheirProvenanceToo)
{
    QTemporaryDir tmp;
    std::ostringstream out, err;
    const QStringList args = {"usergen", "--batch", "--motor", "Stroke", "--percent", "50", "--output",
                              tmp.path() + "/one.usi"};
    ASSERT_EQ(BatchRunner::run(BatchRunner::parse(args), out, err), 0) << err.str();
    const QString doc = QString::fromUtf8(readAll(tmp.path() + "/one.usi"));
    const QString comment = doc.left(doc.indexOf("-->"));
    EXPECT_TRUE(comment.contains("\nmode: percentage 0.5 (joint: each motor parameter at the share^(1/N))\n"))
        << comment.toStdString();
    EXPECT_TRUE(comment.contains("\nparameter: motor \"Shoulder Flexion\"; distribution information (Gaussian); share 0."))
        << comment.toStdString();
    const std::string digest = sha256sum(QStringLiteral("./Data/MSP Data/Stroke_parameters.ini"));
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_TRUE(comment.contains(QString::fromStdString("file: \"./Data/MSP Data/Stroke_parameters.ini\" sha256 " +
                                                        digest)));
    EXPECT_EQ(apptest::schemaErrors(tmp.path() + "/one.usi"), "");
}
