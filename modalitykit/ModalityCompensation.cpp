#include "ModalityCompensation.h"

#include "GuiModalityCompensationDialog.h"
#include "ModalityCompensationWalk.h"

ModalityCompensation::ModalityCompensation() = default;
ModalityCompensation::~ModalityCompensation() = default;

int ModalityCompensation::Load(const ModalityWalkSettings& settings)
{
    m_modules.reset();
    m_model = nullptr;
    m_error.clear();
    std::unique_ptr<ModalityKitNS::ModuleManager> modules;
    if (!m_models.ParseXmlFile(settings.modelsFile))
        m_error = m_models.GetLastError();
    else if (!m_interfaces.ParseXmlFile(settings.interfacesFile))
        m_error = m_interfaces.GetLastError();
    else {
        modules.reset(new ModalityKitNS::ModuleManager(settings.modulesFile, settings.logFile));
        if (!modules->IsLoaded()) m_error = modules->GetLastError();
    }
    MInteractionModel* model = m_error.empty() ? m_models.FindModel(settings.applicationArea, settings.modelName) : nullptr;
    if (m_error.empty() && !model)
        m_error = "Interaction models \"" + settings.modelsFile + "\": no model '" + settings.modelName +
                  "' in application area " + std::to_string(settings.applicationArea);
    if (!m_error.empty()) {
        // Nothing half loaded: a later walk must not run on a mix of files.
        m_models.ParseXmlString(std::string());
        m_interfaces.ParseXmlString(std::string());
        return 0;
    }
    m_modules = std::move(modules);
    m_model = model;
    return 1;
}

ModalityKitNS::SpeechSynthesisModule* ModalityCompensation::GetSpeech()
{
    return m_modules ? m_modules->GetSpeechSynthesisModule() : nullptr;
}

bool ModalityCompensation::PrepareDialog(GuiModalityCompensationDialog& dialog, const ModalityWalkSettings& settings)
{
    const int* idle = ModalityCompensationWalk::kInterfaceIdle;
    dialog.SetColorToInterface("", 255, 255, 255);
    dialog.SetColorToInterface("speech recognition", idle[0], idle[1], idle[2]);
    dialog.SetColorToInterface("speech synthesis", idle[0], idle[1], idle[2]);
    return dialog.SetCurrentModel(settings.applicationArea, settings.modelName);
}
