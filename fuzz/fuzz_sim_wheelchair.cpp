// Any bytes as a wheelchair file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "WheelchairModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WheelchairModel w;
    w.LoadFromString(text);
    return 0;
}
