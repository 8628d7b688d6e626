// Any bytes as a scene file; an accepted scene is also written and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SceneModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SceneModel s;
    if (s.LoadXMLFromString(text)) {
        SceneModel back;
        back.LoadXMLFromString(s.ToXmlString());
    }
    return 0;
}
