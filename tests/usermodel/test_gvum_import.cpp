// Reading generic virtual user models and personas (TinyXML).
#include <QDir>
#include <QFileInfo>

#include "UsermodelTestSupport.h"

using namespace umtest;

namespace {

// Beside plain values, the fixture carries the cases the reader must treat specially. These
// include absent attributes, an empty details element, unknown or missing phalange and finger ids,
// "index finger" with a space, and a side written "Left". It also has elements without a side,
// malformed and non-finite numbers, two strength elements, a frequency without hertz, and ACT-R
// parameters lacking an attribute.
const char* kModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<uiModel id="GVUM_Test">
  <disabilityModel>
    <disability name="Stroke" ageRelated="true" typesICF="b730">
      <disabilityDetails>Left hemiparesis</disabilityDetails>
      <affectedTasks>
        <affectedTask idTask="T1" name="Walking"/>
        <affectedTask idTask="T2"/>
        <affectedTask idTask="T3" name="Grasping"/>
      </affectedTasks>
    </disability>
    <disability ageRelated="TRUE"><disabilityDetails></disabilityDetails></disability>
  </disabilityModel>
  <capabilityModel>
    <motor>
      <upperLimb leftRight="left">
        <hand>
          <finger fingerID="thumb">
            <phalangeJoint phalangeID="DIP">
              <flexion measureUnits="degrees" maxValue="80"/>
              <extension measureUnits="degrees" maxValue="15"/>
            </phalangeJoint>
            <phalangeJoint phalangeID="XYZ"><flexion maxValue="1"/></phalangeJoint>
            <phalangeJoint><flexion maxValue="2"/></phalangeJoint>
          </finger>
          <finger fingerID="ring">
            <phalangeJoint phalangeID="MCP"><extension maxValue="12" meanValue="11" minValue="0" standardDeviation="2"/></phalangeJoint>
          </finger>
          <finger fingerID="index finger"><phalangeJoint phalangeID="MCP"><flexion maxValue="3"/></phalangeJoint></finger>
          <finger><phalangeJoint phalangeID="MCP"><flexion maxValue="4"/></phalangeJoint></finger>
          <supination measureUnits="degrees" maxValue="70"/>
          <pronation measureUnits="degrees" maxValue="60"/>
        </hand>
        <wrist><flexion maxValue="40"/><extension maxValue="27.5"/></wrist>
        <elbow><extension maxValue="5"/><flexion maxValue="120"/></elbow>
        <shoulder><internalRotation maxValue="33"/></shoulder>
      </upperLimb>
      <upperLimb leftRight="Left">
        <wrist><flexion maxValue="52"/></wrist>
      </upperLimb>
      <upperLimb><wrist><flexion maxValue="99"/></wrist></upperLimb>
      <lowerLimb leftRight="left">
        <hip><abduciotn maxValue="20"/><adduction maxValue="15"/><abduction maxValue="77"/></hip>
        <knee><flexion maxValue="83"/><extension maxValue="2"/></knee>
        <ankle><dorsiFlexion maxValue="10"/><plantarFlexion maxValue="30"/></ankle>
      </lowerLimb>
      <neck><leftLateralRotation maxValue="50"/></neck>
      <gait>
        <cadence measureUnits="steps/minute" maxValue="abc" meanValue="1.5xyz"/>
        <velocity maxValue="nan" meanValue="1e999" minValue="-inf"/>
        <asymmetry maxValue="1.2"/>
      </gait>
      <dexterityControl>
        <humanTransferFunction><tau maxValue="0.3"/><rms maxValue="2.5"/></humanTransferFunction>
        <fittsLaw><A maxValue="0.1"/><B maxValue="0.2"/></fittsLaw>
      </dexterityControl>
      <strength leftRight="left"><pushForce maxValue="100"/><elbowJointTorque maxValue="30"/></strength>
      <strength leftRight="right"><pushForce maxValue="200"/><shoulderJointTorque maxValue="40"/></strength>
    </motor>
    <vision>
      <eye leftRight="left">
        <visualAcuity maxValue="0.5"/>
        <blindSpotSize maxValue="0.4" minValue="0.1"/>
        <spectralSensitivity longValue="-1" middleValue="0.7" shortValue="0.8"/>
      </eye>
      <eye leftRight="right">
        <spectralSensitivity longValue="0.6"/>
      </eye>
      <eye><visualAcuity maxValue="0.9"/></eye>
    </vision>
    <hearing>
      <ear leftRight="left">
        <frequencies>
          <frequency hertz="250"><dBHL meanValue="10"/></frequency>
          <frequency hertz="3000"><dBHL meanValue="33"/></frequency>
          <frequency><dBHL meanValue="44"/></frequency>
          <frequency hertz="8000"><dBHL meanValue="55"/></frequency>
          <frequency hertz="4000"><dBHL/></frequency>
        </frequencies>
      </ear>
      <ear leftRight="right">
        <frequencies><frequency hertz="1000"><dBHL meanValue="35"/></frequency></frequencies>
      </ear>
    </hearing>
  </capabilityModel>
  <ACT-RModel>
    <ACT-RParameter module="declarative" name="rt" relatedICF="b144">
      <default measureUnits="" value="0"/>
      <overlay measureUnits="s" value="-0.5"/>
    </ACT-RParameter>
    <ACT-RParameter module="procedural" name="dat">
      <default measureUnits="s" value="0.05"/><overlay measureUnits="s" value="0.1"/>
    </ACT-RParameter>
    <ACT-RParameter module="goal" name="ga" relatedICF="b140">
      <default value="1"/><overlay measureUnits="" value="0.8"/>
    </ACT-RParameter>
  </ACT-RModel>
</uiModel>
)";

}  // namespace

