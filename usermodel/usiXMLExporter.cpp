/*
 * Builds the default capability model from an INI file and applies generator output to it before
 * export. loadDefaultValues reads the joint, force, gait and dexterity values of
 * "./Config/default_Values.ini" into the left limbs and the body, copies the left limbs to the
 * right, and stores the result as defaultModel. prepareDataForExport resets exportModel to
 * defaultModel, appends disabilities and routes each enabled parameter through setParameterValue,
 * which searches a table of name fragments paired with functions that write one or both sides of
 * exportModel. setFingerValue and getFingerID address single phalanges of workingModel by number.
 * Setters that write exportModel directly only last if they run after prepareDataForExport, which
 * replaces it.
 */
#include "usiXMLExporter.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CIniFile.h"
#include "ParameterInfo.h"

// The exporter's code is spread over four files: this one (the default model
// and the parameter setters the generator calls), usiXMLExporterReader.cpp
// (generic models and personas), usiXMLExporterAnthropometrics.cpp and
// usiXMLExporterWriter.cpp (the document written on export).

const char* const usiXMLExporter::kUsiXmlNamespace = "http://www.usixml.org/ns/uiModel";
const char* const usiXMLExporter::kXmlSchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";
const char* const usiXMLExporter::kUiModelSchemaLocation =
    "http://www.usixml.org/ns/uiModel ui_model.xsd";
const char* const usiXMLExporter::kDefaultValuesPath = "./Config/default_Values.ini";
const char* const usiXMLExporter::kDisabilitiesInfoPath = "./Config/disabilities_info.ini";


// ---------------------------------------------------------------------------
// Default values
// ---------------------------------------------------------------------------

namespace {

// One "<name>_Unit" / "<name>_Value" pair of a joint section.
void readJoint(const CIniFile& ini, const char* section, const char* key, MODEL_PARAMETER& entry,
               const char* units, double value)
{
    // Keys are the joint name plus a suffix: for section "wrist" and key "flexion" the getters
    // look up "flexion_Unit" and "flexion_Value", with "degrees" and 55 as their default
    // arguments. Only measureUnits and maxValue are written; other fields of the entry keep what
    // they held.
    const std::string k(key);
    entry.measureUnits = ini.getString(section, k + "_Unit", units);
    entry.maxValue = ini.getNumber(section, k + "_Value", value);
}

// A strength-like section with plain "Unit" / "Value" keys.
void readPlain(const CIniFile& ini, const char* section, MODEL_PARAMETER& entry, const char* units,
               double value)
{
    // Each call of readPlain names its own section, so the keys can be fixed: section "pullForce"
    // gives "Unit" and "Value", with "N" and 335 as the default arguments.
    entry.measureUnits = ini.getString(section, "Unit", units);
    entry.maxValue = ini.getNumber(section, "Value", value);
}

// v holds the six default angles in the order of the calls: flexion, extension, left and right
// lateral flexion, left and right lateral rotation. With the neck array {40, 40, 45, 45, 70, 70},
// flexion defaults to 40 and both rotations to 70 degrees.
void readSpine(const CIniFile& ini, const char* section, SpineModel& s, const double v[6])
{
    readJoint(ini, section, "flexion", s.flexion, "degrees", v[0]);
    readJoint(ini, section, "extension", s.extension, "degrees", v[1]);
    readJoint(ini, section, "leftLateralFlexion", s.leftLateralFlexion, "degrees", v[2]);
    readJoint(ini, section, "rightLateralFlexion", s.rightLateralFlexion, "degrees", v[3]);
    readJoint(ini, section, "leftLateralRotation", s.leftLateralRotation, "degrees", v[4]);
    readJoint(ini, section, "rightLateralRotation", s.rightLateralRotation, "degrees", v[5]);
}

// All four long fingers share these default arguments; only the section differs, so the file can
// set each finger on its own.
void readFinger(const CIniFile& ini, const char* section, FingerModel& f)
{
    readJoint(ini, section, "flexionA", f.flexionA, "degrees", 85);
    readJoint(ini, section, "hyperExtensionA", f.hyperExtensionA, "degrees", 0);
    readJoint(ini, section, "flexionB", f.flexionB, "degrees", 90);
    readJoint(ini, section, "hyperExtensionB", f.hyperExtensionB, "degrees", 0);
    readJoint(ini, section, "flexionC", f.flexionC, "degrees", 90);
    readJoint(ini, section, "hyperExtensionC", f.hyperExtensionC, "degrees", 10);
}

// Eye values are not read from the file: acuity, contrast, glare and the three spectral values
// start at 1 and the four blind-spot values at 0, in maxValue only.
void setEyeDefaults(EyeModel& eye)
{
    eye.visualAcuity.maxValue = 1;
    eye.contrastSensitivity.maxValue = 1;
    eye.glareSensitivity.maxValue = 1;
    eye.spectralShort.maxValue = 1;
    eye.spectralMiddle.maxValue = 1;
    eye.spectralLong.maxValue = 1;
    eye.blindSpotArea.maxValue = 0;
    eye.blindSpotSize.maxValue = 0;
    eye.blindSpotOpacity.maxValue = 0;
    eye.blindSpotCount.maxValue = 0;
}

}  // namespace

