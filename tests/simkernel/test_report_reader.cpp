// The session report reader on damaged files: what cannot be read at all
// leaves the report untouched; what is partly damaged loads the whole users
// and joints and names each part it left out.
#include "DataUserStats.h"
#include "SimKernelObject.h"
#include "SimulationReport.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// One user with one whole joint: the reference the damaged files are built on.
const std::string kWhole =
    "<SimulationReport name='kept'>"
    "<User name='Alice' duration='1.0'>"
    "<Joint name='RightElbow_joint' stats='10 20 5 8 40 2.5 6'>\n"
    "0 0 0 0 10 2 70\n"
    "0.5 10 20 0 25 2.5 60\n"
    "1.0 20 20 0 40 3 50\n"
    "</Joint>"
    "</User>"
    "</SimulationReport>";

// Binary bytes with a zero byte inside; the case below passes the length explicitly (sizeof minus
// the terminator) so the bytes after the zero are kept.
const char kGarbage[] = "\x89PNG\r\n\x1a\n\x00\x01\x02 not a report";

// A report with one user "Old" that a failed load must leave as it was.
void loadOld(SimulationReport& r)
{
    // A failing ASSERT in this void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(r.LoadFromXmlString("<SimulationReport name='old'><User name='Old'/></SimulationReport>"));
}

TEST(ReportReader, UnreadableInputLeavesTheReportAsItWas)
{
    // None of these inputs can be read at all, so the report loaded before must survive intact:
    // its name, its single user and its empty skipped list.
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage with a zero byte", std::string(kGarbage, sizeof kGarbage - 1)},
        {"truncated in a tag", kWhole.substr(0, 60)},
        {"truncated before the root closes", kWhole.substr(0, kWhole.size() - 20)},
        {"another root", "<UserModel><User name='A'/></UserModel>"},
        {"text only", "SimulationReport"},
        {"unclosed attribute", "<SimulationReport name='x><User name='A'/></SimulationReport>"},
    };
    // Each case gets a fresh report preloaded with the user "Old".
    for (const auto& c : cases) {
        SimulationReport r("x");
        loadOld(r);
        EXPECT_FALSE(r.LoadFromXmlString(c.bytes)) << c.what;
        EXPECT_EQ(r.GetName(), "old") << c.what;
        ASSERT_EQ(r.GetNumUsers(), 1) << c.what;
        EXPECT_EQ(r.GetUserStats(0)->GetName(), "Old") << c.what;
        EXPECT_TRUE(r.GetSkipped().empty()) << c.what;
    }
}

TEST(ReportReader, TruncatedAtEveryTenthOfASavedReportIsRejected)
{
    // A report as the viewer writes it: two users, one with samples.
    SimulationReport saved("saved");
    // User A records both joints with the same sample 20 times; only the angle is set, 0 to 19, at
    // 0.1 s steps.
    DataUserStats* a = new DataUserStats("A", {"RightElbow_joint", "RightKnee_joint"});
    DataJointStats st;
    for (int i = 0; i < 20; ++i) {
        st.values[DataJointStats::eAngle] = i;
        // AddSample takes one DataJointStats per joint, in the order of the user's joint list.
        a->AddSample(0.1 * i, {st, st});
    }
    saved.AddUserStats(a);
    // B has no samples, so the file mixes full and empty users.
    saved.AddUserStats(new DataUserStats("B", {"RightElbow_joint"}));
    saved.ComputeAverage();
    QTemporaryDir tmp;
    const std::string path = tmp.filePath("saved.xml").toStdString();
    ASSERT_TRUE(saved.SaveToXmlFile(path));
    SimulationReport whole("x");
    // The whole file loads with 3 users (A, B and the average), so the failures below come from
    // truncation alone.
    ASSERT_TRUE(whole.LoadFromXmlFile(path));
    ASSERT_EQ(whole.GetNumUsers(), 3);

    std::string bytes;
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll().toStdString();
    }
    for (int tenth = 0; tenth < 10; ++tenth) {
        SimulationReport r("x");
        // The prefix length is size * tenth / 10, multiplied first. Tenth 0 gives the empty
        // string; a 4000-byte file cut at tenth 7 keeps 2800 bytes.
        EXPECT_FALSE(r.LoadFromXmlString(bytes.substr(0, bytes.size() * static_cast<size_t>(tenth) / 10))) << tenth;
        // A failed load into a fresh report leaves it with no users.
        EXPECT_EQ(r.GetNumUsers(), 0) << tenth;
    }
}