// Loads the fixture into the generic slot (target 0). It checks that each group of the document
// reaches its field of the model and that the special cases keep their defaults.
TEST(GenericModelImport, WalksEveryGroup)
{
    Sandbox box;
    const std::string path = box.file("GVUM_Test.usi", kModel);
    usiXMLExporter e;
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(path), 0), 1);
    const UserModel m = e.getImportedGVUM();

    ASSERT_EQ(m.disabilities.size(), 2u);
    const DisabilityInfo& d = m.disabilities[0];
    EXPECT_EQ(d.name, "Stroke");
    EXPECT_EQ(d.typesICF, "b730");
    // ageRelated "true" gives 1.
    EXPECT_EQ(d.ageRelated, 1);
    EXPECT_EQ(d.details, "Left hemiparesis");
    // The document has no category attribute; the reader fills "Motor" for this disability itself.
    EXPECT_EQ(d.category, "Motor");
    ASSERT_EQ(d.affectedTasks.size(), 2u);  // the task without a name is skipped
    EXPECT_EQ(d.affectedTasks[1].idTask, "T3");
    EXPECT_EQ(d.affectedTasks[1].name, "Grasping");
    // Defaults stay where attributes are absent; "TRUE" is not "true".
    EXPECT_EQ(m.disabilities[1].name, "invalid");
    EXPECT_EQ(m.disabilities[1].ageRelated, 0);
    // The second disability's details element is present but empty, and that still leaves "null",
    // not an empty text.
    EXPECT_EQ(m.disabilities[1].details, "null");

    const UpperLimbModel& l = m.leftUpperLimb;
    // For the thumb, DIP feeds the C entries, and an extension element lands in hyperExtension.
    EXPECT_EQ(l.thumb.flexionC.maxValue, 80);
    EXPECT_EQ(l.thumb.flexionC.measureUnits, "degrees");
    EXPECT_EQ(l.thumb.hyperExtensionC.maxValue, 15);
    // The joints with "XYZ" and with no id carried flexion 1 and 2, yet flexionA stays -1: neither
    // reaches any entry.
    EXPECT_EQ(l.thumb.flexionA.maxValue, -1);
    // MCP of the ring finger feeds its A entries, and all four statistics are read from one
    // element.
    EXPECT_EQ(l.ringFinger.hyperExtensionA.maxValue, 12);
    EXPECT_EQ(l.ringFinger.hyperExtensionA.meanValue, 11);
    EXPECT_EQ(l.ringFinger.hyperExtensionA.minValue, 0);
    EXPECT_EQ(l.ringFinger.hyperExtensionA.standardDeviation, 2);
    EXPECT_EQ(l.indexFinger.flexionA.maxValue, -1);  // "index finger" is no finger id
    EXPECT_EQ(l.handSupination.maxValue, 70);
    EXPECT_EQ(l.handPronation.maxValue, 60);
    EXPECT_EQ(l.wrist.extension.maxValue, 27.5);
    // Elbow extension is stored as hyperExtension.
    EXPECT_EQ(l.elbow.hyperExtension.maxValue, 5);
    EXPECT_EQ(l.elbow.flexion.maxValue, 120);
    EXPECT_EQ(l.shoulder.internalRotation.maxValue, 33);
    // An absent units attribute gives empty units, not "null".
    EXPECT_EQ(l.wrist.flexion.measureUnits, "");
    // Capital-L "Left" is the right side; no side at all is skipped.
    EXPECT_EQ(m.rightUpperLimb.wrist.flexion.maxValue, 52);

    const LowerLimbModel& ll = m.leftLowerLimb;
    EXPECT_EQ(ll.hip.abduction.maxValue, 20);  // from "abduciotn" only
    EXPECT_EQ(ll.hip.adduction.maxValue, 15);
    EXPECT_EQ(ll.knee.flexion.maxValue, 83);
    // Knee extension likewise becomes hyperExtension.
    EXPECT_EQ(ll.knee.hyperExtension.maxValue, 2);
    EXPECT_EQ(ll.ankle.plantarFlexion.maxValue, 30);
    EXPECT_EQ(m.neck.leftLateralRotation.maxValue, 50);

    // Malformed numbers convert like atof; non-finite ones count as absent.
    EXPECT_EQ(m.gait.cadence.maxValue, 0.0);
    // "1.5xyz" reads as its numeric prefix 1.5, and "abc" as 0.
    EXPECT_EQ(m.gait.cadence.meanValue, 1.5);
    // "nan", "1e999" (infinite after overflow) and "-inf" all leave the -1 default.
    EXPECT_EQ(m.gait.velocity.maxValue, -1.0);
    EXPECT_EQ(m.gait.velocity.meanValue, -1.0);
    EXPECT_EQ(m.gait.velocity.minValue, -1.0);
    EXPECT_EQ(m.gait.asymmetry.maxValue, 1.2);

    EXPECT_EQ(m.humanTransferFunction.tau.maxValue, 0.3);
    EXPECT_EQ(m.humanTransferFunction.rms.maxValue, 2.5);
    EXPECT_EQ(m.fittsLaw.B.maxValue, 0.2);

    // Strength: each element sets both limbs; the second one wins.
    for (const UpperLimbModel* u : {&m.leftUpperLimb, &m.rightUpperLimb}) {
        // pushForce 200 comes from the right element, elbowTorque 30 only from the left one and
        // shoulderTorque 40 only from the right one. A later element overwrites just the
        // attributes it carries.
        EXPECT_EQ(u->pushForce.maxValue, 200);
        EXPECT_EQ(u->elbowTorque.maxValue, 30);
        EXPECT_EQ(u->shoulderTorque.maxValue, 40);
    }

    EXPECT_EQ(m.leftEye.visualAcuity.maxValue, 0.5);
    EXPECT_EQ(m.leftEye.blindSpotSize.minValue, 0.1);
    EXPECT_EQ(m.leftEye.spectralLong.maxValue, -1.0);  // -1 leaves it alone
    EXPECT_EQ(m.leftEye.spectralLong.minValue, -1.0);
    EXPECT_EQ(m.leftEye.spectralMiddle.maxValue, 0.7);
    // Setting a spectral value also writes 10.0 into its minimum, mean and standard deviation.
    EXPECT_EQ(m.leftEye.spectralMiddle.minValue, 10.0);
    EXPECT_EQ(m.leftEye.spectralMiddle.meanValue, 10.0);
    EXPECT_EQ(m.leftEye.spectralMiddle.standardDeviation, 10.0);
    EXPECT_EQ(m.rightEye.spectralLong.maxValue, 0.6);
    EXPECT_EQ(m.rightEye.spectralMiddle.maxValue, -1.0);  // missing attribute
    // The third eye, without a side, had acuity 0.9; it reaches neither eye.
    EXPECT_EQ(m.rightEye.visualAcuity.maxValue, -1.0);    // the eye without a side

    // From the fixture, 250 Hz lands at index 0, 1000 Hz at index 2 and 8000 Hz at index 5. The
    // 3000 Hz entry, the frequency without hertz and the 4000 Hz entry without a mean leave zeros.
    const double left[6] = {10, 0, 0, 0, 0, 55};
    const double right[6] = {0, 0, 35, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m.hearing.leftThresholds[i], left[i]) << i;
        EXPECT_EQ(m.hearing.rightThresholds[i], right[i]) << i;
    }

    // The declarative default has measureUnits="" and is kept, so an empty attribute counts as
    // present. The procedural parameter lacks relatedICF and the goal default lacks measureUnits.
    ASSERT_EQ(m.actrModel.size(), 1u);  // the two with a missing attribute are skipped
    EXPECT_EQ(m.actrModel[0].module, "declarative");
    EXPECT_EQ(m.actrModel[0].relatedICF, "b144");
    EXPECT_EQ(m.actrModel[0].defaultValue, "0");
    EXPECT_EQ(m.actrModel[0].overlayValue, "-0.5");
    EXPECT_EQ(m.actrModel[0].overlayValueUnits, "s");
}

