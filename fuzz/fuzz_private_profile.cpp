// Any bytes as an INI file: the profile reader must return without crashing.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/PrivateProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/fuzz_profile_" + std::to_string(getpid()) + ".ini";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    char buf[1024];
    platform::getPrivateProfileString("DATA", "m", "0", buf, sizeof buf, path);
    platform::getPrivateProfileInt("DATA", "n", 3, path);
    std::remove(path.c_str());
    return 0;
}