// Forwards to loadDefaultValues, so the result is always 1.
int usiXMLExporter::initializeExtractor() { return loadDefaultValues(); }

// The result is built in a local model and assigned to defaultModel in one step at the end. The
// file is opened anew on each call, and every getter is given the value below as its default
// argument.
int usiXMLExporter::loadDefaultValues()
{
    const CIniFile ini(kDefaultValuesPath);
    UserModel m;

    // Only the left limbs are read here; the right limbs are copies made at the end, so one
    // section sets both sides.
    UpperLimbModel& u = m.leftUpperLimb;
    readPlain(ini, "pullForce", u.pullForce, "N", 335);
    readPlain(ini, "pushForce", u.pushForce, "N", 335);
    readPlain(ini, "inForce", u.inForce, "N", 335);
    readPlain(ini, "outForce", u.outForce, "N", 335);
    readPlain(ini, "elbowTorque", u.elbowTorque, "N", 335);
    readPlain(ini, "shoulderTorque", u.shoulderTorque, "N", 335);
    // Supination and pronation default to -1, as do the thigh values and several gait values
    // below; the -1 is stored in the model as it is.
    readPlain(ini, "hand_supination", u.handSupination, "degrees", -1);
    readPlain(ini, "hand_pronation", u.handPronation, "degrees", -1);

    // The thumb has a different set of entries from the other fingers (extension, abduction and
    // adduction per phalanx, hyperextension only on C), so it is read key by key instead of
    // through readFinger.
    ThumbModel& t = u.thumb;
    readJoint(ini, "thumb", "flexionA", t.flexionA, "degrees", 35);
    readJoint(ini, "thumb", "extensionA", t.extensionA, "degrees", 0);
    readJoint(ini, "thumb", "abductionA", t.abductionA, "degrees", 35);
    readJoint(ini, "thumb", "adductionA", t.adductionA, "degrees", 0);
    readJoint(ini, "thumb", "flexionB", t.flexionB, "degrees", 35);
    readJoint(ini, "thumb", "extensionB", t.extensionB, "degrees", 35);
    readJoint(ini, "thumb", "abductionB", t.abductionB, "degrees", 35);
    readJoint(ini, "thumb", "adductionB", t.adductionB, "degrees", 0);
    readJoint(ini, "thumb", "flexionC", t.flexionC, "degrees", 90);
    readJoint(ini, "thumb", "hyperExtensionC", t.hyperExtensionC, "degrees", 10);
    readFinger(ini, "index_finger", u.indexFinger);
    readFinger(ini, "middle_finger", u.middleFinger);
    readFinger(ini, "ring_finger", u.ringFinger);
    readFinger(ini, "baby_finger", u.babyFinger);

    readJoint(ini, "wrist", "flexion", u.wrist.flexion, "degrees", 55);
    readJoint(ini, "wrist", "extension", u.wrist.extension, "degrees", 47.5);
    readJoint(ini, "wrist", "radialDeviation", u.wrist.radialDeviation, "degrees", 27.5);
    readJoint(ini, "wrist", "ulnarDeviation", u.wrist.ulnarDeviation, "degrees", 35);
    readJoint(ini, "forearm", "pronation", u.forearm.pronation, "degrees", 85);
    readJoint(ini, "forearm", "supination", u.forearm.supination, "degrees", 85);
    readJoint(ini, "elbow", "flexion", u.elbow.flexion, "degrees", 142.5);
    readJoint(ini, "elbow", "hyperExtension", u.elbow.hyperExtension, "degrees", 10);
    readJoint(ini, "shoulder", "flexion", u.shoulder.flexion, "degrees", 160);
    readJoint(ini, "shoulder", "extension", u.shoulder.extension, "degrees", 40);
    readJoint(ini, "shoulder", "abduction", u.shoulder.abduction, "degrees", 85);
    readJoint(ini, "shoulder", "adduction", u.shoulder.adduction, "degrees", 30);
    readJoint(ini, "shoulder", "internalRotation", u.shoulder.internalRotation, "degrees", 80);
    readJoint(ini, "shoulder", "externalRotation", u.shoulder.externalRotation, "degrees", 45);

    LowerLimbModel& l = m.leftLowerLimb;
    readJoint(ini, "hip", "abduction", l.hip.abduction, "degrees", 37.5);
    readJoint(ini, "hip", "adduction", l.hip.adduction, "degrees", 25);
    readJoint(ini, "hip", "flexion", l.hip.flexion, "degrees", 135);
    readJoint(ini, "hip", "extension", l.hip.extension, "degrees", 10);
    readJoint(ini, "hip", "internalRotation", l.hip.internalRotation, "degrees", 40);
    readJoint(ini, "hip", "externalRotation", l.hip.externalRotation, "degrees", 40);
    readJoint(ini, "hip", "flexionTorque", l.hip.flexionTorque, "Nm", 135);
    readJoint(ini, "hip", "extensionTorque", l.hip.extensionTorque, "Nm", 10);
    readJoint(ini, "thigh", "flexion", l.thigh.flexion, "degrees", -1);
    readJoint(ini, "thigh", "extension", l.thigh.extension, "degrees", -1);
    readJoint(ini, "knee", "flexion", l.knee.flexion, "degrees", 135);
    readJoint(ini, "knee", "hyperExtension", l.knee.hyperExtension, "degrees", 7.5);
    readJoint(ini, "knee", "flexionForce", l.knee.flexionForce, "N", 783);
    readJoint(ini, "knee", "extensionForce", l.knee.extensionForce, "N", 783);
    readJoint(ini, "ankle", "dorsiFlexion", l.ankle.dorsiFlexion, "degrees", 25);
    readJoint(ini, "ankle", "plantarFlexion", l.ankle.plantarFlexion, "degrees", 45);
    readJoint(ini, "ankle", "eversion", l.ankle.eversion, "degrees", 32.5);
    readJoint(ini, "ankle", "inversion", l.ankle.inversion, "degrees", 30);
    // Toe sections are numbered from 1: index 0 reads "footToe_1", and the last index reads
    // "footToe_" followed by kToeCount.
    for (int toe = 0; toe < LowerLimbModel::kToeCount; ++toe) {
        const std::string section = "footToe_" + std::to_string(toe + 1);
        readJoint(ini, section.c_str(), "flexion", l.footToe[toe].flexion, "degrees", 35);
        readJoint(ini, section.c_str(), "extension", l.footToe[toe].extension, "degrees", 35);
    }

    // The order must match readSpine's: flexion, extension, left and right lateral flexion, left
    // and right lateral rotation.
    const double neck[6] = {40, 40, 45, 45, 70, 70};
    const double spine[6] = {90, 30, 25, 25, 30, 30};
    readSpine(ini, "neck", m.neck, neck);
    readSpine(ini, "spinalColumn", m.spinalColumn, spine);

    // Gait entries take only a number from plain keys; no unit is read for them.
    GaitModel& g = m.gait;
    g.stepLength.maxValue = ini.getNumber("gait", "stepLength", 0.75);
    g.stepWidth.maxValue = ini.getNumber("gait", "stepWidth", -1);
    g.strideLength.maxValue = ini.getNumber("gait", "strideLength", 1.58);
    g.footContact.maxValue = ini.getNumber("gait", "footContact", -1);
    g.gaitCycle.maxValue = ini.getNumber("gait", "gaitCycle", -1);
    g.cadence.maxValue = ini.getNumber("gait", "cadence", 112);
    g.velocity.maxValue = ini.getNumber("gait", "velocity", 82);
    g.doubleSupport.maxValue = ini.getNumber("gait", "doubleSupport", 20);
    g.asymmetry.maxValue = ini.getNumber("gait", "asymmetry", 1);
    g.weightShift.maxValue = ini.getNumber("gait", "weightShift", -1);

    HumanTransferFunctionModel& h = m.humanTransferFunction;
    // The dexterity section uses short keys ("htt_t" for tau, "htt_z" for csi, "f_a" and "f_b" for
    // the Fitts constants), each with 1 as its default argument.
    h.rms.maxValue = ini.getNumber("dexterity", "htt_rms", 1);
    h.tau.maxValue = ini.getNumber("dexterity", "htt_t", 1);
    h.wN.maxValue = ini.getNumber("dexterity", "htt_wN", 1);
    h.wP.maxValue = ini.getNumber("dexterity", "htt_wP", 1);
    h.wZ.maxValue = ini.getNumber("dexterity", "htt_wZ", 1);
    h.csi.maxValue = ini.getNumber("dexterity", "htt_z", 1);
    m.fittsLaw.A.maxValue = ini.getNumber("dexterity", "f_a", 1);
    m.fittsLaw.B.maxValue = ini.getNumber("dexterity", "f_b", 1);
    // These unit keys end in "_value" and spell "wz", "wp" and "wn" in lowercase, unlike the
    // number keys above; the Fitts constants get no unit.
    h.rms.measureUnits = ini.getString("dexterity", "htt_rms_value", "mm");
    h.csi.measureUnits = ini.getString("dexterity", "htt_z_value", "sec");
    h.wZ.measureUnits = ini.getString("dexterity", "htt_wz_value", "rad/sec");
    h.wP.measureUnits = ini.getString("dexterity", "htt_wp_value", "rad/sec");
    h.wN.measureUnits = ini.getString("dexterity", "htt_wn_value", "rad/sec");
    h.tau.measureUnits = ini.getString("dexterity", "htt_t_value", "sec");

    // Copying after all reads makes both sides identical, so the file cannot give left and right
    // different defaults.
    m.rightUpperLimb = m.leftUpperLimb;
    m.rightLowerLimb = m.leftLowerLimb;
    setEyeDefaults(m.leftEye);
    setEyeDefaults(m.rightEye);

    // prepareDataForExport starts from this model, so until this has run it starts from a
    // default-constructed UserModel.
    defaultModel = m;
    return 1;
}

