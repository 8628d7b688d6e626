#pragma once

// The interaction models of all application areas, read from an XML file.
#include "MInteractionModel.h"
#include "modalitykit_global.h"

#include <memory>
#include <string>
#include <vector>

class MODALITYKIT_EXPORT MInteractionModelManager {
public:
    MInteractionModelManager();
    ~MInteractionModelManager();
    // 1 on success, 0 when the file is missing or malformed.
    int ParseXmlFile(const std::string& path);
    int ParseXmlString(const std::string& data);
    int GetNumModels() const { return static_cast<int>(m_models.size()); }
    MInteractionModel* GetModel(int i) const;
    MInteractionModel* FindModel(int applicationArea, const std::string& name) const;

private:
    std::vector<std::unique_ptr<MInteractionModel>> m_models;
};
