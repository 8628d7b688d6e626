// "--batch plan": argument checking, the exit codes, and the printed outcome
// on the kitchen demos.
#include "BatchPlan.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Builds the path of a kitchen wheelchair-door demo configuration under the source tree, with the
// number placed in the file name. The tests use 90 for the door the planner gets through and 70
// for the one it does not.
QString demo(int door)
{
    return QString(SUITE_SOURCE_DIR) + "/Data/OrvSim-3D Configurations/KitchenWheelchairDoor" + QString::number(door) +
           ".OS3Dconfig";
}

struct Outcome {
    int rc;
    QString out, err;
};

// Runs the plan command with stdout and stderr captured into strings. Tests can then check the
// exit code and exactly what each stream received, without any console.
Outcome run(const QStringList& args)
{
    Outcome r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = RunBatchPlan(args, out, err);
    return r;
}

}  // namespace

TEST(BatchPlan, BadArgumentsExitTwoWithTheReason)
{
    struct Case { const char* name; QStringList args; const char* says; };
    // Every argument error must exit 2, give its reason on stderr and print nothing on stdout. The
    // missing-file case must quote the path it could not open.
    const Case cases[] = {
        {"no config", {"--goal", "1", "2", "0"}, "--config FILE is required"},
        {"no goal", {"--config", demo(90)}, "--goal X Y Z is required"},
        {"goal of two numbers", {"--config", demo(90), "--goal", "1", "2"}, "--goal needs three numbers"},
        {"goal not a number", {"--config", demo(90), "--goal", "1", "x", "0"}, "--goal needs three numbers"},
        {"negative time limit", {"--config", demo(90), "--goal", "1", "2", "0", "--time-limit", "-1"}, "--time-limit"},
        {"fractional seed", {"--config", demo(90), "--goal", "1", "2", "0", "--seed", "1.5"}, "--seed"},
        {"density too high", {"--config", demo(90), "--goal", "1", "2", "0", "--density", "21"}, "--density"},
        {"unknown flag", {"--config", demo(90), "--goal", "1", "2", "0", "--fast"}, "unknown or incomplete argument '--fast'"},
        {"missing file", {"--config", "/nonexistent/x.OS3Dconfig", "--goal", "1", "2", "0"}, "'/nonexistent/x.OS3Dconfig'"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.rc, 2) << c.name;
        EXPECT_TRUE(r.err.contains(c.says)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
}

TEST(BatchPlan, KinematicPathThroughTheWideDoorOnlyAndRepeatable)
{
    const QStringList wide = {"--config", demo(90), "--goal", "1.7", "1.8", "0", "--tolerance", "0.3",
                              "--seed", "4", "--kinematic-only"};
    // The same arguments, including --seed 4, are run twice. The second output line, the path
    // length, must then be identical.
    const Outcome a = run(wide), b = run(wide);
    EXPECT_EQ(a.rc, 0) << a.err.toStdString();
    EXPECT_TRUE(a.out.startsWith("Estimated path found")) << a.out.toStdString();
    // Same seed, same path: the length line agrees to the millimetre.
    EXPECT_EQ(a.out.section('\n', 1, 1), b.out.section('\n', 1, 1));
    // The same goal and tolerance with the narrower door finds no path. The command exits 3 and
    // says so on stdout.
    const Outcome narrow = run({"--config", demo(70), "--goal", "1.7", "1.8", "0", "--tolerance", "0.3", "--kinematic-only"});
    EXPECT_EQ(narrow.rc, 3);
    EXPECT_TRUE(narrow.out.startsWith("No estimated path")) << narrow.out.toStdString();
}

TEST(BatchPlan, NarrowDoorWithDynamicsSaysWhyAndExitsThree)
{
    // Without --kinematic-only the planner runs with dynamics under a one-second limit. Failing
    // still exits 3, but the output gives the reason and reports the planning time.
    const Outcome r = run({"--config", demo(70), "--goal", "1.7", "1.8", "0", "--tolerance", "0.3", "--time-limit", "1"});
    EXPECT_EQ(r.rc, 3);
    EXPECT_TRUE(r.out.startsWith("No path within 1 s: the goal region is not reachable from the start without collision."))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Planning time:"));
}
