#include "usiXMLExporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CIniFile.h"
#include "NumberText.h"
#include "ParameterInfo.h"
#include "XmlInputGuard.h"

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
    const std::string k(key);
    entry.measureUnits = ini.getString(section, k + "_Unit", units);
    entry.maxValue = ini.getNumber(section, k + "_Value", value);
}

// A strength-like section with plain "Unit" / "Value" keys.
void readPlain(const CIniFile& ini, const char* section, MODEL_PARAMETER& entry, const char* units,
               double value)
{
    entry.measureUnits = ini.getString(section, "Unit", units);
    entry.maxValue = ini.getNumber(section, "Value", value);
}

void readSpine(const CIniFile& ini, const char* section, SpineModel& s, const double v[6])
{
    readJoint(ini, section, "flexion", s.flexion, "degrees", v[0]);
    readJoint(ini, section, "extension", s.extension, "degrees", v[1]);
    readJoint(ini, section, "leftLateralFlexion", s.leftLateralFlexion, "degrees", v[2]);
    readJoint(ini, section, "rightLateralFlexion", s.rightLateralFlexion, "degrees", v[3]);
    readJoint(ini, section, "leftLateralRotation", s.leftLateralRotation, "degrees", v[4]);
    readJoint(ini, section, "rightLateralRotation", s.rightLateralRotation, "degrees", v[5]);
}

void readFinger(const CIniFile& ini, const char* section, FingerModel& f)
{
    readJoint(ini, section, "flexionA", f.flexionA, "degrees", 85);
    readJoint(ini, section, "hyperExtensionA", f.hyperExtensionA, "degrees", 0);
    readJoint(ini, section, "flexionB", f.flexionB, "degrees", 90);
    readJoint(ini, section, "hyperExtensionB", f.hyperExtensionB, "degrees", 0);
    readJoint(ini, section, "flexionC", f.flexionC, "degrees", 90);
    readJoint(ini, section, "hyperExtensionC", f.hyperExtensionC, "degrees", 10);
}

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

int usiXMLExporter::initializeExtractor() { return loadDefaultValues(); }

int usiXMLExporter::loadDefaultValues()
{
    const CIniFile ini(kDefaultValuesPath);
    UserModel m;

    UpperLimbModel& u = m.leftUpperLimb;
    readPlain(ini, "pullForce", u.pullForce, "N", 335);
    readPlain(ini, "pushForce", u.pushForce, "N", 335);
    readPlain(ini, "inForce", u.inForce, "N", 335);
    readPlain(ini, "outForce", u.outForce, "N", 335);
    readPlain(ini, "elbowTorque", u.elbowTorque, "N", 335);
    readPlain(ini, "shoulderTorque", u.shoulderTorque, "N", 335);
    readPlain(ini, "hand_supination", u.handSupination, "degrees", -1);
    readPlain(ini, "hand_pronation", u.handPronation, "degrees", -1);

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
    for (int toe = 0; toe < LowerLimbModel::kToeCount; ++toe) {
        const std::string section = "footToe_" + std::to_string(toe + 1);
        readJoint(ini, section.c_str(), "flexion", l.footToe[toe].flexion, "degrees", 35);
        readJoint(ini, section.c_str(), "extension", l.footToe[toe].extension, "degrees", 35);
    }

    const double neck[6] = {40, 40, 45, 45, 70, 70};
    const double spine[6] = {90, 30, 25, 25, 30, 30};
    readSpine(ini, "neck", m.neck, neck);
    readSpine(ini, "spinalColumn", m.spinalColumn, spine);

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
    h.rms.maxValue = ini.getNumber("dexterity", "htt_rms", 1);
    h.tau.maxValue = ini.getNumber("dexterity", "htt_t", 1);
    h.wN.maxValue = ini.getNumber("dexterity", "htt_wN", 1);
    h.wP.maxValue = ini.getNumber("dexterity", "htt_wP", 1);
    h.wZ.maxValue = ini.getNumber("dexterity", "htt_wZ", 1);
    h.csi.maxValue = ini.getNumber("dexterity", "htt_z", 1);
    m.fittsLaw.A.maxValue = ini.getNumber("dexterity", "f_a", 1);
    m.fittsLaw.B.maxValue = ini.getNumber("dexterity", "f_b", 1);
    h.rms.measureUnits = ini.getString("dexterity", "htt_rms_value", "mm");
    h.csi.measureUnits = ini.getString("dexterity", "htt_z_value", "sec");
    h.wZ.measureUnits = ini.getString("dexterity", "htt_wz_value", "rad/sec");
    h.wP.measureUnits = ini.getString("dexterity", "htt_wp_value", "rad/sec");
    h.wN.measureUnits = ini.getString("dexterity", "htt_wn_value", "rad/sec");
    h.tau.measureUnits = ini.getString("dexterity", "htt_t_value", "sec");

    m.rightUpperLimb = m.leftUpperLimb;
    m.rightLowerLimb = m.leftLowerLimb;
    setEyeDefaults(m.leftEye);
    setEyeDefaults(m.rightEye);

    defaultModel = m;
    return 1;
}

// ---------------------------------------------------------------------------
// Addressing model values by name and by finger coordinates
// ---------------------------------------------------------------------------

namespace {

using Apply = void (*)(UserModel&, double value, double value2);

struct NameRow {
    const char* text;
    Apply apply;
};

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
        MODEL_PARAMETER* extension[3] = {&t.extensionA, &t.extensionB, &t.hyperExtensionC};
        entry = motion == 0 ? flexion[phalanx] : extension[phalanx];
    } else {
        FingerModel* fingers[4] = {&limb.indexFinger, &limb.middleFinger, &limb.ringFinger,
                                   &limb.babyFinger};
        FingerModel& f = *fingers[fingerID - 1];
        MODEL_PARAMETER* flexion[3] = {&f.flexionA, &f.flexionB, &f.flexionC};
        MODEL_PARAMETER* extension[3] = {&f.hyperExtensionA, &f.hyperExtensionB,
                                         &f.hyperExtensionC};
        entry = motion == 0 ? flexion[phalanx] : extension[phalanx];
    }
    *entry = value.toModelParameter();
}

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
// Generic models and personas (TinyXML)
// ---------------------------------------------------------------------------

