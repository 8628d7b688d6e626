// libFuzzer target of the anthropometric-model reader, fed from memory.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "usiXMLExporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    usiXMLExporter exporter;
    exporter.loadAnthropometricsModelData(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    exporter.isAnthropometricModelLoaded();
    return 0;
}
