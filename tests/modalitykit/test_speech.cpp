// Speech synthesis into memory (no sound device needed), its settings, and
// the console fallback when the engine cannot speak.
#include "ModuleManager.h"
#include "SpeechSynthesisModule.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ModalityKitNS::SpeechSettings;
using ModalityKitNS::SpeechSynthesisModule;

SpeechSettings console()
{
    SpeechSettings s;
    s.output = SpeechSettings::eConsole;
    return s;
}

double seconds(const std::vector<short>& samples, int rate) { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }

double rms(const std::vector<short>& samples)
{
    double sum = 0;
    for (short v : samples) sum += static_cast<double>(v) * v;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(Speech, SynthesisIntoMemory)
{
    SpeechSynthesisModule speech(console());
    std::vector<short> samples;
    int rate = 0;
    ASSERT_EQ(speech.SynthesizeToMemory(1, "Calling Dad.", samples, rate), 1) << speech.GetLastError();
    EXPECT_EQ(rate, 22050);  // espeak-ng's output rate
    // Two words at 175 words per minute take about 0.7 s; allow for the pauses around them.
    EXPECT_GT(seconds(samples, rate), 0.4);
    EXPECT_LT(seconds(samples, rate), 2.0);
    EXPECT_GT(rms(samples), 300.0);  // sound, not silence
}

// Speaking rate in words per minute: five times faster is much shorter.
TEST(Speech, RateAndVoiceSettingsReachTheEngine)
{
    SpeechSettings slow = console(), fast = console();
    slow.voices[0].rate = 80;
    fast.voices[0].rate = 400;
    std::vector<short> a, b;
    int ra = 0, rb = 0;
    const std::string text = "Use speech recognition device.";
    ASSERT_EQ(SpeechSynthesisModule(slow).SynthesizeToMemory(0, text, a, ra), 1);
    ASSERT_EQ(SpeechSynthesisModule(fast).SynthesizeToMemory(0, text, b, rb), 1);
    EXPECT_GT(seconds(a, ra) / seconds(b, rb), 2.5);

    SpeechSettings unknown = console();
    unknown.voices[1].name = "zz-no-such-voice";
    SpeechSynthesisModule bad(unknown);
    EXPECT_EQ(bad.SynthesizeToMemory(1, text, a, ra), 0);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(ra, 0);
    EXPECT_NE(bad.GetLastError().find("zz-no-such-voice"), std::string::npos);
    EXPECT_EQ(bad.SynthesizeToMemory(0, text, a, ra), 1);  // the other voice still works
}

TEST(Speech, BadRequestsAndMissingVoiceData)
{
    QTemporaryDir dir;
    SpeechSettings noData = console();
    noData.dataPath = dir.path().toStdString();  // a folder without espeak-ng data
    std::vector<short> samples;
    int rate = 0;
    const struct {
        const char* name;
        SpeechSettings settings;
        int voice;
        std::string text;
        const char* message;
    } cases[] = {
        {"voiceTooHigh", console(), 2, "Hello", "voice 2"},
        {"voiceNegative", console(), -1, "Hello", "voice -1"},
        {"textTooLong", console(), 0, std::string(5000, 'a'), "longer than 4096"},
        {"noVoiceData", noData, 0, "Hello", "espeak-ng could not start"},
    };
    for (const auto& c : cases) {
        SpeechSynthesisModule speech(c.settings);
        EXPECT_EQ(speech.SynthesizeToMemory(c.voice, c.text, samples, rate), 0) << c.name;
        EXPECT_TRUE(samples.empty()) << c.name;
        EXPECT_NE(speech.GetLastError().find(c.message), std::string::npos) << c.name << ": " << speech.GetLastError();
        // Saying it still works (printed) unless the voice number is wrong.
        testing::internal::CaptureStdout();
        const int said = speech.SayText(c.voice, "Calling Dad.");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said, c.voice == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(out, c.voice == 0 ? "[user] Calling Dad.\n" : "") << c.name;
    }
    // The engine recovers once good data is asked for again.
    EXPECT_EQ(SpeechSynthesisModule(console()).SynthesizeToMemory(0, "Hello", samples, rate), 1);
}

TEST(Speech, ConsoleOutputNamesTheVoice)
{
    SpeechSynthesisModule speech(console());
    EXPECT_FALSE(speech.SpeaksAloud());
    testing::internal::CaptureStdout();
    EXPECT_EQ(speech.SayText(0, "Call Dad"), 1);
    EXPECT_EQ(speech.SayText(1, "Calling Dad."), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[user] Call Dad\n[system] Calling Dad.\n");
    EXPECT_EQ(speech.GetSpokenTexts(), (std::vector<std::string>{"Call Dad", "Calling Dad."}));
    EXPECT_NE(speech.DescribeOutput().find("standard output"), std::string::npos);
    // Without a sound device "auto" prints too.
    if (!SpeechSynthesisModule::AudioDeviceAvailable()) {
        EXPECT_FALSE(SpeechSynthesisModule().SpeaksAloud());
    }
}

TEST(Modules, ManagerConfiguresSpeechAndLogs)
{
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    const std::string log = d + "/moduleManager.log", good = d + "/modules.xml", bad = d + "/bad.xml";
    testsupport::writeFile(good, "<Modules><Module name='SpeechSynthesis' output='console'><Voice id='1' rate='200'/></Module></Modules>");
    testsupport::writeFile(bad, "<Modules><Module name='SpeechSynthesis' output='loud'/></Modules>");
    {
        ModalityKitNS::ModuleManager ok(good, log);
        EXPECT_TRUE(ok.IsLoaded());
        ASSERT_NE(ok.GetSpeechSynthesisModule(), nullptr);
        EXPECT_EQ(ok.GetSpeechSynthesisModule()->GetSettings().voices[1].rate, 200);
        EXPECT_FALSE(ok.GetSpeechSynthesisModule()->SpeaksAloud());
    }
    {
        ModalityKitNS::ModuleManager broken(bad, log);
        EXPECT_FALSE(broken.IsLoaded());
        EXPECT_NE(broken.GetLastError().find("output \"loud\""), std::string::npos);
        ASSERT_NE(broken.GetSpeechSynthesisModule(), nullptr);  // speech with its defaults
        EXPECT_EQ(broken.GetSpeechSynthesisModule()->GetSettings().voices[1].rate, SpeechSettings().voices[1].rate);
    }
    QFile f(QString::fromStdString(log));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("1 module(s)")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("output \"loud\"")) << lines[1].toStdString();
}

}  // namespace
