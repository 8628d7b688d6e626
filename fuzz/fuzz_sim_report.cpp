// Any bytes as a saved simulation report; an accepted one is also averaged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SimulationReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SimulationReport r("fuzz");
    if (r.LoadFromXmlString(text)) {
        r.Finalize();
        r.ComputeAverage();
    }
    return 0;
}
