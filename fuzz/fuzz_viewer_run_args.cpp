// Any argument list after "OrvSim-3D --batch run": accepted, or refused with
// a message; an accepted list names a configuration or a scene and a
// scenario, a level from 0 to 2 and a report folder.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BatchRunOptions.h"
#include "FuzzArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList args;
    for (const std::string& a : fuzzargs::split(data, size)) args << QString::fromLocal8Bit(a.data(), int(a.size()));
    BatchRunOptions o;
    std::string error;
    const bool ok = o.Parse(args, error);
    if (ok == !error.empty()) std::abort();
    if (ok && (o.level < 0 || o.level > 2 || o.reportDir.isEmpty() ||
               (o.config.isEmpty() && (o.scene.isEmpty() || o.scenario.isEmpty()))))
        std::abort();
    return 0;
}
