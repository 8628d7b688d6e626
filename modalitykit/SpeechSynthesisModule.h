#pragma once

// Speech output through the espeak-ng synthesiser (J. Duddington and R. Dunn,
// eSpeak NG, formant synthesis). With a sound device the sentence is spoken
// aloud; without one, with output "console", or when the engine or its voice
// data is missing, the sentence is written to standard output instead, so a
// walk never stops for want of a speaker.
#include "SpeechSettings.h"
#include "modalitykit_global.h"

#include <string>
#include <vector>

namespace ModalityKitNS {

class MODALITYKIT_EXPORT SpeechSynthesisModule {
public:
    explicit SpeechSynthesisModule(const SpeechSettings& settings = SpeechSettings());

    // voice 0: the user, 1: the system. Speaks or prints "[user] text" /
    // "[system] text". 1 on success, 0 for a voice other than 0 or 1.
    int SayText(int voice, const std::string& text);
    // Synthesises into memory, which needs no sound device: 16-bit mono
    // samples at 'sampleRate' Hz. 1 on success; 0 (empty samples, see
    // GetLastError) for a bad voice number or a missing engine or voice data.
    int SynthesizeToMemory(int voice, const std::string& text, std::vector<short>& samples, int& sampleRate);

    // Every text given to SayText, in order.
    const std::vector<std::string>& GetSpokenTexts() const { return m_said; }
    // True when SayText goes to the sound device (it may still fall back).
    bool SpeaksAloud() const { return m_aloud; }
    // Where SayText goes, for logs: "aloud (espeak-ng)" or "to standard output (...)".
    std::string DescribeOutput() const;
    const std::string& GetLastError() const { return m_error; }
    const SpeechSettings& GetSettings() const { return m_settings; }

    // A playback device exists: an ALSA playback PCM or a PulseAudio/PipeWire
    // socket of this user.
    static bool AudioDeviceAvailable();

private:
    SpeechSettings m_settings;
    bool m_aloud = false;
    std::vector<std::string> m_said;
    std::string m_error;
};

}  // namespace ModalityKitNS
