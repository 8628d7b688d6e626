// The host program's command line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WorkbenchCommandLine.h"

namespace {

// One row of the parse table: the option list without the program name, the expected mode, and the
// expected names, which are compared only when the mode is not Invalid.
struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    WorkbenchCommandLine::Mode mode;
    const char* disability;
    const char* parameter;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// so a failing row is shown by its name instead of a byte dump.
inline void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class WorkbenchCommandLineParse : public ::testing::TestWithParam<LineCase> {};

TEST_P(WorkbenchCommandLineParse, GivesTheModeAndNames)
{
    const LineCase& c = GetParam();
    const WorkbenchCommandLine line = WorkbenchCommandLine::parse(c.arguments);
    // The parser's error text is streamed into the failure message, so an unexpected mode shows
    // why parse chose it.
    EXPECT_EQ(line.mode(), c.mode) << line.error();
    // An Invalid row checks only that an error text exists; its name columns are left empty and
    // never compared.
    if (c.mode == WorkbenchCommandLine::Invalid) {
        EXPECT_FALSE(line.error().empty());
    } else {
        EXPECT_EQ(line.disability(), c.disability);
        EXPECT_EQ(line.parameter(), c.parameter);
    }
}

using M = WorkbenchCommandLine;
// The rows fix these rules. A word after --disability is taken as the value even when it starts
// with "--". --help still keeps names read before it. --silent and --diagnostics each need both
// names, and they cannot be combined. --json is rejected without --diagnostics. --type must be a
// whole number in range: "2x" and 5 fail while 4 passes. The last argument names each instance by
// its row name, which GoogleTest needs to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkbenchCommandLineParse,
    ::testing::Values(
        LineCase{"Nothing", {}, M::Pick, "", ""},
        LineCase{"Window", {"--disability", "Stroke", "--parameter", "Velocity"}, M::Window, "Stroke", "Velocity"},
        LineCase{"EqualsForm", {"--parameter=Gait Cycle", "--disability=Normal"}, M::Window, "Normal", "Gait Cycle"},
        LineCase{"Silent", {"--silent", "--disability", "Spinal Cord Injury", "--parameter", "Step Width"},
                 M::Silent, "Spinal Cord Injury", "Step Width"},
        LineCase{"SilentLast", {"--disability", "A", "--parameter", "B", "--silent"}, M::Silent, "A", "B"},
        LineCase{"ValueLooksLikeAnOption", {"--disability", "--silent", "--parameter", "B"}, M::Window,
                 "--silent", "B"},
        LineCase{"HelpWins", {"--disability", "A", "--help"}, M::Help, "A", ""},
        LineCase{"ShortHelp", {"-h"}, M::Help, "", ""},
        LineCase{"Version", {"--version"}, M::Version, "", ""},
        LineCase{"SilentWithoutNames", {"--silent"}, M::Invalid, "", ""},
        LineCase{"DisabilityAlone", {"--disability", "Stroke"}, M::Invalid, "", ""},
        LineCase{"ParameterAlone", {"--parameter", "Velocity"}, M::Invalid, "", ""},
        LineCase{"MissingValue", {"--disability", "Stroke", "--parameter"}, M::Invalid, "", ""},
        LineCase{"EmptyName", {"--disability=", "--parameter", "Velocity"}, M::Invalid, "", ""},
        LineCase{"Unknown", {"--frobnicate"}, M::Invalid, "", ""},
        LineCase{"Positional", {"Stroke"}, M::Invalid, "", ""},
        LineCase{"FlagWithValue", {"--silent=yes", "--disability", "A", "--parameter", "B"}, M::Invalid, "", ""},
        LineCase{"TypeOutOfRange", {"--disability", "A", "--parameter", "B", "--type", "5"}, M::Invalid, "", ""},
        LineCase{"Diagnostics", {"--diagnostics", "--disability", "Stroke", "--parameter", "Velocity"},
                 M::Diagnostics, "Stroke", "Velocity"},
        LineCase{"DiagnosticsJson", {"--disability=Stroke", "--parameter=Velocity", "--json", "--diagnostics"},
                 M::Diagnostics, "Stroke", "Velocity"},
        LineCase{"DiagnosticsWithoutNames", {"--diagnostics", "--json"}, M::Invalid, "", ""},
        LineCase{"JsonAlone", {"--json", "--disability", "A", "--parameter", "B"}, M::Invalid, "", ""},
        LineCase{"DiagnosticsAndSilent", {"--diagnostics", "--silent", "--disability", "A", "--parameter", "B"},
                 M::Invalid, "", ""},
        LineCase{"TypeNotANumber", {"--disability", "A", "--parameter", "B", "--type", "2x"}, M::Invalid, "", ""}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return i.param.name; });

// --screenshot and --type leave the mode at Window; the prefix is kept verbatim and "4" becomes
// the integer 4.
TEST(WorkbenchCommandLine, ScreenshotOptionsAreKept)
{
    const WorkbenchCommandLine line = WorkbenchCommandLine::parse(
        {"--disability", "Stroke", "--parameter", "Velocity", "--screenshot", "/tmp/x", "--type", "4"});
    EXPECT_EQ(line.mode(), WorkbenchCommandLine::Window);
    EXPECT_EQ(line.screenshotPrefix(), "/tmp/x");
    EXPECT_EQ(line.screenshotType(), 4);
}

TEST(WorkbenchCommandLine, UsageNamesTheOptions)
{
    const std::string usage = WorkbenchCommandLine::usage("fitworkbench");
    for (const char* option :
         {"--disability", "--parameter", "--silent", "--diagnostics", "--json", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The screenshot option works but must stay out of the usage text.
    EXPECT_EQ(usage.find("--screenshot"), std::string::npos);
}

// json() is true only when --json was given; both calls carry valid names so the mode is
// Diagnostics.
TEST(WorkbenchCommandLine, JsonFlagIsKept)
{
    EXPECT_TRUE(WorkbenchCommandLine::parse({"--diagnostics", "--json", "--disability", "A", "--parameter", "B"}).json());
    EXPECT_FALSE(WorkbenchCommandLine::parse({"--diagnostics", "--disability", "A", "--parameter", "B"}).json());
}
