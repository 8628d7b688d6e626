// Design reports: what the cascade writes, what the reporter reads back, and
// how the reporter gathers scenarios, user models and durations over reports.
#include "DesignReport.h"
#include "DesignReporter.h"
#include "SimKernelObject.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "SimulationCascade.h"
#include "TestSupport.h"
#include "XmlTree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds one user's result; the file path is made from the name. The failure fields default to
// empty for runs that succeed.
DesignReport::UserRun run(const std::string& name, bool ok, double duration, const std::string& task = "",
                          const std::string& feedback = "")
{
    DesignReport::UserRun u;
    u.name = name;
    u.file = "Data/UserModels/" + name + ".usi";
    u.succeeded = ok;
    u.duration = duration;
    u.failedTask = task;
    u.feedback = feedback;
    return u;
}

// The scenario file path is made from the name, so round-trip tests can check it.
DesignReport::ScenarioRuns scenario(const std::string& name, const std::string& description,
                                    const std::vector<DesignReport::UserRun>& users)
{
    DesignReport::ScenarioRuns s;
    s.name = name;
    s.file = "Data/TaskModels/" + name + ".xml";
    s.description = description;
    s.users = users;
    return s;
}

// A report in the file format, with one scenario of the given users.
std::string doc(const std::string& users, const std::string& design = "Kitchen")
{
    // A report in the file's own format, so bad cases can differ from a valid one by a single
    // part. Passing an empty design gives an empty design attribute.
    return "<DesignReport design=\"" + design + "\" version=\"1\"><Scenario name=\"Reach\" file=\"r.xml\">"
           "<Description>Reach up</Description>" + users + "</Scenario></DesignReport>";
}

TEST(DesignReport, RoundTripKeepsEveryField)
{
    // The & and < in the name, and the quotes in the description below, must be escaped on saving
    // and restored on loading.
    DesignReport r("Kitchen & <pantry>");
    r.SetScenario(scenario("Reach", "Reach each shelf, \"top\" last",
                           {run("NormalUser", true, 3.35), run("LimitedShoulderUser", false, 11.25, "ReachTopShelf",
                                                                 "Right hand cannot reach 'Top shelf'.\n")}));
    r.SetScenario(scenario("Walk", "Walk to the door", {run("NormalUser", true, 0.1)}));

    QTemporaryDir tmp;
    const std::string path = tmp.filePath("deep/folder/report.xml").toStdString();
    ASSERT_TRUE(r.SaveToXmlFile(path));   // creates the folders

    DesignReport back;
    ASSERT_TRUE(back.LoadFromXmlFile(path));
    EXPECT_EQ(back.GetName(), "Kitchen & <pantry>");
    ASSERT_EQ(back.GetNumScenarios(), 2);
    EXPECT_EQ(back.GetScenario(0).name, "Reach");
    EXPECT_EQ(back.GetScenario(0).file, "Data/TaskModels/Reach.xml");
    EXPECT_EQ(back.GetScenarioDescription("Reach"), "Reach each shelf, \"top\" last");
    EXPECT_EQ(back.GetScenarioDescription("Walk"), "Walk to the door");
    EXPECT_TRUE(back.HasSucceeded("Reach", "NormalUser"));
    EXPECT_FALSE(back.HasSucceeded("Reach", "LimitedShoulderUser"));
    EXPECT_DOUBLE_EQ(back.GetDuration("Reach", "NormalUser"), 3.35);
    EXPECT_DOUBLE_EQ(back.GetDuration("Reach", "LimitedShoulderUser"), 11.25);
    EXPECT_DOUBLE_EQ(back.GetDuration("Walk", "NormalUser"), 0.1);
    const DesignReport::UserRun* limited = back.FindUser("Reach", "LimitedShoulderUser");
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->failedTask, "ReachTopShelf");
    // The trailing line end is not part of the sentence.
    EXPECT_EQ(limited->feedback, "Right hand cannot reach 'Top shelf'.");
    EXPECT_EQ(limited->file, "Data/UserModels/LimitedShoulderUser.usi");
    // Writing what was read gives the same document.
    EXPECT_EQ(back.ToXmlString(), r.ToXmlString());
}

