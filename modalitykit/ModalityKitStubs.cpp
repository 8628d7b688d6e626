// Temporary definitions so callers can link while the modality tools are built.
#include "GuiModalityCompensationDialog.h"
#include "MInteractionModel.h"
#include "MInteractionModelManager.h"
#include "MInterfaceManager.h"
#include "MTask.h"
#include "ModuleManager.h"
#include "SpeechSynthesisModule.h"

std::string MTask::ConvertModalityToStr(int) { return std::string(); }
MInteractionModel::MInteractionModel(const std::string& name, int area) : m_name(name), m_area(area) {}
MTask* MInteractionModel::AddTask(const std::string&, int) { return nullptr; }
void MInteractionModel::AddTransition(const std::string&, const std::string&) {}
MTask* MInteractionModel::GetTask(int) const { return nullptr; }
MTask* MInteractionModel::FindTask(const std::string&) const { return nullptr; }
std::vector<MTask*> MInteractionModel::GetNextPossibleNextTasks(const MTask*) const { return {}; }
MInteractionModelManager::MInteractionModelManager() = default;
MInteractionModelManager::~MInteractionModelManager() = default;
int MInteractionModelManager::ParseXmlFile(const std::string&) { return 0; }
int MInteractionModelManager::ParseXmlString(const std::string&) { return 0; }
MInteractionModel* MInteractionModelManager::GetModel(int) const { return nullptr; }
MInteractionModel* MInteractionModelManager::FindModel(int, const std::string&) const { return nullptr; }
int MInterfaceManager::ParseXmlFile(const std::string&) { return 0; }
int MInterfaceManager::ParseXmlString(const std::string&) { return 0; }
namespace ModalityKitNS {
int SpeechSynthesisModule::SayText(int, const std::string&) { return 1; }
ModuleManager::ModuleManager(const std::string&, const std::string&) : m_speech(new SpeechSynthesisModule) {}
ModuleManager::~ModuleManager() = default;
}  // namespace ModalityKitNS
GuiModalityCompensationDialog::GuiModalityCompensationDialog(MInteractionModelManager* m, MInterfaceManager* i)
    : m_models(m), m_interfaces(i) {}
void GuiModalityCompensationDialog::SetColorToInterface(const std::string&, int, int, int) {}
void GuiModalityCompensationDialog::SetColorToTask(const MTask*, int, int, int) {}
GuiModalityCompensationDialog::Color GuiModalityCompensationDialog::GetInterfaceColor(const std::string&) const { return {}; }
GuiModalityCompensationDialog::Color GuiModalityCompensationDialog::GetTaskColor(const MTask*) const { return {}; }
bool GuiModalityCompensationDialog::SetCurrentModel(int, const std::string&) { return false; }
