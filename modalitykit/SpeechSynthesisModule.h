#pragma once

// Speech output. Without a speech engine on the machine the text is printed.
#include "modalitykit_global.h"

#include <string>
#include <vector>

namespace ModalityKitNS {

class MODALITYKIT_EXPORT SpeechSynthesisModule {
public:
    // voice 0: the user, 1: the system. Returns 1.
    int SayText(int voice, const std::string& text);
    const std::vector<std::string>& GetSpokenTexts() const { return m_said; }

private:
    std::vector<std::string> m_said;
};

}  // namespace ModalityKitNS