// ---------------------------------------------------------------------------
// Addressing model values by name and by finger coordinates
// ---------------------------------------------------------------------------

namespace {

using Apply = void (*)(UserModel&, double value, double value2);

// One entry of the name table: a fragment to look for in a parameter name and the function that
// writes the value. The table's captureless lambdas convert to Apply; the second value is read
// only by the blind-spot rows.
struct NameRow {
    const char* text;
    Apply apply;
};

// bothUpper, bothLower and bothEyes call the same callback on the left and then the right member,
// so one table row sets a value on both sides.
template <typename F>
void bothUpper(UserModel& m, F f)
{
    f(m.leftUpperLimb);
    f(m.rightUpperLimb);
}
template <typename F>
void bothLower(UserModel& m, F f)
{
    f(m.leftLowerLimb);
    f(m.rightLowerLimb);
}
template <typename F>
void bothEyes(UserModel& m, F f)
{
    f(m.leftEye);
    f(m.rightEye);
}

// band indexes both ears' threshold arrays; the table maps "0250Hz" to 0 up to "8000Hz" to 5, and
// both ears receive the same value.
void setBand(UserModel& m, int band, double v)
{
    m.hearing.leftThresholds[band] = v;
    m.hearing.rightThresholds[band] = v;
}

// Rows in matching order: the first row whose text the name contains wins.
const NameRow kNameTable[] = {
    {"Step Length", [](UserModel& m, double v, double) { m.gait.stepLength.maxValue = v; }},
    {"Step Width", [](UserModel& m, double v, double) { m.gait.stepWidth.maxValue = v; }},
    {"Asymmetry", [](UserModel& m, double v, double) { m.gait.asymmetry.maxValue = v; }},
    {"Weight Shift", [](UserModel& m, double v, double) { m.gait.weightShift.maxValue = v; }},
    {"Double Support", [](UserModel& m, double v, double) { m.gait.doubleSupport.maxValue = v; }},
    {"Stride Length", [](UserModel& m, double v, double) { m.gait.strideLength.maxValue = v; }},
    {"Gait Cycle", [](UserModel& m, double v, double) { m.gait.gaitCycle.maxValue = v; }},
    {"Cadence", [](UserModel& m, double v, double) { m.gait.cadence.maxValue = v; }},
    {"Velocity", [](UserModel& m, double v, double) { m.gait.velocity.maxValue = v; }},
    {"Knee Flexion Left",
     [](UserModel& m, double v, double) { m.leftLowerLimb.knee.flexion.maxValue = v; }},
    {"Knee Flexion Right",
     [](UserModel& m, double v, double) { m.rightLowerLimb.knee.flexion.maxValue = v; }},
    {"Hip Flexion Left",
     [](UserModel& m, double v, double) { m.leftLowerLimb.hip.flexion.maxValue = v; }},
    {"Hip Extension Left",
     [](UserModel& m, double v, double) { m.leftLowerLimb.hip.extension.maxValue = v; }},
    {"Hip Flexion Right",
     [](UserModel& m, double v, double) { m.rightLowerLimb.hip.flexion.maxValue = v; }},
    {"Hip Extension Right",
     [](UserModel& m, double v, double) { m.rightLowerLimb.hip.extension.maxValue = v; }},
    {"Hip Adduction Left",
     [](UserModel& m, double v, double) { m.leftLowerLimb.hip.adduction.maxValue = v; }},
    {"Hip Adduction Right",
     [](UserModel& m, double v, double) { m.rightLowerLimb.hip.adduction.maxValue = v; }},
    {"Sagittal Flexion Torso",
     [](UserModel& m, double v, double) { m.spinalColumn.flexion.maxValue = v; }},
    {"Lateral Flexion Torso",
     [](UserModel& m, double v, double) {
         // One lateral value sets both lateral flexions of the spinal column; the neck row below
         // does the same.
         m.spinalColumn.leftLateralFlexion.maxValue = v;
         m.spinalColumn.rightLateralFlexion.maxValue = v;
     }},
    {"Neck Flexion", [](UserModel& m, double v, double) { m.neck.flexion.maxValue = v; }},
    {"Neck Extension", [](UserModel& m, double v, double) { m.neck.extension.maxValue = v; }},
    {"Neck Lateral",
     [](UserModel& m, double v, double) {
         m.neck.leftLateralFlexion.maxValue = v;
         m.neck.rightLateralFlexion.maxValue = v;
     }},
    {"Elbow Extension Left",
     [](UserModel& m, double v, double) { m.leftUpperLimb.elbow.flexion.maxValue = v; }},
    {"Elbow Extension Right",
     [](UserModel& m, double v, double) { m.rightUpperLimb.elbow.flexion.maxValue = v; }},
    {"Wrist Prono Left",
     [](UserModel& m, double v, double) { m.leftUpperLimb.handPronation.maxValue = v; }},
    {"Wrist Prono Right",
     [](UserModel& m, double v, double) { m.rightUpperLimb.handPronation.maxValue = v; }},
    {"Wrist Ulnar Left",
     [](UserModel& m, double v, double) { m.leftUpperLimb.wrist.ulnarDeviation.maxValue = v; }},
    {"Wrist Radial Left",
     [](UserModel& m, double v, double) { m.leftUpperLimb.wrist.radialDeviation.maxValue = v; }},
    {"Wrist Ulnar Right",
     [](UserModel& m, double v, double) { m.rightUpperLimb.wrist.ulnarDeviation.maxValue = v; }},
    {"Wrist Radial Right",
     [](UserModel& m, double v, double) { m.rightUpperLimb.wrist.radialDeviation.maxValue = v; }},
    {"Wrist Flexion Left",
     [](UserModel& m, double v, double) { m.leftUpperLimb.wrist.flexion.maxValue = v; }},
    {"Wrist Extension Left",
     [](UserModel& m, double v, double) { m.leftUpperLimb.wrist.extension.maxValue = v; }},
    {"Wrist Flexion Right",
     [](UserModel& m, double v, double) { m.rightUpperLimb.wrist.flexion.maxValue = v; }},
    {"Wrist Extension Right",
     [](UserModel& m, double v, double) { m.rightUpperLimb.wrist.extension.maxValue = v; }},
    {"Pull Force",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.pullForce.maxValue = v; });
     }},
    {"Push Force",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.pushForce.maxValue = v; });
     }},
    {"In Force",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.inForce.maxValue = v; });
     }},
    {"Out Force",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.outForce.maxValue = v; });
     }},
    {"Elbow Torque",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.elbowTorque.maxValue = v; });
     }},
    {"Shoulder Torque",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.shoulderTorque.maxValue = v; });
     }},
    {"Fingers Extension",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) {
             u.thumb.flexionA.maxValue = v;
             u.thumb.flexionB.maxValue = v;
             u.thumb.flexionC.maxValue = v;
             for (FingerModel* f : {&u.indexFinger, &u.middleFinger, &u.ringFinger, &u.babyFinger}) {
                 f->flexionA.maxValue = v;
                 f->flexionB.maxValue = v;
                 f->flexionC.maxValue = v;
             }
         });
     }},
    {"Shoulder Flexion",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.shoulder.flexion.maxValue = v; });
     }},
    {"Shoulder Abduction",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.shoulder.abduction.maxValue = v; });
     }},
    {"Shoulder Rotation",
     [](UserModel& m, double v, double) {
         bothUpper(m, [v](UpperLimbModel& u) { u.shoulder.internalRotation.maxValue = v; });
     }},
    {"Knee Flexion Force",
     [](UserModel& m, double v, double) {
         bothLower(m, [v](LowerLimbModel& l) { l.knee.flexionForce.maxValue = v; });
     }},
    {"Knee Extension Force",
     [](UserModel& m, double v, double) {
         bothLower(m, [v](LowerLimbModel& l) { l.knee.extensionForce.maxValue = v; });
     }},
    {"Hip Flexion Torque",
     [](UserModel& m, double v, double) {
         bothLower(m, [v](LowerLimbModel& l) { l.hip.flexionTorque.maxValue = v; });
     }},
    {"Hip Extension Torque",
     [](UserModel& m, double v, double) {
         bothLower(m, [v](LowerLimbModel& l) { l.hip.extensionTorque.maxValue = v; });
     }},
    {"Fitts_A", [](UserModel& m, double v, double) { m.fittsLaw.A.maxValue = v; }},
    {"Fitts_B", [](UserModel& m, double v, double) { m.fittsLaw.B.maxValue = v; }},
    {"HTT_csi", [](UserModel& m, double v, double) { m.humanTransferFunction.csi.maxValue = v; }},
    {"HTT_rms", [](UserModel& m, double v, double) { m.humanTransferFunction.rms.maxValue = v; }},
    {"HTT_tau", [](UserModel& m, double v, double) { m.humanTransferFunction.tau.maxValue = v; }},
    {"HTT_wN", [](UserModel& m, double v, double) { m.humanTransferFunction.wN.maxValue = v; }},
    {"HTT_wP", [](UserModel& m, double v, double) { m.humanTransferFunction.wP.maxValue = v; }},
    {"HTT_wZ", [](UserModel& m, double v, double) { m.humanTransferFunction.wZ.maxValue = v; }},
    {"Visual Acuity",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.visualAcuity.maxValue = v; });
     }},
    {"Contrast Sensitivity",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.contrastSensitivity.maxValue = v; });
     }},
    {"Glare Sensitivity",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.glareSensitivity.maxValue = v; });
     }},
    {"Spectral Sensitivity Long Value",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.spectralLong.maxValue = v; });
     }},
    {"Spectral Sensitivity Middle Value",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.spectralMiddle.maxValue = v; });
     }},
    {"Spectral Sensitivity Short Value",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.spectralShort.maxValue = v; });
     }},
    {"Blind Spot Area",
     [](UserModel& m, double v, double v2) {
         // Blind-spot area and size are the two rows that use the second value, as minValue.
         // prepareDataForExport passes them swapped: a parameter with value 2 and value2 5 arrives
         // here as v = 5, v2 = 2, giving maxValue 5 and minValue 2.
         bothEyes(m, [v, v2](EyeModel& e) {
             e.blindSpotArea.maxValue = v;
             e.blindSpotArea.minValue = v2;
         });
     }},
    {"Blind Spot Size",
     [](UserModel& m, double v, double v2) {
         bothEyes(m, [v, v2](EyeModel& e) {
             e.blindSpotSize.maxValue = v;
             e.blindSpotSize.minValue = v2;
         });
     }},
    {"Blind Spot Opacity",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.blindSpotOpacity.maxValue = v; });
     }},
    {"Blind Spot Count",
     [](UserModel& m, double v, double) {
         bothEyes(m, [v](EyeModel& e) { e.blindSpotCount.maxValue = v; });
     }},
    {"0250Hz", [](UserModel& m, double v, double) { setBand(m, 0, v); }},
    {"0500Hz", [](UserModel& m, double v, double) { setBand(m, 1, v); }},
    {"1000Hz", [](UserModel& m, double v, double) { setBand(m, 2, v); }},
    {"2000Hz", [](UserModel& m, double v, double) { setBand(m, 3, v); }},
    {"4000Hz", [](UserModel& m, double v, double) { setBand(m, 4, v); }},
    {"8000Hz", [](UserModel& m, double v, double) { setBand(m, 5, v); }},
};

}  // namespace

