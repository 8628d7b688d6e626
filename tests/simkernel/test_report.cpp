// Report statistics for a scripted motion against values worked out by hand:
// the right elbow of the default man (1.75 m, 78 kg) flexes 0, 10, 20, 30 degrees
// at t = 0, 0.5, 1.0, 1.5 s. Speeds 0, 20, 20, 20 deg/s; accelerations 0 (the
// first two instants have none, then constant speed). Gravity torque at the
// elbow: 9.81 * (1.248 kg * 0.12775 m + 0.468 kg * 0.30275 m) * sin(theta)
// = 2.95397739 * sin(theta) N m.
#include "DataUserStats.h"
#include "HumanModel.h"
#include "SimulationReport.h"
#include "Task.h"
#include "TaskManager.h"
#include "TaskOutcome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three joints, the last unknown to the body; the user stats still create a series for it, which
// stays without instants.
const std::vector<std::string> kJoints = {"RightElbow_joint", "RightShoulder_joint", "NoSuch_joint"};

// Samples the default man four times, 0.5 s apart, with the right elbow at 10 * i * rate degrees.
// For example, rate 2.0 gives 0, 20, 40 and 60 degrees. Returns a heap object that each test
// either wraps in a unique_ptr or passes to AddUserStats.
DataUserStats* scriptedUser(const std::string& name, double rate = 1.0)
{
    AvatarDescription man;
    man.SetDefaults(Cal3DModule::eMan);
    HumanModel human(&man, nullptr);
    DataUserStats* s = new DataUserStats(name, kJoints);
    for (int i = 0; i < 4; ++i) {
        // The elbow takes two angles here; only the first one moves, converted from degrees to
        // radians.
        human.GetCurrentConfiguration().SetJointAngles("RightElbow_joint", {SimMath::ToRad(10.0 * i * rate), 0.0});
        // The posture is applied and the time set before AddCurrentStats, which samples the model
        // as it stands at that moment.
        human.ApplyConfiguration();
        human.SetTime(0.5 * i);
        EXPECT_TRUE(s->AddCurrentStats(&human));
    }
    return s;
}

TEST(UserStats, PerInstantStatisticsOfAScriptedMotion)
{
    std::unique_ptr<DataUserStats> s(scriptedUser("u"));
    const DataJointStatsSeries* e = s->GetJointStats("RightElbow_joint");
    ASSERT_NE(e, nullptr);
    // One instant per loop step of scriptedUser.
    ASSERT_EQ(e->GetNumInstants(), 4);
    const double speed[4] = {0, 20, 20, 20};
    // The torques are 2.95397739 * sin(angle) for 0, 10, 20 and 30 degrees; for example,
    // 2.95397739 * sin(30°) = 2.95397739 * 0.5 = 1.47698870.
    const double torque[4] = {0.0, 0.5129527906428152, 1.0103197703085847, 1.4769886949999997};
    for (int i = 0; i < 4; ++i) {
        const DataJointStats& st = e->GetJointStatStructure(i);
        EXPECT_DOUBLE_EQ(st.time, 0.5 * i);
        EXPECT_NEAR(st.Get(DataJointStats::eAngle), 10.0 * i, 1e-6);
        EXPECT_NEAR(st.Get(DataJointStats::eAngularVelocity), speed[i], 1e-5);
        EXPECT_NEAR(st.Get(DataJointStats::eAngularAcceleration), 0.0, 1e-4);
        // Percent of the 150 degree range; at 30 degrees, 30 / 150 * 100 = 20.
        EXPECT_NEAR(st.Get(DataJointStats::eRangeUsed), 10.0 * i / 150.0 * 100.0, 1e-9);
        EXPECT_NEAR(st.Get(DataJointStats::eGravityTorque), torque[i], 1e-9);
        EXPECT_NEAR(st.Get(DataJointStats::eDistanceToLimit), 10.0 * i, 1e-9);  // flexion side [0, 150]
    }
    // The elbow hangs straight below the still shoulder, so the shoulder bears
    // the same torque (the upper arm's weight acts along the vertical).
    EXPECT_NEAR(s->GetJointStats("RightShoulder_joint")->GetJointStatStructure(2).Get(DataJointStats::eGravityTorque), torque[2], 1e-9);
    // The script never moves the shoulder, so its angle stays 0.
    EXPECT_NEAR(s->GetJointStats("RightShoulder_joint")->GetJointStatStructure(2).Get(DataJointStats::eAngle), 0.0, 1e-9);
    // A listed joint the body lacks still has a series, so the pointer is dereferenced here
    // without a null check; the series has 0 instants.
    EXPECT_EQ(s->GetJointStats("NoSuch_joint")->GetNumInstants(), 0);
    // The samples span 0 to 1.5 s.
    EXPECT_DOUBLE_EQ(s->GetDuration(), 1.5);
    // A null human model is refused with false.
    EXPECT_FALSE(s->AddCurrentStats(nullptr));
}

