// Any bytes as an ".OS3Dconfig" configuration file (read from disk, as the core
// only reads it by path); the files it names are loaded when they exist.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/fuzz_sim_config_" + std::to_string(getpid()) + ".OS3Dconfig";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Simulation sim;
    sim.LoadConfigurationFile3D(path);
    std::remove(path.c_str());
    return 0;
}
