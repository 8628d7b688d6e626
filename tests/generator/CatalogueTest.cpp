// The parameter catalogue: disability files, the motor and vision layouts of
// the parameter file, and which parameters a generic model enables.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "EngineTestAccess.h"

using enginetest::ScratchDirectory;
using enginetest::statusList;
using Access = VUMGeneratorEngineTestAccess;

namespace {

// A one-section parameter file is written for the disability "Test". The record is read back with
// only that section in the list. The scratch directory is removed on return, after the record has
// been copied out.
PARAMETER_INFO motorInfo(const std::string& section, const std::string& body)
{
    ScratchDirectory dir;
    dir.writeParameters("Test", "[" + section + "]\n" + body);
    VUMGeneratorEngine e;
    e.setDisability("Test");
    e.setParametersList(statusList({section.c_str()}));
    return e.getParameterInfo(section);
}

}  // namespace

TEST(CatalogueTest, SetDisabilityChecksTheParameterFileForMotorAndVision)
{
    ScratchDirectory dir;
    dir.writeParameters("Known", "[x]\n");
    VUMGeneratorEngine motor;
    EXPECT_EQ(motor.setDisability("Known"), 1);
    // For motor, the path is built from the data folder, a backslash, the disability name and
    // "_parameters.ini".
    EXPECT_EQ(Access::iniPath(motor), "./Data/MSP Data\\Known_parameters.ini");
    EXPECT_EQ(motor.setDisability("Unknown"), 0);
    // The name is kept even though setDisability failed for it.
    EXPECT_EQ(motor.getDisability(), "Unknown");

    VUMGeneratorEngine vision;
    vision.setType(VUM_VISION);
    // Vision also checks that the file exists, so an unknown disability returns 0.
    EXPECT_EQ(vision.setDisability("Unknown"), 0);

    VUMGeneratorEngine hearing;
    hearing.setType(VUM_HEARING);
    EXPECT_EQ(hearing.setDisability("Unknown"), 1);
    // Hearing returns 1 for any name, and its path is just the data folder.
    EXPECT_EQ(Access::iniPath(hearing), "./Data/MSP Data");

    VUMGeneratorEngine other;
    other.setType(static_cast<VUM_TYPE>(7));
    // An unknown type value returns 0, even for a disability whose file exists.
    EXPECT_EQ(other.setDisability("Known"), 0);
}

// Each case gives one section body and the fields expected after reading it: infoLoaded, infoType,
// distribution code and the first two parameters.
struct MotorCase {
    const char* name;
    const char* body;
    int infoLoaded;
    int infoType;
    int distribution;
    double first;
    double second;
};

class MotorLayoutTest : public ::testing::TestWithParam<MotorCase> {};

TEST_P(MotorLayoutTest, ReadsTheInformation)
{
    const MotorCase& c = GetParam();
    // Every case uses the same section name, so the cases differ only in their body text.
    const PARAMETER_INFO info = motorInfo("Hip Flexion Torque", c.body);
    EXPECT_EQ(info.infoLoaded, c.infoLoaded);
    EXPECT_EQ(info.infoType, c.infoType);
    EXPECT_EQ(info.distribution, c.distribution);
    EXPECT_DOUBLE_EQ(info.distParams.first, c.first);
    EXPECT_DOUBLE_EQ(info.distParams.second, c.second);
}

// The bodies use "t=" for the fit type and "i=" for a tab-separated line: distribution name, a
// count, then numbers. The cases cover the count, tab runs, extra numbers, case-sensitive names, a
// missing type and a one-parameter rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotorLayoutTest,
    ::testing::Values(
        MotorCase{"CountThenTwoValues", "t=Parametric\ni=Gaussian\t2\t10.5\t2.25\n", 1, 0, 0, 10.5, 2.25},
        MotorCase{"WithoutCountTheSecondNumberIsFirst", "t=Parametric\ni=Gaussian\t10.5\t2.25\n", 1, 0, 0,
                  2.25, -1.0},
        MotorCase{"RunsOfTabsAreOneSeparator", "t=Parametric\ni=Gaussian\t\t\t2\t\t10.5\t2.25\t\t\n", 1, 0, 0,
                  10.5, 2.25},
        MotorCase{"NumbersAfterTheSecondAreNotRead", "t=Parametric\ni=Uniform\t3\t10\t45\t99\n", 1, 0, 4, 10,
                  45},
        MotorCase{"BothSubstringsMeanParametric", "t=smallSampleParametric\ni=Levy\t2\t20\t5\n", 1, 0, 1, 20, 5},
        MotorCase{"LowerCaseDistributionIsUnknown", "t=Parametric\ni=gaussian\t2\t1\t2\n", 1, 0, -2, 1, 2},
        MotorCase{"NoTypeMeansRegression", "i=Gaussian\t2\t1\t2\n", 0, 0, -2, -1, -1},
        MotorCase{"ExponentialRate", "t=Parametric\ni=Exponential\t1\t0.5\n", 1, 0, 3, 0.5, -1}),
    [](const ::testing::TestParamInfo<MotorCase>& i) { return std::string(i.param.name); });