TEST(UserStats, SeriesStatisticsOfAScriptedMotion)
{
    std::unique_ptr<DataUserStats> s(scriptedUser("u"));
    // Series statistics are read only after Finalize.
    s->Finalize();
    const DataJointStatsSeries* e = s->GetJointStats("RightElbow_joint");
    // (0 + 10 + 20 + 30) / 4 = 15.
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanAngle), 15.0, 1e-6);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxAngle), 30.0, 1e-6);
    // (0 + 20 + 20 + 20) / 4 = 15, since the first instant has no speed.
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanAngularVelocity), 15.0, 1e-5);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxAngularVelocity), 20.0, 1e-5);
    // The largest share of the range is 30 of 150 degrees, which is 20 percent.
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxRangeUsed), 20.0, 1e-9);
    // (0 + 0.51295 + 1.01032 + 1.47699) / 4 ≈ 0.75007 N m.
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanGravityTorque), 0.7500653139878499, 1e-9);
    // The elbow travels from 0 to 30 degrees in one direction.
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eAngularDisplacement), 30.0, 1e-5);
    // The label tables are indexed like the values: instant index 0 is the angle, instant index 1
    // has the unit deg/s, and series index 6 is the angular displacement.
    EXPECT_STREQ(DataJointStats::s_vStatToStr[0], "Angle");
    EXPECT_STREQ(DataJointStats::s_vStatToUnit[1], "deg/s");
    EXPECT_STREQ(DataJointStatsSeries::s_vStatToStr[6], "Angular Displacement");
}

TEST(Report, AverageUserIsTheMeanOfTheOthers)
{
    SimulationReport r("session");
    // The two users take indices 0 and 1; the average is appended after them at index 2.
    r.AddUserStats(scriptedUser("slow", 1.0));
    r.AddUserStats(scriptedUser("fast", 2.0));   // 0, 20, 40, 60 degrees
    r.Finalize();
    ASSERT_TRUE(r.ComputeAverage());
    ASSERT_TRUE(r.ComputeAverage());   // replaces, never stacks
    ASSERT_EQ(r.GetNumUsers(), 3);
    DataUserStats* avg = r.GetUserStats(2);
    EXPECT_EQ(avg->GetName(), "Average");
    EXPECT_TRUE(avg->IsAverage());
    // Both users span 0 to 1.5 s, so the average does too.
    EXPECT_DOUBLE_EQ(avg->GetDuration(), 1.5);
    const DataJointStatsSeries* e = avg->GetJointStats("RightElbow_joint");
    // The maxima 30 and 60 give 45; the means 15 and 30 give 22.5.
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxAngle), (30.0 + 60.0) / 2, 1e-6);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanAngle), (15.0 + 30.0) / 2, 1e-6);
    // The joint list keeps the order of kJoints, NoSuch_joint included, since both users were
    // built on it.
    EXPECT_EQ(r.GetJointList(), kJoints);
    SimulationReport empty("e");
    // A report with no users has nothing to average.
    EXPECT_FALSE(empty.ComputeAverage());
}

