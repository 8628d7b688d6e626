// The compensation walk: the plan on the demo model worked out by hand, the
// boxes, pauses and sentences it produces, stepping back, loops and hostile
// graphs, and loading the three files together.
#include "GuiModalityCompensationDialog.h"
#include "ModalityCompensation.h"
#include "ModalityCompensationWalk.h"
#include "ModalityWalkHost.h"
#include "SpeechSynthesisModule.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records what the walk asks of its host instead of pausing or showing boxes.
struct RecordingHost : ModalityWalkHost {
    std::vector<std::string> events;
    void Wait(int ms) override { events.push_back("wait " + std::to_string(ms)); }
    void Warning(const std::string& title, const std::string& text) override { events.push_back("warning " + title + ": " + text); }
    void Information(const std::string& title, const std::string& text) override { events.push_back("info " + title + ": " + text); }
};

// Speech that only remembers (console output would clutter the test log).
struct QuietSpeech : ModalityKitNS::SpeechSynthesisModule {
    QuietSpeech() : SpeechSynthesisModule(consoleSettings()) {}
    static ModalityKitNS::SpeechSettings consoleSettings()
    {
        ModalityKitNS::SpeechSettings s;
        s.output = ModalityKitNS::SpeechSettings::eConsole;
        return s;
    }
};

struct DemoData {
    ModalityCompensation data;
    MInteractionModel* model = nullptr;
    DemoData()
    {
        ModalityWalkSettings s;
        s.logFile.clear();
        if (data.Load(s)) model = data.GetModel();
    }
};

ModalityWalkSettings excluding(int modality)
{
    ModalityWalkSettings s;
    s.excludedModality = modality;
    return s;
}

// Demo model (indices): 0 Pick_up_phone motor, 1 Look_at_keypad vision, 2 Dial_number motor,
// 3 Speak_command speech, 4 Wait_recogniser_response hearing, 5 Speak_name speech,
// 6 Wait_for_answer hearing; 0->1->2->6, 0->3->4->5->6, and 4->3 back.
TEST(CompensationWalk, DemoPlanWithoutVision)
{
    DemoData demo;
    ASSERT_NE(demo.model, nullptr) << demo.data.GetLastError();
    ModalityCompensationWalk walk(demo.model, excluding(MTask::eVision));
    const ModalityWalkResult& plan = walk.GetPlan();
    const struct {
        int task;
        bool fails, completes;
        std::vector<int> sequence;
    } expected[] = {{0, false, false, {0}},          {1, true, false, {0, 1}},          {3, false, false, {0, 3}},
                    {4, false, false, {0, 3, 4}},    {5, false, false, {0, 3, 4, 5}},   {6, false, true, {0, 3, 4, 5, 6}}};
    ASSERT_EQ(plan.steps.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(plan.steps[i].task, expected[i].task) << "step " << i;
        EXPECT_EQ(plan.steps[i].fails, expected[i].fails) << "step " << i;
        EXPECT_EQ(plan.steps[i].completes, expected[i].completes) << "step " << i;
        EXPECT_EQ(plan.steps[i].sequence, expected[i].sequence) << "step " << i;
    }
    EXPECT_FALSE(plan.truncated);
    ASSERT_EQ(walk.ListAlternatives().size(), 2u);
    EXPECT_FALSE(walk.ListAlternatives()[0].feasible);
    EXPECT_EQ(walk.ListAlternatives()[0].failingTask, 1);
    EXPECT_TRUE(walk.ListAlternatives()[1].feasible);
    EXPECT_EQ(walk.DescribeAlternative(walk.ListAlternatives()[1]),
              "Pick_up_phone -> Speak_command -> Wait_recogniser_response -> Speak_name -> Wait_for_answer");
    EXPECT_EQ(plan.NumFeasible(), 1);
}

