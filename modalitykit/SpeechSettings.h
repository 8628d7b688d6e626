#pragma once

// How the speech synthesis module speaks: where its sound goes and the two
// voices of the compensation walk (the user's and the system's).
#include "modalitykit_global.h"

#include <string>

namespace ModalityKitNS {

struct MODALITYKIT_EXPORT SpeechVoice {
    // espeak-ng voice name, optionally with a variant ("en-us", "en+f3").
    std::string name = "en";
    // Words per minute (espeak-ng accepts 80..450).
    int rate = 165;
    // Base pitch 0..100.
    int pitch = 50;
};

struct MODALITYKIT_EXPORT SpeechSettings {
    // eAuto speaks through the sound device when there is one and otherwise
    // prints the sentence; eConsole always prints.
    enum Output { eAuto = 0, eConsole = 1 };
    Output output = eAuto;
    // espeak-ng data folder; empty for the system's.
    std::string dataPath;
    // Voice 0 is the user, voice 1 the system.
    SpeechVoice voices[2] = {SpeechVoice{"en-us", 160, 40}, SpeechVoice{"en+f3", 175, 60}};
};

}  // namespace ModalityKitNS
