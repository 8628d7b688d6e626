#pragma once

// One step of a multimodal interaction model, performed through one modality.
#include "modalitykit_global.h"

#include <string>

class MODALITYKIT_EXPORT MTask {
public:
    enum Modality { eNoModality = 0, eMotor = 1, eVision = 2, eHearing = 3, eSpeech = 4, eCognitive = 5 };

    MTask(const std::string& name, int modality) : m_name(name), m_modality(modality) {}
    const std::string& GetName() const { return m_name; }
    int GetModality() const { return m_modality; }
    static std::string ConvertModalityToStr(int modality);

private:
    std::string m_name;
    int m_modality;
};
