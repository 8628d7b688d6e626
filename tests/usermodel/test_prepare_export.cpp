// Preparing the export model (generated user or persona) and one complete
// document compared with its golden file.
#include <QDir>
#include <QRegularExpression>

#include "ParameterInfo.h"
#include "UsermodelTestSupport.h"

using namespace umtest;

namespace {

// Tests how usiXMLExporter builds the model it writes out. prepareDataForExport starts again from
// the default values, puts the imported generic model's disabilities first and any pending ones
// after them, and takes the ACT-R list from setACTRModel. It then writes each enabled parameter by
// name. prepareToExportPersona instead hands on the persona as it was loaded. The calls run in
// order: initializeExtractor, the load calls, the pending lists, one of the two prepare calls,
// then the export. The last test writes a whole document and compares it with a golden file, after
// masking the timestamp.
PARAMETER_INFO parameter(const char* name, double value, bool enabled = true, double value2 = -1)
{
    PARAMETER_INFO p;
    p.name = name;
    p.value = value;
    p.value2 = value2;
    p.enabled = enabled;
    return p;
}

// Generic model input with one disability and one affected task, a cadence of 70 and one ACT-R
// parameter whose default is 1 and overlay is 2. The prepared generic export drops the 70, but the
// persona export keeps it.
const char* kGeneric = R"(<uiModel><disabilityModel>
  <disability name="Glaucoma" ageRelated="true" typesICF="b210">
    <disabilityDetails>Peripheral field loss</disabilityDetails>
    <affectedTasks><affectedTask idTask="T_READ" name="Reading"/></affectedTasks>
  </disability></disabilityModel>
  <capabilityModel><motor><gait><cadence maxValue="70"/></gait></motor></capabilityModel>
  <ACT-RModel><ACT-RParameter module="m" name="n" relatedICF="r">
    <default measureUnits="u" value="1"/><overlay measureUnits="u" value="2"/>
  </ACT-RParameter></ACT-RModel></uiModel>)";

// Anthropometric input for the golden document, with general data and left and right upper- and
// lower-limb blocks.
const char* kAnthropometric = R"(<anthropometricModel><capabililtyModel>
  <general><gender>Female</gender><ageGroup>65+</ageGroup></general>
  <anthropometric>
    <weight measureUnits="kgr" value="72.5"/><stature measureUnits="cm" value="160.25"/>
    <headLength measureUnits="cm" value="19"/><headBreadth measureUnits="cm" value="14.5"/>
    <sittingHeight measureUnits="cm" value="84"/><bideltoidBreadth measureUnits="cm" value="41"/>
    <waistCircumference measureUnits="cm" value="88"/>
    <upperLimbAnthropometric leftRight="left"><shoulderElbowLength measureUnits="cm" value="33"/>
      <forearmHandLength measureUnits="cm" value="44"/><bicepsCircumferenceRelaxed measureUnits="cm" value="29"/>
      <forearmCircumferenceFlexed measureUnits="cm" value="25"/></upperLimbAnthropometric>
    <upperLimbAnthropometric leftRight="right"><shoulderElbowLength measureUnits="cm" value="33.5"/>
      </upperLimbAnthropometric>
    <lowerLimbAnthropometric leftRight="left"><ankleHeight measureUnits="cm" value="7"/>
      <calfCircumference measureUnits="cm" value="36"/></lowerLimbAnthropometric>
    <lowerLimbAnthropometric leftRight="right"><footLength measureUnits="cm" value="24.5"/>
      </lowerLimbAnthropometric>
  </anthropometric></capabililtyModel></anthropometricModel>)";

}  // namespace

