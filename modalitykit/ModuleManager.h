#pragma once

// The modality modules named in a modules file (see ModuleConfiguration),
// with a log file that gets one line per start. Speech synthesis is always
// available: configured by the file when it loads, with its defaults when it
// does not (the failure is logged and kept in GetLastError).
#include "ModuleConfiguration.h"
#include "SpeechSynthesisModule.h"
#include "modalitykit_global.h"

#include <memory>
#include <string>

namespace ModalityKitNS {

class MODALITYKIT_EXPORT ModuleManager {
public:
    // An empty log file name writes no log.
    ModuleManager(const std::string& modulesFile, const std::string& logFile);
    ~ModuleManager();
    bool IsLoaded() const { return m_loaded; }
    const std::string& GetLastError() const { return m_configuration.GetLastError(); }
    const ModuleConfiguration& GetConfiguration() const { return m_configuration; }
    SpeechSynthesisModule* GetSpeechSynthesisModule() { return m_speech.get(); }

private:
    bool m_loaded = false;
    ModuleConfiguration m_configuration;
    std::unique_ptr<SpeechSynthesisModule> m_speech;
};

}  // namespace ModalityKitNS