TEST(Report, SaveLoadRoundTripAndCopies)
{
    // The report name holds spaces and a plus sign, which must come back unchanged from the file.
    SimulationReport r("2026-12-08 - Kitchen + NormalUser");
    r.AddUserStats(scriptedUser("Kitchen + NormalUser"));
    r.Finalize();
    // The average is added so the file holds two users and the average flag can be checked after
    // loading.
    r.ComputeAverage();
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/SimulationReports/r.xml";   // folder is created
    ASSERT_TRUE(r.SaveToXmlFile(path));
    // Loading replaces this report's own name with the saved one.
    SimulationReport back("loaded");
    ASSERT_TRUE(back.LoadFromXmlFile(path));
    EXPECT_EQ(back.GetName(), r.GetName());
    ASSERT_EQ(back.GetNumUsers(), 2);
    EXPECT_TRUE(back.GetUserStats(1)->IsAverage());
    const DataJointStatsSeries* a = r.GetUserStats(0)->GetJointStats("RightElbow_joint");
    const DataJointStatsSeries* b = back.GetUserStats(0)->GetJointStats("RightElbow_joint");
    ASSERT_EQ(b->GetNumInstants(), a->GetNumInstants());
    for (int i = 0; i < a->GetNumInstants(); ++i)
        for (int k = 0; k < DataJointStats::eStatCount; ++k)
            EXPECT_NEAR(b->GetJointStatStructure(i).Get(k), a->GetJointStatStructure(i).Get(k), 1e-6 * (1 + std::fabs(a->GetJointStatStructure(i).Get(k))));
    for (int k = 0; k < DataJointStatsSeries::eSeriesStatCount; ++k) EXPECT_NEAR(b->GetStat(k), a->GetStat(k), 1e-8);
    EXPECT_DOUBLE_EQ(back.GetUserStats(0)->GetDuration(), 1.5);

    // The second argument selects whether users are copied: true gives new DataUserStats objects,
    // so the pointers differ; false copies the name and no users.
    SimulationReport deep(r, true), shallow(r, false);
    EXPECT_EQ(deep.GetNumUsers(), 2);
    EXPECT_NE(deep.GetUserStats(0), r.GetUserStats(0));
    EXPECT_EQ(shallow.GetNumUsers(), 0);
    EXPECT_EQ(shallow.GetName(), r.GetName());
}


// A run of three tasks, one of each sense, with the feedback it ended with.
std::vector<TaskOutcome> threeOutcomes()
{
    // One outcome per state: succeeded, failed with feedback that holds quotes, parentheses and a
    // colon, and not started with empty feedback.
    TaskOutcome reach{"ReachShelf", "Reach", "motor", Task::eSucceeded, "Right hand reached 'Shelf'."};
    TaskOutcome read{"ReadLabel", "Read", "vision", Task::eFailed,
                     "Cannot read 'Mode label' (3 mm text at 1 m): needs acuity 0.50, user has 0.40."};
    TaskOutcome hear{"HearBeep", "Hear", "hearing", Task::eNotStarted, ""};
    return {reach, read, hear};
}

TEST(Report, TaskOutcomesOfEverySenseAreSavedAndCounted)
{
    SimulationReport r("run");
    // A user with outcomes and one listed joint but no samples.
    DataUserStats* user = new DataUserStats("Kitchen + User", {"RightElbow_joint"});
    user->SetTaskOutcomes(threeOutcomes());
    r.AddUserStats(user);
    // One user is enough to average; the average carries no outcomes, as checked after loading.
    EXPECT_TRUE(r.ComputeAverage());
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/r.xml";
    ASSERT_TRUE(r.SaveToXmlFile(path));

    // The counts are in the file for other readers: one success, one failure.
    QFile f(QString::fromStdString(path));
    // The raw file is read to check the counts attribute as the saver writes it, in double quotes.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string xml = f.readAll().toStdString();
    // The not-started outcome falls in neither count.
    EXPECT_NE(xml.find("<Tasks succeeded=\"1\" failed=\"1\">"), std::string::npos) << xml;

    SimulationReport back("loaded");
    ASSERT_TRUE(back.LoadFromXmlFile(path));
    // The saved user plus the average.
    ASSERT_EQ(back.GetNumUsers(), 2);
    const std::vector<TaskOutcome>& t = back.GetUserStats(0)->GetTaskOutcomes();
    const std::vector<TaskOutcome> want = threeOutcomes();
    ASSERT_EQ(t.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i].id, want[i].id);
        EXPECT_EQ(t[i].type, want[i].type);
        EXPECT_EQ(t[i].sense, want[i].sense);
        EXPECT_EQ(t[i].state, want[i].state);
        EXPECT_EQ(t[i].feedback, want[i].feedback);
    }
    EXPECT_TRUE(back.GetUserStats(1)->GetTaskOutcomes().empty());   // the average ran no tasks
    // Count filters by state and, when a sense is given, by sense; without a sense it counts
    // across all senses.
    EXPECT_EQ(TaskOutcome::Count(t, Task::eFailed, "vision"), 1);
    EXPECT_EQ(TaskOutcome::Count(t, Task::eFailed, "motor"), 0);
    EXPECT_EQ(TaskOutcome::Count(t, Task::eNotStarted), 1);
}

