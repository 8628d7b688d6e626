#pragma once

// The process's one espeak-ng engine (the library keeps global state), behind
// a lock. Internal to modalitykit. The engine is started on first use in the
// mode that use needs (into memory, or onto the sound device) and restarted
// when a later use needs the other mode or another data folder. A missing or
// broken data folder gives an error, never an exit of the process.
#include "SpeechSettings.h"

#include <mutex>
#include <string>
#include <vector>

namespace ModalityKitNS {

class EspeakEngine {
public:
    static EspeakEngine& Instance();

    // 16-bit mono samples of 'text' spoken by 'voice'; no sound device needed.
    bool Synthesize(const SpeechVoice& voice, const std::string& dataPath, const std::string& text,
                    std::vector<short>& samples, int& sampleRate, std::string& error);
    // Speaks on the sound device and returns when done. After the device
    // failed once it is not tried again in this process.
    bool Speak(const SpeechVoice& voice, const std::string& dataPath, const std::string& text, std::string& error);

    // Longest text handed to the engine.
    static const size_t kMaxTextBytes = 4096;

private:
    EspeakEngine() = default;
    bool start(bool playback, const std::string& dataPath, std::string& error);
    bool useVoice(const SpeechVoice& voice, std::string& error);
    bool synth(const std::string& text, std::string& error);

    std::mutex m_lock;
    int m_mode = -1;          // espeak_AUDIO_OUTPUT of the running engine, -1 when stopped
    std::string m_dataPath;
    int m_sampleRate = 0;
    bool m_deviceFailed = false;
};

}  // namespace ModalityKitNS
