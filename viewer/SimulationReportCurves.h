#pragma once

// What the session report plots draw, worked out without widgets: which joints
// the report window lists, each user's colour, the points of every curve and
// the ranges of the axes that carry names.
#include <string>
#include <vector>

class DataUserStats;
class SimulationReport;

class SimulationReportCurves {
public:
    struct Colour {
        int r, g, b;
    };
    static constexpr int kNumColours = 10;
    // The colour of the user at this index of the report's user list (the
    // table repeats every ten users).
    static Colour UserColour(int userIndex);

    // False for finger and toe joints ("Index", "Middle" unless a torso joint,
    // "Ring", "Pinky", "Thumb", "Toe"), which the window does not list.
    static bool IsListedJoint(const std::string& jointName);
    // The joint name without its "_joint" ending, for axis labels.
    static std::string ShortJointName(const std::string& jointName);
    // The average entry, which has series statistics but no instants.
    static bool IsAverageUser(const DataUserStats& user);

    struct Points {
        std::vector<double> x, y;
    };
    // One per-instant statistic of one joint over the run: x the recorded
    // times, y the values. False (and no points) when the user has no such
    // joint or the statistic is unknown.
    static bool InstantCurve(const DataUserStats& user, const std::string& joint, int stat, Points& out);
    // One series statistic across the chosen joints: x the joint's position
    // 0, 1, 2, ... among them, y the user's value. Joints the user did not
    // record are left out.
    static Points JointCurve(const DataUserStats& user, const std::vector<std::string>& joints, int seriesStat);

    struct Range {
        double from, to;
    };
    // Bottom axis of the joint comparison: the joints at 0 .. n-1, from -0.1.
    static Range JointAxis(int numJoints);
    // Left axis of the duration plot: from n - 0.2 down to -0.8 so that the
    // first user is on top.
    static Range UserAxis(int numUsers);
    // Bottom axis of the duration plot: 0 to 1.1 times the longest duration
    // (1 when every duration is 0).
    static Range DurationAxis(const std::vector<DataUserStats*>& users);
};
