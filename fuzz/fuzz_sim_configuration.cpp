// Any bytes as an ".OS3Dconfig" configuration, fed from memory; relative
// file names are looked for beside a configuration that does not exist, so
// only files the bytes name absolutely (or in the working folder) load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Simulation sim;
    sim.LoadConfigurationFromString(text, "fuzz-input.OS3Dconfig");
    return 0;
}
