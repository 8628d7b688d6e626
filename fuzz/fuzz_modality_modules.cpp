// Any bytes as a modules file.
#include <cstddef>
#include <cstdint>

#include "ModuleConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModalityKitNS::ModuleConfiguration c;
    c.ParseXmlBuffer(reinterpret_cast<const char*>(data), size);
    return 0;
}
