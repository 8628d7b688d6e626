// Any bytes as a scenario file; an accepted scenario is also written and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TaskManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TaskManager t;
    if (t.LoadScenarioFromString(text)) {
        TaskManager back;
        back.LoadScenarioFromString(t.ToXmlString());
    }
    return 0;
}