namespace {

// Numbers of the generic format: the C library conversion (leading number,
// rest ignored, no number gives 0) with the '.' decimal point whatever the
// locale. Not-a-number and infinities count as absent: they would otherwise
// be carried into exported documents as "nan" or "inf".
bool readNumberAttribute(const TiXmlElement* e, const char* name, double& out)
{
    const char* text = e->Attribute(name);
    if (!text) return false;
    const double v = numbertext::toDouble(text);
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string textAttribute(const TiXmlElement* e, const char* name)
{
    const char* text = e->Attribute(name);
    return text ? std::string(text) : std::string();
}

// "leftRight" equal to "left" selects the left member. A missing attribute
// yields -1 and the element is skipped.
int sideOf(const TiXmlElement* e)
{
    const char* side = e->Attribute("leftRight");
    if (!side) return -1;
    return std::strcmp(side, "left") == 0 ? 1 : 0;
}

}  // namespace

XML_PARAMETER usiXMLExporter::parseParameter(TiXmlElement* element)
{
    XML_PARAMETER p;
    if (!element) return p;
    readNumberAttribute(element, "maxValue", p.maxValue);
    readNumberAttribute(element, "minValue", p.minValue);
    readNumberAttribute(element, "meanValue", p.meanValue);
    readNumberAttribute(element, "standardDeviation", p.standardDeviation);
    p.measureUnits = textAttribute(element, "measureUnits");
    return p;
}

int usiXMLExporter::loadGVUM(QString path, int target)
{
    QByteArray data;
    if (!xmlguard::readRegularFile(path, data) || !xmlguard::withinLimits(data)) return 0;
    // TinyXML's own file loader turns CR LF and lone CR into LF; do the same
    // since the text is handed over from memory.
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');

    TiXmlDocument doc;
    doc.Parse(data.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error()) return 0;

    // Every import starts from a fresh model: nothing of an earlier file
    // leaks into this one.
    workingModel = UserModel();
    UserModel& m = workingModel;

    // The value element named child of parent, converted into entry.
    auto value = [this](TiXmlElement* parent, const char* child, MODEL_PARAMETER& entry) {
        if (TiXmlElement* e = parent->FirstChildElement(child))
            entry = parseParameter(e).toModelParameter();
    };

    TiXmlElement* root = doc.FirstChildElement("uiModel");
    if (root) {
        if (TiXmlElement* dm = root->FirstChildElement("disabilityModel")) {
            for (TiXmlElement* d = dm->FirstChildElement("disability"); d;
                 d = d->NextSiblingElement("disability")) {
                DisabilityInfo info;
                if (const char* a = d->Attribute("name")) info.name = a;
                if (const char* a = d->Attribute("typesICF")) info.typesICF = a;
                const char* age = d->Attribute("ageRelated");
                info.ageRelated = age && std::strcmp(age, "true") == 0 ? 1 : 0;
                if (TiXmlElement* det = d->FirstChildElement("disabilityDetails")) {
                    const char* text = det->GetText();
                    if (text && *text) info.details = text;
                }
                if (TiXmlElement* tasks = d->FirstChildElement("affectedTasks")) {
                    for (TiXmlElement* t = tasks->FirstChildElement("affectedTask"); t;
                         t = t->NextSiblingElement("affectedTask")) {
                        const char* id = t->Attribute("idTask");
                        const char* name = t->Attribute("name");
                        if (!id || !name) continue;
                        info.affectedTasks.push_back(AffectedTask{id, name});
                    }
                }
                m.disabilities.push_back(info);
            }
        }

        TiXmlElement* capability = root->FirstChildElement("capabilityModel");
        TiXmlElement* motor = capability ? capability->FirstChildElement("motor") : nullptr;
        if (motor) {
            for (TiXmlElement* ul = motor->FirstChildElement("upperLimb"); ul;
                 ul = ul->NextSiblingElement("upperLimb")) {
                const int side = sideOf(ul);
                if (side < 0) continue;
                UpperLimbModel& limb = side == 1 ? m.leftUpperLimb : m.rightUpperLimb;
                if (TiXmlElement* hand = ul->FirstChildElement("hand")) {
                    for (TiXmlElement* f = hand->FirstChildElement("finger"); f;
                         f = f->NextSiblingElement("finger")) {
                        const char* fid = f->Attribute("fingerID");
                        if (!fid) continue;
                        const int finger = getFingerID(fid);
                        if (finger < 0) continue;
                        for (TiXmlElement* j = f->FirstChildElement("phalangeJoint"); j;
                             j = j->NextSiblingElement("phalangeJoint")) {
                            const char* pid = j->Attribute("phalangeID");
                            if (!pid) continue;
                            int joint = -1;
                            if (std::strcmp(pid, "MCP") == 0) joint = 0;
                            else if (std::strcmp(pid, "PIP") == 0) joint = 1;
                            else if (std::strcmp(pid, "DIP") == 0) joint = 2;
                            if (joint < 0) continue;
                            if (TiXmlElement* e = j->FirstChildElement("flexion"))
                                setFingerValue(0, side, finger, joint, parseParameter(e));
                            if (TiXmlElement* e = j->FirstChildElement("extension"))
                                setFingerValue(1, side, finger, joint, parseParameter(e));
                        }
                    }
                    value(hand, "supination", limb.handSupination);
                    value(hand, "pronation", limb.handPronation);
                }
                if (TiXmlElement* w = ul->FirstChildElement("wrist")) {
                    value(w, "flexion", limb.wrist.flexion);
                    value(w, "extension", limb.wrist.extension);
                }
                if (TiXmlElement* el = ul->FirstChildElement("elbow")) {
                    value(el, "extension", limb.elbow.hyperExtension);
                    value(el, "flexion", limb.elbow.flexion);
                }
                if (TiXmlElement* s = ul->FirstChildElement("shoulder")) {
                    value(s, "flexion", limb.shoulder.flexion);
                    value(s, "extension", limb.shoulder.extension);
                    value(s, "abduction", limb.shoulder.abduction);
                    value(s, "adduction", limb.shoulder.adduction);
                    value(s, "internalRotation", limb.shoulder.internalRotation);
                    value(s, "externalRotation", limb.shoulder.externalRotation);
                }
            }
            for (TiXmlElement* ll = motor->FirstChildElement("lowerLimb"); ll;
                 ll = ll->NextSiblingElement("lowerLimb")) {
                const int side = sideOf(ll);
                if (side < 0) continue;
                LowerLimbModel& limb = side == 1 ? m.leftLowerLimb : m.rightLowerLimb;
                if (TiXmlElement* h = ll->FirstChildElement("hip")) {
                    value(h, "flexion", limb.hip.flexion);
                    value(h, "extension", limb.hip.extension);
                    value(h, "internalRotation", limb.hip.internalRotation);
                    value(h, "externalRotation", limb.hip.externalRotation);
                    // The generic format spells the abduction element so.
                    value(h, "abduciotn", limb.hip.abduction);
                    value(h, "adduction", limb.hip.adduction);
                }
                if (TiXmlElement* k = ll->FirstChildElement("knee")) {
                    value(k, "flexion", limb.knee.flexion);
                    value(k, "extension", limb.knee.hyperExtension);
                }
                if (TiXmlElement* a = ll->FirstChildElement("ankle")) {
                    value(a, "dorsiFlexion", limb.ankle.dorsiFlexion);
                    value(a, "plantarFlexion", limb.ankle.plantarFlexion);
                }
            }
            if (TiXmlElement* n = motor->FirstChildElement("neck")) {
                value(n, "flexion", m.neck.flexion);
                value(n, "extension", m.neck.extension);
                value(n, "leftLateralFlexion", m.neck.leftLateralFlexion);
                value(n, "rightLateralFlexion", m.neck.rightLateralFlexion);
                value(n, "leftLateralRotation", m.neck.leftLateralRotation);
                value(n, "rightLateralRotation", m.neck.rightLateralRotation);
            }
            if (TiXmlElement* g = motor->FirstChildElement("gait")) {
                value(g, "stepLength", m.gait.stepLength);
                value(g, "stepWidth", m.gait.stepWidth);
                value(g, "strideLength", m.gait.strideLength);
                value(g, "gaitCycle", m.gait.gaitCycle);
                value(g, "cadence", m.gait.cadence);
                value(g, "velocity", m.gait.velocity);
                value(g, "weightShift", m.gait.weightShift);
                value(g, "footContact", m.gait.footContact);
                value(g, "doubleSupport", m.gait.doubleSupport);
                value(g, "asymmetry", m.gait.asymmetry);
            }
            if (TiXmlElement* dc = motor->FirstChildElement("dexterityControl")) {
                if (TiXmlElement* htf = dc->FirstChildElement("humanTransferFunction")) {
                    HumanTransferFunctionModel& h = m.humanTransferFunction;
                    value(htf, "tau", h.tau);
                    value(htf, "wZ", h.wZ);
                    value(htf, "wP", h.wP);
                    value(htf, "csi", h.csi);
                    value(htf, "wN", h.wN);
                    value(htf, "rms", h.rms);
                }
                if (TiXmlElement* fl = dc->FirstChildElement("fittsLaw")) {
                    value(fl, "A", m.fittsLaw.A);
                    value(fl, "B", m.fittsLaw.B);
                }
            }
            // Strength elements carry a side, but each one sets both limbs.
            for (TiXmlElement* s = motor->FirstChildElement("strength"); s;
                 s = s->NextSiblingElement("strength")) {
                for (UpperLimbModel* limb : {&m.leftUpperLimb, &m.rightUpperLimb}) {
                    value(s, "pushForce", limb->pushForce);
                    value(s, "pullForce", limb->pullForce);
                    value(s, "inForce", limb->inForce);
                    value(s, "outForce", limb->outForce);
                    value(s, "elbowJointTorque", limb->elbowTorque);
                    value(s, "shoulderJointTorque", limb->shoulderTorque);
                }
            }
        }

        TiXmlElement* vision = capability ? capability->FirstChildElement("vision") : nullptr;
        if (vision) {
            for (TiXmlElement* eye = vision->FirstChildElement("eye"); eye;
                 eye = eye->NextSiblingElement("eye")) {
                const int side = sideOf(eye);
                if (side < 0) continue;
                EyeModel& e = side == 1 ? m.leftEye : m.rightEye;
                value(eye, "visualAcuity", e.visualAcuity);
                value(eye, "contrastSensitivity", e.contrastSensitivity);
                value(eye, "glareSensitivity", e.glareSensitivity);
                value(eye, "blindSpotArea", e.blindSpotArea);
                value(eye, "blindSpotSize", e.blindSpotSize);
                value(eye, "blindSpotCount", e.blindSpotCount);
                value(eye, "blindSpotOpacity", e.blindSpotOpacity);
                if (TiXmlElement* ss = eye->FirstChildElement("spectralSensitivity")) {
                    const struct {
                        const char* attribute;
                        MODEL_PARAMETER& entry;
                    } bands[] = {{"longValue", e.spectralLong},
                                 {"middleValue", e.spectralMiddle},
                                 {"shortValue", e.spectralShort}};
                    for (const auto& band : bands) {
                        double v = -1.0;
                        if (!readNumberAttribute(ss, band.attribute, v) || v == -1.0) continue;
                        band.entry.minValue = 10.0;
                        band.entry.meanValue = 10.0;
                        band.entry.standardDeviation = 10.0;
                        band.entry.maxValue = v;
                    }
                }
            }
        }

        TiXmlElement* hearing = capability ? capability->FirstChildElement("hearing") : nullptr;
        if (hearing) {
            for (TiXmlElement* ear = hearing->FirstChildElement("ear"); ear;
                 ear = ear->NextSiblingElement("ear")) {
                const int side = sideOf(ear);
                if (side < 0) continue;
                double* thresholds =
                    side == 1 ? m.hearing.leftThresholds : m.hearing.rightThresholds;
                TiXmlElement* freqs = ear->FirstChildElement("frequencies");
                if (!freqs) continue;
                for (TiXmlElement* f = freqs->FirstChildElement("frequency"); f;
                     f = f->NextSiblingElement("frequency")) {
                    const char* hertz = f->Attribute("hertz");
                    if (!hertz) continue;
                    const int band = HearingModel::bandIndex(std::atoi(hertz));
                    if (band < 0) continue;
                    TiXmlElement* db = f->FirstChildElement("dBHL");
                    double v = 0.0;
                    if (!db || !readNumberAttribute(db, "meanValue", v)) continue;
                    thresholds[band] = v;
                }
            }
        }

        if (TiXmlElement* actr = root->FirstChildElement("ACT-RModel")) {
            for (TiXmlElement* p = actr->FirstChildElement("ACT-RParameter"); p;
                 p = p->NextSiblingElement("ACT-RParameter")) {
                TiXmlElement* def = p->FirstChildElement("default");
                TiXmlElement* ov = p->FirstChildElement("overlay");
                const char* required[] = {p->Attribute("module"), p->Attribute("name"),
                                          p->Attribute("relatedICF")};
                if (!required[0] || !required[1] || !required[2] || !def || !ov) continue;
                const char* values[] = {def->Attribute("measureUnits"), def->Attribute("value"),
                                        ov->Attribute("measureUnits"), ov->Attribute("value")};
                if (!values[0] || !values[1] || !values[2] || !values[3]) continue;
                ACT_R_Model a;
                a.module = required[0];
                a.name = required[1];
                a.relatedICF = required[2];
                a.defaultValueUnits = values[0];
                a.defaultValue = values[1];
                a.overlayValueUnits = values[2];
                a.overlayValue = values[3];
                m.actrModel.push_back(a);
            }
        }
    }

    if (target == 1) importedPersona = workingModel;
    else importedGVUM = workingModel;
    return 1;
}

UserModel usiXMLExporter::getImportedGVUM() { return importedGVUM; }
UserModel usiXMLExporter::getImportedPersona() { return importedPersona; }
UserModel usiXMLExporter::getDefaultModel() { return defaultModel; }
UserModel usiXMLExporter::getExportModel() { return exportModel; }

// ---------------------------------------------------------------------------
// Anthropometric models (QXmlStreamReader)
// ---------------------------------------------------------------------------

namespace {

// measureUnits and value of one measurement element, each only if present.
// Unparsable or non-finite values give 0.
void readMeasurement(const QXmlStreamReader& xml, MODEL_PARAMETER& entry)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (attributes.hasAttribute(QLatin1String("measureUnits")))
        entry.measureUnits = attributes.value(QLatin1String("measureUnits")).toString().toStdString();
    if (attributes.hasAttribute(QLatin1String("value"))) {
        bool ok = false;
        const float v = attributes.value(QLatin1String("value")).toFloat(&ok);
        entry.maxValue = ok && std::isfinite(v) ? static_cast<double>(v) : 0.0;
    }
}

MODEL_PARAMETER* bodyEntry(AnthropometricModel& a, const QStringRef& name)
{
    if (name == QLatin1String("weight")) return &a.weight;
    if (name == QLatin1String("stature")) return &a.stature;
    if (name == QLatin1String("headLength")) return &a.headLength;
    if (name == QLatin1String("headBreadth")) return &a.headBreadth;
    if (name == QLatin1String("sittingHeight")) return &a.sittingHeight;
    if (name == QLatin1String("bideltoidBreadth")) return &a.bideltoidBreadth;
    if (name == QLatin1String("waistCircumference")) return &a.waistCircumference;
    return nullptr;
}

MODEL_PARAMETER* upperEntry(UpperLimbAnthropometry& u, const QStringRef& name)
{
    if (name == QLatin1String("shoulderElbowLength")) return &u.shoulderElbowLength;
    if (name == QLatin1String("forearmHandLength")) return &u.forearmHandLength;
    if (name == QLatin1String("bicepsCircumferenceRelaxed")) return &u.bicepsCircumferenceRelaxed;
    if (name == QLatin1String("forearmCircumferenceFlexed")) return &u.forearmCircumferenceFlexed;
    return nullptr;
}

MODEL_PARAMETER* lowerEntry(LowerLimbAnthropometry& l, const QStringRef& name)
{
    if (name == QLatin1String("ankleHeight")) return &l.ankleHeight;
    if (name == QLatin1String("hipBreadth")) return &l.hipBreadth;
    if (name == QLatin1String("kneeHeightSitting")) return &l.kneeHeightSitting;
    if (name == QLatin1String("buttockKneeLength")) return &l.buttockKneeLength;
    if (name == QLatin1String("footLength")) return &l.footLength;
    if (name == QLatin1String("footBreadth")) return &l.footBreadth;
    if (name == QLatin1String("thighCircumference")) return &l.thighCircumference;
    if (name == QLatin1String("calfCircumference")) return &l.calfCircumference;
    return nullptr;
}

// Reads tokens up to the end tag of the element just entered; calls visit
// for every start element inside it (at any depth) with the reader on it.
template <typename Visit>
void readInside(QXmlStreamReader& xml, Visit visit)
{
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // visit may consume the element whole (returns true), else it is
            // entered and its children are visited in turn.
            if (!visit()) ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
}

void readLimb(QXmlStreamReader& xml, AnthropometricModel& a, bool upper)
{
    const bool left =
        xml.attributes().value(QLatin1String("leftRight")).contains(QLatin1String("left"));
    UpperLimbAnthropometry& u = left ? a.leftUpperLimb : a.rightUpperLimb;
    LowerLimbAnthropometry& l = left ? a.leftLowerLimb : a.rightLowerLimb;
    readInside(xml, [&]() {
        MODEL_PARAMETER* entry = upper ? upperEntry(u, xml.name()) : lowerEntry(l, xml.name());
        if (entry) readMeasurement(xml, *entry);
        return false;
    });
}

}  // namespace

