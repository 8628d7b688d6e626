#include "SpeechSynthesisModule.h"

#include "EspeakEngine.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace ModalityKitNS {

SpeechSynthesisModule::SpeechSynthesisModule(const SpeechSettings& settings)
    : m_settings(settings), m_aloud(settings.output == SpeechSettings::eAuto && AudioDeviceAvailable())
{
}

bool SpeechSynthesisModule::AudioDeviceAvailable()
{
    const QStringList pcms = QDir("/dev/snd").entryList(QStringList() << "pcmC*D*p", QDir::System | QDir::Files);
    if (!pcms.isEmpty()) return true;
    if (const char* server = std::getenv("PULSE_SERVER"))
        if (*server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        if (*runtime && QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/pulse/native")) return true;
    return false;
}

std::string SpeechSynthesisModule::DescribeOutput() const
{
    if (m_aloud) return "aloud (espeak-ng)";
    return m_settings.output == SpeechSettings::eConsole ? "to standard output (output \"console\")"
                                                         : "to standard output (no sound device)";
}

int SpeechSynthesisModule::SayText(int voice, const std::string& text)
{
    if (voice < 0 || voice > 1) {
        m_error = "voice " + std::to_string(voice) + " does not exist (0 the user, 1 the system)";
        return 0;
    }
    m_said.push_back(text);
    if (m_aloud) {
        if (EspeakEngine::Instance().Speak(m_settings.voices[voice], m_settings.dataPath, text, m_error)) return 1;
        // The speaker let us down: the rest of the session prints.
        m_aloud = false;
    }
    std::printf("[%s] %s\n", voice == 0 ? "user" : "system", text.c_str());
    std::fflush(stdout);
    return 1;
}

int SpeechSynthesisModule::SynthesizeToMemory(int voice, const std::string& text, std::vector<short>& samples, int& sampleRate)
{
    samples.clear();
    sampleRate = 0;
    if (voice < 0 || voice > 1) {
        m_error = "voice " + std::to_string(voice) + " does not exist (0 the user, 1 the system)";
        return 0;
    }
    if (!EspeakEngine::Instance().Synthesize(m_settings.voices[voice], m_settings.dataPath, text, samples, sampleRate, m_error)) {
        samples.clear();
        sampleRate = 0;
        return 0;
    }
    return 1;
}

}  // namespace ModalityKitNS
