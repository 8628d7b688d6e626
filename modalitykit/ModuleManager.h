#pragma once

// Loads the modality modules named in a modules file and logs to a file.
#include "SpeechSynthesisModule.h"
#include "modalitykit_global.h"

#include <memory>
#include <string>

namespace ModalityKitNS {

class MODALITYKIT_EXPORT ModuleManager {
public:
    ModuleManager(const std::string& modulesFile, const std::string& logFile);
    ~ModuleManager();
    bool IsLoaded() const { return m_loaded; }
    // Always available (prints when no engine exists).
    SpeechSynthesisModule* GetSpeechSynthesisModule() { return m_speech.get(); }

private:
    bool m_loaded = false;
    std::string m_logFile;
    std::unique_ptr<SpeechSynthesisModule> m_speech;
};

}  // namespace ModalityKitNS