TEST(PrepareExport, DefaultsDisabilitiesEnabledValuesAndActr)
{
    Sandbox box;
    usiXMLExporter e;
    e.initializeExtractor();
    // The second argument 0 loads the file as a generic model and 1 loads it as a persona. A
    // return of 1 means the load succeeded.
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(box.file("g.usi", kGeneric)), 0), 1);
    DisabilityInfo extra;
    extra.name = "Presbycusis 70";
    // The same disability is passed twice and both copies are kept: 1 from the file plus 2 pending
    // gives the 3 checked below.
    e.setDisabilities({extra, extra});
    ACT_R_Model a{"goal", "ga", "b140", "1", "", "0.5", ""};
    e.setACTRModel({a});

    const std::vector<PARAMETER_INFO> params = {
        parameter("Cadence", 95.5),
        parameter("Velocity", 60, false),  // disabled: stays at the default
        parameter("Blind Spot Area", 0.1, true, 0.4),  // value = lower, value2 = upper end
        parameter("Blind Spot Opacity", 0.9, true, 0.2),
        parameter("1000Hz", 35),
        parameter("Grip Strength", 99),  // no row: ignored
    };
    // A return of 0 is what a prepare with known and unknown names gives here.
    EXPECT_EQ(e.prepareDataForExport(params), 0);
    const UserModel m = e.getExportModel();
    EXPECT_EQ(m.gait.cadence.maxValue, 95.5);  // not the generic 70: defaults + values
    // Velocity is disabled, so its value of 60 is never applied and the default of 82 remains.
    EXPECT_EQ(m.gait.velocity.maxValue, 82);
    // Area is a range: value 0.1 becomes the minimum and value2 0.4 the maximum.
    EXPECT_EQ(m.leftEye.blindSpotArea.maxValue, 0.4);
    EXPECT_EQ(m.leftEye.blindSpotArea.minValue, 0.1);
    EXPECT_EQ(m.rightEye.blindSpotOpacity.maxValue, 0.9);
    // Opacity ignores value2, so 0.2 is dropped and the minimum stays at the unset -1.
    EXPECT_EQ(m.rightEye.blindSpotOpacity.minValue, -1.0);
    // "1000Hz" is the third of the six bands, index 2, and it is written to both ears.
    EXPECT_EQ(m.hearing.leftThresholds[2], 35);
    EXPECT_EQ(m.hearing.rightThresholds[2], 35);
    ASSERT_EQ(m.disabilities.size(), 3u);
    EXPECT_EQ(m.disabilities[0].name, "Glaucoma");
    EXPECT_EQ(m.disabilities[2].name, "Presbycusis 70");
    // The single pending row replaces the ACT-R parameter read from the file.
    ASSERT_EQ(m.actrModel.size(), 1u);  // the pending list, not the generic one
    EXPECT_EQ(m.actrModel[0].module, "goal");

    // Preparing again starts from the defaults: nothing doubles up.
    e.prepareDataForExport({});
    // The pending disability list is still set, so a rebuild gives 1 + 2 = 3 again and not 5.
    EXPECT_EQ(e.getExportModel().disabilities.size(), 3u);
    // With no parameters the cadence falls back from 95.5 to its default of 112.
    EXPECT_EQ(e.getExportModel().gait.cadence.maxValue, 112);
}

TEST(PrepareExport, DisabilityTextsComeFromTheInfoFile)
{
    Sandbox box;
    // The section "[glaucoma]" is found for "Glaucoma" below, so section lookup ignores case. A
    // key that is missing reads as "null".
    box.file("Config/disabilities_info.ini",
             "[Stroke]\ntype=Motor\ninfo=Left hemiparesis\n[glaucoma]\ntype=Vision\n");
    usiXMLExporter e;
    e.setDisability("Stroke");
    EXPECT_EQ(Access::currentDisability(e).name, "Stroke");
    EXPECT_EQ(Access::currentDisability(e).category, "Motor");
    EXPECT_EQ(Access::currentDisability(e).details, "Left hemiparesis");
    e.setDisability("Glaucoma");
    EXPECT_EQ(Access::currentDisability(e).category, "Vision");
    // The Vision section has no info key, so the details stay "null".
    EXPECT_EQ(Access::currentDisability(e).details, "null");
    e.setDisability("Unknown");
    // An unknown name sets the category to "null", not to the "Motor" a new DisabilityInfo holds.
    EXPECT_EQ(Access::currentDisability(e).category, "null");
    // The current disability is not written into the model.
    e.prepareDataForExport({});
    // No generic model was loaded and no pending list was set, so nothing produces a disability.
    EXPECT_TRUE(e.getExportModel().disabilities.empty());
}