// Each row's text goes through QCoreApplication::translate in the "usiXMLExporter" context before
// the comparison. Matching is a case-insensitive substring test and the first matching row wins,
// so row order decides when a name contains two rows' texts; "visual acuity (both)" hits "Visual
// Acuity". A name that no row matches changes nothing.
void usiXMLExporter::setParameterValue(std::string name, double value, double value2)
{
    const QString given = QString::fromStdString(name);
    for (const NameRow& row : kNameTable) {
        const QString text = QCoreApplication::translate("usiXMLExporter", row.text);
        if (given.contains(text, Qt::CaseInsensitive)) {
            row.apply(exportModel, value, value2);
            return;
        }
    }
}

// motion 0 picks flexion and 1 extension; phalanx 0 to 2 picks A to C; fingerID 0 is the thumb and
// 1 to 4 the index to baby finger. Any other value returns without a change, so a -1 from
// getFingerID is dropped here. side 1 selects the left limb and any other value the right. Unlike
// setParameterValue, this writes workingModel.
void usiXMLExporter::setFingerValue(int motion, int side, int fingerID, int phalanx,
                                    XML_PARAMETER value)
{
    if (motion != 0 && motion != 1) return;
    if (phalanx < 0 || phalanx > 2) return;
    if (fingerID < 0 || fingerID > 4) return;
    UpperLimbModel& limb = side == 1 ? workingModel.leftUpperLimb : workingModel.rightUpperLimb;
    MODEL_PARAMETER* entry = nullptr;
    if (fingerID == 0) {
        ThumbModel& t = limb.thumb;
        MODEL_PARAMETER* flexion[3] = {&t.flexionA, &t.flexionB, &t.flexionC};
        // For the thumb, extension of phalanx 2 lands on hyperExtensionC, the third entry of this
        // list.
        MODEL_PARAMETER* extension[3] = {&t.extensionA, &t.extensionB, &t.hyperExtensionC};
        entry = motion == 0 ? flexion[phalanx] : extension[phalanx];
    } else {
        FingerModel* fingers[4] = {&limb.indexFinger, &limb.middleFinger, &limb.ringFinger,
                                   &limb.babyFinger};
        // fingerID 1 to 4 indexes this array at fingerID - 1: fingerID 3, phalanx 1, motion 0
        // gives ringFinger.flexionB.
        FingerModel& f = *fingers[fingerID - 1];
        MODEL_PARAMETER* flexion[3] = {&f.flexionA, &f.flexionB, &f.flexionC};
        MODEL_PARAMETER* extension[3] = {&f.hyperExtensionA, &f.hyperExtensionB,
                                         &f.hyperExtensionC};
        entry = motion == 0 ? flexion[phalanx] : extension[phalanx];
    }
    *entry = value.toModelParameter();
}

