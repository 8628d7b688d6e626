// Loading, hand-over between the modality generators and export.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "EngineTestAccess.h"
#include "ScriptedGeneratorPrompt.h"

using enginetest::ScratchDirectory;
using enginetest::statusList;
using Access = VUMGeneratorEngineTestAccess;

namespace {

// Both paths are relative to the working directory, except where the persona test below prefixes
// SUITE_SOURCE_DIR.
const char* const kPersona = "./Data/Anthropometric Models/Persona_Maria_72.usi";
const char* const kAnthropometric = "./Data/Anthropometric Models/Anthropometric_Adult_Woman.usi";

// The record carries only a name. That is all the hand-over and export checks below look at.
DisabilityInfo disability(const std::string& name)
{
    DisabilityInfo d;
    d.name = name;
    return d;
}

// Each of the four entries covers a different hand-over case: a range in distParams, a plain
// value, an entry that is enabled but never generated, and an entry that is not enabled.
std::vector<PARAMETER_INFO> visionList()
{
    std::vector<PARAMETER_INFO> list(4);
    list[0].name = "Blind Spot Area";
    list[0].enabled = true;
    list[0].distParams = vScalar(0.1, 0.4, 0, 0);
    list[1].name = "Visual Acuity";
    list[1].enabled = true;
    list[1].value = 0.55;
    list[2].name = "Blind Spot Opacity";  // never generated
    list[2].enabled = true;
    list[3].name = "Glare Sensitivity";  // not enabled
    list[3].value = 0.3;
    return list;
}

QString readAll(const QString& path)
{
    QFile f(path);
    // If the file cannot be opened, an empty string is returned, so the count and contains checks
    // fail instead of crashing.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

}  // namespace

TEST(AssemblyTest, VisionHandOverUsesTheRangeForBlindSpotArea)
{
    VUMGeneratorEngine m;
    m.setVisionParameters(visionList(), {disability("Cataract")});
    const PARAMETER_INFO area = m.getParameterInfo("Blind Spot Area");
    EXPECT_TRUE(area.enabled);
    // For Blind Spot Area, value and value2 take the first and second distParams, 0.1 and 0.4,
    // instead of the value field.
    EXPECT_EQ(area.value, 0.1);
    EXPECT_EQ(area.value2, 0.4);
    EXPECT_EQ(m.getParameterInfo("Visual Acuity").value, 0.55);
    // Not handed over: never generated, or not enabled.
    EXPECT_EQ(m.getParameterInfo("Blind Spot Opacity").name, "null");
    EXPECT_EQ(m.getParameterInfo("Glare Sensitivity").name, "null");
}

TEST(AssemblyTest, HandingOverTwiceKeepsOneRecordPerNameAndTwoDisabilityCopies)
{
    VUMGeneratorEngine m;
    m.setVisionParameters(visionList(), {disability("Cataract"), disability("Glaucoma")});
    std::vector<PARAMETER_INFO> second = visionList();
    second[1].value = 0.75;
    m.setVisionParameters(second, {disability("Cataract"), disability("Glaucoma")});
    // Two records remain after the second hand-over (area and acuity), and acuity holds the later
    // value of 0.75.
    EXPECT_EQ(m.getProcessedParameters().size(), 2u);
    EXPECT_EQ(m.getParameterInfo("Visual Acuity").value, 0.75);

    UserModel hearing;
    // Band index 2 is the one read back as "1000Hz".
    hearing.hearing.leftThresholds[2] = 35;
    hearing.hearing.rightThresholds[2] = 99;  // the second group is not used
    m.setHearingParameters(hearing, {disability("Presbycusis 70")});
    EXPECT_EQ(m.getParameterInfo("1000Hz").value, 35.0);
    EXPECT_EQ(m.getParameterInfo("8000Hz").value, 0.0);
    // After the hearing hand-over there are eight records: the two vision records plus six band
    // records.
    EXPECT_EQ(m.getProcessedParameters().size(), 8u);

    UserModel cognitive;
    ACT_R_Model a;
    a.module = "declarative";
    cognitive.actrModel = {a, a};
    m.setCognitiveParameters(cognitive, {});
    UserModel none;
    // An empty model with a disability replaces the two declarative ACT-R entries, so none of them
    // is exported.
    m.setCognitiveParameters(none, {disability("Mild Cognitive Impairment")});

    // Disabilities accumulate; the ACT-R list is replaced.
    ScriptedGeneratorPrompt prompt;
    m.setPrompt(&prompt);
    ScratchDirectory dir;
    ASSERT_EQ(m.saveParameters(dir.path() + "/twice.usi"), 1);
    const QString doc = readAll(dir.path() + "/twice.usi");
    // Each vision hand-over added its own copy of Cataract and Glaucoma, giving two of each.
    EXPECT_EQ(doc.count(QStringLiteral("<disability name=\"Cataract\"")), 2);
    EXPECT_EQ(doc.count(QStringLiteral("<disability name=\"Glaucoma\"")), 2);
    EXPECT_EQ(doc.count(QStringLiteral("<disability name=\"Mild Cognitive Impairment\"")), 1);
    EXPECT_EQ(doc.count(QStringLiteral("module=\"declarative\"")), 0);
}

TEST(AssemblyTest, CognitivePersonaIsNeverLoadedByPath)
{
    VUMGeneratorEngine c;
    c.setType(VUM_COGNITIVE);
    // For a cognitive engine, loading a persona by path returns 0 and does not set the persona
    // flag.
    EXPECT_EQ(c.loadCognitivePersona(QString::fromLatin1(kPersona)), 0);
    EXPECT_EQ(c.isPersonaLoaded(), 0);
}

TEST(AssemblyTest, GenericModelLoad)
{
    VUMGeneratorEngine m;
    EXPECT_EQ(m.loadGenericVUM(QStringLiteral("./Data/Generic VUM Repository/Motor/GVUM_Stroke.usi")), 1);
    const std::vector<DisabilityInfo> list = m.getDisabilities();
    ASSERT_FALSE(list.empty());
    // The first disability the generic model lists is Stroke.
    EXPECT_EQ(list[0].name, "Stroke");
    m.setParametersList(statusList({"Shoulder Flexion", "Grip Strength"}, false));
    // Which parameters are enabled comes from the loaded generic model: Shoulder Flexion is turned
    // on, and Grip Strength is turned off even though it was set false in the list.
    m.setEnabledParameters();
    EXPECT_TRUE(m.getParameterInfo("Shoulder Flexion").enabled);
    EXPECT_FALSE(m.getParameterInfo("Grip Strength").enabled);

    // A failed load keeps the model it had.
    EXPECT_EQ(m.loadGenericVUM(QStringLiteral("./Data/Generic VUM Repository/Motor/none.usi")), 0);
    // The failed load leaves the disabilities of the earlier model in place.
    EXPECT_EQ(m.getDisabilities().size(), list.size());
    m.setEnabledParameters();  // no model loaded now: nothing changes
    EXPECT_TRUE(m.getParameterInfo("Shoulder Flexion").enabled);

    VUMGeneratorEngine c;
    c.setType(VUM_COGNITIVE);
    ASSERT_EQ(c.loadGenericVUM(QStringLiteral("./Data/Generic VUM Repository/Cognitive/GVUM_Mild Cognitive Impairment.usi")), 1);
    // Loading a cognitive generic model fills the ACT-R list.
    EXPECT_FALSE(c.getCognitiveModel().actrModel.empty());
}

TEST(AssemblyTest, CancelAtTheAnthropometricQuestionWritesNothing)
{
    ScratchDirectory dir;
    VUMGeneratorEngine m;
    ScriptedGeneratorPrompt prompt;
    // The only scripted answer is Cancel, given to the first question.
    prompt.addAnswer(GeneratorPrompt::Cancel);
    m.setPrompt(&prompt);
    const QString path = dir.path() + "/cancelled.usi";
    EXPECT_EQ(m.saveParameters(path), 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    // Exactly one question is asked before the save is abandoned, and no file exists afterwards.
    ASSERT_EQ(prompt.asked().size(), 1u);
    EXPECT_EQ(prompt.asked()[0].title, QStringLiteral("Question:"));
    EXPECT_EQ(prompt.asked()[0].text,
              QStringLiteral("Anthropometric model has not been loaded!\nDo you want to load now?"));
}

TEST(AssemblyTest, SaveReportsWhetherTheDocumentWasWritten)
{
    ScratchDirectory dir;
    VUMGeneratorEngine m;
    ScriptedGeneratorPrompt prompt;
    m.setPrompt(&prompt);
    // A path inside a folder that does not exist makes the save return 0. The next save to an
    // existing folder returns 1.
    EXPECT_EQ(m.saveParameters(dir.path() + "/no/such/folder/model.usi"), 0);
    EXPECT_EQ(m.saveParameters(dir.path() + "/model.usi"), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/model.usi"));
}

TEST(AssemblyTest, AnthropometricModelChosenAtExport)
{
    // The answer to the open-file dialog is the absolute path of the shipped woman model.
    const QString woman = QFileInfo(QString::fromLatin1(kAnthropometric)).absoluteFilePath();
    ScratchDirectory dir;
    VUMGeneratorEngine m;
    ScriptedGeneratorPrompt prompt;
    prompt.addAnswer(GeneratorPrompt::Yes);
    prompt.addOpenFile(woman);
    m.setPrompt(&prompt);
    ASSERT_EQ(m.saveParameters(dir.path() + "/a.usi"), 1);
    ASSERT_EQ(prompt.asked().size(), 2u);
    // The second prompt is the open-file dialog, with its title, start folder and filter checked
    // to the character.
    EXPECT_EQ(prompt.asked()[1].kind, QStringLiteral("open"));
    EXPECT_EQ(prompt.asked()[1].title, QStringLiteral("Select File:"));
    EXPECT_EQ(prompt.asked()[1].text, QStringLiteral("./Data/Anthropometric Models"));
    EXPECT_EQ(prompt.asked()[1].filter, QStringLiteral("All Files (*);;usi Files (*.usi)"));
    // The chosen model's gender reaches the exported document.
    EXPECT_TRUE(readAll(dir.path() + "/a.usi").contains(QStringLiteral("<gender>Female</gender>")));

    // Loaded once, it is not asked for again.
    prompt.clearLog();
    ASSERT_EQ(m.saveParameters(dir.path() + "/b.usi"), 1);
    // Once the anthropometric model is loaded, the second save asks no questions at all.
    EXPECT_EQ(prompt.questionCount(), 0);
}

TEST(AssemblyTest, PersonaIsExportedWithItsOwnValues)
{
    ScratchDirectory dir;
    VUMGeneratorEngine m;
    ScriptedGeneratorPrompt prompt;
    // The file answer is consumed by the first loadPersona, so the second engine below finds no
    // answer and behaves as if the dialog was cancelled.
    prompt.addOpenFile(QFileInfo(QStringLiteral(SUITE_SOURCE_DIR) + "/" + kPersona).absoluteFilePath());
    m.setPrompt(&prompt);
    ASSERT_EQ(m.loadPersona(), 1);
    EXPECT_EQ(m.isPersonaLoaded(), 1);
    ASSERT_EQ(m.saveParameters(dir.path() + "/persona.usi"), 1);
    // The persona's own disabilities and values, not an empty model.
    const QString doc = readAll(dir.path() + "/persona.usi");
    EXPECT_TRUE(doc.contains(QStringLiteral("<disability name=\"Cataract\"")));
    // Gait values are written with two decimals and their unit attribute.
    EXPECT_TRUE(doc.contains(QStringLiteral("<cadence measureUnits=\"steps/minute\" value=\"113.80\"/>")));
    EXPECT_TRUE(doc.contains(QStringLiteral("<visualAcuity>0,45</visualAcuity>")));

    // A cancelled file dialog loads nothing.
    VUMGeneratorEngine other;
    other.setPrompt(&prompt);
    EXPECT_EQ(other.loadPersona(), 0);
    EXPECT_EQ(other.isPersonaLoaded(), 0);
    // A later generic-model load clears the persona flag.
    EXPECT_EQ(m.loadGenericVUM(QStringLiteral("nothing.usi")), 0);
    EXPECT_EQ(m.isPersonaLoaded(), 0);
}

TEST(AssemblyTest, EnabledButNeverGeneratedValuesAreNotExported)
{
    VUMGeneratorEngine m;
    // Both parameters are enabled, but only Velocity is given a generated value, on the next line.
    m.setParametersList(statusList({"Cadence", "Velocity"}));
    // Index 1 is Velocity, the second entry of the list.
    Access::parameters(m)[1].value = 55.0;
    const UserModel model = m.getProcessedModel();
    // The default cadence stays, the velocity is written.
    EXPECT_NE(model.gait.cadence.maxValue, -1.0);
    EXPECT_EQ(model.gait.velocity.maxValue, 55.0);
}

TEST(AssemblyTest, ClearMemoryEmptiesTheCatalogue)
{
    ScratchDirectory dir;
    // The parameter file is written with empty content. It only has to exist for setDisability to
    // succeed.
    dir.writeParameters("T", "");
    VUMGeneratorEngine m;
    m.setDisability("T");
    m.setParametersList(statusList({"Cadence"}));
    m.clearMemory();
    // After clearMemory the parameter list, the disability name and the parameter-file path are
    // all empty.
    EXPECT_EQ(m.parameterCount(), 0);
    EXPECT_EQ(m.getDisability(), "");
    EXPECT_EQ(Access::iniPath(m), "");
}
