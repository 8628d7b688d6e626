// Report statistics for a scripted motion against values worked out by hand:
// the right elbow of the default man (1.75 m, 78 kg) flexes 0, 10, 20, 30 degrees
// at t = 0, 0.5, 1.0, 1.5 s. Speeds 0, 20, 20, 20 deg/s; accelerations 0 (the
// first two instants have none, then constant speed). Gravity torque at the
// elbow: 9.81 * (1.248 kg * 0.12775 m + 0.468 kg * 0.30275 m) * sin(theta)
// = 2.95397739 * sin(theta) N m.
#include "DataUserStats.h"
#include "HumanModel.h"
#include "SimulationReport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::vector<std::string> kJoints = {"RightElbow_joint", "RightShoulder_joint", "NoSuch_joint"};

DataUserStats* scriptedUser(const std::string& name, double rate = 1.0)
{
    AvatarDescription man;
    man.SetDefaults(Cal3DModule::eMan);
    HumanModel human(&man, nullptr);
    DataUserStats* s = new DataUserStats(name, kJoints);
    for (int i = 0; i < 4; ++i) {
        human.GetCurrentConfiguration().SetJointAngles("RightElbow_joint", {SimMath::ToRad(10.0 * i * rate), 0.0});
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
    ASSERT_EQ(e->GetNumInstants(), 4);
    const double speed[4] = {0, 20, 20, 20};
    const double torque[4] = {0.0, 0.5129527906428152, 1.0103197703085847, 1.4769886949999997};
    for (int i = 0; i < 4; ++i) {
        const DataJointStats& st = e->GetJointStatStructure(i);
        EXPECT_DOUBLE_EQ(st.time, 0.5 * i);
        EXPECT_NEAR(st.Get(DataJointStats::eAngle), 10.0 * i, 1e-6);
        EXPECT_NEAR(st.Get(DataJointStats::eAngularVelocity), speed[i], 1e-5);
        EXPECT_NEAR(st.Get(DataJointStats::eAngularAcceleration), 0.0, 1e-4);
        EXPECT_NEAR(st.Get(DataJointStats::eRangeUsed), 10.0 * i / 150.0 * 100.0, 1e-9);
        EXPECT_NEAR(st.Get(DataJointStats::eGravityTorque), torque[i], 1e-9);
        EXPECT_NEAR(st.Get(DataJointStats::eDistanceToLimit), 10.0 * i, 1e-9);  // flexion side [0, 150]
    }
    // The elbow hangs straight below the still shoulder, so the shoulder bears
    // the same torque (the upper arm's weight acts along the vertical).
    EXPECT_NEAR(s->GetJointStats("RightShoulder_joint")->GetJointStatStructure(2).Get(DataJointStats::eGravityTorque), torque[2], 1e-9);
    EXPECT_NEAR(s->GetJointStats("RightShoulder_joint")->GetJointStatStructure(2).Get(DataJointStats::eAngle), 0.0, 1e-9);
    EXPECT_EQ(s->GetJointStats("NoSuch_joint")->GetNumInstants(), 0);
    EXPECT_DOUBLE_EQ(s->GetDuration(), 1.5);
    EXPECT_FALSE(s->AddCurrentStats(nullptr));
}

TEST(UserStats, SeriesStatisticsOfAScriptedMotion)
{
    std::unique_ptr<DataUserStats> s(scriptedUser("u"));
    s->Finalize();
    const DataJointStatsSeries* e = s->GetJointStats("RightElbow_joint");
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanAngle), 15.0, 1e-6);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxAngle), 30.0, 1e-6);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanAngularVelocity), 15.0, 1e-5);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxAngularVelocity), 20.0, 1e-5);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxRangeUsed), 20.0, 1e-9);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanGravityTorque), 0.7500653139878499, 1e-9);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eAngularDisplacement), 30.0, 1e-5);
    EXPECT_STREQ(DataJointStats::s_vStatToStr[0], "Angle");
    EXPECT_STREQ(DataJointStats::s_vStatToUnit[1], "deg/s");
    EXPECT_STREQ(DataJointStatsSeries::s_vStatToStr[6], "Angular Displacement");
}

TEST(Report, AverageUserIsTheMeanOfTheOthers)
{
    SimulationReport r("session");
    r.AddUserStats(scriptedUser("slow", 1.0));
    r.AddUserStats(scriptedUser("fast", 2.0));   // 0, 20, 40, 60 degrees
    r.Finalize();
    ASSERT_TRUE(r.ComputeAverage());
    ASSERT_TRUE(r.ComputeAverage());   // replaces, never stacks
    ASSERT_EQ(r.GetNumUsers(), 3);
    DataUserStats* avg = r.GetUserStats(2);
    EXPECT_EQ(avg->GetName(), "Average");
    EXPECT_TRUE(avg->IsAverage());
    EXPECT_DOUBLE_EQ(avg->GetDuration(), 1.5);
    const DataJointStatsSeries* e = avg->GetJointStats("RightElbow_joint");
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMaxAngle), (30.0 + 60.0) / 2, 1e-6);
    EXPECT_NEAR(e->GetStat(DataJointStatsSeries::eMeanAngle), (15.0 + 30.0) / 2, 1e-6);
    EXPECT_EQ(r.GetJointList(), kJoints);
    SimulationReport empty("e");
    EXPECT_FALSE(empty.ComputeAverage());
}

TEST(Report, SaveLoadRoundTripAndCopies)
{
    SimulationReport r("2026-12-08 - Kitchen + NormalUser");
    r.AddUserStats(scriptedUser("Kitchen + NormalUser"));
    r.Finalize();
    r.ComputeAverage();
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/SimulationReports/r.xml";   // folder is created
    ASSERT_TRUE(r.SaveToXmlFile(path));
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

    SimulationReport deep(r, true), shallow(r, false);
    EXPECT_EQ(deep.GetNumUsers(), 2);
    EXPECT_NE(deep.GetUserStats(0), r.GetUserStats(0));
    EXPECT_EQ(shallow.GetNumUsers(), 0);
    EXPECT_EQ(shallow.GetName(), r.GetName());
}

}  // namespace
