// The three files in ./Config: the configured parameter list, the default
// capability values and the disability texts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KnownNames.h"
#include "ShippedFiles.h"

using namespace shipped;

namespace {

const std::string kParameters = repoPath("Config/Orvane_Parameters.xml");
const std::string kDefaults = repoPath("Config/default_Values.ini");
const std::string kDisabilities = repoPath("Config/disabilities_info.ini");

// The root must be Features, and each child must be a Parameter holding only text. The names must
// match known::allParameterNames one for one.
TEST(ParameterList, IsFeaturesWithOneTextOnlyParameterPerKnownName)
{
    const XmlDocument doc = readXml(kParameters);
    ASSERT_EQ(doc.error, "");
    EXPECT_EQ(doc.root.name, "Features");
    // A multiset keeps repeated names, so count() can find a name configured twice.
    std::multiset<std::string> listed;
    for (const auto& child : doc.root.children) {
        EXPECT_EQ(child.name, "Parameter") << "line " << child.line;
        EXPECT_TRUE(child.children.empty()) << child.text << " holds an element";
        listed.insert(child.text);
    }
    const std::set<std::string> known = known::allParameterNames();
    // Iterating the multiset visits a duplicated name once per copy, so it is reported that many
    // times.
    for (const auto& name : listed) {
        EXPECT_EQ(known.count(name), 1u) << "unknown parameter '" << name << "'";
        EXPECT_EQ(listed.count(name), 1u) << "listed twice: " << name;
    }
    // The reverse check: every known name must appear in the file.
    for (const auto& name : known) EXPECT_EQ(listed.count(name), 1u) << "not configured: " << name;
}

// The default values the exporter starts every user from. Units and values
// of every key; a missing key would silently give the built-in default.
struct DefaultEntry {
    const char* section;
    const char* key;
    const char* expected;  // text for units, number for values
};

// Six strength sections give two entries each and two forearm sections give two each, 16 in all.
// The values are compared as exact text, so "335.0" would not match "335".
std::vector<DefaultEntry> expectedDefaults()
{
    std::vector<DefaultEntry> e;
    for (const char* sec : {"pullForce", "pushForce", "inForce", "outForce", "elbowTorque", "shoulderTorque"}) {
        e.push_back({sec, "Unit", "N"});
        e.push_back({sec, "Value", "335"});
    }
    for (const char* sec : {"hand_supination", "hand_pronation"}) {
        e.push_back({sec, "Unit", "degrees"});
        e.push_back({sec, "Value", "-1"});
    }
    return e;
}

// Only joints whose unit is not "degrees" appear in 'units'.
struct JointGroup {
    const char* section;
    std::vector<std::pair<const char*, double>> joints;
    std::map<std::string, std::string> units;  // exceptions to "degrees"
};

// The table holds eleven literal groups, then four finger groups and five toe groups, 20 sections
// in all.
std::vector<JointGroup> jointGroups()
{
    std::vector<JointGroup> g = {
        {"thumb",
         {{"flexionA", 35}, {"extensionA", 0}, {"abductionA", 35}, {"adductionA", 0}, {"flexionB", 35},
          {"extensionB", 35}, {"abductionB", 35}, {"adductionB", 0}, {"flexionC", 90}, {"hyperExtensionC", 10}},
         {}},
        {"wrist", {{"flexion", 55}, {"extension", 47.5}, {"radialDeviation", 27.5}, {"ulnarDeviation", 35}}, {}},
        {"forearm", {{"pronation", 85}, {"supination", 85}}, {}},
        {"elbow", {{"flexion", 142.5}, {"hyperExtension", 10}}, {}},
        {"shoulder",
         {{"flexion", 160}, {"extension", 40}, {"abduction", 85}, {"adduction", 30}, {"internalRotation", 80},
          {"externalRotation", 45}},
         {}},
        {"hip",
         {{"abduction", 37.5}, {"adduction", 25}, {"flexion", 135}, {"extension", 10}, {"internalRotation", 40},
          {"externalRotation", 40}, {"flexionTorque", 135}, {"extensionTorque", 10}},
         {{"flexionTorque", "Nm"}, {"extensionTorque", "Nm"}}},
        {"thigh", {{"flexion", -1}, {"extension", -1}}, {}},
        {"knee",
         {{"flexion", 135}, {"hyperExtension", 7.5}, {"flexionForce", 783}, {"extensionForce", 783}},
         {{"flexionForce", "N"}, {"extensionForce", "N"}}},
        {"ankle", {{"dorsiFlexion", 25}, {"plantarFlexion", 45}, {"eversion", 32.5}, {"inversion", 30}}, {}},
        {"neck",
         {{"flexion", 40}, {"extension", 40}, {"leftLateralFlexion", 45}, {"rightLateralFlexion", 45},
          {"leftLateralRotation", 70}, {"rightLateralRotation", 70}},
         {}},
        {"spinalColumn",
         {{"flexion", 90}, {"extension", 30}, {"leftLateralFlexion", 25}, {"rightLateralFlexion", 25},
          {"leftLateralRotation", 30}, {"rightLateralRotation", 30}},
         {}},
    };
    // All four fingers expect the same six joints and values.
    for (const char* finger : {"index_finger", "middle_finger", "ring_finger", "baby_finger"})
        g.push_back({finger,
                     {{"flexionA", 85}, {"hyperExtensionA", 0}, {"flexionB", 90}, {"hyperExtensionB", 0},
                      {"flexionC", 90}, {"hyperExtensionC", 10}},
                     {}});
    for (const char* toe : {"footToe_1", "footToe_2", "footToe_3", "footToe_4", "footToe_5"})
        g.push_back({toe, {{"flexion", 35}, {"extension", 35}}, {}});
    return g;
}

// readIni must accept the whole file without an error.
TEST(DefaultValues, FileIsStrictIni)
{
    const IniFile ini = readIni(kDefaults);
    EXPECT_EQ(ini.error, "");
}

TEST(DefaultValues, StrengthAndForearmEntries)
{
    for (const auto& e : expectedDefaults())
        EXPECT_EQ(profileString(kDefaults, e.section, e.key), e.expected) << e.section << "/" << e.key;
}

// Keys are the joint name plus "_Unit" or "_Value". For example, hip/flexionTorque_Unit must read
// "Nm" and hip/flexionTorque_Value must equal 135. Values are compared as numbers, so "135.0" also
// passes, but an unparsable value stops the test at the ASSERT.
TEST(DefaultValues, JointGroupsHoldEveryUnitAndValue)
{
    for (const auto& g : jointGroups()) {
        for (const auto& [joint, value] : g.joints) {
            const std::string base(joint);
            auto unit = g.units.count(base) ? g.units.at(base) : std::string("degrees");
            EXPECT_EQ(profileString(kDefaults, g.section, base + "_Unit"), unit) << g.section << "/" << base;
            const auto text = profileString(kDefaults, g.section, base + "_Value");
            const auto v = strictNumber(text);
            ASSERT_TRUE(v.has_value()) << g.section << "/" << base << " = '" << text << "'";
            EXPECT_DOUBLE_EQ(*v, value) << g.section << "/" << base;
        }
    }
}

// Gait entries are checked as numbers, the dexterity flags as the literal text "1", and the
// lowercase "_value" keys as unit text.
TEST(DefaultValues, GaitAndDexterity)
{
    const std::vector<std::pair<const char*, double>> gait = {
        {"stepLength", 0.75}, {"stepWidth", -1}, {"strideLength", 1.58}, {"footContact", -1}, {"gaitCycle", -1},
        {"cadence", 112},     {"velocity", 82},  {"doubleSupport", 20},  {"asymmetry", 1},    {"weightShift", -1}};
    for (const auto& [key, value] : gait) {
        const auto v = strictNumber(profileString(kDefaults, "gait", key));
        ASSERT_TRUE(v.has_value()) << key;
        EXPECT_DOUBLE_EQ(*v, value) << key;
    }
    for (const char* key : {"htt_rms", "htt_t", "htt_wN", "htt_wP", "htt_wZ", "htt_z", "f_a", "f_b"})
        EXPECT_EQ(profileString(kDefaults, "dexterity", key), "1") << key;
    const std::vector<std::pair<const char*, const char*>> units = {
        {"htt_rms_value", "mm"},      {"htt_z_value", "sec"},       {"htt_wz_value", "rad/sec"},
        {"htt_wp_value", "rad/sec"}, {"htt_wn_value", "rad/sec"}, {"htt_t_value", "sec"}};
    for (const auto& [key, unit] : units) EXPECT_EQ(profileString(kDefaults, "dexterity", key), unit) << key;
}

// The set gathers the ten fixed names and the 20 joint sections. Every section in the file must be
// one of them, and the section count must equal the set's size.
TEST(DefaultValues, EverySectionIsOneTheExporterReads)
{
    std::set<std::string> expected = {"pullForce", "pushForce", "inForce", "outForce", "elbowTorque",
                                      "shoulderTorque", "hand_supination", "hand_pronation", "gait",
                                      "dexterity"};
    for (const auto& g : jointGroups()) expected.insert(g.section);
    const IniFile ini = readIni(kDefaults);
    for (const auto& s : ini.sections) EXPECT_EQ(expected.count(s.name), 1u) << "unread section " << s.name;
    EXPECT_EQ(ini.sections.size(), expected.size());
}

// Each disability named under any modality needs a non-empty type and info that is not "null".
TEST(DisabilityTexts, EveryShippedDisabilityHasTypeAndInfo)
{
    const IniFile ini = readIni(kDisabilities);
    ASSERT_EQ(ini.error, "");
    std::set<std::string> shipped;
    for (const auto& m : known::modalities()) {
        for (const auto& d : m.disabilities) {
            // "Normal" is listed under every modality but enters the set only once.
            shipped.insert(d);
            const std::string type = profileString(kDisabilities, d, "type");
            const std::string info = profileString(kDisabilities, d, "info");
            EXPECT_NE(type, "\x01missing") << d;
            EXPECT_NE(info, "\x01missing") << d;
            EXPECT_FALSE(type.empty() || type == "null") << d;
            EXPECT_FALSE(info.empty() || info == "null") << d;
            // The limit comes from the reader's fixed buffer, as the failure message says.
            EXPECT_LT(info.size(), 1022u) << d << ": the reader's buffer would cut it";
            // "Normal" is skipped here because it belongs to all four folders, so no single folder
            // can match its type.
            if (d != "Normal") {
                EXPECT_EQ(type, m.folder) << d;
            }
        }
    }
    // The reverse check: every section in the file must be a disability some modality lists.
    for (const auto& s : ini.sections) EXPECT_EQ(shipped.count(s.name), 1u) << "no such disability: " << s.name;
}

}  // namespace
