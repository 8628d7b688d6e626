#include "MInterfaceManager.h"

#include "ModalityXml.h"

int MInterfaceManager::ParseXmlFile(const std::string& path)
{
    std::string data, error;
    if (!ModalityXml::ReadFile(path, data, error)) {
        m_interfaces.clear();
        m_error = "Interfaces: " + error;
        return 0;
    }
    if (!ParseXmlString(data)) {
        m_error = "Interfaces \"" + path + "\": " + m_error;
        return 0;
    }
    return 1;
}

int MInterfaceManager::ParseXmlString(const std::string& data)
{
    return ParseXmlBuffer(data.data(), data.size());
}

int MInterfaceManager::ParseXmlBuffer(const char* data, size_t size)
{
    std::vector<Interface> list;
    std::string error;
    const bool ok = ModalityXml::Read(data, size, "Interfaces", [&](int depth, const std::string& name,
                                                                      const ModalityXml::Attributes& a) -> std::string {
        if (depth != 2) return std::string();
        if (name != "Interface") return "unexpected <" + name + "> (expected <Interface>)";
        Interface i;
        i.name = ModalityXml::Get(a, "name");
        i.description = ModalityXml::Get(a, "description");
        if (i.name.empty()) return "<Interface> without a name";
        const std::string m = ModalityXml::Get(a, "modality");
        if (!ModalityXml::ToModality(m, i.modality))
            return "interface '" + i.name + "' has modality \"" + m +
                   "\" (expected 0..5 or motor, vision, hearing, speech, cognitive)";
        for (const Interface& other : list)
            if (other.name == i.name) return "interface '" + i.name + "' appears twice";
        if (static_cast<int>(list.size()) >= kMaxInterfaces) return "more than " + std::to_string(kMaxInterfaces) + " interfaces";
        list.push_back(i);
        return std::string();
    }, error);
    if (!ok) {
        m_interfaces.clear();
        m_error = error;
        return 0;
    }
    m_interfaces = list;
    m_error.clear();
    return 1;
}

const MInterfaceManager::Interface* MInterfaceManager::FindInterface(const std::string& name) const
{
    for (const Interface& i : m_interfaces)
        if (i.name == name) return &i;
    return nullptr;
}
