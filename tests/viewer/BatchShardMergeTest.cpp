// Population cascades split into shards: the slices of the sorted users, the
// "--batch merge" of shard summaries (equal to the unsharded run's summary)
// and its refusal of bad or mismatched summary files.
#include "ViewerTestSupport.h"

#include "BatchCascade.h"
#include "BatchCommand.h"
#include "BatchMerge.h"

#include "ExclusionSummary.h"
#include "SimKernelObject.h"

#include "TestSupport.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kScene = "Data/SceneModels/Kitchen.xml";
const char* const kScenario = "Data/TaskModels/ReachShelves.xml";
const char* const kNormal = "Data/UserModels/NormalUser.usi";
const char* const kLimited = "Data/UserModels/LimitedShoulderUser.usi";

struct ShardCase {
    int k, n;
    QStringList want;
};

// Seven users (sorted a..g) in three shards: floor((K-1) 7/3) .. floor(K 7/3)
// = 0..2, 2..4, 4..7, i.e. 2, 2 and 3 users.
TEST(CascadeShards, SlicesOfTheSortedUsers)
{
    const QStringList users = {"g", "c", "a", "f", "b", "e", "d"};
    const ShardCase cases[] = {
        {1, 1, {"a", "b", "c", "d", "e", "f", "g"}},
        {1, 3, {"a", "b"}},
        {2, 3, {"c", "d"}},
        {3, 3, {"e", "f", "g"}},
        {1, 2, {"a", "b", "c"}},   // floor(7/2) = 3
        {2, 2, {"d", "e", "f", "g"}},
        // Nine shards: floor((K-1) 7/9) .. floor(K 7/9); K = 4: 21/9 = 2 .. 28/9 = 3; K = 5: 3 .. 35/9 = 3.
        {4, 9, {"c"}},
        {5, 9, {}},
        {1, 9, {}},                // 0 .. 7/9 = 0
    };
    for (const ShardCase& c : cases) {
        EXPECT_EQ(BatchCascadeOptions::Shard(users, c.k, c.n), c.want) << c.k << "/" << c.n;
    }
    // More shards than users: some are empty, and together they hold every user once.
    QStringList all;
    int empty = 0;
    for (int k = 1; k <= 9; ++k) {
        const QStringList part = BatchCascadeOptions::Shard(users, k, 9);
        empty += part.isEmpty() ? 1 : 0;
        all += part;
    }
    EXPECT_EQ(all, QStringList({"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(empty, 2);   // K = 1 and K = 5
}

struct ShardText {
    const char* text;
    bool ok;
    int k, n;
};

TEST(CascadeShards, ParseShardOption)
{
    const ShardText cases[] = {
        {"1/1", true, 1, 1}, {"3/8", true, 3, 8}, {"8/8", true, 8, 8}, {"0/4", false, 0, 0},
        {"5/4", false, 0, 0}, {"1/0", false, 0, 0}, {"a/b", false, 0, 0}, {"2", false, 0, 0},
        {"1/2/3", false, 0, 0}, {"-1/2", false, 0, 0},
    };
    for (const ShardText& c : cases) {
        int k = 0, n = 0;
        std::string error;
        EXPECT_EQ(BatchCascadeOptions::ParseShard(c.text, k, n, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(k, c.k) << c.text;
            EXPECT_EQ(n, c.n) << c.text;
        } else {
            EXPECT_NE(error.find(c.text), std::string::npos) << c.text;
        }
    }
    // Shards run side by side: each needs its own design report.
    BatchCascadeOptions o;
    std::string error;
    const QStringList base = {"--scene", "s.xml", "--scenario", "t.xml", "--users", "a.usi"};
    EXPECT_FALSE(o.Parse(base + QStringList{"--shard", "1/2"}, error));
    BatchCascadeOptions p;
    EXPECT_TRUE(p.Parse(base + QStringList{"--shard", "2/3", "--design-report", "r2.xml", "--summary", "s.json"}, error))
        << error;
    EXPECT_EQ(p.shard, 2);
    EXPECT_EQ(p.shards, 3);
    EXPECT_EQ(p.summary, "s.json");
}

class ShardMerge : public ::testing::Test {
protected:
    void SetUp() override { resetCore(); }
    void TearDown() override { resetCore(); }
    QString out(const char* name) const { return tmp.filePath(name); }
    ExclusionSummary read(const QString& path) const
    {
        ExclusionSummary e;
        std::string error;
        EXPECT_TRUE(e.FromJsonFile(path.toStdString(), error)) << error;
        return e;
    }
    QTemporaryDir tmp;
};

// Three users (normal succeeds; a broken file and stiff shoulders fail) run
// whole and as two shards; the merged shards equal the whole.
TEST_F(ShardMerge, MergedShardsEqualTheWholeRun)
{
    const QString broken = out("Broken.usi");
    testsupport::writeFile(broken.toStdString(), "garbage");
    const QStringList base = {"cascade", "--scene", kScene, "--scenario", kScenario, "--users", kNormal, broken,
                              kLimited};
    ASSERT_EQ(RunBatchCommand(base + QStringList{"--design-report", out("whole.xml"), "--summary", out("whole.json")}), 0);
    for (const char* k : {"1", "2"}) {
        const QString n = QString(k);
        ASSERT_EQ(RunBatchCommand(base + QStringList{"--shard", n + "/2", "--design-report", out("s") + n + ".xml",
                                                     "--summary", out("s") + n + ".json"}),
                  0);
    }
    ASSERT_EQ(RunBatchCommand({"merge", out("s1.json"), out("s2.json"), "--summary", out("merged.json")}), 0);

    const ExclusionSummary whole = read(out("whole.json"));
    EXPECT_EQ(whole.GetUsers(), 3);
    EXPECT_EQ(whole.GetFailed(), 2);
    EXPECT_EQ(whole.GetCauseCount(ExclusionSummary::eJointRange), 1);
    EXPECT_EQ(whole.GetCauseCount(ExclusionSummary::eOther), 1);
    // Sorted, the temporary folder's absolute path ('/' < 'D') comes first:
    // shard 1 holds the broken file alone (floor(3/2) = 1), shard 2 the others.
    const ExclusionSummary s1 = read(out("s1.json")), s2 = read(out("s2.json"));
    EXPECT_EQ(s1.GetUsers(), 1);
    EXPECT_EQ(s1.GetCauseCount(ExclusionSummary::eOther), 1);
    EXPECT_EQ(s2.GetUsers(), 2);
    EXPECT_EQ(s2.GetCauseCount(ExclusionSummary::eJointRange), 1);
    EXPECT_EQ(read(out("merged.json")), whole);
    // The written interval is that of the counts: 2/3 failed.
    // p = 2/3, z^2/n = 1.280486; centre (0.666667 + 0.640243)/2.280486 = 0.573084;
    // half 0.365424 (as for 1/3, the same p(1-p)) -> 0.207660 .. 0.938508.
    QFile f(out("merged.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString json = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(json.contains("0.2076")) << json.toStdString();
    EXPECT_TRUE(json.contains("0.9385")) << json.toStdString();
}

TEST_F(ShardMerge, BadSummariesExitTwo)
{
    ExclusionSummary kitchen("Kitchen", "Reach");
    kitchen.AddSucceeded();
    ExclusionSummary office("Office", "Reach");
    office.AddFailed(ExclusionSummary::eVision);
    testsupport::writeFile(out("kitchen.json").toStdString(), kitchen.ToJson());
    testsupport::writeFile(out("office.json").toStdString(), office.ToJson());
    testsupport::writeFile(out("garbage.json").toStdString(), "{\"users\": 3,");

    EXPECT_EQ(RunBatchCommand({"merge"}), 2);
    EXPECT_EQ(RunBatchCommand({"merge", "--help"}), 0);
    EXPECT_EQ(RunBatchCommand({"merge", out("kitchen.json")}), 2);                       // no --summary
    EXPECT_EQ(RunBatchCommand({"merge", "--summary", out("m.json")}), 2);                 // no inputs
    EXPECT_EQ(RunBatchCommand({"merge", out("kitchen.json"), "--summary"}), 2);
    EXPECT_EQ(RunBatchCommand({"merge", out("kitchen.json"), "--fast", "--summary", out("m.json")}), 2);
    EXPECT_EQ(RunBatchCommand({"merge", out("missing.json"), "--summary", out("m.json")}), 2);
    EXPECT_EQ(RunBatchCommand({"merge", out("kitchen.json"), out("garbage.json"), "--summary", out("m.json")}), 2);
    EXPECT_EQ(RunBatchCommand({"merge", out("kitchen.json"), out("office.json"), "--summary", out("m.json")}), 2);
    EXPECT_FALSE(QFile::exists(out("m.json")));

    ExclusionSummary merged;
    std::string error;
    EXPECT_FALSE(BatchMergeSummaries({out("kitchen.json"), out("garbage.json")}, merged, error));
    EXPECT_NE(error.find("garbage.json"), std::string::npos) << error;
    // A summary merged with itself counts twice: the tool adds, it does not deduplicate.
    ASSERT_TRUE(BatchMergeSummaries({out("kitchen.json"), out("kitchen.json")}, merged, error)) << error;
    EXPECT_EQ(merged.GetSucceeded(), 2);
    // An output that cannot be written.
    EXPECT_EQ(RunBatchCommand({"merge", out("kitchen.json"), "--summary", out("no/such/folder/m.json")}), 1);
}

}  // namespace
