// The generation road without a window, on the shipped demo data and on
// scratch folders.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "AppTestSupport.h"
#include "GeneratorWorkflow.h"
#include "ScriptedGeneratorPrompt.h"

namespace {

struct Flow {
    ScriptedGeneratorPrompt prompt;
    GeneratorWorkflow flow;
    Flow()
        : flow([this](VUM_TYPE) {
              std::unique_ptr<VUMGeneratorEngine> g(new VUMGeneratorEngine());
              g->setPrompt(&prompt);
              return g;
          })
    {
    }
};

}  // namespace

struct ExtensionCase {
    const char* name;
    const char* in;
    const char* out;
};

class ExportName : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExportName, UsiAppendedUnlessPresent)
{
    EXPECT_EQ(GeneratorWorkflow::withExtension(GetParam().in).toStdString(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExportName,
    ::testing::Values(ExtensionCase{"Plain", "/tmp/model", "/tmp/model.usi"},
                      ExtensionCase{"HasExtension", "/tmp/model.usi", "/tmp/model.usi"},
                      ExtensionCase{"FolderCalledUsi", "/tmp/usi/model", "/tmp/usi/model"},
                      ExtensionCase{"UsiInsideTheName", "/tmp/fusion", "/tmp/fusion"},
                      ExtensionCase{"CaseMatters", "/tmp/model.USI", "/tmp/model.USI.usi"},
                      ExtensionCase{"OtherExtension", "/tmp/model.xml", "/tmp/model.xml.usi"}),
    [](const ::testing::TestParamInfo<ExtensionCase>& i) { return i.param.name; });

TEST(Workflow, DemoRepositoriesWithNormalPreselected)
{
    Flow f;
    ASSERT_TRUE(f.flow.readDisk());
    EXPECT_FALSE(f.flow.configuredParameters().empty());
    for (VUM_TYPE m : {VUM_MOTOR, VUM_VISION, VUM_HEARING, VUM_COGNITIVE}) {
        ASSERT_GE(f.flow.selectedIndex(m), 0) << GeneratorWorkflow::modalityName(m);
        EXPECT_EQ(f.flow.selectedName(m), "Normal");
        // The preselection points at a model file that exists.
        EXPECT_TRUE(QFileInfo::exists(f.flow.modelPath(m))) << f.flow.modelPath(m).toStdString();
    }
}

TEST(Workflow, ModelInASubfolderLoads)
{
    Flow f;
    ASSERT_TRUE(f.flow.readDisk());
    ASSERT_TRUE(f.flow.selectByName(VUM_HEARING, "Noise Induced"));
    EXPECT_TRUE(f.flow.modelPath(VUM_HEARING).contains("Hearing/Occupational/GVUM_Noise Induced.usi"));
    f.flow.initialize();
    EXPECT_EQ(f.flow.active(VUM_HEARING), 1);
    EXPECT_EQ(f.flow.enabledNames(VUM_HEARING).size(), 6u);
    EXPECT_EQ(f.flow.process(VUM_HEARING, 0.5), GeneratorWorkflow::Calculated);
    const std::vector<double> values = f.flow.generator(VUM_HEARING)->getBandValues();
    const std::vector<double> generic = f.flow.generator(VUM_HEARING)->getBandThresholds();
    for (size_t k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(values[k], generic[k] * 0.5);
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.0);
}

TEST(Workflow, UnknownNamesAndIndices)
{
    Flow f;
    f.flow.readDisk();
    EXPECT_FALSE(f.flow.selectByName(VUM_MOTOR, "Nonexistent"));
    EXPECT_EQ(f.flow.selectedName(VUM_MOTOR), "Normal");  // unchanged
    f.flow.select(VUM_MOTOR, 999);
    EXPECT_EQ(f.flow.selectedIndex(VUM_MOTOR), -1);
    EXPECT_TRUE(f.flow.modelPath(VUM_MOTOR).isEmpty());
    EXPECT_EQ(f.flow.names(static_cast<VUM_TYPE>(7)).size(), 0u);
}

TEST(Workflow, NormalMotorWithoutParameterFileStillExports)
{
    apptest::ScratchFolder dir;
    dir.mkdir("Config");
    dir.write("Config/Orvane_Parameters.xml", "<Features><Parameter>Step Length</Parameter></Features>");
    dir.write("Data/Generic VUM Repository/Motor/GVUM_Normal.usi", "not a model");
    dir.mkdir("Data/MSP Data");
    Flow f;
    ASSERT_TRUE(f.flow.readDisk());
    ASSERT_EQ(f.flow.selectedName(VUM_MOTOR), "Normal");
    f.flow.initialize();
    EXPECT_EQ(f.flow.active(VUM_MOTOR), 1);
    EXPECT_TRUE(f.flow.canExport());
    EXPECT_TRUE(f.flow.enabledNames(VUM_MOTOR).empty());
}

TEST(Workflow, AnotherMotorDisabilityWithoutFilesStaysInactive)
{
    apptest::ScratchFolder dir;
    dir.write("Config/Orvane_Parameters.xml", "<Features><Parameter>Step Length</Parameter></Features>");
    dir.write("Data/Generic VUM Repository/Motor/GVUM_Stroke.usi", "not a model");
    Flow f;
    ASSERT_TRUE(f.flow.readDisk());
    EXPECT_EQ(f.flow.selectedIndex(VUM_MOTOR), -1);  // no "Normal" to preselect
    ASSERT_TRUE(f.flow.selectByName(VUM_MOTOR, "Stroke"));
    f.flow.initialize();
    EXPECT_EQ(f.flow.active(VUM_MOTOR), 0);
    EXPECT_FALSE(f.flow.canExport());
    EXPECT_EQ(f.flow.exportModel(QString::fromStdString(dir.file("out.usi"))), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.file("out.usi"))));
}

