#include "MInteractionModelManager.h"

#include "ModalityXml.h"

MInteractionModelManager::MInteractionModelManager() = default;
MInteractionModelManager::~MInteractionModelManager() = default;

int MInteractionModelManager::ParseXmlFile(const std::string& path)
{
    std::string data;
    if (!ModalityXml::ReadFile(path, data)) {
        m_models.clear();
        return 0;
    }
    return ParseXmlString(data);
}

// <InteractionModels>
//   <InteractionModel name="Make_phone_call" applicationArea="1">
//     <Task name="Speak_command" modality="4"/>
//     <Transition from="Speak_command" to="Wait_recogniser_response"/>
int MInteractionModelManager::ParseXmlString(const std::string& data)
{
    std::vector<std::unique_ptr<MInteractionModel>> models;
    const bool ok = ModalityXml::Read(data, "InteractionModels", [&](int depth, const std::string& name,
                                                                     const ModalityXml::Attributes& a) {
        auto get = [&a](const char* k) {
            auto it = a.find(k);
            return it == a.end() ? std::string() : it->second;
        };
        if (depth == 2 && name == "InteractionModel") {
            int area = 0;
            if (get("name").empty() || !ModalityXml::ToInt(get("applicationArea"), area)) return false;
            models.emplace_back(new MInteractionModel(get("name"), area));
        } else if (depth == 3 && name == "Task" && !models.empty()) {
            int modality = 0;
            if (!ModalityXml::ToInt(get("modality"), modality) || !models.back()->AddTask(get("name"), modality)) return false;
        } else if (depth == 3 && name == "Transition" && !models.empty()) {
            if (!models.back()->FindTask(get("from")) || !models.back()->FindTask(get("to"))) return false;
            models.back()->AddTransition(get("from"), get("to"));
        }
        return true;
    });
    if (!ok) {
        m_models.clear();
        return 0;
    }
    m_models = std::move(models);
    return 1;
}

MInteractionModel* MInteractionModelManager::GetModel(int i) const
{
    return i >= 0 && i < GetNumModels() ? m_models[static_cast<size_t>(i)].get() : nullptr;
}

MInteractionModel* MInteractionModelManager::FindModel(int applicationArea, const std::string& name) const
{
    for (const auto& m : m_models)
        if (m->GetApplicationArea() == applicationArea && m->GetName() == name) return m.get();
    return nullptr;
}