TEST(CatalogueTest, SmallSampleInformationHasSevenTokens)
{
    const PARAMETER_INFO info =
        motorInfo("Gait Cycle", "t=smallSample\ni=Gaussian\t1.35\t0.25\tGamma\t1.9\t0.4\t0.25\n");
    EXPECT_EQ(info.infoLoaded, 1);
    EXPECT_EQ(info.infoType, 2);
    EXPECT_EQ(info.distribution, GAUSSIAN);
    EXPECT_DOUBLE_EQ(info.distParams.first, 1.35);
    EXPECT_DOUBLE_EQ(info.distParams.second, 0.25);
    EXPECT_EQ(info.distribution2, GAMMA);
    EXPECT_DOUBLE_EQ(info.distParams2.first, 1.9);
    EXPECT_DOUBLE_EQ(info.distParams2.second, 0.4);
    EXPECT_DOUBLE_EQ(info.mixWeight, 0.25);
}

TEST(CatalogueTest, GaussianMixtureComponentsComeInGroupsOfFour)
{
    const PARAMETER_INFO info =
        motorInfo("Knee Flexion Left", "t=Parametric\ni=Gaussian Mixture\t2\t1\t95\t12\t0.6\t2\t65\t15\t0.4\n");
    EXPECT_EQ(info.distribution, GAUSSIAN_MIXTURE);
    ASSERT_EQ(info.mixture.size(), 2u);
    EXPECT_DOUBLE_EQ(info.mixture[0].first, 95);
    EXPECT_DOUBLE_EQ(info.mixture[0].second, 12);
    EXPECT_DOUBLE_EQ(info.mixture[0].third, 0.6);
    EXPECT_DOUBLE_EQ(info.mixture[1].first, 65);
    EXPECT_DOUBLE_EQ(info.mixture[1].second, 15);
    EXPECT_DOUBLE_EQ(info.mixture[1].third, 0.4);
    // The mixture does not use distParams.
    EXPECT_DOUBLE_EQ(info.distParams.first, -1.0);
}

TEST(CatalogueTest, NumbersIgnoreADecimalCommaLocale)
{
    // The comma locale stays active while the file is read. The numbers must still parse with a
    // point as the decimal separator.
    testsupport::CommaLocale comma;
    const PARAMETER_INFO info = motorInfo("Shoulder Flexion", "t=Parametric\ni=Gaussian\t2\t120.5\t25.25\n");
    EXPECT_DOUBLE_EQ(info.distParams.first, 120.5);
    EXPECT_DOUBLE_EQ(info.distParams.second, 25.25);
}

TEST(CatalogueTest, IncreasesPassMarksTheTrackingParameters)
{
    ScratchDirectory dir;
    dir.writeParameters("Test", "");
    VUMGeneratorEngine e;
    e.setDisability("Test");
    e.setParametersList(
        statusList({"HTT_csi", "HTT_rms", "HTT_wN", "HTT_wZ", "HTT_wP", "HTT_tau", "Cadence", "Fitts_A"}));
    // These five names get increases = 1 with no section or literature file at all. HTT_tau,
    // Cadence and Fitts_A stay at 0.
    for (const char* n : {"HTT_csi", "HTT_rms", "HTT_wN", "HTT_wZ", "HTT_wP"})
        EXPECT_EQ(e.getParameterInfo(n).increases, 1) << n;
    for (const char* n : {"HTT_tau", "Cadence", "Fitts_A"}) EXPECT_EQ(e.getParameterInfo(n).increases, 0) << n;
}

