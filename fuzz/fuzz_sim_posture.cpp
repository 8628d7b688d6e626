// Any bytes as a posture (.exp) file; an accepted one is applied to a body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExpPosture.h"
#include "HumanModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ExpPosture p;
    if (p.LoadFromString(text)) {
        HumanModel h(nullptr, nullptr);
        p.SetAnglesToDataConfiguration(h.GetCurrentConfiguration());
        h.ApplyConfiguration();
    }
    return 0;
}
