#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <cstddef>
#include <string>
#include <vector>

#include "StatisticalTypes.h"  // PARAMETER_STATUS

class QIODevice;

// Reads what the generator learns from disk at start: the configured
// parameter names ("./Config/Orvane_Parameters.xml", root "Features" with
// one "Parameter" element per name) and the disabilities that have a
// generic model ("GVUM_<disability>.usi") in a repository folder or any
// folder below it.
class ParameterConfigReader : public QXmlStreamReader {
public:
    ParameterConfigReader() = default;

    // Empties the name list and reads the file; false on failure, with
    // errorText "Error: Provided empty file path!", "Cannot open file for
    // reading!" or "Error parsing file!". Names read before a parse error
    // stay in the list.
    bool readConfiguration(std::string path);
    // The same from bytes already in memory (the path version reads the
    // file and calls this); an empty buffer is "Error parsing file!".
    bool readConfigurationData(const char* data, std::size_t size);
    // The disability names found below folder, depth first (the deepest
    // folders first, the folder itself last). The paths of the files found
    // are kept in the same order (repositoryPaths).
    std::vector<std::string> scanRepository(std::string folder);

    std::vector<PARAMETER_STATUS> getParameterNames() const { return parameterNames; }
    std::vector<std::string> getRepositoryNames() const { return repositoryNames; }
    std::vector<QString> getRepositoryPaths() const { return repositoryPaths; }
    QString getErrorText() const { return errorText; }

private:
    bool parseFeatures(QIODevice* device);

    QString errorText;
    std::vector<std::string> repositoryNames;
    std::vector<QString> repositoryPaths;
    std::vector<PARAMETER_STATUS> parameterNames;
};