// The direction comes from the parameter's section, else its literature
// file, else the tracking parameters' names.
TEST(CatalogueTest, IncreasesFromSectionThenLiteratureThenNames)
{
    // Each case gives a parameter name, its section lines, an optional literature file and the
    // expected direction.
    struct Case {
        const char* name;
        const char* section;     // lines of the parameter's section, "" for none
        const char* literature;  // literature file text, nullptr for no file
        int expected;
    };
    // The cases cover: section wins over literature, literature wins over names, comment lines in
    // literature are skipped, names are the fallback, values other than 0 or 1 are ignored, and
    // spaces around the key are allowed.
    const Case cases[] = {
        {"Double Support", "increases=1\nt=Parametric\ni=Levy\t2\t20\t5\n", nullptr, 1},
        {"Step Width", "", "[DATA]\ndistribution=Gaussian\nincreases=1\nm=1\ns=1\n", 1},
        {"Asymmetry", "increases=0\n", "[DATA]\nincreases=1\n", 0},
        {"HTT_tau", "", "; comment\n[DATA]\nincreases=1\n", 1},
        {"HTT_wN", "", "[DATA]\nincreases=0\n", 0},
        {"HTT_csi", "", nullptr, 1},
        {"Cadence", "", nullptr, 0},
        {"HTT_wP", "increases=maybe\n", "[DATA]\nincreases=2\n", 1},
        {"Gait Cycle", " increases = 1 \n", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        dir.writeParameters("Test", std::string("[") + c.name + "]\n" + c.section);
        if (c.literature) {
            QDir(dir.path()).mkpath(QStringLiteral("Data/MSP Data/Test"));
            testsupport::writeFile(dir.file(std::string("Data/MSP Data/Test/") + c.name + "_literature.data"),
                                   c.literature);
        }
        VUMGeneratorEngine e;
        e.setDisability("Test");
        e.setParametersList(statusList({c.name}));
        EXPECT_EQ(e.getParameterInfo(c.name).increases, c.expected);
    }
}

// On the shipped data the gait parameters a disability describes read as
// "larger is more affected".
TEST(CatalogueTest, ShippedGaitParametersIncrease)
{
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"Stroke", {"Asymmetry", "Double Support", "Gait Cycle", "Step Width"}},
        {"Normal", {"Asymmetry", "Double Support", "Gait Cycle", "Step Width"}},
        {"Spinal Cord Injury", {"Double Support", "Gait Cycle", "Step Width"}},
        {"Parkinson", {"Double Support", "Gait Cycle"}},
    };
    for (const auto& c : cases) {
        VUMGeneratorEngine e;
        // This reads the shipped parameter files rather than scratch ones, so it depends on the
        // data installed in the working directory.
        e.setDisability(c.first);
        std::vector<PARAMETER_STATUS> list;
        for (const char* n : c.second) list.push_back({n, true});
        e.setParametersList(list);
        for (const char* n : c.second) EXPECT_EQ(e.getParameterInfo(n).increases, 1) << c.first << " / " << n;
    }
}

TEST(CatalogueTest, MissingParameterFileGivesDefaults)
{
    ScratchDirectory dir;
    VUMGeneratorEngine e;
    EXPECT_EQ(e.setDisability("Nowhere"), 0);
    e.setParametersList(statusList({"Cadence"}));
    // With no parameter file, loadInfo still returns 1, and the record is left unloaded.
    EXPECT_EQ(Access::loadInfo(e), 1);
    EXPECT_EQ(e.getParameterInfo("Cadence").infoLoaded, 0);
}

TEST(CatalogueTest, SetParametersListAppendsAndRereadsWithoutDuplicatingComponents)
{
    ScratchDirectory dir;
    dir.writeParameters("Test", "[Knee Flexion Left]\nt=Parametric\ni=Gaussian Mixture\t2\t1\t95\t12\t0.6\t2\t65\t15\t0.4\n");
    VUMGeneratorEngine e;
    e.setDisability("Test");
    e.setParametersList(statusList({"Knee Flexion Left", "Cadence"}));
    // The second call appends four records instead of updating two. Its copies are disabled
    // because false is passed.
    e.setParametersList(statusList({"Knee Flexion Left", "Cadence"}, false));
    const std::vector<PARAMETER_INFO> list = e.getProcessedParameters();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].enabled);
    EXPECT_FALSE(list[2].enabled);
    EXPECT_EQ(list[0].mixture.size(), 2u);
    // Each mixture record holds exactly its two components, so reading the file again does not add
    // to the components.
    EXPECT_EQ(list[2].mixture.size(), 2u);
}

