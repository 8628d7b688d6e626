// The user model record: defaults, addressing values by parameter name and
// by finger coordinates.
#include <cmath>
#include <functional>
#include <set>

#include "UsermodelTestSupport.h"

using namespace umtest;

namespace {

// Tests the plain UserModel record and the exporter's two ways of writing into it.
// setParameterValue matches a name against a table and writes one or more members. setFingerValue
// picks a finger joint entry by four integer coordinates. entries lists every MODEL_PARAMETER in
// fixed member order, so the lists of two models line up index by index, and changed returns the
// indices where they differ. isUnset recognises the -1/"null" state of a new entry. A
// parameterised table drives the name cases, each giving a probe member that must read 42 and the
// expected number of changed entries.
bool isUnset(const MODEL_PARAMETER& p)
{
    return p.measureUnits == "null" && p.maxValue == -1.0 && p.minValue == -1.0 &&
           p.meanValue == -1.0 && p.standardDeviation == -1.0;
}

// Every MODEL_PARAMETER of a model, in member order, for whole-model checks.
std::vector<const MODEL_PARAMETER*> entries(const UserModel& m)
{
    // The lambda appends a group of member addresses to v in the order they are listed.
    std::vector<const MODEL_PARAMETER*> v;
    auto add = [&v](std::initializer_list<const MODEL_PARAMETER*> l) { v.insert(v.end(), l); };
    // Each arm gives 8 + 10 thumb + 4×6 finger + 14 joint = 56 entries.
    for (const UpperLimbModel* u : {&m.leftUpperLimb, &m.rightUpperLimb}) {
        add({&u->pushForce, &u->pullForce, &u->inForce, &u->outForce, &u->elbowTorque,
             &u->shoulderTorque, &u->handSupination, &u->handPronation});
        const ThumbModel& t = u->thumb;
        add({&t.flexionA, &t.extensionA, &t.abductionA, &t.adductionA, &t.flexionB, &t.extensionB,
             &t.abductionB, &t.adductionB, &t.flexionC, &t.hyperExtensionC});
        for (const FingerModel* f :
             {&u->indexFinger, &u->middleFinger, &u->ringFinger, &u->babyFinger})
            add({&f->flexionA, &f->hyperExtensionA, &f->flexionB, &f->hyperExtensionB,
                 &f->flexionC, &f->hyperExtensionC});
        add({&u->wrist.flexion, &u->wrist.extension, &u->wrist.radialDeviation,
             &u->wrist.ulnarDeviation, &u->forearm.pronation, &u->forearm.supination,
             &u->elbow.flexion, &u->elbow.hyperExtension, &u->shoulder.flexion,
             &u->shoulder.extension, &u->shoulder.abduction, &u->shoulder.adduction,
             &u->shoulder.internalRotation, &u->shoulder.externalRotation});
    }
    // Each leg gives 18 entries plus 2 per footToe element. The expected 28 per leg implies five
    // toes.
    for (const LowerLimbModel* l : {&m.leftLowerLimb, &m.rightLowerLimb}) {
        add({&l->hip.flexion, &l->hip.extension, &l->hip.abduction, &l->hip.adduction,
             &l->hip.internalRotation, &l->hip.externalRotation, &l->hip.flexionTorque,
             &l->hip.extensionTorque, &l->thigh.flexion, &l->thigh.extension, &l->knee.flexion,
             &l->knee.hyperExtension, &l->knee.flexionForce, &l->knee.extensionForce,
             &l->ankle.dorsiFlexion, &l->ankle.plantarFlexion, &l->ankle.eversion,
             &l->ankle.inversion});
        for (const FootToeModel& t : l->footToe) add({&t.flexion, &t.extension});
    }
    // The neck and spinal column give 6 entries each, 12 in all.
    for (const SpineModel* s : {&m.neck, &m.spinalColumn})
        add({&s->flexion, &s->extension, &s->leftLateralFlexion, &s->rightLateralFlexion,
             &s->leftLateralRotation, &s->rightLateralRotation});
    const GaitModel& g = m.gait;
    add({&g.stepLength, &g.stepWidth, &g.strideLength, &g.footContact, &g.gaitCycle, &g.cadence,
         &g.velocity, &g.doubleSupport, &g.asymmetry, &g.weightShift});
    const HumanTransferFunctionModel& h = m.humanTransferFunction;
    add({&h.tau, &h.wZ, &h.wP, &h.wN, &h.csi, &h.rms, &m.fittsLaw.A, &m.fittsLaw.B});
    for (const EyeModel* e : {&m.leftEye, &m.rightEye})
        add({&e->visualAcuity, &e->contrastSensitivity, &e->glareSensitivity, &e->spectralShort,
             &e->spectralMiddle, &e->spectralLong, &e->blindSpotArea, &e->blindSpotSize,
             &e->blindSpotOpacity, &e->blindSpotCount});
    return v;
}

// Indices (into entries()) whose maxValue differs between two models.
std::vector<size_t> changed(const UserModel& a, const UserModel& b)
{
    // Both models have the same shape, so index i refers to the same member in both lists.
    const auto ea = entries(a), eb = entries(b);
    std::vector<size_t> out;
    // Both maxValue and minValue are compared, so writing a second value also counts as a change.
    // Units and hearing thresholds are not compared.
    for (size_t i = 0; i < ea.size(); ++i)
        if (ea[i]->maxValue != eb[i]->maxValue || ea[i]->minValue != eb[i]->minValue)
            out.push_back(i);
    return out;
}

}  // namespace