TEST(ReportReader, RandomBytesAreRejected)
{
    // A fixed linear congruential sequence: 1 MB of bytes, the same every run.
    std::string bytes(1u << 20, '\0');
    // A fixed seed makes the same 1 MB (1 << 20 bytes) on every run.
    unsigned state = 12345u;
    for (char& c : bytes) {
        // The unsigned state wraps modulo 2^32; each byte is the top eight bits, state >> 24.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    SimulationReport r("x");
    EXPECT_FALSE(r.LoadFromXmlString(bytes));
    // Wrapping the bytes in the root element still fails.
    EXPECT_FALSE(r.LoadFromXmlString("<SimulationReport>" + bytes + "</SimulationReport>"));
    // Neither failed load added users.
    EXPECT_EQ(r.GetNumUsers(), 0);
}

TEST(ReportReader, MissingFileFailsAndNamesNoSkippedPart)
{
    SimulationReport r("x");
    // A path whose folder does not exist, so the file cannot be opened.
    EXPECT_FALSE(r.LoadFromXmlFile("/nonexistent/folder/report.xml"));
    // The error code is kept in static SimKernelObject state; 0160 is expected here.
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0160");
    // Nothing was parsed, so nothing is listed as skipped.
    EXPECT_TRUE(r.GetSkipped().empty());
}

TEST(ReportReader, FileAndBytesReadTheSame)
{
    QTemporaryDir tmp;
    const std::string path = tmp.filePath("r.xml").toStdString();
    // The same text is loaded both from disk and from a string; the values must match exactly.
    testsupport::writeFile(path, kWhole);
    SimulationReport fromFile("x"), fromBytes("y");
    ASSERT_TRUE(fromFile.LoadFromXmlFile(path));
    ASSERT_TRUE(fromBytes.LoadFromXmlString(kWhole));
    EXPECT_EQ(fromFile.GetName(), "kept");
    EXPECT_EQ(fromBytes.GetName(), "kept");
    const DataJointStatsSeries* a = fromFile.GetUserStats(0)->GetJointStats("RightElbow_joint");
    const DataJointStatsSeries* b = fromBytes.GetUserStats(0)->GetJointStats("RightElbow_joint");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetNumInstants(), 3);
    ASSERT_EQ(b->GetNumInstants(), 3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < DataJointStats::eStatCount; ++k)
            EXPECT_EQ(a->GetJointStatStructure(i).values[k], b->GetJointStatStructure(i).values[k]);
    // The second instant as written: time 0.5, angle 10, speed 20, torque 2.5.
    EXPECT_DOUBLE_EQ(a->GetJointStatStructure(1).time, 0.5);
    EXPECT_DOUBLE_EQ(a->GetJointStatStructure(1).values[DataJointStats::eAngle], 10.0);
    EXPECT_DOUBLE_EQ(a->GetJointStatStructure(1).values[DataJointStats::eAngularVelocity], 20.0);
    EXPECT_DOUBLE_EQ(a->GetJointStatStructure(1).values[DataJointStats::eGravityTorque], 2.5);
    EXPECT_DOUBLE_EQ(a->GetStat(DataJointStatsSeries::eMaxAngle), 20.0);
    EXPECT_TRUE(fromFile.GetSkipped().empty());
}

