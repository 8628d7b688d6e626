#pragma once

// The interfaces (devices) a user may operate, by name and modality:
//
//   <Interfaces>
//     <Interface name="speech recognition" modality="4" description="Microphone and recogniser"/>
//   </Interfaces>
//
// Names are unique; modalities as in MTask (number or name). A malformed file
// is refused as a whole with a message, and the manager is left empty.
#include "modalitykit_global.h"

#include <string>
#include <vector>

class MODALITYKIT_EXPORT MInterfaceManager {
public:
    static const int kMaxInterfaces = 1000;

    struct Interface {
        std::string name;
        int modality = 0;
        std::string description;
    };
    // 1 on success, 0 when the file is missing or malformed (see GetLastError).
    int ParseXmlFile(const std::string& path);
    int ParseXmlString(const std::string& data);
    int ParseXmlBuffer(const char* data, size_t size);
    const std::string& GetLastError() const { return m_error; }

    const std::vector<Interface>& GetInterfaces() const { return m_interfaces; }
    // Null when no interface has that name.
    const Interface* FindInterface(const std::string& name) const;

private:
    std::vector<Interface> m_interfaces;
    std::string m_error;
};