TEST(UserModelRecord, NewModelHasUnsetEntriesAndTransferFunctionUnits)
{
    const UserModel m;
    const auto all = entries(m);
    // 2 x 56 upper-limb, 2 x 28 lower-limb, 12 spine, 10 gait, 8 dexterity, 20 eye entries
    EXPECT_EQ(all.size(), 2u * 56 + 2u * 28 + 12 + 10 + 8 + 20);
    const HumanTransferFunctionModel& h = m.humanTransferFunction;
    const std::set<const MODEL_PARAMETER*> htf = {&h.tau, &h.wZ, &h.wP, &h.wN, &h.csi, &h.rms};
    for (const MODEL_PARAMETER* p : all) {
        // The transfer-function entries are skipped because they come with units already set.
        if (htf.count(p)) continue;
        EXPECT_TRUE(isUnset(*p));
    }
    EXPECT_EQ(h.tau.measureUnits, "sec");
    EXPECT_EQ(h.wZ.measureUnits, "rad/sec");
    EXPECT_EQ(h.wP.measureUnits, "rad/sec");
    EXPECT_EQ(h.wN.measureUnits, "rad/sec");
    EXPECT_EQ(h.csi.measureUnits, "sec");
    EXPECT_EQ(h.rms.measureUnits, "mm");
    // rms has its units preset but its value still unset.
    EXPECT_EQ(h.rms.maxValue, -1.0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m.hearing.leftThresholds[i], 0.0);
        EXPECT_EQ(m.hearing.rightThresholds[i], 0.0);
    }
    EXPECT_EQ(m.hearing.tag, 0);
    EXPECT_TRUE(m.hearing.tagText.empty());
    EXPECT_TRUE(m.disabilities.empty());
    EXPECT_TRUE(m.actrModel.empty());

    const DisabilityInfo d;
    EXPECT_EQ(d.name, "invalid");
    EXPECT_EQ(d.details, "null");
    EXPECT_EQ(d.category, "Motor");
    EXPECT_EQ(d.ageRelated, 0);
    EXPECT_EQ(d.typesICF, "null");
    // A new XML_PARAMETER has empty units, where a new MODEL_PARAMETER has "null".
    const XML_PARAMETER x;
    EXPECT_EQ(x.meanValue, -1.0);
    EXPECT_EQ(x.standardDeviation, -1.0);
    EXPECT_TRUE(x.measureUnits.empty());
}

TEST(UserModelRecord, CopiesAreDeep)
{
    UserModel a;
    a.disabilities.push_back(DisabilityInfo());
    a.disabilities[0].affectedTasks.push_back({"1", "walk"});
    a.leftLowerLimb.footToe[4].extension.maxValue = 7;
    a.hearing.leftThresholds[5] = 40;
    // A copy must not share the vectors or arrays: each change to b below is checked against a.
    UserModel b = a;
    b.disabilities[0].affectedTasks[0].name = "run";
    b.leftLowerLimb.footToe[4].extension.maxValue = 8;
    b.hearing.leftThresholds[5] = 10;
    EXPECT_EQ(a.disabilities[0].affectedTasks[0].name, "walk");
    EXPECT_EQ(a.leftLowerLimb.footToe[4].extension.maxValue, 7);
    EXPECT_EQ(a.hearing.leftThresholds[5], 40);
}