// Each damaged joint is left out and named, the whole one beside it stays.
TEST(ReportReader, DamagedJointsAreSkippedAndNamed)
{
    // Each case appends one damaged joint after this whole one: seven statistics and one sample
    // line of seven numbers.
    const std::string whole = "<Joint name='RightElbow_joint' stats='1 2 3 4 5 6 7'>\n0 1 2 3 4 5 6\n</Joint>";
    struct {
        const char* joint;
        const char* named;   // a piece of the skipped line
    } cases[] = {
        {"<Joint stats='1 2 3 4 5 6 7'/>", "joint 2 of \"Alice\": it has no name"},
        {"<Joint name='Knee_joint' stats='1 2 3 4 5 6'/>", "\"Knee_joint\" of \"Alice\": it needs seven statistics"},
        {"<Joint name='Knee_joint' stats='1 2 3 4 5 6 7 8'/>", "it needs seven statistics"},   // an unknown eighth
        {"<Joint name='Knee_joint' stats='1 2 3 x 5 6 7'/>", "it needs seven statistics"},
        {"<Joint name='Knee_joint'/>", "it needs seven statistics"},
        {"<Joint name='Knee_joint' stats='1 2 3 4 5 6 7'>0 1 2 3 4 5 6\n1 2 3</Joint>",
         "its samples are not lines of seven numbers"},
        {"<Joint name='Knee_joint' stats='1 2 3 4 5 6 7'>0 1 2 3 4 5 nan?</Joint>",
         "its samples are not lines of seven numbers"},
        {"<Joint name='RightElbow_joint' stats='9 9 9 9 9 9 9'/>", "\"RightElbow_joint\" of \"Alice\": it is given twice"},
    };
    // Each case gets a fresh report; the joint number in the messages counts from 1, so joint 2 is
    // the appended one.
    for (const auto& c : cases) {
        SimulationReport r("x");
        const std::string xml =
            "<SimulationReport name='r'><User name='Alice'>" + whole + c.joint + "</User></SimulationReport>";
        ASSERT_TRUE(r.LoadFromXmlString(xml)) << c.joint;
        ASSERT_EQ(r.GetNumUsers(), 1) << c.joint;
        const DataUserStats* u = r.GetUserStats(0);
        // The user is kept with only the whole joint; the damaged one is dropped.
        ASSERT_EQ(u->GetNumJoints(), 1) << c.joint;
        EXPECT_EQ(u->GetJointNames()[0], "RightElbow_joint") << c.joint;
        // The kept joint is the first one, not the duplicate.
        EXPECT_DOUBLE_EQ(u->GetJointStats(0)->GetStat(0), 1.0) << c.joint;
        // One skipped line per damaged joint.
        ASSERT_EQ(r.GetSkipped().size(), 1u) << c.joint;
        EXPECT_NE(r.GetSkipped()[0].find(c.named), std::string::npos) << r.GetSkipped()[0];
        // The load succeeds yet leaves error code 0162 behind.
        EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0162");
    }
}

TEST(ReportReader, AFileWhoseEveryJointIsDamagedIsUnreadable)
{
    SimulationReport r("x");
    loadOld(r);
    // Both users' only joints are damaged: A's stats hold two numbers, and B's sample line holds
    // two numbers.
    EXPECT_FALSE(r.LoadFromXmlString("<SimulationReport name='r'>"
                                     "<User name='A'><Joint name='J1' stats='1 2'/></User>"
                                     "<User name='B'><Joint name='J2' stats='1 2 3 4 5 6 7'>0 1</Joint></User>"
                                     "</SimulationReport>"));
    // The failure leaves code 0161; the report keeps its name "old", and its skipped list stays
    // empty.
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0161");
    EXPECT_EQ(r.GetName(), "old");
    EXPECT_TRUE(r.GetSkipped().empty());
    // One whole joint anywhere is enough to keep the rest.
    EXPECT_TRUE(r.LoadFromXmlString("<SimulationReport name='r'>"
                                    "<User name='A'><Joint name='J1' stats='1 2'/></User>"
                                    "<User name='B'><Joint name='J2' stats='1 2 3 4 5 6 7'/></User>"
                                    "</SimulationReport>"));
    // A is kept with zero joints; J2 has seven statistics and no samples, which counts as whole.
    EXPECT_EQ(r.GetNumUsers(), 2);
    EXPECT_EQ(r.GetUserStats(0)->GetNumJoints(), 0);
    // Only J1 is listed as skipped.
    EXPECT_EQ(r.GetSkipped().size(), 1u);
}