// What one excluded modality leaves of the demo model, by hand from its graph.
TEST(CompensationWalk, DemoAlternativesPerExcludedModality)
{
    DemoData demo;
    ASSERT_NE(demo.model, nullptr);
    const struct {
        int excluded;
        std::vector<std::string> alternatives;  // "+" feasible, "-" ends red
    } cases[] = {
        {MTask::eVision, {"- Pick_up_phone -> Look_at_keypad",
                          "+ Pick_up_phone -> Speak_command -> Wait_recogniser_response -> Speak_name -> Wait_for_answer"}},
        {MTask::eSpeech, {"+ Pick_up_phone -> Look_at_keypad -> Dial_number -> Wait_for_answer", "- Pick_up_phone -> Speak_command"}},
        {MTask::eHearing, {"- Pick_up_phone -> Look_at_keypad -> Dial_number -> Wait_for_answer",
                           "- Pick_up_phone -> Speak_command -> Wait_recogniser_response"}},
        {MTask::eMotor, {"- Pick_up_phone"}},
        {MTask::eCognitive, {"+ Pick_up_phone -> Look_at_keypad -> Dial_number -> Wait_for_answer",
                             "+ Pick_up_phone -> Speak_command -> Wait_recogniser_response -> Speak_name -> Wait_for_answer"}},
    };
    for (const auto& c : cases) {
        ModalityCompensationWalk walk(demo.model, excluding(c.excluded));
        std::vector<std::string> got;
        for (const ModalityAlternative& a : walk.ListAlternatives())
            got.push_back(std::string(a.feasible ? "+ " : "- ") + walk.DescribeAlternative(a));
        EXPECT_EQ(got, c.alternatives) << MTask::ConvertModalityToStr(c.excluded);
    }
}

TEST(CompensationWalk, DemoRunBoxesPausesAndSpeech)
{
    DemoData demo;
    ASSERT_NE(demo.model, nullptr);
    ModalityCompensationWalk walk(demo.model, excluding(MTask::eVision));
    RecordingHost host;
    QuietSpeech speech;
    testing::internal::CaptureStdout();
    EXPECT_EQ(walk.RunToEnd(nullptr, &speech, &host), 6);
    testing::internal::GetCapturedStdout();
    const std::string warning =
        "warning Alternative task sequence failed: Current alternative task sequence failed, because the current user model "
        "has a vision disability.\n\nvision modality is required for performing the task \"Look_at_keypad\". \n\nThe "
        "Modality Compensation and Replacement Module will try another task sequence";
    const std::vector<std::string> expected = {
        "wait 1000",                       // Pick_up_phone: any other task
        "wait 1000", warning,              // Look_at_keypad needs vision
        "wait 500", "wait 500",            // Speak_command: lit, then spoken
        "wait 500", "wait 500",            // Wait_recogniser_response
        "wait 500", "wait 500",            // Speak_name: two sentences
        "wait 1000",                       // Wait_for_answer
        "info Task Successful: Alternative task sequence completed successfully!"};
    EXPECT_EQ(host.events, expected);
    EXPECT_EQ(speech.GetSpokenTexts(), (std::vector<std::string>{"Use speech recognition device.",
                                                                 "Speech recognition started. Input command, please.",
                                                                 "Call Dad", "Calling Dad."}));
    EXPECT_TRUE(walk.AtEnd());
    EXPECT_FALSE(walk.Next(nullptr, &speech, &host));
}

// The first task needs the missing modality: one red step, the warning, no success.
TEST(CompensationWalk, FirstTaskOfExcludedModalityEndsRed)
{
    DemoData demo;
    ASSERT_NE(demo.model, nullptr);
    GuiModalityCompensationDialog dialog(demo.data.GetModels(), demo.data.GetInterfaces());
    ASSERT_TRUE(ModalityCompensation::PrepareDialog(dialog));
    ModalityCompensationWalk walk(dialog.GetCurrentModel(), excluding(MTask::eMotor));
    RecordingHost host;
    EXPECT_EQ(walk.RunToEnd(&dialog, nullptr, &host), 1);
    ASSERT_EQ(host.events.size(), 2u);
    EXPECT_EQ(host.events[0], "wait 1000");
    EXPECT_EQ(host.events[1].rfind("warning Alternative task sequence failed: ", 0), 0u);
    EXPECT_NE(host.events[1].find("has a motor disability.\n\nmotor modality is required for performing the task \"Pick_up_phone\""),
              std::string::npos);
    const GuiModalityCompensationDialog::Color c = dialog.GetTaskColor(demo.model->GetTask(0));
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b}), std::vector<int>({200, 0, 0}));
    EXPECT_EQ(dialog.GetTaskColor(demo.model->GetTask(1)).g, 255);  // never reached: white
}

