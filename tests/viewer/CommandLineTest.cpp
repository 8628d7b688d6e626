/*
 * Checks the viewer's command-line handling: FindArgument's lookup of the value after a key and
 * the message it prints when the key has none, Parse's gathering of the scenario, scene, vum,
 * avatar and report files, and Viewer::AvatarModelType's choice of model type from a file name.
 * Each case builds ViewerCommandLine from an argv array and captures standard output around the
 * call, so printed warnings are compared exactly and an expected empty string means nothing was
 * printed. The case tables run through gtest parameterised suites named after each case.
 */
#include "Viewer.h"
#include "ViewerCommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One FindArgument case: argc is taken from the size of argv, value is the expected result (""
// when the key yields nothing) and printed is the exact expected stdout.
struct ArgCase {
    const char* name;
    std::vector<const char*> argv;
    const char* key;
    const char* value;
    const char* printed;
};

// gtest finds this overload by argument lookup, so a failing case is shown by its name rather than
// as raw bytes.
void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class FindArgumentTest : public ::testing::TestWithParam<ArgCase> {};

TEST_P(FindArgumentTest, ValueAndMessage)
{
    const ArgCase& c = GetParam();
    // argv holds no trailing null entry, so only the count passed here bounds it.
    ViewerCommandLine line(static_cast<int>(c.argv.size()), c.argv.data());
    // Capture starts after construction, so only output from FindArgument itself is compared.
    testing::internal::CaptureStdout();
    const std::string value = line.FindArgument(c.key);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(out, c.printed);
}

// Traced cases: when the key is the last entry there is nothing after it, so the result is "" and
// the message is printed. When a key repeats, the first value is returned. argv[0] is searched
// like any other slot. The value is simply the next entry, even if it starts with '-'. Keys match
// whole strings, so "-scenes" is not "-scene".
INSTANTIATE_TEST_SUITE_P(
    Cases, FindArgumentTest,
    ::testing::Values(
        ArgCase{"present", {"OrvSim-3D", "-scene", "k.xml"}, "-scene", "k.xml", ""},
        ArgCase{"absent", {"OrvSim-3D", "-avatar", "a.xml"}, "-scene", "", ""},
        ArgCase{"last_without_value", {"OrvSim-3D", "-avatar", "a.xml", "-scene"}, "-scene", "",
                "Invalid argument declaration - parameter for \"-scene\" not specified.\n"},
        ArgCase{"first_match_wins", {"OrvSim-3D", "-vum", "one.usi", "-vum", "two.usi"}, "-vum", "one.usi", ""},
        ArgCase{"key_matches_program_slot", {"-vum", "x.usi"}, "-vum", "x.usi", ""},
        ArgCase{"value_may_look_like_key", {"OrvSim-3D", "-avatar", "-scene"}, "-avatar", "-scene", ""},
        ArgCase{"prefix_is_not_key", {"OrvSim-3D", "-scenes", "k.xml"}, "-scene", "", ""}),
    [](const ::testing::TestParamInfo<ArgCase>& i) { return std::string(i.param.name); });

// A scenario needs a scene: Parse prints the message and empties scenario, but the other keys,
// here the avatar, are still read.
TEST(CommandLineParse, ScenarioWithoutSceneIsReportedAndDropped)
{
    const char* argv[] = {"OrvSim-3D", "-scenario", "r.xml", "-avatar", "a.xml"};
    ViewerCommandLine line(5, argv);
    testing::internal::CaptureStdout();
    const ViewerCommandLine::Files f = line.Parse();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Invalid argument declaration - scenario file requires the declaration of a scene model file.\n");
    EXPECT_EQ(f.scenario, "");
    EXPECT_EQ(f.avatar, "a.xml");
}

// All four keys together print nothing, and each field gets the entry that follows its key.
TEST(CommandLineParse, AllFourKeys)
{
    const char* argv[] = {"OrvSim-3D", "-scenario", "r.xml", "-scene", "k.xml", "-vum", "u.usi", "-avatar", "a.xml"};
    ViewerCommandLine line(9, argv);
    testing::internal::CaptureStdout();
    const ViewerCommandLine::Files f = line.Parse();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(f.avatar, "a.xml");
    EXPECT_EQ(f.vum, "u.usi");
    EXPECT_EQ(f.scene, "k.xml");
    EXPECT_EQ(f.scenario, "r.xml");
}

// The path given to Viewer::AvatarModelType and the Cal3DModule type it must return.
struct TypeCase {
    const char* name;
    const char* path;
    Cal3DModule::ModelType type;
};

// Failures are labelled by the path under test.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.path; }

class AvatarTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(AvatarTypeTest, FromFileName)
{
    EXPECT_EQ(Viewer::AvatarModelType(GetParam().path), GetParam().type);
}

// The cases show that "DefaultWoman" matches only in this exact casing, all lower case or all
// upper case. "woman" alone does not match, and neither does mixed casing such as "DefaultWOMAN".
// "boy" matches lower case ("cowboy"), capitalised or upper case anywhere in the path. Woman is
// tested before boy, and anything else gives eMan.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvatarTypeTest,
    ::testing::Values(TypeCase{"default_woman", "Data/Avatars/DefaultWoman.xml", Cal3DModule::eWoman},
                      TypeCase{"lower_woman", "x/defaultwoman_tall.xml", Cal3DModule::eWoman},
                      TypeCase{"upper_woman", "X/DEFAULTWOMAN.XML", Cal3DModule::eWoman},
                      TypeCase{"boy", "Data/Avatars/DefaultBoy.xml", Cal3DModule::eBoy},
                      TypeCase{"lower_boy", "cowboy.xml", Cal3DModule::eBoy},
                      TypeCase{"upper_boy", "BOY.xml", Cal3DModule::eBoy},
                      TypeCase{"woman_before_boy", "Boy/defaultwoman.xml", Cal3DModule::eWoman},
                      TypeCase{"mixed_case_is_neither", "DefaultWOMAN_bOy.xml", Cal3DModule::eMan},
                      TypeCase{"man", "Data/Avatars/DefaultMan.xml", Cal3DModule::eMan},
                      TypeCase{"woman_alone_is_man", "woman.xml", Cal3DModule::eMan}),
    [](const ::testing::TestParamInfo<TypeCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The report key uses two dashes, so "-report" is not recognised. "--report" as the last entry
// still counts as present but leaves report empty.
TEST(CommandLineParse, ReportFile)
{
    struct {
        std::vector<const char*> argv;
        bool has;
        const char* report;
    } cases[] = {
        {{"OrvSim-3D", "--report", "SimulationReports/r.xml"}, true, "SimulationReports/r.xml"},
        {{"OrvSim-3D", "-scene", "k.xml", "--report", "r.xml"}, true, "r.xml"},
        {{"OrvSim-3D", "--report"}, true, ""},   // no file: main exits with 2
        {{"OrvSim-3D", "-report", "r.xml"}, false, ""},
    };
    for (const auto& c : cases) {
        ViewerCommandLine line(static_cast<int>(c.argv.size()), c.argv.data());
        testing::internal::CaptureStdout();
        const ViewerCommandLine::Files f = line.Parse();
        // The output is discarded; capturing only keeps Parse's messages off the console.
        testing::internal::GetCapturedStdout();
        // The argv size is streamed to help tell which case failed.
        EXPECT_EQ(line.HasKey("--report"), c.has) << c.argv.size();
        EXPECT_EQ(f.report, c.report);
    }
}

}  // namespace
