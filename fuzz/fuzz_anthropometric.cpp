// libFuzzer target of the anthropometric-model reader.
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "usiXMLExporter.h"

namespace {

const QString& inputPath()
{
    // A memory file system where there is one: the export syncs its file.
    static const QString dir = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString path =
        dir + "/fuzz_anthropometric_" + QString::number(::getpid()) + ".usi";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile f(inputPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    usiXMLExporter exporter;
    exporter.loadAnthropometricsModel(inputPath());
    return 0;
}
