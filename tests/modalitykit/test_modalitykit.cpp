// Interaction models, interfaces and the compensation view state.
#include "GuiModalityCompensationDialog.h"
#include "MInteractionModelManager.h"
#include "MInterfaceManager.h"
#include "ModuleManager.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* kModels =
    "<InteractionModels>"
    "<InteractionModel name='Make_phone_call' applicationArea='1'>"
    "<Task name='Speak_command' modality='4'/><Task name='Wait_recogniser_response' modality='3'/>"
    "<Task name='Speak_name' modality='4'/><Task name='Dial_number' modality='2'/>"
    "<Transition from='Speak_command' to='Wait_recogniser_response'/>"
    "<Transition from='Wait_recogniser_response' to='Speak_name'/>"
    "<Transition from='Wait_recogniser_response' to='Dial_number'/>"
    "</InteractionModel></InteractionModels>";

TEST(InteractionModels, ParsesTasksAndTransitionsInOrder)
{
    MInteractionModelManager m;
    ASSERT_EQ(m.ParseXmlString(kModels), 1);
    MInteractionModel* model = m.FindModel(1, "Make_phone_call");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(m.FindModel(2, "Make_phone_call"), nullptr);
    MTask* first = model->GetFirstTask();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Speak_command");
    const auto next = model->GetNextPossibleNextTasks(model->FindTask("Wait_recogniser_response"));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]->GetName(), "Speak_name");
    EXPECT_EQ(next[1]->GetName(), "Dial_number");
    EXPECT_TRUE(model->GetNextPossibleNextTasks(model->FindTask("Dial_number")).empty());
    EXPECT_EQ(MTask::ConvertModalityToStr(next[1]->GetModality()), "vision");
}

struct Bad {
    const char* name;
    const char* text;
};
class BadModels : public ::testing::TestWithParam<Bad> {};

TEST_P(BadModels, AreRefusedAndLeaveNothing)
{
    MInteractionModelManager m;
    ASSERT_EQ(m.ParseXmlString(kModels), 1);
    EXPECT_EQ(m.ParseXmlString(GetParam().text), 0);
    EXPECT_EQ(m.GetNumModels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Input, BadModels,
                         ::testing::Values(Bad{"empty", ""}, Bad{"wrongRoot", "<Models/>"},
                                           Bad{"truncated", "<InteractionModels><InteractionModel name='a' applicationArea='1'>"},
                                           Bad{"areaNotNumber", "<InteractionModels><InteractionModel name='a' applicationArea='x'/></InteractionModels>"},
                                           Bad{"unknownTransition",
                                               "<InteractionModels><InteractionModel name='a' applicationArea='1'><Task name='t' modality='1'/>"
                                               "<Transition from='t' to='u'/></InteractionModel></InteractionModels>"},
                                           Bad{"doctype", "<!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><InteractionModels>&x;</InteractionModels>"}),
                         [](const ::testing::TestParamInfo<Bad>& i) { return std::string(i.param.name); });

TEST(Interfaces, ParseAndMissingFile)
{
    MInterfaceManager i;
    ASSERT_EQ(i.ParseXmlString("<Interfaces><Interface name='speech recognition' modality='4'/>"
                               "<Interface name='speech synthesis' modality='3'/></Interfaces>"),
              1);
    ASSERT_EQ(i.GetInterfaces().size(), 2u);
    EXPECT_EQ(i.GetInterfaces()[1].name, "speech synthesis");
    EXPECT_EQ(i.ParseXmlFile("/nonexistent/Interfaces.xml"), 0);
    EXPECT_TRUE(i.GetInterfaces().empty());
}

TEST(CompensationView, ColoursAndCurrentModel)
{
    MInteractionModelManager m;
    ASSERT_EQ(m.ParseXmlString(kModels), 1);
    MInterfaceManager i;
    GuiModalityCompensationDialog d(&m, &i);
    int changes = 0;
    d.SetChangeCallback([](void* c) { ++*static_cast<int*>(c); }, &changes);
    EXPECT_FALSE(d.SetCurrentModel(1, "Order_food"));
    ASSERT_TRUE(d.SetCurrentModel(1, "Make_phone_call"));
    MTask* t = d.GetCurrentModel()->GetFirstTask();
    d.SetColorToTask(t, 255, 127, 0);
    d.SetColorToInterface("speech recognition", 0, 300, -5);
    EXPECT_EQ(d.GetTaskColor(t).g, 127);
    EXPECT_EQ(d.GetInterfaceColor("speech recognition").g, 255);
    EXPECT_EQ(d.GetInterfaceColor("speech recognition").b, 0);
    EXPECT_EQ(d.GetInterfaceColor("unknown").r, 255);   // white by default
    EXPECT_EQ(changes, 3);
}

TEST(Modules, SpeechWorksWithoutAModulesFileAndLogs)
{
    QTemporaryDir dir;
    const std::string log = dir.path().toStdString() + "/moduleManager.log";
    ModalityKitNS::ModuleManager mm(dir.path().toStdString() + "/missing.xml", log);
    EXPECT_FALSE(mm.IsLoaded());
    ASSERT_NE(mm.GetSpeechSynthesisModule(), nullptr);
    EXPECT_EQ(mm.GetSpeechSynthesisModule()->SayText(1, "Calling Dad."), 1);
    EXPECT_EQ(mm.GetSpeechSynthesisModule()->GetSpokenTexts().back(), "Calling Dad.");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(log)));
    const std::string mods = dir.path().toStdString() + "/modules.xml";
    testsupport::writeFile(mods, "<Modules><Module name='SpeechSynthesis'/></Modules>");
    ModalityKitNS::ModuleManager ok(mods, "");
    EXPECT_TRUE(ok.IsLoaded());
}

}  // namespace
