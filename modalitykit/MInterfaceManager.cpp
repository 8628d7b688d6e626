#include "MInterfaceManager.h"

#include "ModalityXml.h"

int MInterfaceManager::ParseXmlFile(const std::string& path)
{
    std::string data;
    if (!ModalityXml::ReadFile(path, data)) {
        m_interfaces.clear();
        return 0;
    }
    return ParseXmlString(data);
}

// <Interfaces><Interface name="speech recognition" modality="4"/></Interfaces>
int MInterfaceManager::ParseXmlString(const std::string& data)
{
    std::vector<Interface> list;
    const bool ok = ModalityXml::Read(data, "Interfaces", [&](int depth, const std::string& name,
                                                              const ModalityXml::Attributes& a) {
        if (depth != 2 || name != "Interface") return true;
        Interface i;
        auto n = a.find("name");
        auto m = a.find("modality");
        if (n == a.end() || n->second.empty() || m == a.end() || !ModalityXml::ToInt(m->second, i.modality)) return false;
        i.name = n->second;
        list.push_back(i);
        return true;
    });
    if (!ok) {
        m_interfaces.clear();
        return 0;
    }
    m_interfaces = list;
    return 1;
}
