#include "SpeechSynthesisModule.h"

#include <cstdio>

namespace ModalityKitNS {

int SpeechSynthesisModule::SayText(int voice, const std::string& text)
{
    // No speech engine is packaged for the suite: the text goes to standard output.
    std::printf("[%s] %s\n", voice == 0 ? "user" : "system", text.c_str());
    std::fflush(stdout);
    m_said.push_back(text);
    return 1;
}

}  // namespace ModalityKitNS
