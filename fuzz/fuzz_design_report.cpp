// Any bytes as a design report; an accepted one is also compared.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DesignReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    DesignReporter reporter;
    if (reporter.ParseReportFromXmlData(text)) {
        for (const std::string& s : reporter.GetScenarioList()) {
            reporter.GetVUMList(s);
            reporter.GetMinDuration(s);
            reporter.GetMaxDuration(s);
        }
    }
    return 0;
}