TEST(UserModelRecord, XmlParameterConvertsMemberByName)
{
    XML_PARAMETER x;
    x.meanValue = 1;
    x.maxValue = 2;
    x.minValue = 3;
    x.standardDeviation = 4;
    x.measureUnits = "deg";
    const MODEL_PARAMETER p = x.toModelParameter();
    EXPECT_EQ(p.meanValue, 1);
    EXPECT_EQ(p.maxValue, 2);
    EXPECT_EQ(p.minValue, 3);
    EXPECT_EQ(p.standardDeviation, 4);
    EXPECT_EQ(p.measureUnits, "deg");
}

// One row of the name table: the name given and what must change.
struct NameCase {
    const char* label;
    const char* name;
    // The probe reads one member from the model after the write.
    std::function<double(const UserModel&)> probe;  // reads one member that must be 42
    // The count of entries() indices whose max or min changed.
    size_t changedEntries;                          // entries of the model that change
};

class SetParameterValue : public ::testing::TestWithParam<NameCase> {};

TEST_P(SetParameterValue, WritesTheNamedMembersOnly)
{
    const NameCase& c = GetParam();
    usiXMLExporter e;
    const UserModel before = Access::exportModel(e);
    // The second value, 7, is passed to every row. Only blind-spot area and size store it, so for
    // the other rows only maxValue changes.
    Access::setParameterValue(e, c.name, 42.0, 7.0);
    const UserModel& after = Access::exportModel(e);
    EXPECT_EQ(c.probe(after), 42.0);
    EXPECT_EQ(changed(before, after).size(), c.changedEntries);
}