// Colours after each step and after stepping back: what the user saw then.
TEST(CompensationWalk, NextAndPreviousColours)
{
    DemoData demo;
    ASSERT_NE(demo.model, nullptr);
    GuiModalityCompensationDialog dialog(demo.data.GetModels(), demo.data.GetInterfaces());
    ASSERT_TRUE(ModalityCompensation::PrepareDialog(dialog));
    ModalityCompensationWalk walk(dialog.GetCurrentModel(), excluding(MTask::eVision));
    RecordingHost host;
    auto colours = [&]() {
        std::string s;
        for (int i = 0; i < demo.model->GetNumTasks(); ++i) {
            const auto c = dialog.GetTaskColor(demo.model->GetTask(i));
            s += c.r == 255 && c.g == 255 && c.b == 255 ? 'w' : c.r == 200 && c.g == 0 ? 'r' : c.r == 0 && c.g == 220 ? 'g' : '?';
        }
        return s;
    };
    EXPECT_EQ(colours(), "wwwwwww");
    const char* after[] = {"gwwwwww", "grwwwww", "grwgwww", "grwggww", "grwgggw", "grwgggg"};
    for (const char* expected : after) {
        ASSERT_TRUE(walk.Next(&dialog, nullptr, &host));
        EXPECT_EQ(colours(), expected) << walk.GetNumDone();
        // Interfaces are back to idle green after every step.
        EXPECT_EQ(dialog.GetInterfaceColor("speech recognition").g, 150);
        EXPECT_EQ(dialog.GetInterfaceColor("speech synthesis").g, 150);
    }
    const size_t boxes = host.events.size();
    for (int k = 5; k >= 0; --k) {
        ASSERT_TRUE(walk.Previous(&dialog));
        EXPECT_EQ(colours(), k == 0 ? "wwwwwww" : after[k - 1]) << k;
    }
    EXPECT_FALSE(walk.Previous(&dialog));
    EXPECT_EQ(host.events.size(), boxes);  // stepping back shows and says nothing
    ASSERT_TRUE(walk.Next(&dialog, nullptr, &host));
    EXPECT_EQ(colours(), "gwwwwww");
}

// An interface is lit bright green while used and idle green again afterwards.
TEST(CompensationWalk, InterfaceLitDuringItsStep)
{
    DemoData demo;
    ASSERT_NE(demo.model, nullptr);
    GuiModalityCompensationDialog dialog(demo.data.GetModels(), demo.data.GetInterfaces());
    ASSERT_TRUE(ModalityCompensation::PrepareDialog(dialog));
    struct Watch : RecordingHost {
        GuiModalityCompensationDialog* d = nullptr;
        void Wait(int ms) override
        {
            RecordingHost::Wait(ms);
            events.back() += " sr=" + std::to_string(d->GetInterfaceColor("speech recognition").g) +
                             " ss=" + std::to_string(d->GetInterfaceColor("speech synthesis").g);
        }
    } host;
    host.d = &dialog;
    ModalityCompensationWalk walk(dialog.GetCurrentModel(), excluding(MTask::eVision));
    walk.Next(&dialog, nullptr, &host);
    walk.Next(&dialog, nullptr, &host);
    host.events.clear();
    walk.Next(&dialog, nullptr, &host);  // Speak_command
    walk.Next(&dialog, nullptr, &host);  // Wait_recogniser_response
    walk.Next(&dialog, nullptr, &host);  // Speak_name
    EXPECT_EQ(host.events, (std::vector<std::string>{"wait 500 sr=255 ss=150", "wait 500 sr=255 ss=150",
                                                     "wait 500 sr=150 ss=255", "wait 500 sr=150 ss=255",
                                                     "wait 500 sr=255 ss=150", "wait 500 sr=150 ss=255"}));
}

// k diamonds in a row: 2^k sequences; a full walk visits 2^(k+2) - 3 tasks
// (every task once per path that reaches it).
MInteractionModel diamonds(int k)
{
    MInteractionModel m("diamonds", 1);
    m.AddTask("s0", MTask::eMotor);
    for (int i = 1; i <= k; ++i) {
        const std::string prev = "s" + std::to_string(i - 1), a = "a" + std::to_string(i), b = "b" + std::to_string(i),
                          s = "s" + std::to_string(i);
        m.AddTask(a, MTask::eMotor);
        m.AddTask(b, MTask::eHearing);
        m.AddTask(s, MTask::eMotor);
        m.AddTransition(prev, a);
        m.AddTransition(prev, b);
        m.AddTransition(a, s);
        m.AddTransition(b, s);
    }
    return m;
}

