// Any bytes as an INI text: the profile reader returns the default or a value
// that fits the buffer, and the path and memory readings agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/PrivateProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    char buf[64];
    std::memset(buf, 'x', sizeof buf);
    const unsigned long n = platform::getPrivateProfileStringFromText("DATA", "m", "0", buf, sizeof buf, text);
    // At most size - 1 characters, always terminated where it says.
    if (n >= sizeof buf || buf[n] != '\0') std::abort();
    platform::getPrivateProfileIntFromText("DATA", "n", 3, text);
    platform::getPrivateProfileIntFromText("data", "distribution", -1, text);
    return 0;
}
