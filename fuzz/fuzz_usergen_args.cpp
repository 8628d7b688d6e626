// Any argument list for the generator program: parsed without a crash, and
// a list that is not understood says why.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "BatchRunner.h"
#include "FuzzArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList arguments{QStringLiteral("usergen")};
    for (const std::string& a : fuzzargs::split(data, size)) arguments << QString::fromLocal8Bit(a.data(), int(a.size()));
    const BatchRunner::Options o = BatchRunner::parse(arguments);
    if (o.error.isEmpty() && (o.percent < 1 || o.percent > 99)) std::abort();
    if (o.help) {
        std::ostringstream out;
        BatchRunner::printHelp(out);
    }
    return 0;
}