// Target 1 fills the persona slot only; 0 and 7 both fill the generic slot.
TEST(GenericModelImport, TargetSelectsPersonaOrGenericSlot)
{
    Sandbox box;
    const QString path = QString::fromStdString(box.file("m.usi", kModel));
    usiXMLExporter e;
    ASSERT_EQ(e.loadGVUM(path, 1), 1);
    EXPECT_EQ(e.getImportedPersona().disabilities.size(), 2u);
    // The persona load left the generic slot empty.
    EXPECT_TRUE(e.getImportedGVUM().disabilities.empty());
    ASSERT_EQ(e.loadGVUM(path, 7), 1);
    EXPECT_EQ(e.getImportedGVUM().disabilities.size(), 2u);
}

// A second import replaces the whole slot: values, lists and thresholds from the first file are
// gone.
TEST(GenericModelImport, EachImportStartsFromAFreshModel)
{
    Sandbox box;
    usiXMLExporter e;
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(box.file("a.usi", kModel)), 0), 1);
    const std::string small = R"(<uiModel><capabilityModel><motor><gait>
        <stepLength maxValue="0.4"/></gait></motor></capabilityModel></uiModel>)";
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(box.file("b.usi", small)), 0), 1);
    const UserModel m = e.getImportedGVUM();
    EXPECT_EQ(m.gait.stepLength.maxValue, 0.4);
    EXPECT_EQ(m.gait.asymmetry.maxValue, -1.0);  // not carried over from a.usi
    EXPECT_TRUE(m.disabilities.empty());
    EXPECT_TRUE(m.actrModel.empty());
    // The first file put 10 at this index; the fresh model brings back 0.0.
    EXPECT_EQ(m.hearing.leftThresholds[0], 0.0);
}