TEST(CatalogueTest, VisionLayout)
{
    ScratchDirectory dir;
    // The vision layout uses "d=" for the distribution, "m"/"s" for Gaussian values and
    // "min"/"max" for Uniform. The opacity section has no values.
    dir.writeParameters("Eyes",
                        "[visualAcuity]\nd=Gaussian\nm=0.123456789\ns=0.15\n"
                        "[blindSpotArea]\nd=Uniform\nmin=0.1\nmax=0.4\n"
                        "[blindSpotCount]\nd=Uniform\nmin=2\nmax=5.7\n"
                        "[blindSpotOpacity]\nd=Uniform\n");
    VUMGeneratorEngine e;
    e.setType(VUM_VISION);
    ASSERT_EQ(e.setDisability("Eyes"), 1);
    e.setParametersList(statusList({"Visual Acuity", "Blind Spot Area", "Blind Spot Count", "Blind Spot Opacity",
                                    "Glare Sensitivity", "Cadence"}));
    const PARAMETER_INFO acuity = e.getParameterInfo("Visual Acuity");
    EXPECT_EQ(acuity.infoLoaded, 1);
    EXPECT_EQ(acuity.distribution, GAUSSIAN);
    // Vision numbers pass through a 32-bit float, so 0.123456789 comes back as the nearest float,
    // widened to double.
    EXPECT_EQ(acuity.distParams.first, 0.12345679104328156);  // nearest 32-bit float
    EXPECT_EQ(acuity.distParams.second, static_cast<double>(0.15f));
    // Acuity reads as "smaller is more affected" (0), while the blind-spot count and opacity read
    // as 1.
    EXPECT_EQ(acuity.increases, 0);

    const PARAMETER_INFO area = e.getParameterInfo("Blind Spot Area");
    EXPECT_EQ(area.distribution, UNIFORM);
    EXPECT_EQ(area.distParams.first, static_cast<double>(0.1f));
    EXPECT_EQ(area.distParams.second, static_cast<double>(0.4f));

    // Integers: "5.7" is read as 5, a missing key as 1.
    const PARAMETER_INFO count = e.getParameterInfo("Blind Spot Count");
    EXPECT_EQ(count.distParams.first, 2.0);
    EXPECT_EQ(count.distParams.second, 5.0);
    EXPECT_EQ(count.increases, 1);

    const PARAMETER_INFO opacity = e.getParameterInfo("Blind Spot Opacity");
    EXPECT_EQ(opacity.distParams.first, 1.0);
    EXPECT_EQ(opacity.distParams.second, 1.0);
    EXPECT_EQ(opacity.increases, 1);

    // A section that is missing gives the defaults: Gaussian (1, 1).
    const PARAMETER_INFO glare = e.getParameterInfo("Glare Sensitivity");
    EXPECT_EQ(glare.infoLoaded, 1);
    EXPECT_EQ(glare.distribution, GAUSSIAN);
    EXPECT_EQ(glare.distParams.first, 1.0);

    // Not a vision parameter: untouched.
    EXPECT_EQ(e.getParameterInfo("Cadence").infoLoaded, 0);
}

TEST(CatalogueTest, VisionCountLeavesOutBlindSpotAreaAndOpacity)
{
    VUMGeneratorEngine e;
    e.setType(VUM_VISION);
    e.setParametersList(statusList({"Visual Acuity", "Contrast Sensitivity", "Glare Sensitivity",
                                    "Spectral Sensitivity Long Value", "Spectral Sensitivity Middle Value",
                                    "Spectral Sensitivity Short Value", "Blind Spot Area", "Blind Spot Size",
                                    "Blind Spot Opacity", "Blind Spot Count"}));
    // Ten names are enabled, but the vision count leaves out Blind Spot Area and Opacity, giving
    // 8. With the motor type, all 10 are counted.
    EXPECT_EQ(Access::enabledCount(e), 8);
    e.setType(VUM_MOTOR);
    EXPECT_EQ(Access::enabledCount(e), 10);
}

