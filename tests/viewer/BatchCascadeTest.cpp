// "--batch cascade": argument checks and exit statuses, the user folder, the
// CSV quoting, and a headless cascade over the kitchen reach scenario.
#include "ViewerTestSupport.h"

#include "BatchCascade.h"
#include "BatchCommand.h"

#include "DesignReport.h"
#include "SimKernelObject.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kScene = "Data/SceneModels/Kitchen.xml";
const char* const kScenario = "Data/TaskModels/ReachShelves.xml";
const char* const kNormal = "Data/UserModels/NormalUser.usi";
const char* const kLimited = "Data/UserModels/LimitedShoulderUser.usi";

// Each test starts and ends with resetCore(). TearDown also puts the simulation level back to 1
// and collision avoidance back to 0. These are static settings on SimKernelObject, and a run given
// --level or --collision-avoidance can leave them changed for the tests that follow.
class CascadeBatch : public ::testing::Test {
protected:
    void SetUp() override { resetCore(); }
    void TearDown() override
    {
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
        resetCore();
    }
    // Builds a path inside this test's temporary folder. QTemporaryDir removes the folder, with
    // everything the commands wrote there, when the fixture is destroyed.
    QString out(const char* name) const { return tmp.filePath(name); }
    QTemporaryDir tmp;
};

// One row of the parse table: the arguments that follow the command name, and whether Parse should
// accept them.
struct ParseCase {
    const char* name;
    QStringList args;
    bool ok;
};

TEST(CascadeBatchOptions, Parse)
{
    const QStringList base = {"--scene", "s.xml", "--scenario", "t.xml"};
    // The rejected rows show the rules. Exactly one of --users and --users-dir must be given.
    // --users needs at least one file before the next option. --scene and --scenario each need a
    // value. --level must be a number below 3. Any unknown flag is refused.
    const ParseCase cases[] = {
        {"Nothing", {}, false},
        {"NoUsers", base, false},
        {"UsersAndFolder", base + QStringList{"--users", "a.usi", "--users-dir", "d"}, false},
        {"UsersWithoutFiles", base + QStringList{"--users", "--level", "1"}, false},
        {"NoScene", {"--scenario", "t.xml", "--users", "a.usi"}, false},
        {"SceneWithoutValue", {"--scene", "--scenario", "t.xml", "--users", "a.usi"}, false},
        {"LevelThree", base + QStringList{"--users", "a.usi", "--level", "3"}, false},
        {"LevelWord", base + QStringList{"--users", "a.usi", "--level", "two"}, false},
        {"Unknown", base + QStringList{"--users", "a.usi", "--fast"}, false},
        {"Users", base + QStringList{"--users", "a.usi", "b.usi"}, true},
        {"Folder", base + QStringList{"--users-dir", "d", "--level", "2", "--collision-avoidance"}, true},
    };
    for (const ParseCase& c : cases) {
        BatchCascadeOptions o;
        std::string error;
        // Parse's return value and its error text must agree. The error is filled exactly when
        // parsing fails, and stays empty when parsing succeeds.
        EXPECT_EQ(o.Parse(c.args, error), c.ok) << c.name;
        EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
    }
    // A full accepted command line, checked field by field. --users takes every value up to the
    // next option, and --level 0 is accepted. collisionAvoidance stays false because its flag is
    // absent.
    BatchCascadeOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse(base + QStringList{"--users", "a.usi", "b.usi", "--level", "0", "--csv", "x.csv",
                                           "--design-report", "r.xml"},
                        error));
    EXPECT_EQ(o.users, QStringList({"a.usi", "b.usi"}));
    EXPECT_EQ(o.level, 0);
    EXPECT_EQ(o.csv, "x.csv");
    EXPECT_EQ(o.designReport, "r.xml");
    EXPECT_FALSE(o.collisionAvoidance);
}

TEST(CascadeBatchOptions, UserFolderSortedByName)
{
    QTemporaryDir tmp;
    BatchCascadeOptions o;
    QStringList users;
    std::string error;
    o.usersDir = tmp.filePath("none");
    // A folder that does not exist fails, and the error names it.
    EXPECT_FALSE(o.ResolveUsers(users, error));
    EXPECT_NE(error.find("none"), std::string::npos);
    o.usersDir = tmp.path();
    EXPECT_FALSE(o.ResolveUsers(users, error));   // no *.usi in it
    // The files are written b before a, so the expected a, b order shows the result is sorted
    // rather than taken in creation order. notes.txt is left out because of its suffix.
    for (const char* f : {"b.usi", "a.usi", "notes.txt"}) testsupport::writeFile(tmp.filePath(f).toStdString(), "x");
    QDir(tmp.path()).mkdir("c.usi");   // a folder, not a user model
    ASSERT_TRUE(o.ResolveUsers(users, error));
    EXPECT_EQ(users, QStringList({tmp.filePath("a.usi"), tmp.filePath("b.usi")}));

    BatchCascadeOptions listed;
    // An explicit list is checked as well. One missing file fails the whole resolution even though
    // the other file exists, and the error names the missing one.
    listed.users = QStringList{tmp.filePath("a.usi"), tmp.filePath("gone.usi")};
    EXPECT_FALSE(listed.ResolveUsers(users, error));
    EXPECT_NE(error.find("gone.usi"), std::string::npos);
}