// Attribute numbers are read with '.' whatever the process locale; a locale-bound conversion would
// read "0.75" as 0.
TEST(GenericModelImport, NumbersIgnoreTheProcessLocale)
{
    Sandbox box;
    testsupport::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed";
    usiXMLExporter e;
    const std::string doc = R"(<uiModel><capabilityModel><motor><gait>
        <stepLength maxValue="0.75"/></gait></motor></capabilityModel></uiModel>)";
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(box.file("c.usi", doc)), 0), 1);
    EXPECT_EQ(e.getImportedGVUM().gait.stepLength.maxValue, 0.75);
}

// Hostile or broken input: the result, and that nothing was copied.
struct BadInput {
    // Also the generated test name, so each must be unique and a valid identifier.
    const char* label;
    // Builds its input inside the sandbox; nothing is written outside it.
    std::function<std::string(Sandbox&)> make;  // returns the path to load
    // The result loadGVUM must return: 0 refused, 1 loaded.
    int expected;
};

class GenericModelBadInput : public ::testing::TestWithParam<BadInput> {};

// Besides the result, a refused load must leave the fresh exporter's generic slot without
// disabilities, so nothing read before the failure is copied.
TEST_P(GenericModelBadInput, GivesACleanResult)
{
    Sandbox box;
    usiXMLExporter e;
    const std::string path = GetParam().make(box);
    const int r = e.loadGVUM(QString::fromStdString(path), 0);
    EXPECT_EQ(r, GetParam().expected);
    if (r == 0) {
        EXPECT_TRUE(e.getImportedGVUM().disabilities.empty());
    }
}