TEST(CompensationWalk, BranchingAndStepLimit)
{
    const struct {
        int k, maxSteps, excluded;
        int steps, alternatives, feasible;
        bool truncated;
    } cases[] = {
        {3, 1000, MTask::eVision, 29, 8, 8, false},
        {3, 1000, MTask::eHearing, 10, 4, 1, false},  // s0 a1 s1 a2 s2 a3 s3, then b3 b2 b1 end red
        {3, 10, MTask::eVision, 10, 2, 2, true},
        {12, 1000, MTask::eVision, 1000, -1, -1, true},
        {3, 0, MTask::eVision, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        MInteractionModel m = diamonds(c.k);
        ModalityWalkSettings s = excluding(c.excluded);
        s.maxSteps = c.maxSteps;
        ModalityCompensationWalk walk(&m, s);
        EXPECT_EQ(walk.GetNumSteps(), c.steps) << c.k << "/" << c.maxSteps;
        if (c.alternatives >= 0) {
            EXPECT_EQ(static_cast<int>(walk.ListAlternatives().size()), c.alternatives) << c.k;
            EXPECT_EQ(walk.GetPlan().NumFeasible(), c.feasible) << c.k;
        }
        EXPECT_EQ(walk.GetPlan().truncated, c.truncated) << c.k << "/" << c.maxSteps;
    }
}

// Retry loops are not walked again; a task whose only way on is back completes its sequence.
TEST(CompensationWalk, LoopsEndTheirSequence)
{
    MInteractionModel m("loop", 1);
    m.AddTask("a", MTask::eMotor);
    m.AddTask("b", MTask::eMotor);
    m.AddTask("c", MTask::eMotor);
    m.AddTransition("a", "b");
    m.AddTransition("b", "a");
    m.AddTransition("b", "b");
    m.AddTransition("b", "c");
    m.AddTransition("c", "a");
    ModalityCompensationWalk walk(&m, excluding(MTask::eVision));
    ASSERT_EQ(walk.GetNumSteps(), 3);
    EXPECT_EQ(walk.GetPlan().steps[2].sequence, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(walk.GetPlan().steps[2].completes);
    ASSERT_EQ(walk.ListAlternatives().size(), 1u);
    EXPECT_TRUE(walk.ListAlternatives()[0].feasible);

    ModalityCompensationWalk none(nullptr);
    EXPECT_EQ(none.GetNumSteps(), 0);
    EXPECT_FALSE(none.Next(nullptr, nullptr, nullptr));
}

TEST(CompensationData, LoadsAllOrNothing)
{
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    const std::string bad = d + "/bad.xml";
    testsupport::writeFile(bad, "<Interfaces><Interface name='x'/></Interfaces>");
    const struct {
        const char* name;
        std::string ModalityWalkSettings::*field;
        std::string value;
        std::string message;
    } cases[] = {
        {"models", &ModalityWalkSettings::modelsFile, d + "/none.xml", "Interaction models: \"" + d + "/none.xml\" does not exist"},
        {"interfaces", &ModalityWalkSettings::interfacesFile, bad, "Interfaces \"" + bad + "\": line 1"},
        {"modules", &ModalityWalkSettings::modulesFile, bad, "Modules \"" + bad + "\": line 1"},
        {"model name", &ModalityWalkSettings::modelName, "Order_food", "no model 'Order_food' in application area 1"},
    };
    for (const auto& c : cases) {
        ModalityCompensation data;
        ModalityWalkSettings s;
        s.logFile = d + "/moduleManager.log";
        ASSERT_EQ(data.Load(s), 1) << data.GetLastError();
        s.*c.field = c.value;
        EXPECT_EQ(data.Load(s), 0) << c.name;
        EXPECT_NE(data.GetLastError().find(c.message), std::string::npos) << data.GetLastError();
        EXPECT_FALSE(data.IsLoaded());
        EXPECT_EQ(data.GetModel(), nullptr);
        EXPECT_EQ(data.GetModels()->GetNumModels(), 0) << c.name;
        EXPECT_TRUE(data.GetInterfaces()->GetInterfaces().empty()) << c.name;
        EXPECT_EQ(data.GetSpeech(), nullptr);
    }
}

}  // namespace