TEST(PrepareExport, PersonaIsExportedUnchanged)
{
    Sandbox box;
    usiXMLExporter e;
    e.initializeExtractor();
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(box.file("p.usi", kGeneric)), 1), 1);
    e.prepareToExportPersona();
    const UserModel m = e.getExportModel();
    EXPECT_EQ(m.gait.cadence.maxValue, 70);
    // Velocity is absent from the persona, so it keeps the unset -1 instead of the default 82.
    EXPECT_EQ(m.gait.velocity.maxValue, -1);  // a persona has no defaults filled in
    ASSERT_EQ(m.actrModel.size(), 1u);
    EXPECT_EQ(m.actrModel[0].overlayValue, "2");
    // exportValid writes the model to the given path and the check requires the result to be
    // valid.
    ASSERT_TRUE(exportValid(e, box.path("persona.usi")));
}

TEST(PrepareExport, HearingModelCopiesAllMembers)
{
    usiXMLExporter e;
    HearingModel h;
    h.tag = 3;
    h.tagText = "audiogram";
    h.leftThresholds[0] = 5;
    h.rightThresholds[5] = 70;
    // setHearingModel writes straight into the export model, with no prepare call needed.
    e.setHearingModel(h);
    const HearingModel out = e.getExportModel().hearing;
    EXPECT_EQ(out.tag, 3);
    EXPECT_EQ(out.tagText, "audiogram");
    EXPECT_EQ(out.leftThresholds[0], 5);
    EXPECT_EQ(out.rightThresholds[5], 70);
}

// One complete document, field by field as written today. Any change to the
// tree, an order or a number format shows up as a diff against the golden
// file. Set SUITE_UPDATE_GOLDEN=1 to rewrite it after a deliberate change
// (and review the diff).
TEST(PrepareExport, CompleteDocumentMatchesGoldenFile)
{
    Sandbox box;
    usiXMLExporter e;
    e.initializeExtractor();  // table defaults: the sandbox has no default file
    // The anthropometric model is loaded before the generic one, as in the shipped-data test.
    ASSERT_EQ(e.loadAnthropometricsModel(QString::fromStdString(box.file("a.usi", kAnthropometric))), 1);
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(box.file("g.usi", kGeneric)), 0), 1);
    DisabilityInfo extra;
    extra.name = "Presbycusis 70";
    extra.ageRelated = 1;
    extra.typesICF = "b230";
    // The ampersand has to be escaped in the written XML, so the golden file fixes how text is
    // escaped.
    extra.details = "High frequencies first & speech in noise";
    // Each affected task is an (id, name) pair.
    extra.affectedTasks = {{"T_SPEECH", "Understanding speech"}, {"T_ALARM", "Hearing alarms"}};
    e.setDisabilities({extra});
    e.setACTRModel({ACT_R_Model{"declarative", "rt", "b144", "0", "s", "-0.5", "s"},
                    ACT_R_Model{"procedural", "dat", "b160", "0.05", "s", "0.08", "s"}});
    // Values with several decimals, such as 88.126 and 0.0626, pin the number format that the
    // golden file records.
    e.prepareDataForExport({
        parameter("Step Length", 0.515),
        parameter("Cadence", 88.126),
        parameter("Knee Flexion Left", 101.3),
        parameter("Fingers Extension", 62),
        parameter("HTT_tau", 0.21),
        parameter("Fitts_A", 0.0626),
        parameter("Visual Acuity", 0.856),
        parameter("Spectral Sensitivity Short Value", 0.333),
        parameter("Blind Spot Size", 0.1, true, 0.4),
        parameter("Blind Spot Opacity", 0.9),
        parameter("Blind Spot Count", 2),
        parameter("0250Hz", 20),
        parameter("8000Hz", 65.26),
    });
    const QString out = box.path("complete.usi");
    ASSERT_TRUE(exportValid(e, out));

    // The export stamps the time in this form, so it is replaced with a fixed mask before the
    // comparison and the file does not change on every run.
    const QRegularExpression stamp("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}");
    const QString actual = readText(out).replace(stamp, "YYYY/MM/DD hh:mm:ss");
    const QString golden = QStringLiteral(SUITE_SOURCE_DIR "/tests/usermodel/golden/complete_model.usi");
    // With the variable set to 1, the golden file is overwritten with the current output before
    // the comparison, so the check that follows always passes.
    if (qEnvironmentVariableIntValue("SUITE_UPDATE_GOLDEN") == 1) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
    }
    // Comparing std::string values makes a failure print both documents.
    EXPECT_EQ(actual.toStdString(), readText(golden).toStdString());
}
