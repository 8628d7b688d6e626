#pragma once

// The avatar file: body proportions of the drawn human.
//   <Avatar name="DefaultMan" stature="1.75" mass="78"/>
// Stature (m) and mass (kg) are optional; the model type supplies defaults.
#include "Cal3DModule.h"
#include "SimKernelNode.h"

#include <string>

class SIMKERNEL_EXPORT AvatarDescription : public SimKernelNode {
public:
    AvatarDescription();

    bool LoadFromFile(const std::string& path, Cal3DModule::ModelType type);
    bool LoadFromString(const std::string& data, Cal3DModule::ModelType type);
    // Presets without a file.
    void SetDefaults(Cal3DModule::ModelType type);

    Cal3DModule::ModelType GetModelType() const { return m_type; }
    double GetStatureM() const { return m_statureM; }
    double GetMassKg() const { return m_massKg; }
    const std::string& GetFileName() const { return m_fileName; }

    static double DefaultStature(Cal3DModule::ModelType type);
    static double DefaultMass(Cal3DModule::ModelType type);

private:
    Cal3DModule::ModelType m_type = Cal3DModule::eMan;
    double m_statureM = 1.75;
    double m_massKg = 78.0;
    std::string m_fileName;
};
