// The generic-model repository, the vision parameter files, hearing and
// cognitive models, anthropometric models and personas.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KnownNames.h"
#include "ShippedFiles.h"
#include "platform/PrivateProfile.h"

using namespace shipped;

namespace {

// Root of the generic-model repository; scannedNames and modelPath both search below
// "<root>/<modality>", so a model may sit at any depth inside its modality folder.
const std::string kRepository = repoPath("Data/Generic VUM Repository");

// When s is shorter than head, compare measures all of s against head and returns non-zero, so the
// result is false; an empty head always matches.
bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool endsWith(const std::string& s, const std::string& tail)
{
    // The size test runs first because s.size() - tail.size() is unsigned and would wrap round if
    // tail were longer than s.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Name list as the repository scan builds it: "GVUM_<name>.usi" anywhere below.
std::multiset<std::string> scannedNames(const std::string& modality, bool* inSubfolder = nullptr)
{
    // A multiset rather than a set, so a disability whose model file appears twice (say in two
    // subfolders) is counted twice and fails the equality check in the caller.
    std::multiset<std::string> names;
    const std::string folder = kRepository + "/" + modality;
    for (const auto& f : listFiles(folder, true)) {
        const std::string n = fileName(f);
        if (!startsWith(n, "GVUM_") || !endsWith(n, ".usi")) continue;
        // Drops the 5-character "GVUM_" prefix and the 4-character ".usi" suffix:
        // "GVUM_Stroke.usi" has 15 characters and substr(5, 6) gives "Stroke". The prefix and
        // suffix cannot overlap, so n.size() is at least 9 here.
        names.insert(n.substr(5, n.size() - 9));
        // The flag is only ever set to true and never cleared, so a caller passing one flag across
        // several modalities learns whether any of them has a model below its top folder.
        if (inSubfolder && f != folder + "/" + n) *inSubfolder = true;
    }
    return names;
}

// Returns the first file in the listing whose name is exactly "GVUM_<d>.usi". It returns an empty
// string when there is no match, and callers pass that straight to readXml.
std::string modelPath(const std::string& modality, const std::string& d)
{
    for (const auto& f : listFiles(kRepository + "/" + modality, true))
        if (fileName(f) == "GVUM_" + d + ".usi") return f;
    return {};
}

// Each modality's scan must equal its known disability list as a multiset: every listed disability
// appears exactly once, with no extra or duplicate model files.
TEST(Repository, EveryModalityOffersExactlyItsDisabilitiesOnce)
{
    bool anySubfolder = false;
    for (const auto& m : known::modalities()) {
        const auto names = scannedNames(m.folder, &anySubfolder);
        std::multiset<std::string> expected(m.disabilities.begin(), m.disabilities.end());
        EXPECT_EQ(names, expected) << m.folder;
    }
    // Needs at least one model inside a subfolder; otherwise a scan that ignored subfolders would
    // still pass.
    EXPECT_TRUE(anySubfolder) << "no generic model in a subfolder: the recursive scan goes untested";
}

// Checks the uiModel / disabilityModel / disability structure that every generic model must carry
// for its own disability name.
TEST(Repository, EveryGenericModelIsAUiModelNamingItsDisability)
{
    for (const auto& m : known::modalities()) {
        for (const auto& d : m.disabilities) {
            SCOPED_TRACE(std::string(m.folder) + "/" + d);
            const XmlDocument doc = readXml(modelPath(m.folder, d));
            ASSERT_EQ(doc.error, "");
            EXPECT_EQ(doc.root.name, "uiModel");
            const XmlNode* dm = doc.root.first("disabilityModel");
            ASSERT_NE(dm, nullptr);
            const auto list = dm->all("disability");
            // The "Normal" model keeps a disabilityModel element but lists no disability inside
            // it.
            if (d == "Normal") {
                EXPECT_TRUE(list.empty());
                continue;
            }
            // Every other model names exactly one disability, and that name must equal the one
            // taken from its file name.
            ASSERT_EQ(list.size(), 1u);
            const XmlNode& dis = *list[0];
            EXPECT_EQ(*dis.attribute("name"), d);
            ASSERT_NE(dis.attribute("ageRelated"), nullptr);
            // The text must be exactly "true" or "false"; other spellings such as "True" or "1"
            // fail.
            EXPECT_TRUE(*dis.attribute("ageRelated") == "true" || *dis.attribute("ageRelated") == "false");
            ASSERT_NE(dis.attribute("typesICF"), nullptr);
            ASSERT_NE(dis.first("disabilityDetails"), nullptr);
            EXPECT_FALSE(dis.first("disabilityDetails")->text.empty());
            const XmlNode* tasks = dis.first("affectedTasks");
            ASSERT_NE(tasks, nullptr);
            // Any number of affectedTask entries is accepted, including none, but each one needs
            // both idTask and name.
            for (const XmlNode* t : tasks->all("affectedTask"))
                EXPECT_TRUE(t->attribute("idTask") && t->attribute("name"));
        }
    }
}

// Run once for each disability in known::modalities()[1]. The tests read these models from the
// "Vision" folder.
class VisionDisability : public ::testing::TestWithParam<std::string> {};

// The generator samples every non-uniform vision parameter over 0..1 and
// reads the blind-spot rows as uniform ranges.
TEST_P(VisionDisability, ParameterFileHasEveryVisionSectionOnTheUnitScale)
{
    // Each vision disability has its own "<name>_parameters.ini" in MSP Data, holding one section
    // per known vision section.
    const std::string path = repoPath("Data/MSP Data/" + GetParam() + "_parameters.ini");
    ASSERT_TRUE(fileExists(path));
    const IniFile ini = readIni(path);
    ASSERT_EQ(ini.error, "");
    for (const auto& v : known::visionSections()) {
        SCOPED_TRACE(v.section);
        const IniSection* s = ini.find(v.section);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->find("d"), nullptr);
        // The "d" key must name a known distribution. The branches below then narrow it to Uniform
        // for range sections and Gaussian for the others.
        EXPECT_EQ(known::distributionNames().count(*s->find("d")), 1u);
        // Range sections are read as uniform min/max bounds. The test requires lo < hi and lo >=
        // 0; integer sections must also hold whole numbers, and other sections must stay at or
        // below 1.
        if (v.range) {
            EXPECT_EQ(*s->find("d"), "Uniform");
            ASSERT_TRUE(s->find("min") && s->find("max"));
            const auto lo = strictNumber(*s->find("min"));
            const auto hi = strictNumber(*s->find("max"));
            ASSERT_TRUE(lo && hi);
            EXPECT_LT(*lo, *hi) << "an empty range has no density";
            EXPECT_GE(*lo, 0.0);
            if (v.integer) {
                // Cross-checks the bounds through the platform's integer profile reader. The
                // default -99 fails the match whenever that reader returns its default, for
                // example when the key is missing.
                EXPECT_EQ(platform::getPrivateProfileInt(v.section, "min", -99, path), static_cast<int>(*lo));
                EXPECT_EQ(platform::getPrivateProfileInt(v.section, "max", -99, path), static_cast<int>(*hi));
                // Requires whole numbers, so the static_cast<int> in the two comparisons above
                // drops no fraction. A min of 2.5 fails here.
                EXPECT_EQ(*lo, std::floor(*lo));
                EXPECT_EQ(*hi, std::floor(*hi));
            } else {
                // Non-integer ranges must lie in 0..1: with lo >= 0 checked above, min=0.2 and
                // max=0.6 passes and max=1.5 fails.
                EXPECT_LE(*hi, 1.0);
            }
        } else {
            // Gaussian sections need a mean in (0, 1] and a standard deviation in (0, 0.5). For
            // example, m=0.8 and s=0.1 passes, while s=0.5 fails.
            EXPECT_EQ(*s->find("d"), "Gaussian");
            ASSERT_TRUE(s->find("m") && s->find("s"));
            const auto m = strictNumber(*s->find("m"));
            const auto sd = strictNumber(*s->find("s"));
            ASSERT_TRUE(m && sd);
            EXPECT_GT(*m, 0.0);
            EXPECT_LE(*m, 1.0) << "decimal acuity and fractions of normal, not logMAR";
            EXPECT_GT(*sd, 0.0);
            EXPECT_LT(*sd, 0.5);
        }
    }
}

TEST_P(VisionDisability, GenericModelDescribesBothEyes)
{
    const XmlDocument doc = readXml(modelPath("Vision", GetParam()));
    ASSERT_EQ(doc.error, "");
    const XmlNode* vision = doc.root.first("capabilityModel")->first("vision");
    ASSERT_NE(vision, nullptr);
    std::set<std::string> sides;
    for (const XmlNode* eye : vision->all("eye")) {
        // Sides are collected into a set, so two "left" eyes collapse into one entry and the final
        // check fails for want of a right eye.
        sides.insert(*eye->attribute("leftRight"));
        // Each eye needs all three measures, each with a strictly numeric maxValue in (0, 1].
        for (const char* e : {"visualAcuity", "contrastSensitivity", "glareSensitivity"}) {
            const XmlNode* n = eye->first(e);
            ASSERT_NE(n, nullptr) << e;
            const auto v = strictNumber(*n->attribute("maxValue"));
            ASSERT_TRUE(v);
            EXPECT_GT(*v, 0.0);
            EXPECT_LE(*v, 1.0);
        }
        const XmlNode* spectral = eye->first("spectralSensitivity");
        ASSERT_NE(spectral, nullptr);
        for (const char* a : {"longValue", "middleValue", "shortValue"})
            EXPECT_TRUE(spectral->attribute(a) && strictNumber(*spectral->attribute(a))) << a;
        // Blind-spot elements are optional. When one is present, both bounds must parse and min <=
        // max, so a zero-width range such as 0..0 passes here.
        for (const char* e : {"blindSpotArea", "blindSpotSize", "blindSpotOpacity", "blindSpotCount"}) {
            if (const XmlNode* n = eye->first(e)) {
                const auto lo = strictNumber(*n->attribute("minValue"));
                const auto hi = strictNumber(*n->attribute("maxValue"));
                ASSERT_TRUE(lo && hi) << e;
                EXPECT_LE(*lo, *hi) << e;
            }
        }
    }
    EXPECT_EQ(sides, (std::set<std::string>{"left", "right"}));
}

// Test names keep only alphanumeric characters, because gtest rejects parameter names with spaces
// or punctuation; a parameter "Low Vision-2" would become "LowVision2".
INSTANTIATE_TEST_SUITE_P(Shipped, VisionDisability, ::testing::ValuesIn(known::modalities()[1].disabilities),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

// Thresholds (dB HL) per ear at the six bands, from a hearing model.
std::map<std::string, std::vector<double>> thresholds(const XmlNode& root)
{
    // Maps each leftRight value to six thresholds in the band order 250, 500, 1000, 2000, 4000 and
    // 8000 Hz.
    std::map<std::string, std::vector<double>> out;
    const XmlNode* hearing = root.first("capabilityModel") ? root.first("capabilityModel")->first("hearing") : nullptr;
    // Without capabilityModel or hearing the map is empty, which the callers' size checks catch.
    if (!hearing) return out;
    for (const XmlNode* ear : hearing->all("ear")) {
        std::vector<double>& t = out[*ear->attribute("leftRight")];
        // Pre-fills all six bands with NaN, so a band absent from the file stays NaN and
        // BothEarsHaveAllSixBands can report it. A second ear with the same side resets and
        // overwrites the first.
        t.assign(6, std::nan(""));
        const XmlNode* freqs = ear->first("frequencies");
        if (!freqs) continue;
        // A frequency element with hertz="2000" and dBHL meanValue="30" stores 30 at index 3.
        // Hertz values outside this list are ignored.
        const int bands[] = {250, 500, 1000, 2000, 4000, 8000};
        for (const XmlNode* f : freqs->all("frequency")) {
            const auto hz = strictNumber(*f->attribute("hertz"));
            const XmlNode* db = f->first("dBHL");
            if (!hz || !db || !db->attribute("meanValue")) continue;
            const auto v = strictNumber(*db->attribute("meanValue"));
            for (int k = 0; k < 6; ++k)
                if (*hz == bands[k] && v) t[k] = *v;
        }
    }
    return out;
}

TEST(HearingModels, BothEarsHaveAllSixBands)
{
    // Uses modalities()[2]; models are looked up in the "Hearing" folder.
    for (const auto& d : known::modalities()[2].disabilities) {
        SCOPED_TRACE(d);
        const XmlDocument doc = readXml(modelPath("Hearing", d));
        ASSERT_EQ(doc.error, "");
        const auto t = thresholds(doc.root);
        // Exactly two distinct sides; the test relies on their names only through the per-side
        // loop.
        ASSERT_EQ(t.size(), 2u);
        for (const auto& [side, values] : t) {
            for (double v : values) {
                EXPECT_FALSE(std::isnan(v)) << side << " ear misses a band";
                // Each threshold must be a number in -10..120 dB HL, which also rejects NaN
                // through the check above.
                EXPECT_GE(v, -10.0);
                EXPECT_LE(v, 120.0);
            }
        }
    }
}

// ISO 7029 medians, men and women, at 60 and 70 years: the shipped models
// carry the mean of the two sexes.
TEST(HearingModels, PresbycusisFollowsTheIso7029Medians)
{
    // The values run in the same band order as thresholds(). At 4000 Hz for age 60, the expected
    // threshold is (28 + 16) / 2 = 22 dB, within 0.25.
    const std::vector<double> men60 = {5, 6, 7, 12, 28, 39}, women60 = {5, 6, 7, 11, 16, 26};
    const std::vector<double> men70 = {8, 9, 10, 19, 43, 59}, women70 = {8, 9, 10, 16, 24, 41};
    for (const auto& [name, men, women] :
         {std::make_tuple("Presbycusis 60", men60, women60), std::make_tuple("Presbycusis 70", men70, women70)}) {
        const auto t = thresholds(readXml(modelPath("Hearing", name)).root);
        for (const char* side : {"left", "right"}) {
            ASSERT_EQ(t.count(side), 1u);
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(t.at(side)[k], (men[k] + women[k]) / 2.0, 0.25) << name << " " << side << " band " << k;
        }
    }
    // Loss grows with age at every band.
    const auto t60 = thresholds(readXml(modelPath("Hearing", "Presbycusis 60")).root);
    const auto t70 = thresholds(readXml(modelPath("Hearing", "Presbycusis 70")).root);
    // Compares only the left ear. The right ear is bound to the medians by the loop above, so it
    // rises too.
    for (int k = 0; k < 6; ++k) EXPECT_GT(t70.at("left")[k], t60.at("left")[k]);
}

// Every ACT-RParameter needs non-empty module, name and relatedICF, plus default and overlay
// children with measureUnits and a strictly numeric value. ASSERTs here end only this helper, not
// the calling test.
void expectActrModel(const XmlNode& root, bool needsParameters)
{
    const XmlNode* model = root.first("ACT-RModel");
    ASSERT_NE(model, nullptr);
    const auto params = model->all("ACT-RParameter");
    if (needsParameters) {
        // With needsParameters, at least three parameters are required; without it, an ACT-RModel
        // with none passes.
        EXPECT_GE(params.size(), 3u);
    }
    for (const XmlNode* p : params) {
        for (const char* a : {"module", "name", "relatedICF"}) {
            ASSERT_NE(p->attribute(a), nullptr) << a;
            EXPECT_FALSE(p->attribute(a)->empty()) << a;
        }
        for (const char* c : {"default", "overlay"}) {
            const XmlNode* n = p->first(c);
            ASSERT_NE(n, nullptr) << c;
            ASSERT_TRUE(n->attribute("measureUnits") && n->attribute("value")) << c;
            EXPECT_TRUE(strictNumber(*n->attribute("value"))) << *p->attribute("name") << " " << c;
        }
    }
}

TEST(CognitiveModels, CarryActRParametersWithDefaultAndOverlay)
{
    // Uses modalities()[3], looked up in the "Cognitive" folder; every model needs at least three
    // parameters.
    for (const auto& d : known::modalities()[3].disabilities) {
        SCOPED_TRACE(d);
        const XmlDocument doc = readXml(modelPath("Cognitive", d));
        ASSERT_EQ(doc.error, "");
        expectActrModel(doc.root, true);
    }
    // The impairment shows in the overlay; normal cognition keeps the defaults.
    const XmlDocument normal = readXml(modelPath("Cognitive", "Normal"));
    // Values are compared as text, so "1" against "1.0" counts as a change even though the numbers
    // are equal.
    for (const XmlNode* p : normal.root.first("ACT-RModel")->all("ACT-RParameter"))
        EXPECT_EQ(*p->first("default")->attribute("value"), *p->first("overlay")->attribute("value"));
    const XmlDocument mci = readXml(modelPath("Cognitive", "Mild Cognitive Impairment"));
    int changed = 0;
    for (const XmlNode* p : mci.root.first("ACT-RModel")->all("ACT-RParameter"))
        changed += *p->first("default")->attribute("value") != *p->first("overlay")->attribute("value");
    EXPECT_GT(changed, 0);
}

// Measurements expected directly under the anthropometric element; kUpper and kLower are checked
// inside each left and right limb element.
const std::vector<std::string> kBody = {"weight", "stature", "headLength", "headBreadth",
                                        "sittingHeight", "bideltoidBreadth", "waistCircumference"};
const std::vector<std::string> kUpper = {"shoulderElbowLength", "forearmHandLength", "bicepsCircumferenceRelaxed",
                                         "forearmCircumferenceFlexed"};
const std::vector<std::string> kLower = {"ankleHeight",       "hipBreadth",  "kneeHeightSitting",
                                         "buttockKneeLength", "footLength",  "footBreadth",
                                         "thighCircumference", "calfCircumference"};

// Looks only at the first child with each name. It must carry measureUnits and a strictly numeric
// value above zero; units are not checked.
void expectMeasurements(const XmlNode& parent, const std::vector<std::string>& names)
{
    for (const auto& n : names) {
        const XmlNode* e = parent.first(n);
        ASSERT_NE(e, nullptr) << n;
        ASSERT_TRUE(e->attribute("measureUnits") && e->attribute("value")) << n;
        const auto v = strictNumber(*e->attribute("value"));
        ASSERT_TRUE(v) << n;
        EXPECT_GT(*v, 0.0) << n;
    }
}

TEST(AnthropometricModels, AWomanAndAManWithEveryMeasurement)
{
    std::set<std::string> genders;
    // A non-recursive listing in which only "Anthropometric_" files count. Persona files share
    // this folder and are checked by the Personas test.
    for (const auto& f : listFiles(repoPath("Data/Anthropometric Models"), false)) {
        if (!startsWith(fileName(f), "Anthropometric_")) continue;
        SCOPED_TRACE(fileName(f));
        const XmlDocument doc = readXml(f);
        ASSERT_EQ(doc.error, "");
        // The reader looks for this exact (misspelt) element below the root.
        const XmlNode* cap = doc.root.first("capabililtyModel");
        ASSERT_NE(cap, nullptr);
        const XmlNode* general = cap->first("general");
        ASSERT_NE(general, nullptr);
        ASSERT_TRUE(general->first("gender") && general->first("ageGroup"));
        // Gender text from every file is collected. The final check needs exactly the two values
        // Female and Male, with no others.
        genders.insert(general->first("gender")->text);
        const XmlNode* a = cap->first("anthropometric");
        ASSERT_NE(a, nullptr);
        expectMeasurements(*a, kBody);
        for (const char* tag : {"upperLimbAnthropometric", "lowerLimbAnthropometric"}) {
            std::set<std::string> sides;
            for (const XmlNode* limb : a->all(tag)) {
                sides.insert(*limb->attribute("leftRight"));
                // The limb list is chosen by tag; both tags need a left and a right element.
                expectMeasurements(*limb, std::string(tag) == "upperLimbAnthropometric" ? kUpper : kLower);
            }
            EXPECT_EQ(sides, (std::set<std::string>{"left", "right"})) << tag;
        }
        const double stature = *strictNumber(*a->first("stature")->attribute("value"));
        const double sitting = *strictNumber(*a->first("sittingHeight")->attribute("value"));
        // Stature must lie strictly between 140 and 200, and sitting height must be smaller than
        // stature.
        EXPECT_GT(stature, 140.0);
        EXPECT_LT(stature, 200.0);
        EXPECT_LT(sitting, stature);
    }
    EXPECT_EQ(genders, (std::set<std::string>{"Female", "Male"}));
}

TEST(Personas, TwoCompleteUsersInTheGenericModelFormat)
{
    int personas = 0;
    // Personas share the anthropometric folder and are picked out by their "Persona_" prefix.
    for (const auto& f : listFiles(repoPath("Data/Anthropometric Models"), false)) {
        if (!startsWith(fileName(f), "Persona_")) continue;
        ++personas;
        SCOPED_TRACE(fileName(f));
        const XmlDocument doc = readXml(f);
        ASSERT_EQ(doc.error, "");
        EXPECT_EQ(doc.root.name, "uiModel");
        ASSERT_NE(doc.root.first("disabilityModel"), nullptr);
        // Unlike the generic "Normal" model, a persona must list at least one disability.
        EXPECT_GE(doc.root.first("disabilityModel")->all("disability").size(), 1u);
        const XmlNode* cap = doc.root.first("capabilityModel");
        ASSERT_NE(cap, nullptr);
        for (const char* part : {"motor", "vision", "hearing"}) EXPECT_NE(cap->first(part), nullptr) << part;
        // thresholds() keys by side, so this requires exactly two distinct ear sides in the
        // hearing model.
        EXPECT_EQ(thresholds(doc.root).size(), 2u);
        expectActrModel(doc.root, true);
    }
    EXPECT_GE(personas, 2);
}

// Every XML document shipped under ./Config and ./Data is well formed and has
// the root its reader expects.
TEST(ShippedXml, EveryDocumentIsWellFormedWithItsRoot)
{
    // Starts from the config parameters file and adds every .usi and .xml file found at any depth
    // under the two data folders.
    std::vector<std::string> files = {repoPath("Config/Orvane_Parameters.xml")};
    for (const char* folder : {"Data/Generic VUM Repository", "Data/Anthropometric Models"})
        for (const auto& f : listFiles(repoPath(folder), true))
            if (endsWith(f, ".usi") || endsWith(f, ".xml")) files.push_back(f);
    // A lower bound of 20, so a wrong repoPath that leaves the listings empty cannot pass
    // vacuously.
    EXPECT_GE(files.size(), 20u);
    for (const auto& f : files) {
        const XmlDocument doc = readXml(f);
        EXPECT_EQ(doc.error, "") << f;
        const std::string n = fileName(f);
        // Only prefixed files have their root checked; the others, including the config file, must
        // only parse without error.
        if (startsWith(n, "GVUM_") || startsWith(n, "Persona_")) {
            EXPECT_EQ(doc.root.name, "uiModel") << f;
        }
        if (startsWith(n, "Anthropometric_")) {
            EXPECT_EQ(doc.root.name, "anthropometricModel") << f;
        }
    }
}

TEST(ShippedFolders, OutputAndDialogFoldersExist)
{
    // Only existence is required; these folders may be empty.
    for (const char* folder : {"Data/Exported Models", "Data/Anthropometric Models", "Data/Postures",
                               "Data/DesignReports", "Data/MSP Data"})
        EXPECT_TRUE(folderExists(repoPath(folder))) << folder;
}

}  // namespace