// Exact, case-sensitive comparison with the short names; "Thumb" or "index_finger" give -1.
int usiXMLExporter::getFingerID(std::string name)
{
    if (name == "thumb") return 0;
    if (name == "index") return 1;
    if (name == "middle") return 2;
    if (name == "ring") return 3;
    if (name == "baby") return 4;
    return -1;
}

// ---------------------------------------------------------------------------
// Preparation
// ---------------------------------------------------------------------------

void usiXMLExporter::setDisability(std::string name)
{
    // The disabilities file is opened on every call and the name is used as the section; "type"
    // goes to category and "info" to details, each with "null" as its default argument.
    currentDisability.name = name;
    const CIniFile ini(kDisabilitiesInfoPath);
    currentDisability.category = ini.getString(name, "type", "null");
    currentDisability.details = ini.getString(name, "info", "null");
}

void usiXMLExporter::setDisabilities(std::vector<DisabilityInfo> list)
{
    // Stored until the next prepareDataForExport, which appends this list after the imported
    // generic model's disabilities.
    extraDisabilities = std::move(list);
}

void usiXMLExporter::setACTRModel(std::vector<ACT_R_Model> list)
{
    // Copied into exportModel.actrModel when prepareDataForExport runs.
    pendingActrModel = std::move(list);
}