TEST(Report, TaskListsFromDiskAreChecked)
{
    // head and tail wrap each task list inside one user of one report.
    const std::string head = "<SimulationReport name='r'><User name='u'>";
    const std::string tail = "</User></SimulationReport>";
    struct {
        const char* tasks;
        bool loads;
    } cases[] = {
        {"", true},   // reports written before outcomes were recorded
        {"<Tasks succeeded='1' failed='0'><Task id='R' type='Read' sense='vision' state='succeeded'>Read it.</Task></Tasks>", true},
        {"<Tasks><Task id='H' type='Hear' sense='hearing' state='not run'/></Tasks>", true},
        {"<Tasks succeeded='2'><Task id='R' type='Read' sense='vision' state='succeeded'/></Tasks>", false},
        {"<Tasks failed='x'><Task id='R' type='Read' sense='vision' state='failed'/></Tasks>", false},
        {"<Tasks><Task id='R' type='Read' sense='smell' state='failed'/></Tasks>", false},
        {"<Tasks><Task id='R' type='Read' sense='vision' state='maybe'/></Tasks>", false},
        {"<Tasks><Task id='R' type='Fly' sense='motor' state='failed'/></Tasks>", false},
        {"<Tasks><Task id='S' type='Sequence' sense='motor' state='failed'/></Tasks>", false},
        {"<Tasks><Task type='Read' sense='vision' state='failed'/></Tasks>", false},
        {"<Tasks/><Tasks/>", false},
    };
    // Each case loads into a fresh report. The cases refuse a count that disagrees with the tasks
    // (succeeded 2 for one task), a non-numeric count, an unknown sense, state or type, a
    // Sequence, a task with no id, and two Tasks elements. The counts themselves may be left out.
    for (const auto& c : cases) {
        SimulationReport r("x");
        EXPECT_EQ(r.LoadFromXmlString(head + c.tasks + tail), c.loads) << c.tasks;
    }
}

TEST(Report, OutcomesOfARunNameEachActionTaskWithItsSense)
{
    TaskManager tm;
    ASSERT_TRUE(tm.LoadScenarioFromString(
        "<Scenario name='s'><Task id='All' type='Sequence'>"
        "<Task id='Reach' type='Reach' target='P'/><Task id='Read' type='Read' target='L'/>"
        "<Task id='Tell' type='Distinguish' target='A' other='B'/><Task id='Hear' type='Hear' target='S'/>"
        "</Task></Scenario>"));
    // States and feedback are set by hand; no simulation runs.
    tm.GetTask("Reach")->SetState(Task::eSucceeded);
    tm.GetTask("Read")->SetState(Task::eFailed);
    // The trailing newline here is dropped by FromTasks.
    tm.GetTask("Read")->SetFeedback("Cannot read 'L'.\n");
    tm.GetTask("Tell")->SetState(Task::eRunning);   // cut short: it never ended
    // FromTasks lists the action tasks in scenario order, leaving out the Sequence parent.
    const std::vector<TaskOutcome> o = TaskOutcome::FromTasks(tm);
    ASSERT_EQ(o.size(), 4u);   // the sequence is no action
    // Distinguish is given the vision sense, like Read.
    const char* senses[4] = {"motor", "vision", "vision", "hearing"};
    // Tell was left running and comes back as not started; Hear was never touched.
    const int states[4] = {Task::eSucceeded, Task::eFailed, Task::eNotStarted, Task::eNotStarted};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o[i].sense, senses[i]) << o[i].id;
        EXPECT_EQ(o[i].state, states[i]) << o[i].id;
    }
    EXPECT_EQ(o[1].feedback, "Cannot read 'L'.");   // one sentence, without its line break
}

}  // namespace
