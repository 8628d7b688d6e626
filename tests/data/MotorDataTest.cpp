// Motor disabilities: parameter information files, measured samples,
// literature files and their agreement with the generic models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KnownNames.h"
#include "ShippedFiles.h"

using namespace shipped;

namespace {

// The motor modality is entry 0 of known::modalities(); every parameterised motor test runs once
// per name in it.
const std::vector<std::string>& motorDisabilities() { return known::modalities()[0].disabilities; }

std::string parameterFile(const std::string& d) { return repoPath("Data/MSP Data/" + d + "_parameters.ini"); }
std::string sampleFolder(const std::string& d) { return repoPath("Data/MSP Data/" + d); }
// Same lookup as in the document tests: the first "GVUM_<d>.usi" at any depth under the modality,
// or an empty string when none exists.
std::string genericModel(const std::string& modality, const std::string& d)
{
    for (const auto& f : listFiles(repoPath("Data/Generic VUM Repository/" + modality), true))
        if (fileName(f) == "GVUM_" + d + ".usi") return f;
    return {};
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Checks one "i" value against the motor layout; returns "" or the fault.
std::string checkInformation(const std::string& type, const std::string& info)
{
    // Any empty token, for example from two adjacent tabs or a trailing tab, is rejected before
    // the layout is checked.
    const auto tokens = splitTabs(info);
    for (const auto& t : tokens)
        if (t.empty()) return "empty token (the reader stops there)";
    std::vector<double> numbers;
    // Parses token k with strictNumber and reports failure instead of throwing. Callers must make
    // sure k is in range.
    auto number = [&](std::size_t k, double& out) {
        const auto v = strictNumber(tokens[k]);
        if (!v) return false;
        out = *v;
        return true;
    };
    // Small-sample layout: dist1, a1, b1, dist2, a2, b2, weight. For example
    // "Gaussian\t10\t2\tUniform\t0\t5\t0.3" passes. Tokens 0 and 3 are names and are not parsed as
    // numbers.
    if (type == "smallSample") {
        if (tokens.size() != 7) return "small-sample information needs 7 tokens";
        double a1, b1, a2, b2, w;
        if (!number(1, a1) || !number(2, b1) || !number(4, a2) || !number(5, b2) || !number(6, w))
            return "bad number";
        for (std::size_t k : {0u, 3u}) {
            if (!known::distributionNames().count(tokens[k])) return "unknown distribution " + tokens[k];
            if (tokens[k] == "Gaussian Mixture") return "a mixture cannot be a small-sample component";
        }
        // Only Gaussian components have their second value checked; any other distribution's
        // parameters pass as long as they parse.
        if (tokens[0] == "Gaussian" && b1 <= 0) return "first standard deviation not positive";
        if (tokens[3] == "Gaussian" && b2 <= 0) return "second standard deviation not positive";
        if (w < 0 || w > 1) return "weight outside 0..1";
        return "";
    }
    if (type != "Parametric") return "unknown information type " + type;
    // Parametric layout: distribution, count, then values. Three tokens at least guarantee one
    // value, so numbers[0] below is always in range.
    if (tokens.size() < 3) return "too few tokens";
    const std::string& dist = tokens[0];
    if (!known::distributionNames().count(dist)) return "unknown distribution " + dist;
    double count;
    if (!number(1, count)) return "bad count";
    for (std::size_t k = 2; k < tokens.size(); ++k) {
        double v;
        if (!number(k, v)) return "bad number '" + tokens[k] + "'";
        numbers.push_back(v);
    }
    if (dist == "Gaussian Mixture") {
        // Mixture values come in groups of four: component number, an unchecked value, standard
        // deviation and weight. "Gaussian Mixture\t2\t1\t5\t1\t0.4\t2\t9\t2\t0.6" gives 8 numbers
        // and 2 components, and its weights sum to 1.0.
        if (numbers.size() % 4 != 0 || numbers.size() / 4 != count) return "mixture components do not match count";
        double total = 0;
        for (std::size_t c = 0; c < numbers.size() / 4; ++c) {
            // Component numbers must run 1, 2, 3… in order.
            if (numbers[4 * c] != static_cast<double>(c + 1)) return "component numbers out of order";
            if (numbers[4 * c + 2] <= 0) return "component standard deviation not positive";
            if (numbers[4 * c + 3] <= 0 || numbers[4 * c + 3] > 1) return "component weight outside (0, 1]";
            total += numbers[4 * c + 3];
        }
        // The 1e-9 tolerance absorbs rounding, so weights of 0.1, 0.2 and 0.7 still add up to 1.
        if (std::fabs(total - 1.0) > 1e-9) return "component weights do not add up to 1";
        return "";
    }
    // For non-mixtures the count must equal the number of values. Exponential then takes one
    // positive rate, and every other distribution exactly two values.
    if (numbers.size() != count) return "count does not match the number of values";
    if (dist == "Exponential") return numbers[0] > 0 ? "" : "rate not positive";
    if (numbers.size() != 2) return dist + " needs two values";
    const double a = numbers[0], b = numbers[1];
    if (dist == "Gaussian" && b <= 0) return "standard deviation not positive";
    if (dist == "Levy" && b <= 0) return "scale not positive";
    if (dist == "Gamma" && (a <= 0 || b <= 0)) return "shape and scale must be positive";
    // Known distributions not named here pass with any two numbers; Uniform needs a < b, so 3 and
    // 3 is an empty range.
    if (dist == "Uniform" && !(a < b)) return "empty range";
    return "";
}

// A generic-model element "holds a value" when one of its four numbers is set.
bool holdsValue(const XmlNode& e)
{
    // The value -1 counts as unset, so an element whose four numbers are all missing or -1 is not
    // offered.
    for (const char* key : {"maxValue", "minValue", "meanValue", "standardDeviation"}) {
        const std::string* a = e.attribute(key);
        if (a && strictNumber(*a) && *strictNumber(*a) != -1.0) return true;
    }
    return false;
}

// Each step is "name" or "name@side", for example "hand@right". It takes the first child with that
// name and, with a side, the first whose leftRight matches. It returns nullptr as soon as a step
// finds nothing.
const XmlNode* follow(const XmlNode& from, const std::vector<std::string>& path)
{
    const XmlNode* node = &from;
    for (const auto& step : path) {
        const auto at = step.find('@');
        const std::string name = step.substr(0, at);
        const XmlNode* next = nullptr;
        for (const XmlNode* c : node->all(name)) {
            const std::string* side = c->attribute("leftRight");
            if (at == std::string::npos || (side && *side == step.substr(at + 1))) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

// Names the generator offers for a generic model (entries holding a value).
std::set<std::string> offeredMotorParameters(const XmlDocument& doc)
{
    // A parameter is offered when its placement path exists under capabilityModel/motor and the
    // element there holds a value. Missing capabilityModel or motor gives an empty set.
    std::set<std::string> out;
    const XmlNode* cap = doc.root.first("capabilityModel");
    const XmlNode* motor = cap ? cap->first("motor") : nullptr;
    if (!motor) return out;
    for (const auto& p : known::motorPlacements()) {
        const XmlNode* e = follow(*motor, p.path);
        if (e && holdsValue(*e)) out.insert(p.parameter);
    }
    return out;
}

bool isVisionSection(const std::string& name)
{
    for (const auto& v : known::visionSections())
        if (name == v.section) return true;
    return false;
}

class MotorDisability : public ::testing::TestWithParam<std::string> {};

TEST_P(MotorDisability, ParameterFileDescribesKnownParametersInTheMotorLayout)
{
    const std::string path = parameterFile(GetParam());
    ASSERT_TRUE(fileExists(path)) << path;
    const IniFile ini = readIni(path);
    ASSERT_EQ(ini.error, "");
    // Each non-vision section must be a known motor parameter with exactly the keys t and i, plus
    // increases if present.
    for (const auto& s : ini.sections) {
        if (isVisionSection(s.name)) continue;  // "Normal" shares its file with the vision generator
        SCOPED_TRACE(s.name);
        EXPECT_EQ(known::motorNames().count(s.name), 1u) << "unknown parameter";
        const std::string* t = s.find("t");
        const std::string* i = s.find("i");
        ASSERT_TRUE(t && i);
        // Besides t and i only the direction key, 0 or 1.
        const std::string* increases = s.find("increases");
        if (increases) {
            EXPECT_TRUE(*increases == "0" || *increases == "1") << *increases;
        }
        // Any key besides t, i and increases makes the count differ, so stray keys fail here.
        EXPECT_EQ(s.keys.size(), increases ? 3u : 2u);
        EXPECT_EQ(checkInformation(*t, *i), "");
        // The platform reader must see the same text (tabs inside kept).
        EXPECT_EQ(profileString(path, s.name, "i"), *i);
    }
}

TEST_P(MotorDisability, SampleFolderHoldsStrictNumberFilesOfKnownParameters)
{
    const std::string folder = sampleFolder(GetParam());
    ASSERT_TRUE(folderExists(folder)) << folder;
    const auto files = listFiles(folder, true);
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) {
        const std::string name = fileName(f);
        SCOPED_TRACE(name);
        // The folder is listed recursively only to catch files in subfolders, which must fail.
        EXPECT_EQ(f, folder + "/" + name) << "nothing belongs in subfolders";
        if (endsWith(name, "_msp.data")) {
            // Strips the 9-character "_msp.data" suffix: "X_msp.data" gives parameter "X".
            EXPECT_EQ(known::motorNames().count(name.substr(0, name.size() - 9)), 1u) << "unknown parameter";
            const Samples s = readSamples(f);
            EXPECT_EQ(s.error, "");
            // At least two samples, and not all equal; a single value gives no spread.
            EXPECT_GE(s.values.size(), 2u);
            EXPECT_EQ(streamExtractionCount(f), s.values.size()) << "a stream reader would stop early";
            ASSERT_FALSE(s.values.empty());
            const auto [lo, hi] = std::minmax_element(s.values.begin(), s.values.end());
            EXPECT_LT(*lo, *hi) << "all samples equal";
            EXPECT_GE(*lo, 0.0) << "negative measurement";
        } else if (endsWith(name, "_literature.data")) {
            // Strips the 16-character "_literature.data" suffix. The file needs a single DATA
            // section with distribution, increases, m and s.
            EXPECT_EQ(known::motorNames().count(name.substr(0, name.size() - 16)), 1u) << "unknown parameter";
            const IniFile ini = readIni(f);
            ASSERT_EQ(ini.error, "");
            ASSERT_EQ(ini.sections.size(), 1u);
            EXPECT_EQ(ini.sections[0].name, "DATA");
            EXPECT_EQ(known::distributionNames().count(profileString(f, "DATA", "distribution")), 1u);
            const std::string inc = profileString(f, "DATA", "increases");
            EXPECT_TRUE(inc == "0" || inc == "1") << inc;
            const auto m = strictNumber(profileString(f, "DATA", "m"));
            const auto s = strictNumber(profileString(f, "DATA", "s"));
            ASSERT_TRUE(m && s);
            EXPECT_GT(*s, 0.0);
            EXPECT_GT(*m, 0.0);
            // Samples of the same parameter should lie around the published mean.
            const std::string msp = folder + "/" + name.substr(0, name.size() - 16) + "_msp.data";
            if (fileExists(msp)) {
                const Samples samples = readSamples(msp);
                double mean = 0;
                for (double v : samples.values) mean += v;
                // Dividing by at least 1 keeps an empty sample file from dividing by zero; its
                // mean is then 0.
                mean /= static_cast<double>(std::max<std::size_t>(1, samples.values.size()));
                // The sample mean must lie within one published standard deviation: with m=10 and
                // s=2, only means strictly between 8 and 12 pass.
                EXPECT_LT(std::fabs(mean - *m), *s) << "sample mean " << mean << " far from " << *m;
            }
        } else {
            ADD_FAILURE() << "unexpected file";
        }
    }
}

// Ties three sources together: what the generic model offers, the sections of the parameter file,
// and the files in the sample folder.
TEST_P(MotorDisability, EveryOfferedParameterCanBeComputedAndNoDataIsDead)
{
    const std::string d = GetParam();
    const std::string gvum = genericModel("Motor", d);
    ASSERT_FALSE(gvum.empty()) << "no generic model for " << d;
    const XmlDocument doc = readXml(gvum);
    ASSERT_EQ(doc.error, "");
    const std::set<std::string> offered = offeredMotorParameters(doc);
    EXPECT_FALSE(offered.empty());
    const IniFile ini = readIni(parameterFile(d));
    for (const auto& name : offered) {
        const bool information = ini.find(name) != nullptr;
        const std::string msp = sampleFolder(d) + "/" + name + "_msp.data";
        // Samples count only when the file has at least two values, the same minimum the
        // sample-folder test demands.
        const bool samples = fileExists(msp) && readSamples(msp).values.size() >= 2;
        EXPECT_TRUE(information || samples) << name << " is offered but has neither information nor samples";
        // The default estimation (hybrid, samples plus literature users) has
        // nothing to pool without a literature distribution.
        if (!information) {
            EXPECT_TRUE(fileExists(sampleFolder(d) + "/" + name + "_literature.data"))
                << name << " is left to the estimation but has no literature file";
        }
    }
    // Every non-vision section in the parameter file must belong to an offered parameter, so no
    // information goes unused.
    for (const auto& s : ini.sections)
        if (!isVisionSection(s.name)) {
            EXPECT_EQ(offered.count(s.name), 1u) << s.name << " never offered";
        }
    for (const auto& f : listFiles(sampleFolder(d), false)) {
        const std::string name = fileName(f);
        std::string parameter = name;
        // Files with neither suffix keep their full name as the parameter and so normally fail the
        // offered check below.
        for (const char* tail : {"_msp.data", "_literature.data"})
            if (endsWith(name, tail)) parameter = name.substr(0, name.size() - std::string(tail).size());
        EXPECT_EQ(offered.count(parameter), 1u) << name << " belongs to a parameter that is never offered";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MotorDisability, ::testing::ValuesIn(motorDisabilities()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

// One record per "_msp.data" file: its disability, its parameter name, and how many values
// readSamples parsed.
struct SampleFile {
    std::string disability, parameter;
    std::size_t count;
};

std::vector<SampleFile> allSampleFiles()
{
    std::vector<SampleFile> out;
    for (const auto& d : motorDisabilities())
        for (const auto& f : listFiles(sampleFolder(d), false))
            if (endsWith(f, "_msp.data")) {
                const std::string name = fileName(f);
                out.push_back({d, name.substr(0, name.size() - 9), readSamples(f).values.size()});
            }
    return out;
}

// The estimation's bin rule: 15 bins below 150 values, n / 10 up to 210,
// 20 above; small groups (< 30) take the small-sample road.
TEST(MotorDataSet, SampleCountsExerciseEveryBinRule)
{
    bool small = false, around36 = false, tenth = false, capped = false;
    // The four bands are under 30, 30 to 40, 160 to 209, and over 210. A file of exactly 210
    // samples counts toward none of them.
    for (const auto& s : allSampleFiles()) {
        small |= s.count < 30;
        around36 |= s.count >= 30 && s.count <= 40;
        tenth |= s.count >= 160 && s.count < 210;
        capped |= s.count > 210;
    }
    EXPECT_TRUE(small) << "no parameter with fewer than 30 samples";
    EXPECT_TRUE(around36) << "no parameter with about 36 samples";
    EXPECT_TRUE(tenth) << "no parameter with about 180 samples";
    EXPECT_TRUE(capped) << "no parameter with more than 210 samples";
}

TEST(MotorDataSet, StrokeIsTheRichestDisability)
{
    std::size_t full = 0;
    // Counts only Stroke files holding 140 to 160 samples.
    for (const auto& s : allSampleFiles())
        if (s.disability == "Stroke" && s.count >= 140 && s.count <= 160) ++full;
    EXPECT_GE(full, 36u) << "Stroke should carry about 40 parameters of about 150 samples";
    const XmlDocument doc = readXml(genericModel("Motor", "Stroke"));
    // Stroke's generic model must also offer at least 38 parameters.
    EXPECT_GE(offeredMotorParameters(doc).size(), 38u);
}

TEST(MotorDataSet, InformationCoversEveryDistributionAndBothTypes)
{
    // The first tokens of Parametric sections must together equal the known distribution set, so
    // each distribution is used at least once.
    std::set<std::string> parametric;
    std::size_t mixtures2 = 0, small = 0, regressed = 0, withLiterature = 0, withoutLiterature = 0;
    for (const auto& d : motorDisabilities()) {
        const IniFile ini = readIni(parameterFile(d));
        const std::set<std::string> offered = offeredMotorParameters(readXml(genericModel("Motor", d)));
        for (const auto& name : offered) {
            const IniSection* s = ini.find(name);
            // An offered parameter without a section is left to estimation from its data and is
            // counted as regressed.
            if (!s) {
                ++regressed;
            } else if (*s->find("t") == "smallSample") {
                ++small;
            } else {
                const auto tokens = splitTabs(*s->find("i"));
                parametric.insert(tokens[0]);
                // Two-component mixtures are recognised by the exact text "2" in the count token,
                // so "2.0" is not counted.
                if (tokens[0] == "Gaussian Mixture" && tokens[1] == "2") ++mixtures2;
            }
            // The ternary picks which counter to increment; both cases must occur at least once
            // across all disabilities.
            const bool lit = fileExists(sampleFolder(d) + "/" + name + "_literature.data");
            (lit ? withLiterature : withoutLiterature) += 1;
        }
    }
    EXPECT_EQ(parametric, known::distributionNames());
    EXPECT_GE(mixtures2, 1u);
    EXPECT_GE(small, 1u);
    EXPECT_GE(regressed, 1u);
    EXPECT_GE(withLiterature, 1u);
    EXPECT_GE(withoutLiterature, 1u);
}

TEST(MotorDataSet, GenericModelNumbersAreStrictAndFinite)
{
    for (const auto& d : motorDisabilities()) {
        const std::string path = genericModel("Motor", d);
        const XmlDocument doc = readXml(path);
        ASSERT_EQ(doc.error, "") << path;
        // A depth-first walk with an explicit stack over every node in the model. Each of the four
        // value attributes that is present must parse strictly; -1 passes here.
        std::vector<const XmlNode*> stack = {&doc.root};
        while (!stack.empty()) {
            const XmlNode* n = stack.back();
            stack.pop_back();
            for (const char* key : {"maxValue", "minValue", "meanValue", "standardDeviation"})
                if (const std::string* a = n->attribute(key)) {
                    EXPECT_TRUE(strictNumber(*a).has_value()) << d << ": " << n->name << " " << key << "=" << *a;
                }
            for (const auto& c : n->children) stack.push_back(&c);
        }
    }
}

}  // namespace