TEST(CatalogueTest, HearingCopiesTheFirstThresholdGroup)
{
    VUMGeneratorEngine e;
    e.setType(VUM_HEARING);
    UserModel& m = Access::genericModel(e);
    // The left thresholds are 10 to 60 and every right threshold is 99, so the result shows which
    // group is copied.
    for (int k = 0; k < 6; ++k) {
        m.hearing.leftThresholds[k] = 10.0 * (k + 1);
        m.hearing.rightThresholds[k] = 99.0;
    }
    // An empty list is enough for hearing, because the bands come from the generic model.
    e.setParametersList({});
    EXPECT_EQ(e.getBandThresholds(), (std::vector<double>{10, 20, 30, 40, 50, 60}));

    VUMGeneratorEngine cognitive;
    cognitive.setType(VUM_COGNITIVE);
    // loadInfo returns 0 for the cognitive type.
    EXPECT_EQ(Access::loadInfo(cognitive), 0);
}

TEST(CatalogueTest, GetParameterInfoOfAnUnknownNameIsADefaultRecord)
{
    VUMGeneratorEngine e;
    // A duplicate name in the list is accepted, and lookup returns a record with that name.
    e.setParametersList(statusList({"Cadence", "Cadence"}));
    // Lookup is case-sensitive: "cadence" finds nothing and returns the default record.
    EXPECT_EQ(e.getParameterInfo("cadence").name, "null");
    EXPECT_EQ(e.getParameterInfo("Cadence").name, "Cadence");
    const PARAMETER_INFO d = e.getParameterInfo("Nothing");
    EXPECT_FALSE(d.enabled);
    EXPECT_EQ(d.value, -1.0);
    EXPECT_EQ(d.value2, -1.0);
    EXPECT_EQ(d.distribution, UNDEFINED_DISTRIBUTION);
    EXPECT_EQ(d.distribution2, UNDEFINED_DISTRIBUTION);
    // The default record's regression settings are type 3.0 and bandwidth factor 1.1.
    EXPECT_EQ(d.regressionSettings[REGRESSION_TYPE], 3.0);
    EXPECT_EQ(d.regressionSettings[BANDWIDTH_FACTOR], 1.1);
}

// Each case sets one field of the generic model through the function pointer and expects the named
// parameter's enabled result.
struct BindingCase {
    const char* name;
    void (*set)(UserModel&);
    int expected;
};

class BindingTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BindingTest, EnabledWhenTheGenericModelHoldsAValue)
{
    VUMGeneratorEngine e;
    GetParam().set(Access::genericModel(e));
    EXPECT_EQ(e.isParameterEnabled(GetParam().name), GetParam().expected);
}

// A field next to the bound one (pull instead of push, the right hip for the left, a left band for
// a right one) leaves the parameter disabled. A minimum of 0 still counts as a held value, and an
// untouched model enables nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BindingTest,
    ::testing::Values(
        BindingCase{"Push Force", [](UserModel& m) { m.rightUpperLimb.pushForce.maxValue = 90; }, 1},
        BindingCase{"Push Force", [](UserModel& m) { m.rightUpperLimb.pullForce.maxValue = 90; }, 0},
        BindingCase{"Neck Lateral", [](UserModel& m) { m.neck.rightLateralFlexion.standardDeviation = 3; }, 1},
        BindingCase{"Visual Acuity", [](UserModel& m) { m.rightEye.visualAcuity.meanValue = 0.5; }, 1},
        BindingCase{"Blind Spot Size", [](UserModel& m) { m.leftEye.blindSpotSize.minValue = 0; }, 1},
        BindingCase{"Fingers Extension", [](UserModel& m) { m.gait.weightShift.maxValue = 4; }, 1},
        BindingCase{"Fingers Extension", [](UserModel& m) { m.leftUpperLimb.thumb.flexionA.maxValue = 4; }, 0},
        BindingCase{"Elbow Extension Right", [](UserModel& m) { m.rightUpperLimb.elbow.flexion.maxValue = 100; }, 1},
        BindingCase{"Wrist Prono Left", [](UserModel& m) { m.leftUpperLimb.handPronation.maxValue = 60; }, 1},
        BindingCase{"Hip Flexion Left", [](UserModel& m) { m.rightLowerLimb.hip.flexion.maxValue = 60; }, 0},
        BindingCase{"HTT_csi", [](UserModel& m) { m.humanTransferFunction.csi.maxValue = 0.2; }, 1},
        BindingCase{"Fitts_B", [](UserModel& m) { m.fittsLaw.B.maxValue = 0.1; }, 1},
        BindingCase{"1000Hz", [](UserModel& m) { m.hearing.rightThresholds[2] = 35; }, 1},
        BindingCase{"1000Hz", [](UserModel& m) { m.hearing.leftThresholds[3] = 35; }, 0},
        BindingCase{"Grip Strength", [](UserModel& m) { m.gait.cadence.maxValue = 90; }, 0},
        BindingCase{"Cadence", [](UserModel&) {}, 0}),
    [](const ::testing::TestParamInfo<BindingCase>& i) {
        // Only letters and digits are kept. The enabled word and the case index are added because
        // names such as "Push Force" occur more than once, and instance names must be unique.
        std::string n;
        for (const char* c = i.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
        return n + (i.param.expected ? "Enabled" : "Disabled") + std::to_string(i.index);
    });

