/*
 * Pure helpers that turn report data into plot inputs without widgets: a per-user colour taken
 * from a fixed table, name filters for the joint list, point lists read from a user's joint
 * statistics, and axis ranges sized to the number of joints, the number of users or the longest
 * duration.
 */
#include "SimulationReportCurves.h"

#include "DataUserStats.h"

#include <algorithm>

SimulationReportCurves::Colour SimulationReportCurves::UserColour(int userIndex)
{
    static const Colour kTable[kNumColours] = {{0, 0, 0},     {255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                               {255, 0, 255}, {127, 127, 127}, {127, 0, 0}, {0, 127, 0},
                                               {0, 0, 127},   {127, 0, 127}};
    // C++ % keeps the sign of a negative index, so it is wrapped afterwards: 13 gives 3, and -1
    // gives -1, then 9.
    const int i = userIndex % kNumColours;
    return kTable[i < 0 ? i + kNumColours : i];
}

bool SimulationReportCurves::IsListedJoint(const std::string& name)
{
    auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
    // A name holding both parts passes this test and is still checked against the finger and toe
    // parts below.
    if (has("Middle") && !has("Torso")) return false;
    return !(has("Index") || has("Ring") || has("Pinky") || has("Thumb") || has("Toe"));
}

std::string SimulationReportCurves::ShortJointName(const std::string& name)
{
    static const std::string kEnd = "_joint";
    // Strictly longer, so a name that is only the ending stays whole: "Knee_joint" gives "Knee",
    // while "_joint" stays "_joint".
    if (name.size() > kEnd.size() && name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) == 0)
        return name.substr(0, name.size() - kEnd.size());
    return name;
}

bool SimulationReportCurves::IsAverageUser(const DataUserStats& user)
{
    // Either the flag or the name marks the average entry.
    return user.IsAverage() || user.GetName() == "Average";
}

bool SimulationReportCurves::InstantCurve(const DataUserStats& user, const std::string& joint, int stat, Points& out)
{
    // Cleared first, so the points are empty on every false return.
    out = Points();
    const DataJointStatsSeries* series = user.GetJointStats(joint);
    // The statistic is range-checked before any read, so an unknown value returns false instead of
    // indexing.
    if (!series || stat < 0 || stat >= DataJointStats::eStatCount) return false;
    for (int i = 0; i < series->GetNumInstants(); ++i) {
        const DataJointStats& s = series->GetJointStatStructure(i);
        out.x.push_back(s.time);
        out.y.push_back(s.Get(stat));
    }
    return true;
}

SimulationReportCurves::Points SimulationReportCurves::JointCurve(const DataUserStats& user,
                                                                  const std::vector<std::string>& joints,
                                                                  int seriesStat)
{
    Points out;
    // An unknown statistic yields no points.
    if (seriesStat < 0 || seriesStat >= DataJointStatsSeries::eSeriesStatCount) return out;
    for (size_t i = 0; i < joints.size(); ++i) {
        const DataJointStatsSeries* series = user.GetJointStats(joints[i]);
        if (!series) continue;
        // x stays the joint's index in the list even when earlier joints are skipped: for joints
        // A, B, C with no B recorded, the points sit at 0 and 2, matching the joint axis labels.
        out.x.push_back(static_cast<double>(i));
        out.y.push_back(series->GetStat(seriesStat));
    }
    return out;
}

SimulationReportCurves::Range SimulationReportCurves::JointAxis(int numJoints)
{
    // Example: 4 joints give -0.1 to 3.1; 0 or 1 joint gives -0.1 to 0.1.
    return {-0.1, std::max(0, numJoints - 1) + 0.1};
}

SimulationReportCurves::Range SimulationReportCurves::UserAxis(int numUsers)
{
    // A reversed range: 3 users give 2.8 down to -0.8, so user 0, drawn at height 0, is on top.
    return {numUsers - 0.2, -0.8};
}

SimulationReportCurves::Range SimulationReportCurves::DurationAxis(const std::vector<DataUserStats*>& users)
{
    double longest = 0.0;
    // Null entries are skipped.
    for (const DataUserStats* u : users)
        if (u) longest = std::max(longest, u->GetDuration());
    // Example: durations 4 and 10 give 0 to 11.
    return {0.0, longest > 0.0 ? 1.1 * longest : 1.0};
}
