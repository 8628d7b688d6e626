// The headless batch mode: every error path (exit status, one clear line,
// nothing written) and full runs on the demo data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sstream>

#include "AppTestSupport.h"
#include "BatchRunner.h"

namespace {

// Holds what one batch run reported: the status BatchRunner::run returned, and the full text it
// wrote to each of its two streams.
struct BatchResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The program name goes first because parse takes the list in argv form, as ListAndHelp also
// passes it. Both streams are in-memory, so each test can look at the exact text written.
BatchResult run(QStringList args)
{
    args.prepend("usergen");
    std::ostringstream out;
    std::ostringstream err;
    BatchResult r;
    r.status = BatchRunner::run(BatchRunner::parse(args), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Counts newline characters, so a last line with no newline is not counted: "a\nb" gives 1,
// "a\nb\n" gives 2. A count of 1 for the error stream therefore means exactly one line that ends
// with a newline.
int lineCount(const std::string& s)
{
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Disability choices and a share of 50 % without --output, so each test adds its own output file.
// The 50 comes back in the vision line that DemoRun checks.
const QStringList kDemo = {"--batch", "--motor", "Stroke", "--vision", "Glaucoma", "--hearing", "Presbycusis 70",
                           "--cognitive", "Mild Cognitive Impairment", "--percent", "50"};

}  // namespace

// One failing command line. Its name becomes the suffix of the generated test name.
struct ErrorCase {
    const char* name;
    QStringList args;      // "OUT" stands for a file in a fresh folder
    const char* message;   // expected in the error line
};

class BatchErrors : public ::testing::TestWithParam<ErrorCase> {};

// The error must be the single status-1 line containing the expected text. Afterwards the fresh
// folder must still be empty, so not even a partial model or report was written there.
TEST_P(BatchErrors, OneLineStatusOneNothingWritten)
{
    QTemporaryDir tmp;
    const QString out = tmp.path() + "/model.usi";
    QStringList args = GetParam().args;
    // Replacement is case-sensitive, so only the "OUT" placeholder changes and "--output" stays as
    // it is.
    args.replaceInStrings("OUT", out);
    const BatchResult r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The folder-missing cases use absolute paths outside the temporary folder, so there the
// empty-folder check passes trivially and the message is what tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchErrors,
    ::testing::Values(
        ErrorCase{"UnknownMotor", {"--batch", "--motor", "Flu", "--output", "OUT"},
                  "unknown motor disability \"Flu\"; available: \"Rheumatoid Arthritis\", \"Stroke\""},
        ErrorCase{"UnknownHearing", {"--batch", "--hearing", "Loud", "--output", "OUT"},
                  "unknown hearing disability \"Loud\"; available: \"Noise Induced\""},
        ErrorCase{"NoOutput", {"--batch", "--motor", "Stroke"}, "--batch needs --output FILE"},
        ErrorCase{"PercentOutOfRange", {"--batch", "--percent", "100", "--output", "OUT"},
                  "--percent wants a whole number from 1 to 99, not \"100\""},
        ErrorCase{"PercentNotANumber", {"--batch", "--percent", "fifty", "--output", "OUT"}, "not \"fifty\""},
        ErrorCase{"MissingValue", {"--batch", "--output", "OUT", "--motor"}, "option --motor needs a value"},
        ErrorCase{"UnknownOption", {"--batch", "--colour", "red", "--output", "OUT"}, "unknown option \"--colour\""},
        ErrorCase{"MissingAnthropometricFile", {"--batch", "--output", "OUT", "--anthropometric", "/nonexistent.usi"},
                  "no such file \"/nonexistent.usi\""},
        ErrorCase{"ReportFolderMissing", {"--batch", "--output", "OUT", "--report", "/nonexistent-folder/r.json"},
                  "cannot write the report \"/nonexistent-folder/r.json\""},
        ErrorCase{"ReportWithoutValue", {"--batch", "--output", "OUT", "--report"}, "option --report needs a value"},
        ErrorCase{"OutputFolderMissing", {"--batch", "--output", "/nonexistent-folder/x.usi"},
                  "the folder \"/nonexistent-folder\" is missing or not writable"}),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return i.param.name; });

// ScratchFolder makes the working folder an empty temporary one, so the relative data folders are
// absent. Both a batch run and printList then return 1. The other tests rely on the working folder
// holding ./Config and ./Data.
TEST(Batch, MissingDataFolder)
{
    apptest::ScratchFolder dir;
    const BatchResult r = run({"--batch", "--output", QString::fromStdString(dir.file("model.usi"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no \"./Config\" or \"./Data/Generic VUM Repository\" folder"), std::string::npos) << r.err;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.file("model.usi"))));
    std::ostringstream out, err;
    EXPECT_EQ(BatchRunner::printList(out, err), 1);
}

// The output path already exists as a folder. The run must fail and leave it a folder, not replace
// or remove it.
TEST(Batch, OutputIsAFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir("model.usi"));
    const BatchResult r = run({"--batch", "--output", tmp.path() + "/model.usi"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
    EXPECT_TRUE(QFileInfo(tmp.path() + "/model.usi").isDir());
}

// Read and execute only for the owner. Permissions are given back before the checks so
// QTemporaryDir can empty and remove the folder at scope end.
TEST(Batch, ReadOnlyOutputFolder)
{
    QTemporaryDir tmp;
    QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(tmp.path()).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
    const BatchResult r = run({"--batch", "--output", tmp.path() + "/model.usi"});
    QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is missing or not writable"), std::string::npos) << r.err;
}

// The output name has no extension, and the file checked is that name with ".usi" added. Five
// lines means four modality lines plus the "Exported" line.
TEST(Batch, DemoRun)
{
    QTemporaryDir tmp;
    const QString out = tmp.path() + "/demo_user";
    QStringList args = kDemo;
    args << "--output" << out << "--anthropometric" << "./Data/Anthropometric Models/Anthropometric_Adult_Man.usi";
    const BatchResult r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const QString written = out + ".usi";
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(apptest::schemaErrors(written), "");
    // One line per modality, then the path written.
    EXPECT_EQ(lineCount(r.out), 5) << r.out;
    // rfind(prefix, 0) == 0 is a starts-with test: the motor line must come first.
    EXPECT_EQ(r.out.rfind("motor: Stroke: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nvision: Glaucoma: 8 parameter values calculated for 50 % of users\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nhearing: Presbycusis 70: 6 band values calculated"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ncognitive: Mild Cognitive Impairment: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Virtual User Model Exported: " + QFileInfo(written).absoluteFilePath().toStdString() + "\n"),
              std::string::npos)
        << r.out;
    // Progress went to the error stream, as lines (not a terminal here).
    EXPECT_NE(r.err.find("processing "), std::string::npos);
    // The written model must name the chosen motor and vision disabilities.
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Stroke"));
    EXPECT_TRUE(text.contains("Glaucoma"));
}

// With no disability options, every modality falls back to Normal, and the result still passes the
// schema.
TEST(Batch, DefaultsToNormalEverywhere)
{
    QTemporaryDir tmp;
    const BatchResult r = run({"--batch", "--output", tmp.path() + "/normal.usi"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("motor: Normal: "), std::string::npos) << r.out;
    EXPECT_EQ(apptest::schemaErrors(tmp.path() + "/normal.usi"), "");
}

// A persona run prints a line starting with "persona: " and writes a schema-valid document.
TEST(Batch, PersonaRoad)
{
    QTemporaryDir tmp;
    const BatchResult r = run({"--batch", "--persona", "./Data/Anthropometric Models/Persona_Maria_72.usi", "--output",
                       tmp.path() + "/maria.usi"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("persona: ", 0), 0u) << r.out;
    EXPECT_EQ(apptest::schemaErrors(tmp.path() + "/maria.usi"), "");

    QTemporaryDir bad;
    apptest::ScratchFolder dir;
    dir.write("broken.usi", "<not a persona");
    // The broken persona lives in the scratch folder, but the working folder goes back to the
    // source folder so the ./Config and ./Data check passes. The failure then comes from the
    // persona file itself. dir.file gives an absolute path, so it still resolves.
    QDir::setCurrent(SUITE_SOURCE_DIR);
    const BatchResult b = run({"--batch", "--persona", QString::fromStdString(dir.file("broken.usi")), "--output",
                       bad.path() + "/x.usi"});
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.err.find("is not a readable persona model"), std::string::npos) << b.err;
    EXPECT_FALSE(QFileInfo::exists(bad.path() + "/x.usi"));
}

// The list has one line per modality, four in all, with disability names in quotes.
TEST(Batch, ListAndHelp)
{
    std::ostringstream out, err;
    ASSERT_EQ(BatchRunner::printList(out, err), 0);
    const std::string list = out.str();
    EXPECT_NE(list.find("hearing: "), std::string::npos);
    EXPECT_NE(list.find("\"Noise Induced\""), std::string::npos);
    EXPECT_EQ(lineCount(list), 4);
    std::ostringstream help;
    BatchRunner::printHelp(help);
    EXPECT_NE(help.str().find("--batch"), std::string::npos);
    EXPECT_NE(help.str().find("--report FILE.json"), std::string::npos);

    // --version and --list parse together with no error, and --batch stays off when it is not
    // given.
    const BatchRunner::Options o = BatchRunner::parse({"usergen", "--version", "--list"});
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.list);
    EXPECT_FALSE(o.batch);
    EXPECT_TRUE(o.error.isEmpty());
}
