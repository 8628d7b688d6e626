// Reading anthropometric models (QXmlStreamReader).
#include <QDir>

#include "UsermodelTestSupport.h"

using namespace umtest;

namespace {

// Each entry probes one rule of the reader: a weight under notes outside the capability element,
// units "kgr", an unparsable value, a value missing, one that overflows float, a second weight
// with unit "x" inside a limb, and side attributes "left", "Left", "upper-left" and none.
const char* kAnthropometric = R"(<?xml version="1.0" encoding="UTF-8"?>
<anthropometricModel>
  <notes><weight measureUnits="lb" value="500"/></notes>
  <capabililtyModel>
    <general><gender>Male</gender><ageGroup>65+</ageGroup></general>
    <anthropometric>
      <weight measureUnits="kgr" value="72.5"/>
      <stature value="abc"/>
      <headLength measureUnits="mm"/>
      <headBreadth value="1e999"/>
      <upperLimbAnthropometric leftRight="left">
        <forearmHandLength measureUnits="cm" value="44.5"/>
        <weight measureUnits="x" value="1"/>
      </upperLimbAnthropometric>
      <upperLimbAnthropometric leftRight="Left">
        <forearmHandLength measureUnits="cm" value="46"/>
      </upperLimbAnthropometric>
      <lowerLimbAnthropometric leftRight="upper-left">
        <calfCircumference measureUnits="cm" value="36.25"/>
      </lowerLimbAnthropometric>
      <lowerLimbAnthropometric>
        <footLength measureUnits="cm" value="26"/>
      </lowerLimbAnthropometric>
      <waistCircumference measureUnits="cm" value="90"/>
    </anthropometric>
  </capabililtyModel>
</anthropometricModel>
)";

}  // namespace

// Reading rules seen here: a missing value stays -1, an unparsable one becomes 0, and a missing
// unit attribute reads "null". The side goes left when the attribute contains "left",
// case-sensitive; anything else, including no attribute, fills the right side.
TEST(AnthropometricImport, ReadsMeasurementsBySide)
{
    Sandbox box;
    usiXMLExporter e;
    EXPECT_EQ(e.isAnthropometricModelLoaded(), 0);
    // 1 means the document was read; the flag was 0 before any load.
    ASSERT_EQ(e.loadAnthropometricsModel(QString::fromStdString(box.file("a.usi", kAnthropometric))), 1);
    EXPECT_EQ(e.isAnthropometricModelLoaded(), 1);
    const AnthropometricModel& a = Access::anthropometric(e);
    EXPECT_EQ(a.gender, "Male");
    EXPECT_EQ(a.ageGroup, "65+");
    EXPECT_EQ(a.weight.maxValue, 72.5);  // not the 500 outside the capability element
    EXPECT_EQ(a.weight.measureUnits, "kgr");
    EXPECT_EQ(a.stature.maxValue, 0.0);  // unparsable
    EXPECT_EQ(a.stature.measureUnits, "null");
    EXPECT_EQ(a.headLength.measureUnits, "mm");
    EXPECT_EQ(a.headLength.maxValue, -1.0);
    EXPECT_EQ(a.headBreadth.maxValue, 0.0);  // beyond float: unparsable
    EXPECT_EQ(a.leftUpperLimb.forearmHandLength.maxValue, 44.5);
    // The second upper-limb element, "Left", lands on the right side.
    EXPECT_EQ(a.rightUpperLimb.forearmHandLength.maxValue, 46);  // "Left" is not "left"
    EXPECT_EQ(a.leftLowerLimb.calfCircumference.maxValue, 36.25);  // contains "left"
    EXPECT_EQ(a.rightLowerLimb.footLength.maxValue, 26);
    EXPECT_EQ(a.waistCircumference.maxValue, 90);
}