int usiXMLExporter::loadAnthropometricsModel(QString path)
{
    QByteArray data;
    if (!xmlguard::readRegularFile(path, data)) return 0;
    // The file is read through our own screen first: the stream reader
    // compares every attribute with all earlier ones of its element, which
    // a file of millions of attributes turns into hours.
    AnthropometricModel& a = anthropometricModel;
    QXmlStreamReader xml;
    const bool acceptable = xmlguard::withinLimits(data);
    if (acceptable) {
        data.replace("\r\n", "\n");  // text mode
        xml.addData(data);
        if (xml.readNextStartElement()) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("capabililtyModel")) {
                    xml.skipCurrentElement();
                    continue;
                }
                readInside(xml, [&]() {
                    if (xml.name() == QLatin1String("general")) {
                        readInside(xml, [&]() {
                            if (xml.name() == QLatin1String("gender")) {
                                a.gender = xml.readElementText(QXmlStreamReader::SkipChildElements)
                                               .toStdString();
                                return true;
                            }
                            if (xml.name() == QLatin1String("ageGroup")) {
                                a.ageGroup =
                                    xml.readElementText(QXmlStreamReader::SkipChildElements)
                                        .toStdString();
                                return true;
                            }
                            return false;
                        });
                        return true;
                    }
                    if (xml.name() == QLatin1String("anthropometric")) {
                        readInside(xml, [&]() {
                            if (xml.name() == QLatin1String("upperLimbAnthropometric")) {
                                readLimb(xml, a, true);
                                return true;
                            }
                            if (xml.name() == QLatin1String("lowerLimbAnthropometric")) {
                                readLimb(xml, a, false);
                                return true;
                            }
                            if (MODEL_PARAMETER* entry = bodyEntry(a, xml.name()))
                                readMeasurement(xml, *entry);
                            return false;
                        });
                        return true;
                    }
                    return false;
                });
            }
        }
        // Read on to the end so that trailing garbage or a second root is
        // reported like any other XML error.
        while (!xml.atEnd()) xml.readNext();
    }
    a.loaded = 1;
    return acceptable && !xml.hasError() ? 1 : 0;
}

