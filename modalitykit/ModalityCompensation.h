#pragma once

// The data a compensation walk runs on, loaded in one go: the interaction
// models, the interfaces and the modules (with the speech synthesis they
// configure). Either all three files load or nothing is kept, and the error
// names the file and what is wrong with it.
#include "MInteractionModelManager.h"
#include "MInterfaceManager.h"
#include "ModalityWalkSettings.h"
#include "ModuleManager.h"
#include "modalitykit_global.h"

#include <memory>
#include <string>

class GuiModalityCompensationDialog;

class MODALITYKIT_EXPORT ModalityCompensation {
public:
    ModalityCompensation();
    ~ModalityCompensation();

    // 1 when the models, interfaces and modules files all load and the
    // settings' model exists; 0 otherwise (see GetLastError).
    int Load(const ModalityWalkSettings& settings = ModalityWalkSettings());
    const std::string& GetLastError() const { return m_error; }
    bool IsLoaded() const { return m_modules != nullptr; }

    MInteractionModelManager* GetModels() { return &m_models; }
    MInterfaceManager* GetInterfaces() { return &m_interfaces; }
    // Null until loaded.
    ModalityKitNS::ModuleManager* GetModules() { return m_modules.get(); }
    ModalityKitNS::SpeechSynthesisModule* GetSpeech();
    // The model named by the settings given to Load; null until loaded.
    MInteractionModel* GetModel() const { return m_model; }

    // The dialog's starting state: the unnamed interface white, the two speech
    // interfaces idle green, the settings' model current. False when the
    // dialog has no such model.
    static bool PrepareDialog(GuiModalityCompensationDialog& dialog,
                              const ModalityWalkSettings& settings = ModalityWalkSettings());

private:
    MInteractionModelManager m_models;
    MInterfaceManager m_interfaces;
    std::unique_ptr<ModalityKitNS::ModuleManager> m_modules;
    MInteractionModel* m_model = nullptr;
    std::string m_error;
};