namespace {

// Builds depth well-formed levels of "<a>" inside the root, each level costing 7 characters. The
// reserve of 8 per level plus 32 avoids repeated reallocation at 200000 levels.
std::string nested(int depth)
{
    std::string s = "<uiModel>";
    s.reserve(static_cast<size_t>(depth) * 8 + 32);
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s + "</uiModel>";
}

// One disability inside the root; a 40-character prefix of it ends before the root is closed.
const std::string kValid =
    R"(<uiModel><disabilityModel><disability name="X"/></disabilityModel></uiModel>)";

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, GenericModelBadInput,
    ::testing::Values(
        BadInput{"EmptyPath", [](Sandbox&) { return std::string(); }, 0},
        BadInput{"MissingFile", [](Sandbox& b) { return b.path("none.usi").toStdString(); }, 0},
        BadInput{"Directory",
                 [](Sandbox& b) {
                     // A folder named like a model file, so the name alone does not let it pass.
                     QDir(b.path("")).mkpath("dir.usi");
                     return b.path("dir.usi").toStdString();
                 },
                 0},
        BadInput{"ZeroBytes", [](Sandbox& b) { return b.file("e.usi", ""); }, 0},
        BadInput{"Truncated", [](Sandbox& b) { return b.file("t.usi", kValid.substr(0, 40)); }, 0},
        BadInput{"MismatchedTags", [](Sandbox& b) { return b.file("m.usi", "<uiModel><a></b></uiModel>"); }, 0},
        BadInput{"Garbage", [](Sandbox& b) { return b.file("g.usi", std::string("\x01\xff<<>>&&\x7f", 9)); }, 0},
        BadInput{"WrongRootReadsNothing",
                 [](Sandbox& b) { return b.file("w.usi", "<userModel><disabilityModel/></userModel>"); }, 1},
        BadInput{"TwoRootsFirstWins", [](Sandbox& b) { return b.file("two.usi", kValid + kValid); }, 1},
        BadInput{"DeepNestingRefused", [](Sandbox& b) { return b.file("deep.usi", nested(200000)); }, 0},
        BadInput{"UnclosedDeepNestingRefused",
                 [](Sandbox& b) { std::string s = "<uiModel>";
                     // The same depth without closing tags, and with an attribute on each level.
                     for (int i = 0; i < 200000; ++i) s += "<a x='1'>";
                     return b.file("deep2.usi", s); }, 0},
        BadInput{"NestingHiddenInDeclarationRefused",
                 [](Sandbox& b) {
                     // The declaration is never closed with "?>", so the depth check must still
                     // count the levels that follow it.
                     std::string s = "<?xml version=\"1.0\"><uiModel>";
                     for (int i = 0; i < 100000; ++i) s += "<a>";
                     return b.file("decl.usi", s);
                 },
                 0},
        BadInput{"NestingAfterUnquotedValueRefused",
                 [](Sandbox& b) {
                     // An unquoted value followed by a stray quote precedes the nesting; the depth
                     // check must still apply.
                     std::string s = "<uiModel x=y\">";
                     for (int i = 0; i < 100000; ++i) s += "<a>";
                     return b.file("unq.usi", s);
                 },
                 0},
        BadInput{"ModerateNestingAccepted", [](Sandbox& b) { return b.file("ok.usi", nested(200)); }, 1},
        BadInput{"EntityBomb",
                 [](Sandbox& b) {
                     // Entity a holds 10 characters, and each of the eight following ones repeats
                     // the previous one 10 times. So "&i;" stands for 10 to the 9th characters,
                     // and the load must still return 1.
                     std::string s = "<?xml version=\"1.0\"?><!DOCTYPE uiModel [<!ENTITY a \"aaaaaaaaaa\">";
                     const char* prev = "a";
                     std::string names[] = {"b", "c", "d", "e", "f", "g", "h", "i"};
                     for (const std::string& n : names) {
                         s += "<!ENTITY " + n + " \"";
                         for (int i = 0; i < 10; ++i) s += std::string("&") + prev + ";";
                         s += "\">";
                         // prev points into the names array, which outlives the loop and is never
                         // changed, so the pointer stays valid for the next round.
                         prev = n.c_str();
                     }
                     s += "]><uiModel><disabilityModel><disability name=\"&i;\"/></disabilityModel></uiModel>";
                     return b.file("bomb.usi", s);
                 },
                 1},
        BadInput{"ExternalEntity",
                 [](Sandbox& b) {
                     // An external entity declared in the internal subset; the load still returns
                     // 1.
                     return b.file("ext.usi",
                                   "<?xml version=\"1.0\"?><!DOCTYPE uiModel [<!ENTITY x SYSTEM "
                                   "\"file:///etc/passwd\">]><uiModel><disabilityModel><disability "
                                   "name=\"&x;\"/></disabilityModel></uiModel>");
                 },
                 1},
        BadInput{"NulAfterWhitespace",
                 [](Sandbox& b) { return b.file("nul.usi", std::string("<uiModel/>  \0 <x>", 17)); }, 1},
        BadInput{"NulInsideTag",
                 [](Sandbox& b) { return b.file("nul2.usi", std::string("<uiModel \0/>", 12)); }, 0},
        BadInput{"ManyAttributesRefused",
                 [](Sandbox& b) {
                     // 100000 attributes on the root are refused.
                     std::string s = "<uiModel";
                     for (int i = 0; i < 100000; ++i) s += " a" + std::to_string(i) + "=\"\"";
                     return b.file("attrs.usi", s + "/>");
                 },
                 0},
        BadInput{"HugeFileRefused",
                 [](Sandbox& b) {
                     // About 50 MB in a single attribute: the file is refused on its size.
                     std::string s = "<uiModel name=\"";
                     s.append(50u * 1024 * 1024, 'x');
                     return b.file("huge.usi", s + "\"/>");
                 },
                 0},
        BadInput{"NonUtf8Declaration",
                 [](Sandbox& b) {
                     // The declared encoding is not UTF-8 and the name holds a byte above 127; the
                     // load still returns 1.
                     return b.file("latin.usi", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                "<uiModel><disabilityModel><disability name=\"\xe9\"/>"
                                                "</disabilityModel></uiModel>");
                 },
                 1}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.label); });