// Missing lookups have fixed answers: an empty description, no success, and a duration of -1.
TEST(DesignReport, AbsentScenarioOrUser)
{
    DesignReport r("Kitchen");
    r.SetScenario(scenario("Reach", "Reach up", {run("A", true, 2.0)}));
    EXPECT_EQ(r.GetScenarioDescription("Walk"), "");
    EXPECT_FALSE(r.HasSucceeded("Walk", "A"));
    EXPECT_FALSE(r.HasSucceeded("Reach", "B"));
    EXPECT_DOUBLE_EQ(r.GetDuration("Reach", "B"), -1.0);
    // A scenario of the same name replaces the old one.
    r.SetScenario(scenario("Reach", "Reach again", {run("B", false, 1.0)}));
    EXPECT_EQ(r.GetNumScenarios(), 1);
    EXPECT_EQ(r.GetScenarioDescription("Reach"), "Reach again");
    // Replacing a scenario drops its old users instead of merging them, so A is gone.
    EXPECT_DOUBLE_EQ(r.GetDuration("Reach", "A"), -1.0);
}

// One malformed input. Its name becomes the test name through the lambda at the end of the
// instantiation.
struct BadCase {
    const char* name;
    std::string data;
    // A file of only blanks this long instead of data: built when the case
    // runs, since every case of the table is built in every test process.
    std::size_t blanks = 0;
    // A blank count other than zero takes the place of data.
    std::string bytes() const { return blanks ? std::string(blanks, ' ') : data; }
};

class DesignReportBadInput : public ::testing::TestWithParam<BadCase> {};

// Loading into a report that already has content must fail without touching it. That means a
// document is checked in full before anything is replaced.
TEST_P(DesignReportBadInput, RefusedAndReportUnchanged)
{
    DesignReport r("Before");
    r.SetScenario(scenario("Reach", "kept", {run("A", true, 1.5)}));
    const std::string before = r.ToXmlString();
    const std::string data = GetParam().bytes();
    EXPECT_FALSE(r.LoadFromXmlString(data));
    // Every bad case must leave the same process-wide last error code.
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0191");
    EXPECT_EQ(r.ToXmlString(), before);

    DesignReporter reporter;
    // The reporter must refuse the same bytes and keep no partial report.
    EXPECT_FALSE(reporter.ParseReportFromXmlData(data));
    EXPECT_EQ(reporter.GetNumReports(), 0);
}

// Elements nested deeper than any reader allows.
std::string nested(int depth)
{
    // The root is opened and then the children, and none of them is closed. The depth alone is
    // what gets refused.
    std::string s = "<DesignReport design=\"K\">";
    for (int i = 0; i < depth; ++i) s += "<a>";
    return s;
}

// A valid User element. Cases built with doc() change one attribute of it, or repeat it.
const std::string kOk = "<User name=\"A\" outcome=\"succeeded\" duration=\"2\"/>";

