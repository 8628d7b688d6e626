// The shipped configuration, generic models, personas and anthropometric
// models read through the user-model importer.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "KnownNames.h"
#include "ShippedFiles.h"
#include "usiXMLExporter.h"

using namespace shipped;

namespace {

// Runs a block with the repository root (or another folder) as working
// directory, since the readers open "./Config" and "./Data" relative to it.
class WorkingDirectory {
public:
    // The previous directory is saved before the change and restored by the destructor, even when
    // an ASSERT returns from the test early.
    explicit WorkingDirectory(const QString& path) : saved_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingDirectory() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

// (name, entry) pairs of every numeric model entry, for whole-model comparisons.
using Entries = std::vector<std::pair<std::string, const MODEL_PARAMETER*>>;

// Appends 56 entries for one arm: 8 strength values, 10 thumb joints, 6 joints for each of the 4
// fingers, and 14 wrist, forearm, elbow and shoulder limits. Each name is the prefix, the group
// and an index, e.g. "leftUpper.finger2.3" for the ring finger's hyperExtensionB. The pointers
// refer into u, so u must outlive the Entries.
void upperLimbEntries(const std::string& p, const UpperLimbModel& u, Entries& e)
{
    const MODEL_PARAMETER* strength[] = {&u.pushForce, &u.pullForce, &u.inForce, &u.outForce, &u.elbowTorque,
                                         &u.shoulderTorque, &u.handSupination, &u.handPronation};
    for (std::size_t i = 0; i < 8; ++i) e.push_back({p + "strength" + std::to_string(i), strength[i]});
    const MODEL_PARAMETER* thumb[] = {&u.thumb.flexionA, &u.thumb.extensionA, &u.thumb.abductionA,
                                      &u.thumb.adductionA, &u.thumb.flexionB, &u.thumb.extensionB,
                                      &u.thumb.abductionB, &u.thumb.adductionB, &u.thumb.flexionC,
                                      &u.thumb.hyperExtensionC};
    for (std::size_t i = 0; i < 10; ++i) e.push_back({p + "thumb" + std::to_string(i), thumb[i]});
    // The array order index, middle, ring, baby gives the finger number used in the entry names.
    const FingerModel* fingers[] = {&u.indexFinger, &u.middleFinger, &u.ringFinger, &u.babyFinger};
    for (std::size_t f = 0; f < 4; ++f) {
        const FingerModel& m = *fingers[f];
        const MODEL_PARAMETER* j[] = {&m.flexionA, &m.hyperExtensionA, &m.flexionB, &m.hyperExtensionB,
                                      &m.flexionC, &m.hyperExtensionC};
        for (std::size_t i = 0; i < 6; ++i)
            e.push_back({p + "finger" + std::to_string(f) + "." + std::to_string(i), j[i]});
    }
    const MODEL_PARAMETER* joints[] = {&u.wrist.flexion, &u.wrist.extension, &u.wrist.radialDeviation,
                                       &u.wrist.ulnarDeviation, &u.forearm.pronation, &u.forearm.supination,
                                       &u.elbow.flexion, &u.elbow.hyperExtension, &u.shoulder.flexion,
                                       &u.shoulder.extension, &u.shoulder.abduction, &u.shoulder.adduction,
                                       &u.shoulder.internalRotation, &u.shoulder.externalRotation};
    for (std::size_t i = 0; i < 14; ++i) e.push_back({p + "joint" + std::to_string(i), joints[i]});
}

// Appends 18 joint entries, plus a flexion and an extension entry for each of the
// LowerLimbModel::kToeCount toes, named e.g. "rightLower.toe0f" and "rightLower.toe0e".
void lowerLimbEntries(const std::string& p, const LowerLimbModel& l, Entries& e)
{
    const MODEL_PARAMETER* j[] = {&l.hip.flexion, &l.hip.extension, &l.hip.abduction, &l.hip.adduction,
                                  &l.hip.internalRotation, &l.hip.externalRotation, &l.hip.flexionTorque,
                                  &l.hip.extensionTorque, &l.thigh.flexion, &l.thigh.extension, &l.knee.flexion,
                                  &l.knee.hyperExtension, &l.knee.flexionForce, &l.knee.extensionForce,
                                  &l.ankle.dorsiFlexion, &l.ankle.plantarFlexion, &l.ankle.eversion,
                                  &l.ankle.inversion};
    for (std::size_t i = 0; i < 18; ++i) e.push_back({p + "joint" + std::to_string(i), j[i]});
    for (int t = 0; t < LowerLimbModel::kToeCount; ++t) {
        e.push_back({p + "toe" + std::to_string(t) + "f", &l.footToe[t].flexion});
        e.push_back({p + "toe" + std::to_string(t) + "e", &l.footToe[t].extension});
    }
}

// Builds the entries in a fixed order: left then right arm, left then right leg, neck, spine, gait
// and dexterity. Two models listed this way line up entry by entry, which the index-by-index
// comparison in the default-file test relies on.
Entries entries(const UserModel& m)
{
    Entries e;
    upperLimbEntries("leftUpper.", m.leftUpperLimb, e);
    upperLimbEntries("rightUpper.", m.rightUpperLimb, e);
    lowerLimbEntries("leftLower.", m.leftLowerLimb, e);
    lowerLimbEntries("rightLower.", m.rightLowerLimb, e);
    // Neck and spinal column have the same six fields, so one loop over the two (prefix, pointer)
    // pairs fills both; for example "spine.4" is spinalColumn.leftLateralRotation.
    for (const auto& [p, s] : {std::make_pair(std::string("neck."), &m.neck), std::make_pair(std::string("spine."), &m.spinalColumn)}) {
        const MODEL_PARAMETER* j[] = {&s->flexion, &s->extension, &s->leftLateralFlexion, &s->rightLateralFlexion,
                                      &s->leftLateralRotation, &s->rightLateralRotation};
        for (std::size_t i = 0; i < 6; ++i) e.push_back({p + std::to_string(i), j[i]});
    }
    const GaitModel& g = m.gait;
    const MODEL_PARAMETER* gait[] = {&g.stepLength, &g.stepWidth, &g.strideLength, &g.footContact, &g.gaitCycle,
                                     &g.cadence, &g.velocity, &g.doubleSupport, &g.asymmetry, &g.weightShift};
    for (std::size_t i = 0; i < 10; ++i) e.push_back({"gait." + std::to_string(i), gait[i]});
    const auto& h = m.humanTransferFunction;
    // The six human transfer function values and the two fittsLaw coefficients share the
    // "dexterity." prefix, as indices 0 to 7.
    const MODEL_PARAMETER* dex[] = {&h.tau, &h.wZ, &h.wP, &h.wN, &h.csi, &h.rms, &m.fittsLaw.A, &m.fittsLaw.B};
    for (std::size_t i = 0; i < 8; ++i) e.push_back({"dexterity." + std::to_string(i), dex[i]});
    return e;
}

// The default-value file must say exactly what the exporter assumes when the
// file is missing: a typo in a key would otherwise go unnoticed.
TEST(UserModelReader, DefaultFileMatchesTheBuiltInDefaults)
{
    // With an empty temporary folder as working directory the exporter finds no "./Config", so
    // builtIn ends up with the defaults it assumes when the file is missing.
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    usiXMLExporter builtIn, fromFile;
    {
        // Each WorkingDirectory lives in its own block, so the folder is restored before the next
        // initialization runs.
        WorkingDirectory cwd(empty.path());
        builtIn.initializeExtractor();
    }
    {
        WorkingDirectory cwd(SUITE_SOURCE_DIR);
        // From the repository root, the exporter reads the shipped default file.
        fromFile.initializeExtractor();
    }
    const UserModel a = builtIn.getDefaultModel(), b = fromFile.getDefaultModel();
    const Entries ea = entries(a), eb = entries(b);
    ASSERT_EQ(ea.size(), eb.size());
    for (std::size_t i = 0; i < ea.size(); ++i) {
        // Every failure message carries the entry name, e.g. "gait.2", so a mistyped key in the
        // file shows up as the entry it failed to set.
        EXPECT_EQ(ea[i].second->measureUnits, eb[i].second->measureUnits) << ea[i].first;
        EXPECT_NEAR(ea[i].second->maxValue, eb[i].second->maxValue, 1e-6) << ea[i].first;
    }
    // Spot checks against the table itself, in case both sides drifted.
    EXPECT_NEAR(b.leftLowerLimb.hip.flexion.maxValue, 135.0, 1e-6);
    EXPECT_EQ(b.leftLowerLimb.hip.flexionTorque.measureUnits, "Nm");
    EXPECT_NEAR(b.gait.strideLength.maxValue, 1.58, 1e-6);
    EXPECT_NEAR(b.rightUpperLimb.elbow.flexion.maxValue, 142.5, 1e-6);
}

// Maps a parameter name, as used by the known motor placements, to the model entry that is
// compared. Names without a side, such as "Push Force" or "Shoulder Flexion", map to the left arm.
// The table is built on the first call; an unknown name yields nullptr, which the caller reports
// together with the name.
const MODEL_PARAMETER* entryFor(const UserModel& m, const std::string& parameter)
{
    static const std::map<std::string, std::function<const MODEL_PARAMETER*(const UserModel&)>> table = {
        {"Step Length", [](const UserModel& u) { return &u.gait.stepLength; }},
        {"Step Width", [](const UserModel& u) { return &u.gait.stepWidth; }},
        {"Stride Length", [](const UserModel& u) { return &u.gait.strideLength; }},
        {"Asymmetry", [](const UserModel& u) { return &u.gait.asymmetry; }},
        {"Weight Shift", [](const UserModel& u) { return &u.gait.weightShift; }},
        {"Fingers Extension", [](const UserModel& u) { return &u.gait.weightShift; }},
        {"Double Support", [](const UserModel& u) { return &u.gait.doubleSupport; }},
        {"Gait Cycle", [](const UserModel& u) { return &u.gait.gaitCycle; }},
        {"Cadence", [](const UserModel& u) { return &u.gait.cadence; }},
        {"Velocity", [](const UserModel& u) { return &u.gait.velocity; }},
        {"Knee Flexion Left", [](const UserModel& u) { return &u.leftLowerLimb.knee.flexion; }},
        {"Knee Flexion Right", [](const UserModel& u) { return &u.rightLowerLimb.knee.flexion; }},
        {"Hip Flexion Left", [](const UserModel& u) { return &u.leftLowerLimb.hip.flexion; }},
        {"Hip Flexion Right", [](const UserModel& u) { return &u.rightLowerLimb.hip.flexion; }},
        {"Hip Extension Left", [](const UserModel& u) { return &u.leftLowerLimb.hip.extension; }},
        {"Hip Extension Right", [](const UserModel& u) { return &u.rightLowerLimb.hip.extension; }},
        {"Hip Adduction Left", [](const UserModel& u) { return &u.leftLowerLimb.hip.adduction; }},
        {"Hip Adduction Right", [](const UserModel& u) { return &u.rightLowerLimb.hip.adduction; }},
        {"Neck Flexion", [](const UserModel& u) { return &u.neck.flexion; }},
        {"Neck Extension", [](const UserModel& u) { return &u.neck.extension; }},
        {"Neck Lateral", [](const UserModel& u) { return &u.neck.leftLateralFlexion; }},
        {"Elbow Extension Left", [](const UserModel& u) { return &u.leftUpperLimb.elbow.flexion; }},
        {"Elbow Extension Right", [](const UserModel& u) { return &u.rightUpperLimb.elbow.flexion; }},
        {"Wrist Prono Left", [](const UserModel& u) { return &u.leftUpperLimb.handPronation; }},
        {"Wrist Prono Right", [](const UserModel& u) { return &u.rightUpperLimb.handPronation; }},
        {"Wrist Flexion Left", [](const UserModel& u) { return &u.leftUpperLimb.wrist.flexion; }},
        {"Wrist Flexion Right", [](const UserModel& u) { return &u.rightUpperLimb.wrist.flexion; }},
        {"Wrist Extension Left", [](const UserModel& u) { return &u.leftUpperLimb.wrist.extension; }},
        {"Wrist Extension Right", [](const UserModel& u) { return &u.rightUpperLimb.wrist.extension; }},
        {"Shoulder Flexion", [](const UserModel& u) { return &u.leftUpperLimb.shoulder.flexion; }},
        {"Shoulder Abduction", [](const UserModel& u) { return &u.leftUpperLimb.shoulder.abduction; }},
        {"Shoulder Rotation", [](const UserModel& u) { return &u.leftUpperLimb.shoulder.internalRotation; }},
        {"Push Force", [](const UserModel& u) { return &u.leftUpperLimb.pushForce; }},
        {"Pull Force", [](const UserModel& u) { return &u.leftUpperLimb.pullForce; }},
        {"In Force", [](const UserModel& u) { return &u.leftUpperLimb.inForce; }},
        {"Out Force", [](const UserModel& u) { return &u.leftUpperLimb.outForce; }},
        {"Elbow Torque", [](const UserModel& u) { return &u.leftUpperLimb.elbowTorque; }},
        {"Shoulder Torque", [](const UserModel& u) { return &u.leftUpperLimb.shoulderTorque; }},
        {"HTT_tau", [](const UserModel& u) { return &u.humanTransferFunction.tau; }},
        {"HTT_wZ", [](const UserModel& u) { return &u.humanTransferFunction.wZ; }},
        {"HTT_wP", [](const UserModel& u) { return &u.humanTransferFunction.wP; }},
        {"HTT_csi", [](const UserModel& u) { return &u.humanTransferFunction.csi; }},
        {"HTT_wN", [](const UserModel& u) { return &u.humanTransferFunction.wN; }},
        {"HTT_rms", [](const UserModel& u) { return &u.humanTransferFunction.rms; }},
        {"Fitts_A", [](const UserModel& u) { return &u.fittsLaw.A; }},
        {"Fitts_B", [](const UserModel& u) { return &u.fittsLaw.B; }},
    };
    auto it = table.find(parameter);
    return it == table.end() ? nullptr : it->second(m);
}

// Searches the modality folder and all its subfolders for "GVUM_<d>.usi" and returns the first
// match in sorted path order, or an empty string when there is none.
std::string genericModel(const std::string& modality, const std::string& d)
{
    for (const auto& f : listFiles(repoPath("Data/Generic VUM Repository/" + modality), true))
        if (fileName(f) == "GVUM_" + d + ".usi") return f;
    return {};
}

// Where the strict check looks for a value must be where the importer puts
// it: each motor placement's XML maxValue arrives in the bound entry.
TEST(UserModelReader, MotorGenericModelsArriveWhereTheChecksLook)
{
    // The disabilities of the first modality are looked up in the Motor folder.
    for (const auto& d : known::modalities()[0].disabilities) {
        SCOPED_TRACE(d);
        const std::string path = genericModel("Motor", d);
        usiXMLExporter exporter;
        // Where 0 is the second argument, the result is read through getImportedGVUM; where 1 is
        // passed below, it is read through getImportedPersona.
        ASSERT_EQ(exporter.loadGVUM(QString::fromStdString(path), 0), 1);
        const UserModel m = exporter.getImportedGVUM();
        // The "Normal" model carries no disability record; every other file carries exactly one,
        // named after the file.
        ASSERT_EQ(m.disabilities.size(), d == "Normal" ? 0u : 1u);
        if (d != "Normal") {
            EXPECT_EQ(m.disabilities[0].name, d);
        }
        // The same file is also parsed with the strict XML reader, so each imported value is
        // compared with the raw attribute text.
        const XmlDocument doc = readXml(path);
        const XmlNode* motor = doc.root.first("capabilityModel")->first("motor");
        ASSERT_NE(motor, nullptr);
        for (const auto& p : known::motorPlacements()) {
            const XmlNode* node = motor;
            // A step "x@y" picks children named x whose leftRight attribute is y; without '@',
            // substr(0, npos) is the whole step and every child of that name matches.
            for (const auto& step : p.path) {
                const auto at = step.find('@');
                const XmlNode* next = nullptr;
                for (const XmlNode* c : node->all(step.substr(0, at)))
                    if (at == std::string::npos || *c->attribute("leftRight") == step.substr(at + 1)) next = c;
                node = next;
                // A missing step ends the walk with node null, meaning the file has no element at
                // this placement.
                if (!node) break;
            }
            const MODEL_PARAMETER* entry = entryFor(m, p.parameter);
            ASSERT_NE(entry, nullptr) << p.parameter;
            // A present element's maxValue text must pass strictNumber and equal the imported
            // value within 1e-9; without the element, the imported entry must hold -1.0.
            if (node) {
                EXPECT_NEAR(entry->maxValue, *strictNumber(*node->attribute("maxValue")), 1e-9) << p.parameter;
            } else {
                EXPECT_EQ(entry->maxValue, -1.0) << p.parameter << " has a value the checks do not see";
            }
        }
    }
}

TEST(UserModelReader, EveryOtherModelAndPersonaLoads)
{
    // Every modality except Motor, which the previous test covers.
    for (const auto& m : known::modalities()) {
        if (std::string(m.folder) == "Motor") continue;
        for (const auto& d : m.disabilities) {
            SCOPED_TRACE(std::string(m.folder) + "/" + d);
            usiXMLExporter exporter;
            // Cognitive files are loaded with 1 and read as personas; all other folders are loaded
            // with 0 and read through getImportedGVUM.
            const int persona = std::string(m.folder) == "Cognitive" ? 1 : 0;
            ASSERT_EQ(exporter.loadGVUM(QString::fromStdString(genericModel(m.folder, d)), persona), 1);
            const UserModel u = persona ? exporter.getImportedPersona() : exporter.getImportedGVUM();
            if (std::string(m.folder) == "Cognitive") {
                // Each cognitive file must yield seven ACT-R model entries.
                EXPECT_EQ(u.actrModel.size(), 7u);
            }
            if (std::string(m.folder) == "Vision") {
                EXPECT_GT(u.leftEye.visualAcuity.maxValue, 0.0);
            }
        }
    }
    usiXMLExporter exporter;
    // One hearing file is checked value by value: six thresholds per ear, the same on both sides.
    ASSERT_EQ(exporter.loadGVUM(QString::fromStdString(genericModel("Hearing", "Presbycusis 70")), 0), 1);
    const HearingModel h = exporter.getImportedGVUM().hearing;
    const double expected[] = {8, 9, 10, 17.5, 33.5, 50};  // mean of the ISO 7029 medians of men and women
    for (int k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(h.leftThresholds[k], expected[k]);
        EXPECT_DOUBLE_EQ(h.rightThresholds[k], expected[k]);
    }
    // Only the top level of the anthropometric folder is listed; rfind(prefix, 0) == 0 is a
    // starts-with test, so only files whose names begin with "Persona_" are loaded.
    for (const auto& f : listFiles(repoPath("Data/Anthropometric Models"), false)) {
        if (fileName(f).rfind("Persona_", 0) != 0) continue;
        usiXMLExporter p;
        EXPECT_EQ(p.loadGVUM(QString::fromStdString(f), 1), 1) << f;
        // Each persona must list at least two disabilities and carry seven ACT-R entries.
        EXPECT_GE(p.getImportedPersona().disabilities.size(), 2u) << f;
        EXPECT_EQ(p.getImportedPersona().actrModel.size(), 7u) << f;
    }
}

// An anthropometric model, once loaded, shows in every exported document.
TEST(UserModelReader, AnthropometricModelsReachTheExportedDocument)
{
    // Exported files go to a temporary folder that is removed when the test ends.
    QTemporaryDir out;
    // Expected gender text and weight attribute for each file; the weight is compared as text, so
    // its six-decimal form is part of what is checked.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Anthropometric_Adult_Woman.usi", {"Female", "68.000000"}},
        {"Anthropometric_Adult_Man.usi", {"Male", "85.000000"}}};
    for (const auto& [file, want] : expected) {
        SCOPED_TRACE(file);
        // Each file gets a fresh exporter initialized from the repository root, so both exports
        // start from the shipped configuration.
        WorkingDirectory cwd(SUITE_SOURCE_DIR);
        usiXMLExporter exporter;
        exporter.initializeExtractor();
        ASSERT_EQ(exporter.loadAnthropometricsModel(QString::fromStdString(repoPath("Data/Anthropometric Models/" + file))), 1);
        EXPECT_EQ(exporter.isAnthropometricModelLoaded(), 1);
        exporter.prepareDataForExport({});
        const std::string target = out.path().toStdString() + "/" + file;
        exporter.exportData(QString::fromStdString(target));
        const XmlDocument doc = readXml(target);
        // An empty error means the exported file has one root element and no DTD, and parsed
        // without a Qt error.
        ASSERT_EQ(doc.error, "");
        const XmlNode* cap = doc.root.first("capabilityModel");
        ASSERT_NE(cap, nullptr);
        ASSERT_NE(cap->first("general"), nullptr);
        EXPECT_EQ(cap->first("general")->first("gender")->text, want.first);
        EXPECT_EQ(*cap->first("anthropometric")->first("weight")->attribute("value"), want.second);
    }
}

}  // namespace