// A refused load keeps the slot of the last good one.
TEST(GenericModelImport, FailedLoadKeepsEarlierImport)
{
    Sandbox box;
    usiXMLExporter e;
    ASSERT_EQ(e.loadGVUM(QString::fromStdString(box.file("a.usi", kModel)), 0), 1);
    // The text breaks off inside a tag, so the load returns 0.
    EXPECT_EQ(e.loadGVUM(QString::fromStdString(box.file("bad.usi", "<uiModel><")), 0), 0);
    EXPECT_EQ(e.getImportedGVUM().disabilities.size(), 2u);
}

TEST(GenericModelImport, TruncatedAtEveryTenthGivesNoCrash)
{
    Sandbox box;
    usiXMLExporter e;
    const std::string full(kModel);
    for (int tenth = 1; tenth < 10; ++tenth) {
        // Every tenth of the fixture stops before the closing root tag, so each prefix must be
        // refused and none may crash the reader.
        const std::string part = full.substr(0, full.size() * static_cast<size_t>(tenth) / 10);
        EXPECT_EQ(e.loadGVUM(QString::fromStdString(box.file("p.usi", part)), 0), 0) << tenth;
    }
}

TEST(GenericModelImport, UnreadableFileGivesZero)
{
    Sandbox box;
    const std::string path = box.file("locked.usi", "<uiModel/>");
    // Clearing every permission makes the file unreadable for ordinary users; a process that reads
    // it anyway skips the test.
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::Permissions());
    if (QFileInfo(QString::fromStdString(path)).isReadable())
        GTEST_SKIP() << "running with rights that read any file";
    usiXMLExporter e;
    EXPECT_EQ(e.loadGVUM(QString::fromStdString(path), 0), 0);
    // The anthropometric loader refuses it too and records no loaded model.
    EXPECT_EQ(e.loadAnthropometricsModel(QString::fromStdString(path)), 0);
    EXPECT_EQ(e.isAnthropometricModelLoaded(), 0);
}