int usiXMLExporter::isAnthropometricModelLoaded() { return anthropometricModel.loaded; }

// ---------------------------------------------------------------------------
// Preparation
// ---------------------------------------------------------------------------

void usiXMLExporter::setDisability(std::string name)
{
    currentDisability.name = name;
    const CIniFile ini(kDisabilitiesInfoPath);
    currentDisability.category = ini.getString(name, "type", "null");
    currentDisability.details = ini.getString(name, "info", "null");
}

void usiXMLExporter::setDisabilities(std::vector<DisabilityInfo> list)
{
    extraDisabilities = std::move(list);
}

void usiXMLExporter::setACTRModel(std::vector<ACT_R_Model> list)
{
    pendingActrModel = std::move(list);
}

void usiXMLExporter::setHearingModel(HearingModel model) { exportModel.hearing = model; }

int usiXMLExporter::prepareDataForExport(std::vector<PARAMETER_INFO> parameters)
{
    exportModel = defaultModel;
    for (const DisabilityInfo& d : importedGVUM.disabilities) exportModel.disabilities.push_back(d);
    for (const DisabilityInfo& d : extraDisabilities) exportModel.disabilities.push_back(d);
    for (const PARAMETER_INFO& p : parameters) {
        if (!p.enabled) continue;
        // The two blind-spot ranges carry the lower end in value and the
        // upper end in value2; the upper end is the working (max) value.
        if (p.name == "Blind Spot Area" || p.name == "Blind Spot Size")
            setParameterValue(p.name, p.value2, p.value);
        else
            setParameterValue(p.name, p.value, -1.0);
    }
    exportModel.actrModel = pendingActrModel;
    return 0;
}

