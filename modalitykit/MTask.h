#pragma once

// One step of a multimodal interaction model, performed through one modality
// (and, where the model says so, through one named interface of the
// interfaces file).
#include "modalitykit_global.h"

#include <string>

class MODALITYKIT_EXPORT MTask {
public:
    // The modalities a task may need; a walk excludes the one the user lacks.
    enum Modality { eNoModality = 0, eMotor = 1, eVision = 2, eHearing = 3, eSpeech = 4, eCognitive = 5 };
    static const int kNumModalities = 6;

    MTask(const std::string& name, int modality, const std::string& interfaceName = std::string(),
          const std::string& description = std::string())
        : m_name(name), m_modality(modality), m_interface(interfaceName), m_description(description)
    {
    }
    const std::string& GetName() const { return m_name; }
    int GetModality() const { return m_modality; }
    // Interface the task is performed through; empty when the model names none.
    const std::string& GetInterfaceName() const { return m_interface; }
    const std::string& GetDescription() const { return m_description; }

    // "motor", "vision", "hearing", "speech", "cognitive"; "none" for 0 and
    // anything out of range.
    static std::string ConvertModalityToStr(int modality);
    static bool IsValidModality(int modality) { return modality >= 0 && modality < kNumModalities; }

private:
    std::string m_name;
    int m_modality;
    std::string m_interface;
    std::string m_description;
};
