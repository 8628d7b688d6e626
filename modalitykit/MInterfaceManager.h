#pragma once

// The interfaces (devices) a user may operate, by name and modality.
#include "modalitykit_global.h"

#include <string>
#include <vector>

class MODALITYKIT_EXPORT MInterfaceManager {
public:
    struct Interface {
        std::string name;
        int modality = 0;
    };
    // 1 on success, 0 when the file is missing or malformed.
    int ParseXmlFile(const std::string& path);
    int ParseXmlString(const std::string& data);
    const std::vector<Interface>& GetInterfaces() const { return m_interfaces; }

private:
    std::vector<Interface> m_interfaces;
};