TEST(CatalogueTest, SetEnabledParametersOnlyAfterAGenericModelLoad)
{
    VUMGeneratorEngine e;
    e.setParametersList(statusList({"Cadence", "Velocity"}, true));
    Access::genericModel(e).gait.cadence.maxValue = 80;
    e.setEnabledParameters();
    // Before a generic model has been loaded, setEnabledParameters changes nothing.
    EXPECT_TRUE(e.getParameterInfo("Velocity").enabled);  // no model loaded: nothing changes
    // The loaded flag is set by hand, so the model's cadence value alone decides: Cadence on,
    // Velocity off.
    Access::gvumLoaded(e) = 1;
    e.setEnabledParameters();
    EXPECT_TRUE(e.getParameterInfo("Cadence").enabled);
    EXPECT_FALSE(e.getParameterInfo("Velocity").enabled);
}

TEST(CatalogueTest, HostileParameterFilesGiveFiniteValuesOrDisabledParameters)
{
    std::string garbage;
    // A fixed seed and a fixed multiply-add step give the same 200000 bytes on every run. Bits 16
    // to 23 of the state become each byte.
    unsigned state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>((state >> 16) & 0xff);
    }
    const std::string longLine(65536, '\t');
    const std::vector<std::string> files = {
        garbage,
        "[A]\nt=Parametric\ni=Gaussian" + longLine + "2\t1e308\t1e308\n",
        "[A]\nt=Parametric\ni=Gaussian Mixture\t2\t1\t0\t0\t1e308\t2\t-1e308\t1e308\t-5\n",
        "[A]\nt=Parametric\ni=Gamma\t2\t-3\t0\n[B]\nt=Parametric\ni=Levy\t2\t-5\t-1\n",
        "[A]\nt=smallSample\ni=Levy\n[B]\nt=smallSample\ni=Gaussian\t0\t1\tExponential\t0\t0\t7\n",
        std::string("[A]\nt=Parametric\ni=Uniform\t2\t1\0\t5\n", sizeof("[A]\nt=Parametric\ni=Uniform\t2\t1\0\t5\n") - 1),
        "\xef\xbb\xbf[A]\r\nt=Parametric\r\ni=Gaussian\t2\t10\t2\r\n",
    };
    for (size_t k = 0; k < files.size(); ++k) {
        ScratchDirectory dir;
        dir.writeParameters("Hostile", files[k]);
        VUMGeneratorEngine e;
        e.setDisability("Hostile");
        e.setParametersList(statusList({"A", "B"}));
        // Processing runs at a user percentage of 0.7. Then every enabled parameter must have a
        // finite value and finite CDF heights.
        e.setUserPercentage(0.7);
        e.startDataProcessing();
        for (const PARAMETER_INFO& p : e.getProcessedParameters()) {
            if (!p.enabled) continue;
            EXPECT_TRUE(std::isfinite(p.value)) << "file " << k << " " << p.name;
            for (const QPointF& pt : p.cdf) ASSERT_TRUE(std::isfinite(pt.y())) << "file " << k;
        }
    }
}