// The table shows how names are matched: without regard to case, by substring ("Mean CADENCE
// (steps)" finds cadence), and with the first matching row winning ("Knee Flexion Left Force" goes
// to knee flexion left). A name without a side writes both sides, giving 2 changes. "Fingers
// Extension" writes the flexion entries of the thumb and the four fingers, 5×3 per arm, so 2×15 =
// 30. The label becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    NameTable, SetParameterValue,
    ::testing::Values(
        NameCase{"StepLength", "Step Length", [](const UserModel& m) { return m.gait.stepLength.maxValue; }, 1},
        NameCase{"KneeFlexionLeftLowerCase", "knee flexion left",
                 [](const UserModel& m) { return m.leftLowerLimb.knee.flexion.maxValue; }, 1},
        NameCase{"KneeFlexionRight", "Knee Flexion Right",
                 [](const UserModel& m) { return m.rightLowerLimb.knee.flexion.maxValue; }, 1},
        // "Knee Flexion Force" is not taken by the side rows before it.
        NameCase{"KneeFlexionForceBoth", "Knee Flexion Force",
                 [](const UserModel& m) { return m.rightLowerLimb.knee.flexionForce.maxValue; }, 2},
        // A longer name containing an earlier row's text goes to that row.
        NameCase{"EarlierRowWins", "Knee Flexion Left Force",
                 [](const UserModel& m) { return m.leftLowerLimb.knee.flexion.maxValue; }, 1},
        NameCase{"ContainsCadence", "Mean CADENCE (steps)",
                 [](const UserModel& m) { return m.gait.cadence.maxValue; }, 1},
        NameCase{"LateralTorsoBothSides", "Lateral Flexion Torso",
                 [](const UserModel& m) { return m.spinalColumn.rightLateralFlexion.maxValue; }, 2},
        NameCase{"NeckLateral", "Neck Lateral",
                 [](const UserModel& m) { return m.neck.leftLateralFlexion.maxValue; }, 2},
        NameCase{"ElbowExtensionWritesFlexion", "Elbow Extension Right",
                 [](const UserModel& m) { return m.rightUpperLimb.elbow.flexion.maxValue; }, 1},
        NameCase{"WristPronoIntoHandPronation", "Wrist Prono Left",
                 [](const UserModel& m) { return m.leftUpperLimb.handPronation.maxValue; }, 1},
        NameCase{"WristRadialRight", "Wrist Radial Right",
                 [](const UserModel& m) { return m.rightUpperLimb.wrist.radialDeviation.maxValue; }, 1},
        NameCase{"PullForceBothArms", "Pull Force",
                 [](const UserModel& m) { return m.leftUpperLimb.pullForce.maxValue; }, 2},
        NameCase{"FingersExtension30", "Fingers Extension",
                 [](const UserModel& m) { return m.rightUpperLimb.babyFinger.flexionC.maxValue; }, 30},
        NameCase{"ShoulderRotationInternal", "Shoulder Rotation",
                 [](const UserModel& m) { return m.leftUpperLimb.shoulder.internalRotation.maxValue; }, 2},
        NameCase{"HipExtensionTorque", "Hip Extension Torque",
                 [](const UserModel& m) { return m.leftLowerLimb.hip.extensionTorque.maxValue; }, 2},
        NameCase{"FittsB", "Fitts_B", [](const UserModel& m) { return m.fittsLaw.B.maxValue; }, 1},
        NameCase{"HttWz", "HTT_wZ",
                 [](const UserModel& m) { return m.humanTransferFunction.wZ.maxValue; }, 1},
        NameCase{"VisualAcuityBothEyes", "Visual Acuity",
                 [](const UserModel& m) { return m.rightEye.visualAcuity.maxValue; }, 2},
        NameCase{"SpectralMiddle", "Spectral Sensitivity Middle Value",
                 [](const UserModel& m) { return m.leftEye.spectralMiddle.maxValue; }, 2},
        NameCase{"BlindSpotCount", "Blind Spot Count",
                 [](const UserModel& m) { return m.leftEye.blindSpotCount.maxValue; }, 2}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(SetParameterValueRules, UnknownNameChangesNothing)
{
    usiXMLExporter e;
    const UserModel before = Access::exportModel(e);
    Access::setParameterValue(e, "Grip Strength", 42.0, 7.0);
    // Neither an unlisted name nor an empty one changes any entry.
    Access::setParameterValue(e, "", 42.0, 7.0);
    EXPECT_TRUE(changed(before, Access::exportModel(e)).empty());
    // Hearing thresholds lie outside entries(), so they are checked separately.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Access::exportModel(e).hearing.leftThresholds[i], 0.0);
}

TEST(SetParameterValueRules, SecondValueOnlyForBlindSpotRanges)
{
    usiXMLExporter e;
    // When called directly, the first value becomes maxValue and the second becomes minValue, for
    // both eyes.
    Access::setParameterValue(e, "Blind Spot Area", 5, 2);
    Access::setParameterValue(e, "Blind Spot Size", 0.4, 0.1);
    Access::setParameterValue(e, "Blind Spot Opacity", 0.9, 0.3);
    const UserModel& m = Access::exportModel(e);
    for (const EyeModel* eye : {&m.leftEye, &m.rightEye}) {
        EXPECT_EQ(eye->blindSpotArea.maxValue, 5);
        EXPECT_EQ(eye->blindSpotArea.minValue, 2);
        EXPECT_EQ(eye->blindSpotSize.maxValue, 0.4);
        EXPECT_EQ(eye->blindSpotSize.minValue, 0.1);
        EXPECT_EQ(eye->blindSpotOpacity.maxValue, 0.9);
        // Opacity keeps only one value: its 0.3 is dropped and the minimum stays at -1.
        EXPECT_EQ(eye->blindSpotOpacity.minValue, -1.0);
    }
}

TEST(SetParameterValueRules, FingersExtensionLeavesExtensionEntries)
{
    usiXMLExporter e;
    Access::setParameterValue(e, "Fingers Extension", 80);
    const UserModel& m = Access::exportModel(e);
    for (const UpperLimbModel* u : {&m.leftUpperLimb, &m.rightUpperLimb}) {
        EXPECT_EQ(u->thumb.flexionA.maxValue, 80);
        EXPECT_EQ(u->thumb.flexionC.maxValue, 80);
        EXPECT_EQ(u->thumb.extensionA.maxValue, -1);
        EXPECT_EQ(u->thumb.hyperExtensionC.maxValue, -1);
        EXPECT_EQ(u->indexFinger.flexionB.maxValue, 80);
        EXPECT_EQ(u->ringFinger.hyperExtensionA.maxValue, -1);
    }
    // An unrelated member outside the hand stays unset.
    EXPECT_EQ(m.gait.weightShift.maxValue, -1);
}

TEST(SetParameterValueRules, HearingBandsGoToBothEars)
{
    usiXMLExporter e;
    const char* names[] = {"0250Hz", "0500Hz", "1000Hz", "2000Hz", "4000Hz", "8000Hz"};
    // The bands are given in order, so "0250Hz" gets 10 and "8000Hz" gets 60, at indices 0 to 5.
    for (int i = 0; i < 6; ++i) Access::setParameterValue(e, names[i], 10.0 * (i + 1));
    const HearingModel& h = Access::exportModel(e).hearing;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(h.leftThresholds[i], 10.0 * (i + 1));
        EXPECT_EQ(h.rightThresholds[i], 10.0 * (i + 1));
    }
}

