#pragma once

// The modules file: which modality modules are present and how speech
// synthesis speaks.
//
//   <Modules>
//     <Module name="SpeechSynthesis" output="auto" dataPath="">
//       <Voice id="0" name="en-us" rate="160" pitch="40"/>
//       <Voice id="1" name="en+f3" rate="175" pitch="60"/>
//     </Module>
//     <Module name="SpeechRecognition"/>
//   </Modules>
//
// Every attribute but the module name is optional (defaults: SpeechSettings).
// A malformed file is refused as a whole with a message.
#include "SpeechSettings.h"
#include "modalitykit_global.h"

#include <string>
#include <vector>

namespace ModalityKitNS {

class MODALITYKIT_EXPORT ModuleConfiguration {
public:
    static const int kMaxModules = 100;

    // 1 on success, 0 when the file is missing or malformed (see GetLastError);
    // a failed parse leaves no modules and the default speech settings.
    int ParseXmlFile(const std::string& path);
    int ParseXmlString(const std::string& data);
    int ParseXmlBuffer(const char* data, size_t size);
    const std::string& GetLastError() const { return m_error; }

    const std::vector<std::string>& GetModuleNames() const { return m_modules; }
    bool HasModule(const std::string& name) const;
    const SpeechSettings& GetSpeechSettings() const { return m_speech; }

private:
    std::vector<std::string> m_modules;
    SpeechSettings m_speech;
    std::string m_error;
};

}  // namespace ModalityKitNS
