#include "EspeakEngine.h"

#include <QFileInfo>

#include <espeak-ng/speak_lib.h>

namespace ModalityKitNS {

namespace {

// Where the synthesis callback puts samples; only touched under the engine lock.
std::vector<short>* g_sink = nullptr;

int collect(short* wave, int count, espeak_EVENT*)
{
    if (g_sink && wave && count > 0) g_sink->insert(g_sink->end(), wave, wave + count);
    return 0;
}

}  // namespace

EspeakEngine& EspeakEngine::Instance()
{
    static EspeakEngine engine;
    return engine;
}

bool EspeakEngine::start(bool playback, const std::string& dataPath, std::string& error)
{
    const int mode = playback ? AUDIO_OUTPUT_SYNCH_PLAYBACK : AUDIO_OUTPUT_SYNCHRONOUS;
    if (m_mode == mode && m_dataPath == dataPath && m_sampleRate > 0) return true;
    // The library's own check of a given folder only prints to the console.
    if (!dataPath.empty() && !QFileInfo(QString::fromStdString(dataPath) + "/phontab").isFile()) {
        error = "espeak-ng could not start (no voice data in \"" + dataPath + "\")";
        return false;
    }
    if (m_mode >= 0) espeak_Terminate();
    m_mode = mode;
    m_dataPath = dataPath;
    // Without DONT_EXIT the library ends the whole process when its data is missing.
    m_sampleRate = espeak_Initialize(static_cast<espeak_AUDIO_OUTPUT>(mode), 0,
                                     dataPath.empty() ? nullptr : dataPath.c_str(), espeakINITIALIZE_DONT_EXIT);
    if (m_sampleRate <= 0) {
        error = "espeak-ng could not start (no voice data" + (dataPath.empty() ? std::string() : " in \"" + dataPath + "\"") + ")";
        return false;
    }
    espeak_SetSynthCallback(collect);
    return true;
}

bool EspeakEngine::useVoice(const SpeechVoice& voice, std::string& error)
{
    if (espeak_SetVoiceByName(voice.name.c_str()) != EE_OK) {
        error = "espeak-ng has no voice \"" + voice.name + "\"";
        return false;
    }
    espeak_SetParameter(espeakRATE, voice.rate, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    return true;
}

bool EspeakEngine::synth(const std::string& text, std::string& error)
{
    if (text.size() > kMaxTextBytes) {
        error = "text longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return false;
    }
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != EE_OK) {
        error = "espeak-ng could not synthesise the text";
        return false;
    }
    return true;
}

bool EspeakEngine::Synthesize(const SpeechVoice& voice, const std::string& dataPath, const std::string& text,
                              std::vector<short>& samples, int& sampleRate, std::string& error)
{
    std::lock_guard<std::mutex> guard(m_lock);
    samples.clear();
    sampleRate = 0;
    if (!start(false, dataPath, error) || !useVoice(voice, error)) return false;
    g_sink = &samples;
    const bool ok = synth(text, error);
    g_sink = nullptr;
    if (ok) sampleRate = m_sampleRate;
    return ok;
}

bool EspeakEngine::Speak(const SpeechVoice& voice, const std::string& dataPath, const std::string& text, std::string& error)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_deviceFailed) {
        error = "the sound device failed earlier";
        return false;
    }
    if (!start(true, dataPath, error) || !useVoice(voice, error)) return false;
    if (!synth(text, error)) {
        // A device that failed once tends to block later calls: leave it alone.
        m_deviceFailed = true;
        error = "the sound device did not play the speech";
        return false;
    }
    return true;
}

}  // namespace ModalityKitNS