// Cases of note: Truncated keeps the first half of a valid document, and NulByte passes an
// explicit length of 41 so the embedded \0 and the closing tag stay in the string. TwoRoots joins
// two valid documents. TooBig is one blank past XmlTree::kMaxBytes, so it fails on size alone.
// Every case must be refused with the report unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignReportBadInput,
    ::testing::Values(
        BadCase{"Empty", ""}, BadCase{"Garbage", "\x01\x02 not xml at all \xff"},
        BadCase{"Truncated", doc(kOk).substr(0, doc(kOk).size() / 2)},
        BadCase{"NulByte", std::string("<DesignReport design=\"K\">\0</DesignReport>", 41)},
        BadCase{"WrongRoot", "<SimulationReport name=\"x\"/>"},
        BadCase{"NoDesignName", doc(kOk, "")},
        BadCase{"UnknownVersion", "<DesignReport design=\"K\" version=\"7\"/>"},
        BadCase{"Entities", "<!DOCTYPE d [<!ENTITY x \"xx\">]><DesignReport design=\"&x;\"/>"},
        BadCase{"ScenarioWithoutName", "<DesignReport design=\"K\"><Scenario/></DesignReport>"},
        BadCase{"ScenarioTwice", "<DesignReport design=\"K\"><Scenario name=\"S\"/><Scenario name=\"S\"/></DesignReport>"},
        BadCase{"UserWithoutName", doc("<User outcome=\"failed\" duration=\"1\"/>")},
        BadCase{"UserTwice", doc(kOk + kOk)},
        BadCase{"UnknownOutcome", doc("<User name=\"A\" outcome=\"maybe\" duration=\"1\"/>")},
        BadCase{"NoDuration", doc("<User name=\"A\" outcome=\"failed\"/>")},
        BadCase{"NegativeDuration", doc("<User name=\"A\" outcome=\"failed\" duration=\"-1\"/>")},
        BadCase{"NanDuration", doc("<User name=\"A\" outcome=\"failed\" duration=\"nan\"/>")},
        BadCase{"HugeDuration", doc("<User name=\"A\" outcome=\"failed\" duration=\"1e999\"/>")},
        BadCase{"CommaDuration", doc("<User name=\"A\" outcome=\"failed\" duration=\"2,5\"/>")},
        BadCase{"TooDeep", nested(100)},
        BadCase{"TwoRoots", doc(kOk) + doc(kOk)},
        BadCase{"MismatchedTags", "<DesignReport design=\"K\"><Scenario name=\"S\"></User></DesignReport>"},
        BadCase{"DuplicateAttribute", "<DesignReport design=\"K\" design=\"L\"/>"},
        BadCase{"EmptyDuration", doc("<User name=\"A\" outcome=\"failed\" duration=\"\"/>")},
        BadCase{"WordDuration", doc("<User name=\"A\" outcome=\"failed\" duration=\"abc\"/>")},
        BadCase{"TrailingJunkDuration", doc("<User name=\"A\" outcome=\"failed\" duration=\"1.5xyz\"/>")},
        BadCase{"EmptyOutcome", doc("<User name=\"A\" outcome=\"\" duration=\"1\"/>")},
        BadCase{"TooBig", "", XmlTree::kMaxBytes + 1}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Cut anywhere short of its end, a valid report is refused.
TEST(DesignReport, TruncatedAtEveryTenthRefused)
{
    // B fails with a task and feedback, so the cut points also fall inside failure fields.
    DesignReport r("Kitchen");
    DesignReport::ScenarioRuns s = scenario("Reach", "Reach up", {run("A", true, 2.0), run("B", false, 3.0, "T", "x")});
    r.SetScenario(s);
    const std::string full = r.ToXmlString();
    // Cut point 0 gives the empty string.
    for (int tenth = 0; tenth < 10; ++tenth) {
        DesignReport back;
        // Integer division sets each cut. For example, a 500-character document at tenth 3 is cut
        // to its first 150 characters.
        EXPECT_FALSE(back.LoadFromXmlString(full.substr(0, full.size() * tenth / 10))) << tenth;
        // A failed load leaves a default report with no scenarios.
        EXPECT_EQ(back.GetNumScenarios(), 0) << tenth;
    }
    DesignReport back;
    // The whole document loads, so the earlier failures come from the cuts and not from the
    // content.
    EXPECT_TRUE(back.LoadFromXmlString(full));
}

TEST(DesignReport, UnreadableFiles)
{
    QTemporaryDir tmp;
    DesignReporter reporter;
    EXPECT_FALSE(reporter.ParseReportFromXml(tmp.filePath("missing.xml").toStdString()));
    // An existing path that is a folder, not a file.
    EXPECT_FALSE(reporter.ParseReportFromXml(tmp.path().toStdString()));   // a folder
    EXPECT_FALSE(reporter.ParseReportFromXml(""));
    EXPECT_EQ(reporter.GetNumReports(), 0);
    // A scene file is no design report.
    EXPECT_FALSE(reporter.ParseReportFromXml(simtest::kitchen()));
    EXPECT_EQ(reporter.GetNumReports(), 0);
}

TEST(DesignReporter, GathersScenariosUsersAndDurations)
{
    // Weak appears only in a and Zed only in b, so user lists must merge across reports. Dance has
    // no users at all.
    DesignReport a("Kitchen"), b("Kitchen low shelves");
    a.SetScenario(scenario("Reach", "", {run("Normal", true, 3.5), run("Limited", false, 9.0), run("Weak", true, 4.0)}));
    a.SetScenario(scenario("Walk", "", {run("Normal", true, 20.0)}));
    b.SetScenario(scenario("Reach", "", {run("Normal", true, 2.5), run("Limited", true, 6.25), run("Zed", false, 1.0)}));
    b.SetScenario(scenario("Dance", "", {}));
    DesignReporter reporter;
    ASSERT_TRUE(reporter.ParseReportFromXmlData(a.ToXmlString()));
    ASSERT_TRUE(reporter.ParseReportFromXmlData(b.ToXmlString()));
    ASSERT_EQ(reporter.GetNumReports(), 2);
    // Reports are indexed from 0 in the order they were parsed.
    EXPECT_EQ(reporter.GetReport(1)->GetName(), "Kitchen low shelves");
    // An index past the last report gives nullptr.
    EXPECT_EQ(reporter.GetReport(2), nullptr);

    // Sorted by name, each once.
    EXPECT_EQ(reporter.GetScenarioList(), (std::vector<std::string>{"Dance", "Reach", "Walk"}));
    // The names for a scenario are merged over every report, sorted, and each appears once.
    EXPECT_EQ(reporter.GetVUMList("Reach"), (std::vector<std::string>{"Limited", "Normal", "Weak", "Zed"}));
    EXPECT_EQ(reporter.GetVUMList("Walk"), (std::vector<std::string>{"Normal"}));
    EXPECT_TRUE(reporter.GetVUMList("Dance").empty());

    // Successful Reach runs: 3.5, 4.0, 2.5, 6.25 -> 2.5 .. 6.25; the failed 9.0
    // and 1.0 do not count.
    EXPECT_DOUBLE_EQ(reporter.GetMinDuration("Reach"), 2.5);
    EXPECT_DOUBLE_EQ(reporter.GetMaxDuration("Reach"), 6.25);
    EXPECT_DOUBLE_EQ(reporter.GetMinDuration("Walk"), 20.0);
    EXPECT_DOUBLE_EQ(reporter.GetMaxDuration("Walk"), 20.0);
    // A scenario with no successful run reports 0 for both its minimum and maximum.
    EXPECT_DOUBLE_EQ(reporter.GetMinDuration("Dance"), 0.0);
    EXPECT_DOUBLE_EQ(reporter.GetMaxDuration("Dance"), 0.0);

    // Clear drops the parsed reports and everything gathered from them.
    reporter.Clear();
    EXPECT_EQ(reporter.GetNumReports(), 0);
    EXPECT_TRUE(reporter.GetScenarioList().empty());
}

struct PathCase {
    const char* design;
    const char* path;
};

TEST(DesignReport, DefaultPathNamesTheDesign)
{
    for (const PathCase& c : {PathCase{"Kitchen", "Data/DesignReports/Kitchen.xml"},
                              PathCase{"Kitchen low shelves", "Data/DesignReports/Kitchen low shelves.xml"},
                              PathCase{"../etc/a:b*c?", "Data/DesignReports/.._etc_a_b_c_.xml"},
                              PathCase{"a\\b\"<>|", "Data/DesignReports/a_b____.xml"},
                              PathCase{"", "Data/DesignReports/Design.xml"},
                              PathCase{"..", "Data/DesignReports/Design.xml"}})
        EXPECT_EQ(SimulationCascade::DefaultDesignReportPath(c.design), c.path) << c.design;
    // A second argument replaces the default folder.
    EXPECT_EQ(SimulationCascade::DefaultDesignReportPath("K", "/tmp/x"), "/tmp/x/K.xml");
}

// The cascade's report: the scene's name, the scenario with its description,
// and one entry per user model in order, whether it loaded or not.
TEST(DesignReport, CascadeWritesTheReport)
{
    QTemporaryDir tmp;
    // A file that exists but cannot be read as a user model. It must still get an entry in the
    // report.
    const std::string garbage = tmp.filePath("Garbage.usi").toStdString();
    testsupport::writeFile(garbage, "<<< not a user model");
    Simulation sim;
    SimulationCascade c(&sim);
    c.SetSceneModel(simtest::kitchen());
    c.SetScenarioModel(simtest::reachScenario());
    c.AddVirtualUserModel(simtest::normalUser());
    c.AddVirtualUserModel(garbage);
    c.AddVirtualUserModel(simtest::limitedUser());
    c.SetDesignReportFolder(tmp.filePath("reports").toStdString());
    // Run succeeds even though one user model cannot be loaded.
    ASSERT_TRUE(c.Run());
    // The file name is the scene's name inside the chosen report folder.
    const std::string path = tmp.filePath("reports/Kitchen.xml").toStdString();
    EXPECT_EQ(c.GetWrittenReportFile(), path);

    DesignReport r;
    ASSERT_TRUE(r.LoadFromXmlFile(path));
    EXPECT_EQ(r.GetName(), "Kitchen");
    ASSERT_EQ(r.GetNumScenarios(), 1);
    const DesignReport::ScenarioRuns& s = r.GetScenario(0);
    EXPECT_EQ(s.name, "Reach the kitchen shelves");
    EXPECT_EQ(s.description, "Look at the shelves, then reach each shelf with the right hand");
    EXPECT_EQ(s.file, simtest::reachScenario());
    ASSERT_EQ(s.users.size(), 3u);
    EXPECT_EQ(s.users[0].name, "NormalUser");
    EXPECT_TRUE(s.users[0].succeeded);
    EXPECT_TRUE(s.users[0].failedTask.empty());
    // Four tasks, each needing some motion at 60 steps a second: well above a
    // frame, well below the sum of their time limits (5 + 3 x 8 = 29 s).
    EXPECT_GT(s.users[0].duration, 0.1);
    EXPECT_LT(s.users[0].duration, 29.0);
    // Durations are written with ten significant digits.
    EXPECT_NEAR(s.users[0].duration, c.GetDurations()[0], 1e-8);

    // The user's name comes from the file's base name even when the file does not load. Its
    // duration is then 0.
    EXPECT_EQ(s.users[1].name, "Garbage");
    EXPECT_FALSE(s.users[1].succeeded);
    EXPECT_DOUBLE_EQ(s.users[1].duration, 0.0);
    EXPECT_EQ(s.users[1].feedback, "The user model could not be loaded.");

    EXPECT_EQ(s.users[2].name, "LimitedShoulderUser");
    EXPECT_FALSE(s.users[2].succeeded);
    EXPECT_EQ(s.users[2].failedTask, "ReachTopShelf");
    EXPECT_EQ(s.users[2].feedback.rfind("Right hand cannot reach 'Top shelf'", 0), 0u);
    // The limited user moves for a while before the failing task stops the run.
    EXPECT_GT(s.users[2].duration, 0.0);
}

// A variant keeps the scene's name (the scenario asks for "Kitchen"); its file
// name tells the design apart, in the report and in the default file name.
TEST(DesignReport, VariantOfASceneIsNamedByItsFile)
{
    QTemporaryDir tmp;
    Simulation sim;
    SimulationCascade c(&sim);
    c.SetSceneModel(simtest::data("SceneModels/KitchenLowerShelves.xml"));
    c.SetScenarioModel(simtest::reachScenario());
    c.AddVirtualUserModel(simtest::data("UserModels/missing.usi"));
    c.SetDesignReportFolder(tmp.path().toStdString());
    ASSERT_TRUE(c.Run());
    // The name is the scene name followed by the scene file's base name in brackets. The default
    // file name is built from it.
    EXPECT_EQ(c.GetDesignReport().GetName(), "Kitchen (KitchenLowerShelves)");
    EXPECT_EQ(c.GetWrittenReportFile(), tmp.filePath("Kitchen (KitchenLowerShelves).xml").toStdString());
}

TEST(DesignReport, CascadeKeepsOtherScenariosOfTheSameDesign)
{
    QTemporaryDir tmp;
    const std::string path = tmp.filePath("k.xml").toStdString();
    // Each call builds a fresh simulation and cascade, so the runs share only the report file at
    // the same path.
    auto cascadeInto = [&](const std::string& file) {
        Simulation sim;
        SimulationCascade c(&sim);
        c.SetSceneModel(simtest::kitchen());
        c.SetScenarioModel(simtest::reachScenario());
        c.AddVirtualUserModel(simtest::data("UserModels/missing.usi"));
        c.SetDesignReportFile(file);
        EXPECT_TRUE(c.Run());
        EXPECT_EQ(c.GetWrittenReportFile(), file);
    };

    // Same design: the walk stays, the reach is added.
    DesignReport same("Kitchen");
    same.SetScenario(scenario("Walk", "Walk to the door", {run("A", true, 12.0)}));
    ASSERT_TRUE(same.SaveToXmlFile(path));
    cascadeInto(path);
    DesignReport r;
    ASSERT_TRUE(r.LoadFromXmlFile(path));
    ASSERT_EQ(r.GetNumScenarios(), 2);
    EXPECT_DOUBLE_EQ(r.GetDuration("Walk", "A"), 12.0);
    // The missing user model is recorded as a failed run under the reach scenario.
    EXPECT_FALSE(r.HasSucceeded("Reach the kitchen shelves", "missing"));

    // Another design's report is replaced, not mixed in.
    DesignReport other("Bathroom");
    other.SetScenario(scenario("Walk", "", {run("A", true, 1.0)}));
    ASSERT_TRUE(other.SaveToXmlFile(path));
    cascadeInto(path);
    ASSERT_TRUE(r.LoadFromXmlFile(path));
    // Only the Kitchen reach is left; the Bathroom walk is not carried over.
    EXPECT_EQ(r.GetName(), "Kitchen");
    EXPECT_EQ(r.GetNumScenarios(), 1);

    // A broken file at the place is replaced too.
    testsupport::writeFile(path, "<DesignReport design=");
    cascadeInto(path);
    ASSERT_TRUE(r.LoadFromXmlFile(path));
    EXPECT_EQ(r.GetNumScenarios(), 1);
}

TEST(DesignReport, CascadeThatCannotWriteSaysSo)
{
    QTemporaryDir tmp;
    Simulation sim;
    SimulationCascade c(&sim);
    c.SetSceneModel(simtest::kitchen());
    c.SetScenarioModel(simtest::reachScenario());
    c.AddVirtualUserModel(simtest::data("UserModels/missing.usi"));
    // The report cannot be saved to a folder. Run still returns true, no written file is reported,
    // and the last error code is set to "0180".
    c.SetDesignReportFile(tmp.path().toStdString());   // a folder
    EXPECT_TRUE(c.Run());
    EXPECT_TRUE(c.GetWrittenReportFile().empty());
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0180");
}

}  // namespace