TEST(FingerAddressing, SelectsJointByCoordinates)
{
    usiXMLExporter e;
    XML_PARAMETER p;
    p.maxValue = 15;
    p.measureUnits = "deg";
    // The coordinates are movement (0 flexion, 1 extension), side (1 left), finger (0 thumb to 4
    // baby) and joint (0 to 2, meaning A to C). The whole parameter is copied, units included.
    Access::setFingerValue(e, 1, 1, 0, 2, p);  // thumb extension at DIP: hyperExtensionC
    Access::setFingerValue(e, 1, 0, 2, 0, p);  // middle finger, right (side 0), extension A
    p.maxValue = 80;
    // Side 5 is not rejected: every side other than 1 selects the right arm.
    Access::setFingerValue(e, 0, 5, 4, 1, p);  // any side but 1 is right: baby flexion B
    // setFingerValue writes the working model, not the export model that setParameterValue writes.
    const UserModel& m = Access::workingModel(e);
    EXPECT_EQ(m.leftUpperLimb.thumb.hyperExtensionC.maxValue, 15);
    EXPECT_EQ(m.leftUpperLimb.thumb.hyperExtensionC.measureUnits, "deg");
    EXPECT_EQ(m.rightUpperLimb.middleFinger.hyperExtensionA.maxValue, 15);
    EXPECT_EQ(m.rightUpperLimb.babyFinger.flexionB.maxValue, 80);
    EXPECT_EQ(m.leftUpperLimb.babyFinger.flexionB.maxValue, -1);
}

TEST(FingerAddressing, OutOfRangeCoordinatesChangeNothing)
{
    usiXMLExporter e;
    XML_PARAMETER p;
    p.maxValue = 99;
    const UserModel before = Access::workingModel(e);
    // These calls cover a finger of 5 or -1, a joint of 3 or -1, and a movement of 2 or -1. Each
    // is outside range and writes nothing.
    Access::setFingerValue(e, 0, 1, 5, 0, p);
    Access::setFingerValue(e, 0, 1, -1, 0, p);
    Access::setFingerValue(e, 0, 1, 1, 3, p);
    Access::setFingerValue(e, 0, 1, 1, -1, p);
    Access::setFingerValue(e, 2, 1, 1, 0, p);
    Access::setFingerValue(e, -1, 1, 1, 0, p);
    EXPECT_TRUE(changed(before, Access::workingModel(e)).empty());
}

TEST(FingerAddressing, FingerIdsAreExactAndCaseSensitive)
{
    usiXMLExporter e;
    // The ids match the finger coordinate used by setFingerValue. Only these five exact lowercase
    // words are found, and anything else returns -1.
    EXPECT_EQ(Access::getFingerID(e, "thumb"), 0);
    EXPECT_EQ(Access::getFingerID(e, "index"), 1);
    EXPECT_EQ(Access::getFingerID(e, "middle"), 2);
    EXPECT_EQ(Access::getFingerID(e, "ring"), 3);
    EXPECT_EQ(Access::getFingerID(e, "baby"), 4);
    EXPECT_EQ(Access::getFingerID(e, "Thumb"), -1);
    EXPECT_EQ(Access::getFingerID(e, "index finger"), -1);
    EXPECT_EQ(Access::getFingerID(e, ""), -1);
}