// An engine whose dialog Save can be pressed without a dialog.
struct SavableEngine : VUMGeneratorEngine {
    void save() { calculated = 1; }
};

TEST(Workflow, ProcessTwiceAfterSavingIsNotRecomputed)
{
    SavableEngine* vision = nullptr;
    GeneratorWorkflow flow([&vision](VUM_TYPE type) {
        std::unique_ptr<SavableEngine> g(new SavableEngine());
        if (type == VUM_VISION) vision = g.get();
        return std::unique_ptr<VUMGeneratorEngine>(g.release());
    });
    flow.readDisk();
    ASSERT_TRUE(flow.selectByName(VUM_VISION, "Glaucoma"));
    flow.initialize();
    ASSERT_EQ(flow.active(VUM_VISION), 1);
    ASSERT_NE(vision, nullptr);
    ASSERT_EQ(flow.process(VUM_VISION, 0.6), GeneratorWorkflow::Calculated);
    EXPECT_EQ(flow.process(VUM_VISION, 0.6), GeneratorWorkflow::Calculated);  // not saved: again
    vision->save();
    EXPECT_EQ(flow.process(VUM_VISION, 0.6), GeneratorWorkflow::AlreadyCalculated);
    EXPECT_EQ(flow.process(VUM_VISION, 0.7), GeneratorWorkflow::Calculated);
}

TEST(Workflow, CancelledProcessingKeepsTheEarlierValues)
{
    Flow f;
    f.flow.readDisk();
    ASSERT_TRUE(f.flow.selectByName(VUM_VISION, "Glaucoma"));
    f.flow.initialize();
    ASSERT_EQ(f.flow.process(VUM_VISION, 0.6), GeneratorWorkflow::Calculated);
    const PARAMETER_INFO before = f.flow.generator(VUM_VISION)->getParameterInfo("Visual Acuity");
    int calls = 0;
    const GeneratorWorkflow::ProcessOutcome outcome =
        f.flow.process(VUM_VISION, 0.3, [&calls](int, int, const std::string&) { return ++calls < 3; });
    EXPECT_EQ(outcome, GeneratorWorkflow::Cancelled);
    EXPECT_EQ(calls, 3);
    const PARAMETER_INFO after = f.flow.generator(VUM_VISION)->getParameterInfo("Visual Acuity");
    EXPECT_DOUBLE_EQ(after.percentile, before.percentile);
    EXPECT_DOUBLE_EQ(after.value, before.value);
}
