#include "ModuleConfiguration.h"

#include "ModalityXml.h"

#include <algorithm>

namespace ModalityKitNS {

int ModuleConfiguration::ParseXmlFile(const std::string& path)
{
    std::string data, error;
    if (!ModalityXml::ReadFile(path, data, error)) {
        m_modules.clear();
        m_speech = SpeechSettings();
        m_error = "Modules: " + error;
        return 0;
    }
    if (!ParseXmlString(data)) {
        m_error = "Modules \"" + path + "\": " + m_error;
        return 0;
    }
    return 1;
}

int ModuleConfiguration::ParseXmlString(const std::string& data)
{
    return ParseXmlBuffer(data.data(), data.size());
}

int ModuleConfiguration::ParseXmlBuffer(const char* data, size_t size)
{
    std::vector<std::string> modules;
    SpeechSettings speech;
    std::string current, error;
    const bool ok = ModalityXml::Read(data, size, "Modules", [&](int depth, const std::string& name,
                                                                  const ModalityXml::Attributes& a) -> std::string {
        using ModalityXml::Get;
        if (depth == 2 && name != "Module") return "unexpected <" + name + "> (expected <Module>)";
        if (depth == 2) {
            current = Get(a, "name");
            if (current.empty()) return "<Module> without a name";
            if (std::find(modules.begin(), modules.end(), current) != modules.end())
                return "module '" + current + "' appears twice";
            if (static_cast<int>(modules.size()) >= kMaxModules) return "more than " + std::to_string(kMaxModules) + " modules";
            modules.push_back(current);
            if (current != "SpeechSynthesis") return std::string();
            const std::string output = a.count("output") ? Get(a, "output") : std::string("auto");
            if (output == "auto")
                speech.output = SpeechSettings::eAuto;
            else if (output == "console")
                speech.output = SpeechSettings::eConsole;
            else
                return "module 'SpeechSynthesis': output \"" + output + "\" (expected auto or console)";
            speech.dataPath = Get(a, "dataPath");
        } else if (depth == 3 && current == "SpeechSynthesis") {
            if (name != "Voice") return "unexpected <" + name + "> in module 'SpeechSynthesis' (expected <Voice>)";
            int id = -1;
            if (!ModalityXml::ToInt(Get(a, "id"), id) || id < 0 || id > 1)
                return "<Voice> id \"" + Get(a, "id") + "\" (expected 0 for the user or 1 for the system)";
            SpeechVoice& v = speech.voices[id];
            if (a.count("name")) {
                v.name = Get(a, "name");
                // Names go to the engine as they stand; keep them to what a voice name can hold.
                if (v.name.empty() || v.name.size() > 40 ||
                    v.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_+ ") != std::string::npos)
                    return "<Voice> name \"" + v.name + "\" is not a voice name";
            }
            if (a.count("rate") && (!ModalityXml::ToInt(Get(a, "rate"), v.rate) || v.rate < 80 || v.rate > 450))
                return "<Voice> rate \"" + Get(a, "rate") + "\" (expected 80..450 words per minute)";
            if (a.count("pitch") && (!ModalityXml::ToInt(Get(a, "pitch"), v.pitch) || v.pitch < 0 || v.pitch > 100))
                return "<Voice> pitch \"" + Get(a, "pitch") + "\" (expected 0..100)";
        }
        return std::string();
    }, error);
    if (!ok) {
        m_modules.clear();
        m_speech = SpeechSettings();
        m_error = error;
        return 0;
    }
    m_modules = modules;
    m_speech = speech;
    m_error.clear();
    return 1;
}

bool ModuleConfiguration::HasModule(const std::string& name) const
{
    return std::find(m_modules.begin(), m_modules.end(), name) != m_modules.end();
}

}  // namespace ModalityKitNS
