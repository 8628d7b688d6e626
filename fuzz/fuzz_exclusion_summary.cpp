// Any bytes as an exclusion summary; an accepted one must write back to a
// document that reads as the same summary, and merge with itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ExclusionSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ExclusionSummary e;
    std::string error;
    if (!e.FromJson(text, error)) return 0;
    ExclusionSummary back;
    if (!back.FromJson(e.ToJson(), error) || !(back == e)) std::abort();
    double lower = 0.0, upper = 1.0;
    e.GetInterval(lower, upper);
    if (!(lower >= 0.0 && lower <= upper && upper <= 1.0)) std::abort();
    if (!back.Merge(e, error) || back.GetUsers() != 2 * e.GetUsers()) std::abort();
    e.ToText();
    return 0;
}