TEST(AnthropometricImport, ValuesAreSinglePrecision)
{
    Sandbox box;
    usiXMLExporter e;
    ASSERT_EQ(e.loadAnthropometricsModel(QString::fromStdString(box.file(
                  "f.usi", "<r><capabililtyModel><anthropometric><stature value=\"163.1\"/>"
                           "</anthropometric></capabililtyModel></r>"))),
              1);
    // 163.1f widened to double differs from the double 163.1, so this exact comparison tells the
    // two precisions apart.
    EXPECT_EQ(Access::anthropometric(e).stature.maxValue, static_cast<double>(163.1f));
}

// A document with capabilityModel instead of capabililtyModel still loads and sets the flag, but
// nothing is filled: weight keeps its -1 default.
TEST(AnthropometricImport, CorrectlySpelledCapabilityElementFillsNothing)
{
    Sandbox box;
    usiXMLExporter e;
    ASSERT_EQ(e.loadAnthropometricsModel(QString::fromStdString(box.file(
                  "c.usi", "<r><capabilityModel><anthropometric><weight value=\"80\"/>"
                           "</anthropometric></capabilityModel></r>"))),
              1);
    EXPECT_EQ(e.isAnthropometricModelLoaded(), 1);
    EXPECT_EQ(Access::anthropometric(e).weight.maxValue, -1.0);
}

// make builds the input inside the case's sandbox and returns its path. result is the expected
// return of loadAnthropometricsModel.
struct AnthropometricCase {
    const char* label;
    std::function<std::string(Sandbox&)> make;
    int result;
    int loaded;  // the flag afterwards
};

class AnthropometricBadInput : public ::testing::TestWithParam<AnthropometricCase> {};

// Fresh sandbox and exporter for each case.
TEST_P(AnthropometricBadInput, GivesACleanResult)
{
    Sandbox box;
    usiXMLExporter e;
    const std::string path = GetParam().make(box);
    EXPECT_EQ(e.loadAnthropometricsModel(QString::fromStdString(path)), GetParam().result);
    EXPECT_EQ(e.isAnthropometricModelLoaded(), GetParam().loaded);
}

namespace {

// n empty elements nested inside the capability element. 200000 levels are refused and 100
// accepted, so the reader's depth limit lies between them.
std::string deep(int n)
{
    std::string s = "<r><capabililtyModel>";
    for (int i = 0; i < n; ++i) s += "<a>";
    for (int i = 0; i < n; ++i) s += "</a>";
    return s + "</capabililtyModel></r>";
}

}  // namespace