TEST(ReportReader, NamelessUsersAndBadDurationsAreNamed)
{
    SimulationReport r("x");
    // The nameless first user is dropped; Bob's negative duration is replaced by 0, but Bob is
    // kept.
    ASSERT_TRUE(r.LoadFromXmlString("<SimulationReport name='r'>"
                                    "<User duration='2'/>"
                                    "<User name='Bob' duration='-3'/>"
                                    "<User name='Carol' duration='1.5'/>"
                                    "</SimulationReport>"));
    ASSERT_EQ(r.GetNumUsers(), 2);
    EXPECT_EQ(r.GetUserStats(0)->GetName(), "Bob");
    EXPECT_EQ(r.GetUserStats(0)->GetDuration(), 0.0);
    EXPECT_EQ(r.GetUserStats(1)->GetDuration(), 1.5);
    // Users count from 1, and the messages follow file order.
    const std::vector<std::string> expected = {"user 1: it has no name",
                                               "the duration of \"Bob\": \"-3\" is not a time"};
    EXPECT_EQ(r.GetSkipped(), expected);
}

TEST(ReportReader, UsersMayRecordDifferentJoints)
{
    SimulationReport r("x");
    ASSERT_TRUE(r.LoadFromXmlString("<SimulationReport name='r'>"
                                    "<User name='A'><Joint name='J1' stats='1 1 1 1 1 1 1'/></User>"
                                    "<User name='B'><Joint name='J2' stats='3 3 3 3 3 3 3'/>"
                                    "<Joint name='J1' stats='5 5 5 5 5 5 5'/></User>"
                                    "</SimulationReport>"));
    // The joint list is the union in first-seen order: J1 from A, then J2 from B.
    EXPECT_EQ(r.GetJointList(), (std::vector<std::string>{"J1", "J2"}));
    // A never recorded J2, so its lookup returns null.
    EXPECT_EQ(r.GetUserStats(0)->GetJointStats("J2"), nullptr);
    ASSERT_TRUE(r.ComputeAverage());
    // J1: (1 + 5) / 2 = 3; J2 only from B: 3.
    const DataUserStats* avg = r.GetUserStats(2);
    EXPECT_TRUE(avg->IsAverage());
    EXPECT_DOUBLE_EQ(avg->GetJointStats("J1")->GetStat(0), 3.0);
    EXPECT_DOUBLE_EQ(avg->GetJointStats("J2")->GetStat(0), 3.0);
    EXPECT_TRUE(r.GetSkipped().empty());
}

TEST(ReportReader, OnlyAnAverageUserLoads)
{
    SimulationReport r("x");
    // A file with only an average user loads; the average flag and the duration come from the
    // attributes.
    ASSERT_TRUE(r.LoadFromXmlString("<SimulationReport name='r'><User name='Average' duration='2' average='true'>"
                                    "<Joint name='J1' stats='1 2 3 4 5 6 7'/></User></SimulationReport>"));
    ASSERT_EQ(r.GetNumUsers(), 1);
    EXPECT_TRUE(r.GetUserStats(0)->IsAverage());
    EXPECT_DOUBLE_EQ(r.GetUserStats(0)->GetDuration(), 2.0);
}

TEST(ReportReader, ASecondLoadForgetsTheFirstLoadsSkippedParts)
{
    SimulationReport r("x");
    // A User element without a name adds one skipped entry while the load still succeeds.
    ASSERT_TRUE(r.LoadFromXmlString("<SimulationReport name='r'><User/></SimulationReport>"));
    EXPECT_EQ(r.GetSkipped().size(), 1u);
    ASSERT_TRUE(r.LoadFromXmlString(kWhole));
    // A successful load replaces the earlier skipped list.
    EXPECT_TRUE(r.GetSkipped().empty());
}

}  // namespace
