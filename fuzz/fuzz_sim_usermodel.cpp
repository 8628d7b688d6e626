// Any bytes as a UsiXML user model; an accepted one must also build a body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HumanModel.h"
#include "UserCapabilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    UserCapabilities u;
    if (u.LoadFromString(text)) {
        HumanModel h(nullptr, &u);   // the limits read must give a usable body
        h.ApplyConfiguration();
    }
    return 0;
}
