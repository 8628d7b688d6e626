// The default capability values ("./Config/default_Values.ini") and the
// narrow INI reader under them.
#include <cmath>

#include "CIniFile.h"
#include "UsermodelTestSupport.h"

using namespace umtest;

namespace {

// Rounds a double to the nearest float and back. The result is exactly what a value stored or
// parsed at single precision reads as. For 1.58 it differs from the literal, as the stride-length
// check shows, while values such as 0.75 or 12.5 pass unchanged.
double asFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

// With no file to read, initializeExtractor still returns 1 and the model holds the built-in
// table. The checks sample entries from every group, and -1 marks entries the table leaves unset
// while their units text stays filled.
TEST(DefaultValues, MissingFileGivesTheTableDefaults)
{
    Sandbox box;  // Config/ exists but holds no default file
    usiXMLExporter e;
    ASSERT_EQ(e.initializeExtractor(), 1);
    const UserModel m = e.getDefaultModel();
    // Both sides are checked against the same numbers, so the right limbs must carry exactly the
    // left limbs' table values.
    for (const UpperLimbModel* u : {&m.leftUpperLimb, &m.rightUpperLimb}) {
        EXPECT_EQ(u->pullForce.maxValue, 335);
        EXPECT_EQ(u->shoulderTorque.measureUnits, "N");
        EXPECT_EQ(u->handSupination.maxValue, -1);
        EXPECT_EQ(u->handSupination.measureUnits, "degrees");
        EXPECT_EQ(u->thumb.extensionB.maxValue, 35);
        EXPECT_EQ(u->thumb.flexionC.maxValue, 90);
        EXPECT_EQ(u->babyFinger.flexionA.maxValue, 85);
        EXPECT_EQ(u->babyFinger.hyperExtensionC.maxValue, 10);
        EXPECT_EQ(u->wrist.extension.maxValue, 47.5);
        EXPECT_EQ(u->elbow.flexion.maxValue, 142.5);
        EXPECT_EQ(u->shoulder.externalRotation.maxValue, 45);
    }
    for (const LowerLimbModel* l : {&m.leftLowerLimb, &m.rightLowerLimb}) {
        EXPECT_EQ(l->hip.flexion.maxValue, 135);
        EXPECT_EQ(l->hip.abduction.maxValue, 37.5);
        EXPECT_EQ(l->hip.extensionTorque.maxValue, 10);
        EXPECT_EQ(l->hip.flexionTorque.measureUnits, "Nm");
        EXPECT_EQ(l->hip.flexion.measureUnits, "degrees");
        EXPECT_EQ(l->thigh.flexion.maxValue, -1);
        EXPECT_EQ(l->knee.hyperExtension.maxValue, 7.5);
        EXPECT_EQ(l->knee.extensionForce.maxValue, 783);
        EXPECT_EQ(l->knee.flexionForce.measureUnits, "N");
        EXPECT_EQ(l->ankle.eversion.maxValue, 32.5);
        EXPECT_EQ(l->footToe[4].extension.maxValue, 35);
    }
    EXPECT_EQ(m.neck.leftLateralRotation.maxValue, 70);
    EXPECT_EQ(m.spinalColumn.flexion.maxValue, 90);
    EXPECT_EQ(m.spinalColumn.rightLateralRotation.maxValue, 30);
    // Numbers pass through single precision.
    EXPECT_EQ(m.gait.strideLength.maxValue, asFloat(1.58));
    // Proves the stride length really went through float: 1.58 has no exact binary form, so a
    // value kept at double precision would equal the literal and fail here.
    EXPECT_NE(m.gait.strideLength.maxValue, 1.58);
    // 0.75, 112, 82 and 20 are exact in float, so they compare equal to their literals without
    // asFloat.
    EXPECT_EQ(m.gait.stepLength.maxValue, 0.75);
    EXPECT_EQ(m.gait.cadence.maxValue, 112);
    EXPECT_EQ(m.gait.velocity.maxValue, 82);
    EXPECT_EQ(m.gait.doubleSupport.maxValue, 20);
    EXPECT_EQ(m.gait.stepWidth.maxValue, -1);
    EXPECT_EQ(m.gait.cadence.measureUnits, "null");  // gait has no unit keys
    EXPECT_EQ(m.humanTransferFunction.csi.maxValue, 1);
    EXPECT_EQ(m.humanTransferFunction.rms.measureUnits, "mm");
    EXPECT_EQ(m.humanTransferFunction.wZ.measureUnits, "rad/sec");
    EXPECT_EQ(m.fittsLaw.A.maxValue, 1);
    EXPECT_EQ(m.fittsLaw.A.measureUnits, "null");
    for (const EyeModel* eye : {&m.leftEye, &m.rightEye}) {
        EXPECT_EQ(eye->visualAcuity.maxValue, 1);
        EXPECT_EQ(eye->spectralLong.maxValue, 1);
        // Both blind-spot entries have a maximum of 0 rather than -1, while the area's minimum
        // stays -1.
        EXPECT_EQ(eye->blindSpotArea.maxValue, 0);
        EXPECT_EQ(eye->blindSpotCount.maxValue, 0);
        EXPECT_EQ(eye->blindSpotArea.minValue, -1);
    }
    // Hearing thresholds default to 0.0, not to the -1 used for unset capability entries.
    EXPECT_EQ(m.hearing.leftThresholds[3], 0.0);
}

// A file entry replaces its table value and every other entry keeps the table's. The loops show
// that each file value reaches the right limbs as well as the left.
TEST(DefaultValues, FileValuesOverrideAndRightLimbsCopyLeft)
{
    Sandbox box;
    // The first section uses CRLF line ends, an upper-case name and spaces around '='. "kN" must
    // come back without a trailing carriage return or blank.
    box.file("Config/default_Values.ini",
             "[PULLFORCE]\r\nunit = kN\r\nValue=0.1\r\n"
             "[thumb]\nflexionA_Value=12.3456789\nflexionA_Unit=rad\n"
             "[hip]\nflexionTorque_Unit=Nm2\nflexion_Value=abc\nextension_Value=1.5xyz\n"
             "abduction_Value=nan\nadduction_Value=1e999\n"
             "[footToe_3]\nflexion_Value=-4\n"
             "[gait]\ncadence=99.5\n"
             "[dexterity]\nhtt_t=0.25\nhtt_z=0.5\nhtt_wz_value=Hz\nhtt_t_value=ms\nf_b=0.125\n");
    usiXMLExporter e;
    ASSERT_EQ(e.initializeExtractor(), 1);
    const UserModel m = e.getDefaultModel();
    for (const UpperLimbModel* u : {&m.leftUpperLimb, &m.rightUpperLimb}) {
        EXPECT_EQ(u->pullForce.measureUnits, "kN");  // names without regard to case
        EXPECT_EQ(u->pullForce.maxValue, asFloat(0.1));
        EXPECT_EQ(u->thumb.flexionA.maxValue, asFloat(12.3456789));
        EXPECT_EQ(u->thumb.flexionA.measureUnits, "rad");
    }
    for (const LowerLimbModel* l : {&m.leftLowerLimb, &m.rightLowerLimb}) {
        EXPECT_EQ(l->hip.flexionTorque.measureUnits, "Nm2");
        EXPECT_EQ(l->hip.flexion.maxValue, 0.0);      // atof of "abc"
        EXPECT_EQ(l->hip.extension.maxValue, 1.5);    // atof of "1.5xyz"
        EXPECT_EQ(l->hip.abduction.maxValue, 37.5);   // not a number: the default
        EXPECT_EQ(l->hip.adduction.maxValue, 25.0);   // beyond float: the default
        // The section "footToe_3" lands at index 2, because section numbers count from 1 and the
        // array from 0. The neighbouring toe keeps its table value 35.
        EXPECT_EQ(l->footToe[2].flexion.maxValue, -4);
        EXPECT_EQ(l->footToe[1].flexion.maxValue, 35);
    }
    // In [gait] the key carries no "_Value" suffix; 99.5 is exact in float.
    EXPECT_EQ(m.gait.cadence.maxValue, 99.5);
    // In [dexterity], "htt_t" and "htt_z" give the numbers of tau and csi, keys ending in "_value"
    // carry unit texts rather than numbers, and "f_b" feeds B. 0.25, 0.5 and 0.125 are exact in
    // float.
    EXPECT_EQ(m.humanTransferFunction.tau.maxValue, 0.25);
    EXPECT_EQ(m.humanTransferFunction.csi.maxValue, 0.5);
    EXPECT_EQ(m.humanTransferFunction.wZ.measureUnits, "Hz");
    EXPECT_EQ(m.humanTransferFunction.tau.measureUnits, "ms");
    EXPECT_EQ(m.fittsLaw.B.maxValue, 0.125);
}

// Numbers in the file are read with '.' as the decimal mark even when the process locale uses a
// comma. A locale-bound atof would stop at the '.' and read 12.5 as 12.
TEST(DefaultValues, CommaLocaleReadsTheSameNumbers)
{
    Sandbox box;
    box.file("Config/default_Values.ini", "[wrist]\nflexion_Value=12.5\n");
    testsupport::CommaLocale comma;
    // Skipped rather than failed when the support helper could not switch to such a locale.
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed";
    usiXMLExporter e;
    e.initializeExtractor();
    const UserModel m = e.getDefaultModel();
    EXPECT_EQ(m.leftUpperLimb.wrist.flexion.maxValue, 12.5);
    EXPECT_EQ(m.leftUpperLimb.wrist.extension.maxValue, 47.5);  // a default with a fraction
}

// The narrow reader truncates long values, honours the first section of a name, strips quotes and
// parses integer prefixes. It falls back to the default only for absent keys, not for empty ones.
TEST(NarrowIniReader, BuffersDefaultsAndIntegers)
{
    Sandbox box;
    const std::string path =
        box.file("t.ini", "[s]\nlong=" + std::string(1500, 'x') + "\nnum=" + std::string(600, '1') +
                              "\nint=0x10\nneg=-7\nempty=\nquoted=\"q\"\n[S]\nlong=second\n");
    const CIniFile ini(path);
    // 1500 characters come back as 1023: the string is cut, not refused, and the later "[S]"
    // section does not replace it.
    EXPECT_EQ(ini.getString("s", "long", "d"), std::string(1023, 'x'));
    EXPECT_EQ(ini.getString("s", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.getString("s", "quoted", ""), "q");
    EXPECT_EQ(ini.getString("none", "long", "d"), "d");
    // "0x10" reads as 16, so integer parsing honours base prefixes.
    EXPECT_EQ(ini.getInt("s", "int", 3), 16);
    EXPECT_EQ(ini.getInt("s", "neg", 3), -7);
    EXPECT_EQ(ini.getInt("s", "missing", 3), 3);
    EXPECT_EQ(ini.getNumber("s", "empty", 2.5), 0.0);  // present but empty: atof("")
    EXPECT_EQ(ini.getNumber("s", "missing", 2.5), 2.5);
    // 600 ones, cut to 511 by the number buffer: beyond the float range.
    EXPECT_EQ(ini.getNumber("s", "num", 4.0), 4.0);
    // A missing file does not fail construction; each lookup then returns its default.
    const CIniFile missing(box.path("nothing.ini").toStdString());
    // Even the default passes through single precision: 1.1 comes back as asFloat(1.1), not 1.1.
    EXPECT_EQ(missing.getNumber("s", "x", 1.1), asFloat(1.1));
    EXPECT_EQ(missing.getString("s", "x", "null"), "null");
}

// The same rules over text in memory.
TEST(NarrowIniReader, TextInMemoryReadsLikeTheFile)
{
    // Same text as the file case plus "f=0.1". It shows that fromText keeps the file's rules,
    // including truncation, first-section lookup and float rounding.
    const CIniFile ini = CIniFile::fromText("[s]\nlong=" + std::string(1500, 'x') + "\nnum=" + std::string(600, '1') +
                                            "\nint=0x10\nneg=-7\nempty=\nquoted=\"q\"\nf=0.1\n[S]\nlong=second\n");
    EXPECT_EQ(ini.getString("s", "long", "d"), std::string(1023, 'x'));
    EXPECT_EQ(ini.getString("S", "long", "d"), std::string(1023, 'x'));  // first section wins
    EXPECT_EQ(ini.getString("s", "quoted", ""), "q");
    EXPECT_EQ(ini.getInt("s", "int", 3), 16);
    EXPECT_EQ(ini.getInt("s", "neg", 3), -7);
    EXPECT_EQ(ini.getNumber("s", "empty", 2.5), 0.0);
    EXPECT_EQ(ini.getNumber("s", "num", 4.0), 4.0);
    EXPECT_EQ(ini.getNumber("s", "f", 4.0), asFloat(0.1));  // single precision
    // Empty text gives a reader with no sections: every getter returns its default, the integer
    // one unchanged.
    const CIniFile empty = CIniFile::fromText("");
    EXPECT_EQ(empty.getNumber("s", "x", 1.1), asFloat(1.1));
    EXPECT_EQ(empty.getString("s", "x", "null"), "null");
    EXPECT_EQ(empty.getInt("s", "x", 9), 9);
}