// From memory: the same model as from the file, the same refusals, and a
// text past the 16 MB a file may have refused without touching the slots.
TEST(GenericModelImport, FromMemoryReadsAsTheFileDoes)
{
    const std::string text(kModel);
    usiXMLExporter e;
    // The same fixture handed over as bytes, under the target and result rules of loadGVUM.
    ASSERT_EQ(e.loadGVUMData(QByteArray(text.data(), static_cast<int>(text.size())), 0), 1);
    const UserModel m = e.getImportedGVUM();
    ASSERT_EQ(m.disabilities.size(), 2u);
    EXPECT_EQ(m.disabilities[0].name, "Stroke");
    EXPECT_EQ(m.disabilities[0].typesICF, "b730");
    EXPECT_EQ(m.disabilities[0].details, "Left hemiparesis");

    for (int tenth = 1; tenth < 10; ++tenth) {
        const std::string part = text.substr(0, text.size() * static_cast<size_t>(tenth) / 10);
        EXPECT_EQ(e.loadGVUMData(QByteArray(part.data(), static_cast<int>(part.size())), 0), 0) << tenth;
    }
    // An empty buffer is refused.
    EXPECT_EQ(e.loadGVUMData(QByteArray(), 0), 0);
    // One byte past the limit, aimed at the persona slot (target 1), so the two checks below can
    // see that neither slot moved.
    QByteArray big(16 * 1024 * 1024 + 1, ' ');
    EXPECT_EQ(e.loadGVUMData(big, 1), 0);
    EXPECT_EQ(e.getImportedGVUM().disabilities.size(), 2u);
    EXPECT_TRUE(e.getImportedPersona().disabilities.empty());
}
