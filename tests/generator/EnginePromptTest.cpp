// The generator window's title per modality and the scripted prompt that
// tests and batch runs answer questions with.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ScriptedGeneratorPrompt.h"
#include "VUMGenerator.h"

TEST(EnginePromptTest, WindowTitlePerModality)
{
    VUMGenerator g;
    EXPECT_EQ(g.windowTitle(), QStringLiteral("VUM Generator"));
    const struct {
        VUM_TYPE type;
        const char* title;
    } cases[] = {{VUM_VISION, "Vision VUM Generator"},
                 {VUM_MOTOR, "Motor VUM Generator"},
                 {VUM_COGNITIVE, "Motor VUM Generator"},  // unchanged
                 {VUM_HEARING, "Hearing VUM Generator"}};
    for (const auto& c : cases) {
        g.setType(c.type);
        EXPECT_EQ(g.getType(), c.type);
        EXPECT_EQ(g.windowTitle(), QString::fromLatin1(c.title));
    }
    // The engine's own setType, through a base pointer, is the same call.
    VUMGeneratorEngine* engine = &g;
    engine->setType(VUM_VISION);
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Vision VUM Generator"));
    // A dialog installs an interactive prompt of its own.
    EXPECT_NE(g.prompt(), nullptr);
}

TEST(EnginePromptTest, ScriptedAnswersThenFallback)
{
    ScriptedGeneratorPrompt p;
    p.addAnswer(GeneratorPrompt::Yes);
    p.addAnswer(GeneratorPrompt::Cancel);
    p.addAnswer(GeneratorPrompt::Cancel);
    p.addOpenFile(QStringLiteral("a.usi"));
    EXPECT_EQ(p.question("t", "q1", GeneratorPrompt::YesNo), GeneratorPrompt::Yes);
    // A Yes/No box has no Cancel: closing it is No.
    EXPECT_EQ(p.question("t", "q2", GeneratorPrompt::YesNo), GeneratorPrompt::No);
    EXPECT_EQ(p.question("t", "q3", GeneratorPrompt::YesNoCancel), GeneratorPrompt::Cancel);
    EXPECT_EQ(p.question("t", "q4", GeneratorPrompt::YesNoCancel), GeneratorPrompt::No);
    p.setFallbackAnswer(GeneratorPrompt::Yes);
    EXPECT_EQ(p.question("t", "q5", GeneratorPrompt::YesNo), GeneratorPrompt::Yes);
    EXPECT_EQ(p.openFileName("Select File:", "./Data", "*"), QStringLiteral("a.usi"));
    EXPECT_EQ(p.openFileName("Select File:", "./Data", "*"), QString());
    EXPECT_EQ(p.saveFileName("Save file to:", "./Data", "*"), QString());
    p.information("Message", "m");
    EXPECT_EQ(p.questionCount(), 5);
    EXPECT_EQ(p.asked().size(), 9u);
    EXPECT_EQ(p.asked().back().kind, QStringLiteral("information"));
}

TEST(EnginePromptTest, WithoutAPromptExportGoesOnWithoutAnthropometrics)
{
    QTemporaryDir dir;
    VUMGeneratorEngine e;
    ASSERT_EQ(e.prompt(), nullptr);
    EXPECT_EQ(e.saveParameters(dir.path() + "/batch.usi"), 1);
    EXPECT_EQ(e.loadPersona(), 0);
}
