// Any bytes as the generator's parameter list: a result and a message that
// agree, and only names that came from the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ParameterConfigReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ParameterConfigReader reader;
    const bool ok = reader.readConfigurationData(reinterpret_cast<const char*>(data), size);
    if (ok != reader.getErrorText().isEmpty()) std::abort();
    // Every name is the text of one element: never longer than the input.
    for (const PARAMETER_STATUS& p : reader.getParameterNames())
        if (p.name.size() > size) std::abort();
    return 0;
}