namespace {

// Filled by the GUI callback, one entry per call, with the settings in force at that moment.
struct Seen {
    std::vector<int> levels;
    std::vector<double> avoidance;
};

// The first argument is the pointer given to SetGuiCallback. The other arguments are ignored,
// since only the process-wide settings during the run matter here.
void seeSettings(void* w, int, double, const std::vector<int>&)
{
    Seen* seen = static_cast<Seen*>(w);
    seen->levels.push_back(SimKernelObject::GetSimulationLevel());
    seen->avoidance.push_back(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance]);
}

// The cascade runs at its own level and collision avoidance and gives the
// process its own back, also when the scene does not load.
TEST(Cascade, SettingsHoldForTheRunOnly)
{
    // The scene that does not load checks that the settings are restored on the failure path too,
    // where Run returns false.
    for (const bool sceneLoads : {true, false}) {
        // Process-wide settings before the run, which must be restored afterwards.
        SimKernelObject::SetSimulationLevel(2);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
        QTemporaryDir tmp;
        Simulation sim;
        SimulationCascade c(&sim);
        Seen seen;
        c.SetGuiCallback(&seen, &seeSettings);
        c.SetSceneModel(sceneLoads ? simtest::kitchen() : simtest::data("SceneModels/none.xml"));
        c.SetScenarioModel(simtest::reachScenario());
        c.AddVirtualUserModel(simtest::data("UserModels/missing.usi"));
        c.SetDesignReportFolder(tmp.path().toStdString());
        // The cascade's own level and avoidance setting, which must be in force at every callback.
        c.SetSimulationLevel(0);
        c.SetCollisionAvoidance(true);
        EXPECT_EQ(c.Run(), sceneLoads);
        // Even when the scene fails to load, the callback is called at least once.
        ASSERT_FALSE(seen.levels.empty());
        for (size_t i = 0; i < seen.levels.size(); ++i) {
            EXPECT_EQ(seen.levels[i], 0) << i;
            EXPECT_DOUBLE_EQ(seen.avoidance[i], 1.0) << i;
        }
        EXPECT_EQ(SimKernelObject::GetSimulationLevel(), 2);
        EXPECT_DOUBLE_EQ(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance], 0.0);
    }
    // This puts the level back to 1 for later tests.
    SimKernelObject::SetSimulationLevel(1);
}

}  // namespace