TEST(CascadeBatchCsv, Quoting)
{
    // A field is quoted only when it holds a comma, a double quote or a newline. Inner quotes are
    // doubled, so say "hi" becomes "say ""hi""". An empty field stays empty and unquoted.
    EXPECT_EQ(BatchCascadeCsvField("plain text"), "plain text");
    EXPECT_EQ(BatchCascadeCsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(BatchCascadeCsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(BatchCascadeCsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(BatchCascadeCsvField(""), "");
}

TEST_F(CascadeBatch, BadFilesExitTwo)
{
    const QStringList base = {"cascade", "--scene", kScene, "--scenario", kScenario};
    // Exit status 2 marks a usage error or an input that cannot be used, and --help exits 0.
    EXPECT_EQ(RunBatchCommand({"cascade"}), 2);
    EXPECT_EQ(RunBatchCommand({"cascade", "--help"}), 0);
    EXPECT_EQ(RunBatchCommand({"cascade", "--scene", out("none.xml"), "--scenario", kScenario, "--users", kNormal}), 2);
    // Here the scenario argument is an existing folder, not a file.
    EXPECT_EQ(RunBatchCommand({"cascade", "--scene", kScene, "--scenario", tmp.path(), "--users", kNormal}), 2);
    EXPECT_EQ(RunBatchCommand(base + QStringList{"--users", kNormal, out("gone.usi")}), 2);
    EXPECT_EQ(RunBatchCommand(base + QStringList{"--users-dir", out("nothing")}), 2);
    // Readable, but not a scenario of this scene.
    const QString notScenario = out("bad.xml");
    testsupport::writeFile(notScenario.toStdString(), "<Scenario name=\"x\"><Task id=");
    EXPECT_EQ(RunBatchCommand({"cascade", "--scene", kScene, "--scenario", notScenario, "--users", kNormal,
                               "--design-report", out("r.xml")}),
              2);
    // The bad scenario is rejected before any output is produced, so the requested design report
    // is never created.
    EXPECT_FALSE(QFile::exists(out("r.xml")));
}

// A broken user model is one failed user, not a failed command. Numbers keep
// their '.' under a decimal-comma locale (where the machine has one).
TEST_F(CascadeBatch, RunsAndWritesReportAndCsv)
{
    const testsupport::CommaLocale comma;
    const QString broken = out("Broken.usi");
    // The broken user model exists but holds no valid content.
    testsupport::writeFile(broken.toStdString(), "garbage");
    // The report goes into an r subfolder that does not exist yet. It loads afterwards, so the
    // command creates the missing folder.
    const int status = RunBatchCommand({"cascade", "--scene", kScene, "--scenario", kScenario, "--users", kNormal,
                                        broken, kLimited, "--design-report", out("r/Kitchen.xml"), "--csv",
                                        out("users.csv")});
    EXPECT_EQ(status, 0);

    DesignReport report;
    ASSERT_TRUE(report.LoadFromXmlFile(out("r/Kitchen.xml").toStdString()));
    EXPECT_EQ(report.GetName(), "Kitchen");
    // The report keys users by the base name of their model file, which is why the broken file
    // appears as Broken.
    EXPECT_TRUE(report.HasSucceeded("Reach the kitchen shelves", "NormalUser"));
    EXPECT_FALSE(report.HasSucceeded("Reach the kitchen shelves", "Broken"));
    EXPECT_FALSE(report.HasSucceeded("Reach the kitchen shelves", "LimitedShoulderUser"));

    QFile f(out("users.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final newline. The four lines are therefore
    // the header plus one row per user, in the order given on the command line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "file,outcome,duration,failing task,feedback");
    EXPECT_TRUE(lines[1].startsWith(QString(kNormal) + ",succeeded,")) << lines[1].toStdString();
    // A user whose model fails to load gets a zero duration written with three decimals, an empty
    // failing-task column, and a fixed feedback sentence.
    EXPECT_EQ(lines[2], broken + ",failed,0.000,,The user model could not be loaded.");
    EXPECT_TRUE(lines[3].startsWith(QString(kLimited) + ",failed,")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(",ReachTopShelf,")) << lines[3].toStdString();
    // The duration column agrees with the report.
    const double normal = lines[1].section(',', 2, 2).toDouble();
    EXPECT_NEAR(normal, report.GetDuration("Reach the kitchen shelves", "NormalUser"), 0.0005);
}

}  // namespace