// Paths that cannot be opened give 0 with the flag unset. Files that open but are not well-formed
// give 0 with the flag set. Labels become test names, so they must stay valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnthropometricBadInput,
    ::testing::Values(
        AnthropometricCase{"EmptyPath", [](Sandbox&) { return std::string(); }, 0, 0},
        AnthropometricCase{"MissingFile", [](Sandbox& b) { return b.path("none").toStdString(); }, 0, 0},
        AnthropometricCase{"Directory",
                           [](Sandbox& b) {
                               QDir(b.path("")).mkpath("d");
                               return b.path("d").toStdString();
                           },
                           0, 0},
        // Opened, but not XML: the flag is set, the result is 0.
        AnthropometricCase{"ZeroBytes", [](Sandbox& b) { return b.file("z", ""); }, 0, 1},
        AnthropometricCase{"Truncated",
                           [](Sandbox& b) { return b.file("t", std::string(kAnthropometric).substr(0, 300)); }, 0, 1},
        AnthropometricCase{"TwoRoots", [](Sandbox& b) { return b.file("two", "<r/><r/>"); }, 0, 1},
        AnthropometricCase{"MismatchedTags",
                           [](Sandbox& b) { return b.file("m", "<r><capabililtyModel></r>"); }, 0, 1},
        AnthropometricCase{"DuplicateAttributes",
                           [](Sandbox& b) { return b.file("dup", "<r a=\"1\" a=\"2\"/>"); }, 0, 1},
        AnthropometricCase{"DeepNestingIsRefused", [](Sandbox& b) { return b.file("deep", deep(200000)); }, 0, 1},
        AnthropometricCase{"ModerateNesting", [](Sandbox& b) { return b.file("ok", deep(100)); }, 1, 1},
        AnthropometricCase{"EntityBomb",
                           [](Sandbox& b) {
                               // a holds 20 characters and each of b to j refers to the one before
                               // 20 times. Fully expanded, j would be 20^10, about 1.0e13
                               // characters, so the load must return 0.
                               std::string s = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">";
                               std::string prev = "a";
                               for (const char* n : {"b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
                                   s += std::string("<!ENTITY ") + n + " \"";
                                   for (int i = 0; i < 20; ++i) s += "&" + prev + ";";
                                   s += "\">";
                                   prev = n;
                               }
                               s += "]><r><capabililtyModel><general><gender>&j;</gender></general>"
                                    "</capabililtyModel></r>";
                               return b.file("bomb", s);
                           },
                           0, 1},
        // An unresolved external entity is passed over, not an error.
        AnthropometricCase{"ExternalEntityIsNotRead",
                           [](Sandbox& b) {
                               // The external entity is declared but never resolved; the load
                               // still returns 1.
                               return b.file("ext",
                                             "<!DOCTYPE r [<!ENTITY x SYSTEM \"/etc/passwd\">]><r>"
                                             "<capabililtyModel><general><gender>&x;</gender>"
                                             "</general></capabililtyModel></r>");
                           },
                           1, 1},
        AnthropometricCase{"ManyAttributesAreRefused",
                           [](Sandbox& b) {
                               // 100000 attributes on one element make the load fail.
                               std::string s = "<r";
                               for (int i = 0; i < 100000; ++i) s += " a" + std::to_string(i) + "='1'";
                               return b.file("attrs", s + "/>");
                           },
                           0, 1},
        AnthropometricCase{"NulByte",
                           [](Sandbox& b) { return b.file("nul", std::string("<r/>  \0 ", 8)); }, 0, 1}),
    [](const ::testing::TestParamInfo<AnthropometricCase>& info) {
        // The label is used as the instance's name suffix.
        return std::string(info.param.label);
    });

TEST(AnthropometricImport, ExternalEntityNeverReachesTheModel)
{
    Sandbox box;
    usiXMLExporter e;
    e.loadAnthropometricsModel(QString::fromStdString(box.file(
        "ext", "<!DOCTYPE r [<!ENTITY x SYSTEM \"/etc/passwd\">]><r><capabililtyModel><general>"
               "<gender>&x;</gender></general></capabililtyModel></r>")));
    // gender must not hold text from the referenced system file; the probe looks for "root".
    EXPECT_EQ(Access::anthropometric(e).gender.find("root"), std::string::npos);
}

// The bytes handed over from memory read as the file does; a text past the
// 16 MB a file may have is refused like such a file (never read: no flag).
TEST(AnthropometricImport, FromMemoryReadsAsTheFileDoes)
{
    usiXMLExporter e;
    const std::string text(kAnthropometric);
    // The explicit length keeps the whole text, not just up to a first NUL.
    ASSERT_EQ(e.loadAnthropometricsModelData(QByteArray(text.data(), static_cast<int>(text.size()))), 1);
    EXPECT_EQ(e.isAnthropometricModelLoaded(), 1);
    const AnthropometricModel& a = Access::anthropometric(e);
    EXPECT_EQ(a.gender, "Male");
    EXPECT_EQ(a.weight.maxValue, 72.5);
    EXPECT_EQ(a.leftUpperLimb.forearmHandLength.maxValue, 44.5);
    EXPECT_EQ(a.rightLowerLimb.footLength.maxValue, 26);

    // No bytes read like a zero-byte file: read, so the flag is set, but not XML.
    usiXMLExporter empty;
    EXPECT_EQ(empty.loadAnthropometricsModelData(QByteArray()), 0);
    EXPECT_EQ(empty.isAnthropometricModelLoaded(), 1);
    usiXMLExporter huge;
    // One byte over 16 MB, so the data is refused without being read and the flag stays unset.
    QByteArray big(16 * 1024 * 1024 + 1, ' ');
    EXPECT_EQ(huge.loadAnthropometricsModelData(big), 0);
    EXPECT_EQ(huge.isAnthropometricModelLoaded(), 0);
}