namespace {

// The shipped demo: both kitchen designs for the three motor users over the
// reach scenario; only the lower shelves let the limited shoulder reach the top.
TEST(DesignReport, ShippedDemoReportsLoad)
{
    // Reports are indexed in the order they are parsed: the kitchen is 0 and the lower shelves are
    // 1.
    DesignReporter reporter;
    ASSERT_TRUE(reporter.ParseReportFromXml(simtest::data("DesignReports/Kitchen.xml")));
    ASSERT_TRUE(reporter.ParseReportFromXml(simtest::data("DesignReports/Kitchen (KitchenLowerShelves).xml")));
    const std::string reach = "Reach the kitchen shelves";
    const std::string walk = "Walk to the kitchen door and back";
    // The scenario lists of both reports are merged and sorted by name.
    EXPECT_EQ(reporter.GetScenarioList(), (std::vector<std::string>{reach, walk}));
    EXPECT_EQ(reporter.GetVUMList(reach),
              (std::vector<std::string>{"LimitedShoulderUser", "NormalUser", "WeakArmsUser"}));
    EXPECT_EQ(reporter.GetReport(0)->GetName(), "Kitchen");
    EXPECT_EQ(reporter.GetReport(1)->GetName(), "Kitchen (KitchenLowerShelves)");
    EXPECT_FALSE(reporter.GetReport(0)->HasSucceeded(reach, "LimitedShoulderUser"));
    EXPECT_TRUE(reporter.GetReport(1)->HasSucceeded(reach, "LimitedShoulderUser"));
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(reporter.GetReport(r)->HasSucceeded(reach, "NormalUser")) << r;
        EXPECT_TRUE(reporter.GetReport(r)->HasSucceeded(reach, "WeakArmsUser")) << r;
        // Every demo user walks to the door and back in both kitchens.
        for (const char* user : {"LimitedShoulderUser", "NormalUser", "WeakArmsUser"})
            EXPECT_TRUE(reporter.GetReport(r)->HasSucceeded(walk, user)) << r << user;
    }
}

}  // namespace
