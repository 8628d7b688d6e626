// Any bytes as an avatar file: the reader accepts or refuses, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AvatarDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    AvatarDescription a;
    a.LoadFromString(text, Cal3DModule::eWoman);
    return 0;
}
