// libFuzzer target of the generic-model / persona reader, fed from memory;
// the imported model must survive a copy and a full export.
#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "usiXMLExporter.h"

namespace {

// The export writes a file: one per process, in memory where there is a
// memory file system (the export syncs its file).
const QString& outputPath()
{
    static const QString dir = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString path = dir + "/fuzz_gvum_" + QString::number(::getpid()) + ".usi";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    usiXMLExporter exporter;
    exporter.loadGVUMData(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)),
                          static_cast<int>(size & 1));
    exporter.prepareToExportPersona();
    exporter.exportData(outputPath());
    (void)exporter.getImportedGVUM();
    return 0;
}