// Writes exportModel at once; prepareDataForExport and prepareToExportPersona both replace
// exportModel, so this call has to follow them for its hearing model to be exported.
void usiXMLExporter::setHearingModel(HearingModel model) { exportModel.hearing = model; }

int usiXMLExporter::prepareDataForExport(std::vector<PARAMETER_INFO> parameters)
{
    // Starting from defaultModel drops every change of an earlier preparation. Disabilities are
    // appended after any the default carries: first those of the imported generic model, then the
    // extra list, duplicates kept.
    exportModel = defaultModel;
    for (const DisabilityInfo& d : importedGVUM.disabilities) exportModel.disabilities.push_back(d);
    for (const DisabilityInfo& d : extraDisabilities) exportModel.disabilities.push_back(d);
    for (const PARAMETER_INFO& p : parameters) {
        // Disabled parameters are skipped, so their entries keep the default value.
        if (!p.enabled) continue;
        // The two blind-spot ranges carry the lower end in value and the
        // upper end in value2; the upper end is the working (max) value.
        if (p.name == "Blind Spot Area" || p.name == "Blind Spot Size")
            setParameterValue(p.name, p.value2, p.value);
        else
            setParameterValue(p.name, p.value, -1.0);
    }
    // The result is 0 whatever the input.
    exportModel.actrModel = pendingActrModel;
    return 0;
}

// A whole copy of the imported persona, so defaults, disabilities and generated values of an
// earlier preparation are discarded.
void usiXMLExporter::prepareToExportPersona() { exportModel = importedPersona; }
