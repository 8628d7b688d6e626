// Any argument list after "OrvSim-3D --batch cascade": accepted, or refused
// with a message; an accepted list names a scene and a scenario.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BatchCascade.h"
#include "FuzzArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList args;
    for (const std::string& a : fuzzargs::split(data, size)) args << QString::fromLocal8Bit(a.data(), int(a.size()));
    BatchCascadeOptions o;
    std::string error;
    const bool ok = o.Parse(args, error);
    if (ok == !error.empty()) std::abort();
    if (ok && (o.scene.isEmpty() || o.scenario.isEmpty())) std::abort();
    return 0;
}
