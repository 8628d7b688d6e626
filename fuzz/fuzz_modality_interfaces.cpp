// Any bytes as an interfaces file.
#include <cstddef>
#include <cstdint>

#include "MInterfaceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MInterfaceManager m;
    if (m.ParseXmlBuffer(reinterpret_cast<const char*>(data), size))
        for (const MInterfaceManager::Interface& i : m.GetInterfaces()) m.FindInterface(i.name);
    return 0;
}
