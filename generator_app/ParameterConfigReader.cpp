/*
 * Loads the configured parameter names from an XML file or from bytes in memory, and scans a
 * repository folder tree for generic model files. readConfiguration reads the whole file and hands
 * the bytes to readConfigurationData. That method wraps them in a QBuffer and lets parseFeatures
 * walk the stream with the inherited QXmlStreamReader. scanRepository lists the matching files
 * through CSADirRead and takes each disability name from the file name.
 */
#include "ParameterConfigReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

#include "CSADirRead.h"

bool ParameterConfigReader::readConfiguration(std::string path)
{
    parameterNames.clear();
    errorText.clear();
    if (path.empty()) {
        errorText = QStringLiteral("Error: Provided empty file path!");
        return false;
    }
    QFile file(QString::fromStdString(path));
    // A folder opens on some systems but reads nothing: treat it as unopenable.
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly)) {
        errorText = QStringLiteral("Cannot open file for reading!");
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    return readConfigurationData(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool ParameterConfigReader::readConfigurationData(const char* data, std::size_t size)
{
    parameterNames.clear();
    errorText.clear();
    // The bytes are not copied, so the array and the buffer live only for this call. A null
    // pointer reads as an empty buffer, and a size above INT_MAX is cut to what QByteArray can
    // hold.
    QByteArray bytes = QByteArray::fromRawData(data ? data : "", static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool ok = parseFeatures(&buffer);
    // Detaches the local buffer, which goes out of scope on return, so the reader keeps no pointer
    // to it.
    setDevice(nullptr);
    if (!ok) {
        errorText = QStringLiteral("Error parsing file!");
        return false;
    }
    return true;
}

bool ParameterConfigReader::parseFeatures(QIODevice* device)
{
    // Resets any error and position left by an earlier read before the new device is attached.
    clear();
    setDevice(device);
    if (readNextStartElement()) {
        if (name() == QLatin1String("Features")) {
            while (readNextStartElement()) {
                if (name() == QLatin1String("Parameter")) {
                    // Text only: a nested element is a parse error.
                    const QString text = readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                    if (hasError()) break;
                    PARAMETER_STATUS status;
                    status.name = text.toStdString();
                    status.active = 0;
                    parameterNames.push_back(status);
                } else {
                    skipCurrentElement();
                }
            }
        } else {
            raiseError(QStringLiteral("The file is not an XBEL version 1.0 file."));
        }
    }
    return !hasError();
}

std::vector<std::string> ParameterConfigReader::scanRepository(std::string folder)
{
    repositoryNames.clear();
    repositoryPaths.clear();
    CSADirRead reader;
    reader.GetDirs(QString::fromStdString(folder), true);
    reader.GetFiles(QStringLiteral("GVUM_*.usi"), true, false);
    for (const CSADirRead::Entry& entry : reader.Files()) {
        QString name = entry.path;
        const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
        name = name.mid(slash + 1);
        // Drops the "GVUM_" prefix and the ".usi" suffix. For example, ".../sub\GVUM_Tremor.usi"
        // becomes "GVUM_Tremor.usi" after the last slash of either kind, and then "Tremor".
        name = name.mid(5);
        name.chop(4);
        repositoryNames.push_back(name.toStdString());
        repositoryPaths.push_back(entry.path);
    }
    reader.ClearDirs();
    reader.ClearFiles();
    return repositoryNames;
}