void usiXMLExporter::prepareToExportPersona() { exportModel = importedPersona; }

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

namespace {

QString f6(double v) { return QString::number(v, 'f', 6); }
QString f2(double v) { return QString::number(v, 'f', 2); }
QString f1(double v) { return QString::number(v, 'f', 1); }
// Vision values are written with a decimal comma.
QString v2(double v) { return f2(v).replace(QLatin1Char('.'), QLatin1Char(',')); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

class DocumentWriter {
public:
    DocumentWriter(QXmlStreamWriter& xml, const UserModel& m, const AnthropometricModel& a)
        : xml_(xml), m_(m), a_(a)
    {
    }

    void write(const QString& timestamp)
    {
        xml_.writeStartDocument(QStringLiteral("1.0"));
        xml_.writeStartElement(QStringLiteral("uiModel"));
        xml_.writeAttribute(QStringLiteral("xmlns"), QLatin1String(usiXMLExporter::kUsiXmlNamespace));
        xml_.writeAttribute(QStringLiteral("xmlns:xsi"),
                            QLatin1String(usiXMLExporter::kXmlSchemaInstanceNamespace));
        xml_.writeAttribute(QStringLiteral("xsi:schemaLocation"),
                            QLatin1String(usiXMLExporter::kUiModelSchemaLocation));
        xml_.writeAttribute(QStringLiteral("id"), QStringLiteral("User_Model"));
        xml_.writeAttribute(QStringLiteral("name"), QStringLiteral("Exported Virtual User Model"));
        xml_.writeAttribute(QStringLiteral("creationDate"), timestamp);
        xml_.writeAttribute(QStringLiteral("schemaVersion"), QStringLiteral("1.8.0"));

        xml_.writeStartElement(QStringLiteral("head"));
        xml_.writeStartElement(QStringLiteral("version"));
        xml_.writeAttribute(QStringLiteral("modifDate"), timestamp);
        xml_.writeCharacters(QStringLiteral("1.0"));
        xml_.writeEndElement();
        text("authorName", QStringLiteral("ORVANE"));
        text("comment", QStringLiteral("This model has been generated using the ORVANE User "
                                       "Model Generator (OrvGen)"));
        xml_.writeEndElement();

        writeDisabilities();
        xml_.writeStartElement(QStringLiteral("capabilityModel"));
        writeGeneral();
        writePreferences();
        writeAnthropometry();
        writeMotor();
        writeDexterity();
        writeVision();
        writeHearing();
        writeSpeechCognitionBehaviour();
        xml_.writeEndElement();
        writeActr();

        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void text(const char* name, const QString& value)
    {
        xml_.writeTextElement(QLatin1String(name), value);
    }

    void start(const char* name) { xml_.writeStartElement(QLatin1String(name)); }
    void end() { xml_.writeEndElement(); }
    void attr(const char* name, const QString& value)
    {
        xml_.writeAttribute(QLatin1String(name), value);
    }

    void writeDisabilities()
    {
        start("disabilityModel");
        for (const DisabilityInfo& d : m_.disabilities) {
            start("disability");
            attr("name", qs(d.name));
            attr("ageRelated", d.ageRelated == 1 ? QStringLiteral("true") : QStringLiteral("false"));
            attr("typesICF", qs(d.typesICF));
            text("disabilityDetails", qs(d.details));
            start("affectedTasks");
            for (const AffectedTask& t : d.affectedTasks) {
                start("affectedTask");
                attr("idTask", qs(t.idTask));
                attr("name", qs(t.name));
                end();
            }
            end();
            end();
        }
        end();
    }

    void writeGeneral()
    {
        start("general");
        const bool loaded = a_.loaded != 0;
        text("gender", loaded ? qs(a_.gender) : QStringLiteral("Undefined"));
        text("ageGroup", loaded ? qs(a_.ageGroup) : QStringLiteral("Undefined"));
        end();
    }

    void writePreferences()
    {
        start("generalPreferences");
        const QString undefined = QStringLiteral("Undefined");
        text("preferredInputModality", undefined);
        text("unsuitableInputModality", undefined);
        text("preferredOutputModality", undefined);
        text("unsuitableOutputModality", undefined);
        text("microphoneVolume", QStringLiteral("-1.0"));
        text("outputVolume", QStringLiteral("-1.0"));
        text("brightness", QStringLiteral("-1.0"));
        text("backgroundColour", undefined);
        text("contentContrast", undefined);
        text("fontSize", QStringLiteral("-1"));
        text("fontColour", undefined);
        text("pointerSize", QStringLiteral("-1.0"));
        text("pointerColour", undefined);
        end();
    }

    void measurement(const char* name, const MODEL_PARAMETER& p, const char* unloadedUnits = "cm")
    {
        start(name);
        if (a_.loaded) {
            attr("measureUnits", qs(p.measureUnits));
            attr("value", f6(p.maxValue));
        } else {
            attr("measureUnits", QLatin1String(unloadedUnits));
            attr("value", QStringLiteral("-1.0"));
        }
        end();
    }

    void upperAnthropometry(const char* side, const UpperLimbAnthropometry& u)
    {
        start("upperLimbAnthropometric");
        attr("leftRight", QLatin1String(side));
        measurement("shoulderElbowLength", u.shoulderElbowLength);
        measurement("forearmHandLength", u.forearmHandLength);
        measurement("bicepsCircumferenceRelaxed", u.bicepsCircumferenceRelaxed);
        measurement("forearmCircumferenceFlexed", u.forearmCircumferenceFlexed);
        end();
    }

    void lowerAnthropometry(const char* side, const LowerLimbAnthropometry& l)
    {
        start("lowerLimbAnthropometric");
        attr("leftRight", QLatin1String(side));
        measurement("ankleHeight", l.ankleHeight);
        measurement("hipBreadth", l.hipBreadth);
        measurement("kneeHeightSitting", l.kneeHeightSitting);
        measurement("buttockKneeLength", l.buttockKneeLength);
        measurement("footLength", l.footLength);
        measurement("footBreadth", l.footBreadth);
        measurement("thighCircumference", l.thighCircumference);
        measurement("calfCircumference", l.calfCircumference);
        end();
    }

    void writeAnthropometry()
    {
        start("anthropometric");
        measurement("weight", a_.weight, "kgr");
        measurement("stature", a_.stature);
        measurement("headLength", a_.headLength);
        measurement("headBreadth", a_.headBreadth);
        measurement("sittingHeight", a_.sittingHeight);
        measurement("bideltoidBreadth", a_.bideltoidBreadth);
        measurement("waistCircumference", a_.waistCircumference);
        upperAnthropometry("left", a_.leftUpperLimb);
        upperAnthropometry("right", a_.rightUpperLimb);
        lowerAnthropometry("left", a_.leftLowerLimb);
        lowerAnthropometry("right", a_.rightLowerLimb);
        end();
    }

    void strength(const char* name, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("measureUnits", qs(p.measureUnits));
        attr("maxValue", f2(p.maxValue));
        end();
    }

    void joint(const char* name, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("measureUnits", qs(p.measureUnits));
        attr("minValue", QStringLiteral("0.0"));
        attr("maxValue", f2(p.maxValue));
        end();
    }

    void finger(const char* id, const FingerModel& f)
    {
        start("finger");
        attr("fingerID", QLatin1String(id));
        joint("flexionA", f.flexionA);
        joint("hyperExtensionA", f.hyperExtensionA);
        joint("flexionB", f.flexionB);
        joint("hyperExtensionB", f.hyperExtensionB);
        joint("flexionC", f.flexionC);
        joint("hyperExtensionC", f.hyperExtensionC);
        end();
    }

    void upperLimb(const char* side, const UpperLimbModel& u)
    {
        start("upperLimb");
        attr("leftRight", QLatin1String(side));
        strength("pullForce", u.pullForce);
        strength("pushForce", u.pushForce);
        strength("inForce", u.inForce);
        strength("outForce", u.outForce);
        strength("shoulderTorque", u.shoulderTorque);
        strength("elbowTorque", u.elbowTorque);
        start("hand");
        start("finger");
        attr("fingerID", QStringLiteral("thumb"));
        const ThumbModel& t = u.thumb;
        joint("flexionA", t.flexionA);
        joint("extensionA", t.extensionA);
        joint("abductionA", t.abductionA);
        joint("adductionA", t.adductionA);
        joint("flexionB", t.flexionB);
        joint("extensionB", t.extensionB);
        joint("abductionB", t.abductionB);
        joint("adductionB", t.adductionB);
        joint("flexionC", t.flexionC);
        joint("hyperExtensionC", t.hyperExtensionC);
        end();
        finger("index finger", u.indexFinger);
        finger("middle finger", u.middleFinger);
        finger("ring finger", u.ringFinger);
        finger("baby finger", u.babyFinger);
        end();
        start("wrist");
        joint("flexion", u.wrist.flexion);
        joint("extension", u.wrist.extension);
        joint("radialDeviation", u.wrist.radialDeviation);
        joint("ulnarDeviation", u.wrist.ulnarDeviation);
        end();
        start("forearm");
        joint("pronation", u.forearm.pronation);
        joint("supination", u.forearm.supination);
        end();
        start("elbow");
        joint("flexion", u.elbow.flexion);
        joint("hyperExtension", u.elbow.hyperExtension);
        end();
        start("shoulder");
        joint("flexion", u.shoulder.flexion);
        joint("extension", u.shoulder.extension);
        joint("abduction", u.shoulder.abduction);
        joint("adduction", u.shoulder.adduction);
        joint("internalRotation", u.shoulder.internalRotation);
        joint("externalRotation", u.shoulder.externalRotation);
        end();
        end();
    }

    void lowerLimb(const char* side, const LowerLimbModel& l)
    {
        start("lowerLimb");
        attr("leftRight", QLatin1String(side));
        start("hip");
        joint("abduction", l.hip.abduction);
        joint("adduction", l.hip.adduction);
        joint("flexion", l.hip.flexion);
        joint("extension", l.hip.extension);
        joint("internalRotation", l.hip.internalRotation);
        joint("externalRotation", l.hip.externalRotation);
        joint("flexionTorque", l.hip.flexionTorque);
        joint("extensionTorque", l.hip.extensionTorque);
        end();
        start("knee");
        joint("flexion", l.knee.flexion);
        joint("hyperExtension", l.knee.hyperExtension);
        joint("flexionForce", l.knee.flexionForce);
        joint("extensionForce", l.knee.extensionForce);
        end();
        start("ankle");
        joint("dorsiFlexion", l.ankle.dorsiFlexion);
        joint("plantarFlexion", l.ankle.plantarFlexion);
        joint("eversion", l.ankle.eversion);
        joint("inversion", l.ankle.inversion);
        end();
        for (int toe = 0; toe < LowerLimbModel::kToeCount; ++toe) {
            start("footToe");
            attr("footToeID", QString::number(toe + 1));
            joint("flexion", l.footToe[toe].flexion);
            joint("extension", l.footToe[toe].extension);
            end();
        }
        end();
    }

    void spine(const char* name, const SpineModel& s)
    {
        start(name);
        joint("flexion", s.flexion);
        joint("extension", s.extension);
        joint("leftLateralFlexion", s.leftLateralFlexion);
        joint("rightLateralFlexion", s.rightLateralFlexion);
        joint("leftLateralRotation", s.leftLateralRotation);
        joint("rightLateralRotation", s.rightLateralRotation);
        end();
    }

    void unitValue(const char* name, const QString& units, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("measureUnits", units);
        attr("value", f2(p.maxValue));
        end();
    }

    void writeMotor()
    {
        start("motor");
        upperLimb("left", m_.leftUpperLimb);
        upperLimb("right", m_.rightUpperLimb);
        lowerLimb("left", m_.leftLowerLimb);
        lowerLimb("right", m_.rightLowerLimb);
        spine("neck", m_.neck);
        spine("spinalColumn", m_.spinalColumn);
        start("gait");
        const GaitModel& g = m_.gait;
        unitValue("stepLength", QStringLiteral("m"), g.stepLength);
        unitValue("stepWidth", QStringLiteral("m"), g.stepWidth);
        unitValue("strideLength", QStringLiteral("m"), g.strideLength);
        text("footContact", f2(g.footContact.maxValue));
        unitValue("gaitCycle", QStringLiteral("s"), g.gaitCycle);
        unitValue("cadence", QStringLiteral("steps/minute"), g.cadence);
        unitValue("velocity", QStringLiteral("cm/sec"), g.velocity);
        unitValue("doubleSupport", QStringLiteral("% gait cycle"), g.doubleSupport);
        unitValue("stepAsymmetry", QStringLiteral("absolute"), g.asymmetry);
        unitValue("weightShift", QStringLiteral("degrees"), g.weightShift);
        end();
        end();
    }

    void writeDexterity()
    {
        start("dexterity");
        start("humanTransferFunction");
        const HumanTransferFunctionModel& h = m_.humanTransferFunction;
        unitValue("tau", qs(h.tau.measureUnits), h.tau);
        unitValue("wN", qs(h.wN.measureUnits), h.wN);
        unitValue("wZ", qs(h.wZ.measureUnits), h.wZ);
        unitValue("wP", qs(h.wP.measureUnits), h.wP);
        unitValue("csi", qs(h.csi.measureUnits), h.csi);
        unitValue("rms", qs(h.rms.measureUnits), h.rms);
        end();
        start("fittslaw");
        unitValue("A", qs(m_.fittsLaw.A.measureUnits), m_.fittsLaw.A);
        unitValue("B", qs(m_.fittsLaw.B.measureUnits), m_.fittsLaw.B);
        end();
        end();
    }

    void range(const char* name, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("maxValue", v2(p.maxValue));
        attr("minValue", v2(p.minValue));
        end();
    }

    void eye(const char* side, const EyeModel& e)
    {
        start("eye");
        attr("leftRight", QLatin1String(side));
        text("visualAcuity", v2(e.visualAcuity.maxValue));
        text("contrastSensitivity", v2(e.contrastSensitivity.maxValue));
        text("glareSensitivity", v2(e.glareSensitivity.maxValue));
        start("spectralSensitivity");
        attr("longValue", v2(e.spectralLong.maxValue));
        attr("middleValue", v2(e.spectralMiddle.maxValue));
        attr("shortValue", v2(e.spectralShort.maxValue));
        end();
        range("blindSpotArea", e.blindSpotArea);
        range("blindSpotSize", e.blindSpotSize);
        start("blindSpotOpacity");
        const double opacity = e.blindSpotOpacity.maxValue;
        attr("minValue", v2(0.75 * opacity));
        attr("maxValue", v2(std::min(1.25 * opacity, 1.0)));
        end();
        text("blindSpotCount", v2(e.blindSpotCount.maxValue));
        end();
    }

    void writeVision()
    {
        start("vision");
        eye("left", m_.leftEye);
        eye("right", m_.rightEye);
        end();
    }

    void ear(const char* side, const double* thresholds)
    {
        start("ear");
        attr("leftRight", QLatin1String(side));
        text("resonanceFrequency", f2(10));
        for (int band = 0; band < HearingModel::kBandCount; ++band) {
            const QByteArray name = "hearingThreshold" + QByteArray::number(band + 1);
            start(name.constData());
            attr("frequency", QString::number(HearingModel::bandFrequency(band)));
            attr("frequencyMeasureUnits", QStringLiteral("Hz"));
            attr("measureUnits", QStringLiteral("dB"));
            attr("value", f1(thresholds[band]));
            end();
        }
        end();
    }

    void writeHearing()
    {
        start("hearing");
        ear("left", m_.hearing.leftThresholds);
        ear("right", m_.hearing.rightThresholds);
        end();
    }

    void writeSpeechCognitionBehaviour()
    {
        start("speech");
        start("phonation");
        text("voicePitch", f2(120));
        text("fundamentalFrequency", f2(135));
        text("syllableDuration", f2(-1));
        end();
        start("prosody");
        start("vocalStress");
        xml_.writeEmptyElement(QStringLiteral("lipMovementCoordination"));
        xml_.writeEmptyElement(QStringLiteral("jawMovement"));
        end();
        end();
        end();

        start("cognition");
        text("memory", f1(0));
        text("perceptualAbilities", f1(0));
        text("visuospatialAbilities", QStringLiteral("Undefined"));
        end();

        start("behaviour");
        start("physiologicalArousal");
        text("informationProcessing", QStringLiteral("Undefined"));
        end();
        text("valence", QStringLiteral("Undefined"));
        text("emotionalIntelligence", QStringLiteral("Undefined"));
        end();
    }

    void writeActr()
    {
        start("ACT-RModel");
        for (const ACT_R_Model& a : m_.actrModel) {
            start("ACT-RParameter");
            attr("module", qs(a.module));
            attr("name", qs(a.name));
            attr("relatedICF", qs(a.relatedICF));
            start("default");
            attr("measureUnits", qs(a.defaultValueUnits));
            attr("value", qs(a.defaultValue));
            end();
            start("overlay");
            attr("measureUnits", qs(a.overlayValueUnits));
            attr("value", qs(a.overlayValue));
            end();
            end();
        }
        end();
    }

    QXmlStreamWriter& xml_;
    const UserModel& m_;
    const AnthropometricModel& a_;
};

}  // namespace

int usiXMLExporter::exportData(QString path)
{
    if (path.isEmpty()) return 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    const QString timestamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setCodec("UTF-8");
    DocumentWriter(xml, exportModel, anthropometricModel).write(timestamp);
    if (xml.hasError()) {
        file.cancelWriting();
        return 0;
    }
    return file.commit() ? 1 : 0;
}
