#include "MInteractionModelManager.h"

#include "ModalityXml.h"

#include <utility>

namespace {

struct PendingModel {
    std::unique_ptr<MInteractionModel> model;
    std::vector<std::pair<std::string, std::string>> transitions;
};

}  // namespace

MInteractionModelManager::MInteractionModelManager() = default;
MInteractionModelManager::~MInteractionModelManager() = default;

int MInteractionModelManager::ParseXmlFile(const std::string& path)
{
    std::string data, error;
    if (!ModalityXml::ReadFile(path, data, error)) {
        m_models.clear();
        m_error = "Interaction models: " + error;
        return 0;
    }
    if (!ParseXmlString(data)) {
        m_error = "Interaction models \"" + path + "\": " + m_error;
        return 0;
    }
    return 1;
}

int MInteractionModelManager::ParseXmlString(const std::string& data)
{
    return ParseXmlBuffer(data.data(), data.size());
}

int MInteractionModelManager::ParseXmlBuffer(const char* data, size_t size)
{
    std::vector<PendingModel> pending;
    std::string error;
    const bool ok = ModalityXml::Read(data, size, "InteractionModels", [&](int depth, const std::string& name,
                                                                             const ModalityXml::Attributes& a) -> std::string {
        using ModalityXml::Get;
        if (depth == 2 && name == "InteractionModel") {
            int area = 0;
            const std::string modelName = Get(a, "name");
            if (modelName.empty()) return "<InteractionModel> without a name";
            if (!ModalityXml::ToInt(Get(a, "applicationArea"), area))
                return "interaction model '" + modelName + "': applicationArea \"" + Get(a, "applicationArea") +
                       "\" is not a whole number";
            for (const PendingModel& p : pending)
                if (p.model->GetApplicationArea() == area && p.model->GetName() == modelName)
                    return "interaction model '" + modelName + "' appears twice in application area " +
                           std::to_string(area);
            if (static_cast<int>(pending.size()) >= kMaxModels) return "more than " + std::to_string(kMaxModels) + " interaction models";
            pending.push_back(PendingModel{std::unique_ptr<MInteractionModel>(new MInteractionModel(modelName, area)), {}});
        } else if (depth == 2) {
            return "unexpected <" + name + "> (expected <InteractionModel>)";
        } else if (depth == 3) {
            if (name != "Task" && name != "Transition") return "unexpected <" + name + "> (expected <Task> or <Transition>)";
            PendingModel& p = pending.back();
            const std::string prefix = "interaction model '" + p.model->GetName() + "': ";
            if (name == "Task") {
                int modality = 0;
                const std::string taskName = Get(a, "name");
                if (taskName.empty()) return prefix + "<Task> without a name";
                if (!ModalityXml::ToModality(Get(a, "modality"), modality))
                    return prefix + "task '" + taskName + "' has modality \"" + Get(a, "modality") +
                           "\" (expected 0..5 or motor, vision, hearing, speech, cognitive)";
                if (p.model->GetNumTasks() >= kMaxTasksPerModel)
                    return prefix + "more than " + std::to_string(kMaxTasksPerModel) + " tasks";
                if (!p.model->AddTask(taskName, modality, Get(a, "interface"), Get(a, "description")))
                    return prefix + "task '" + taskName + "' appears twice";
            } else {
                const std::string from = Get(a, "from"), to = Get(a, "to");
                if (from.empty() || to.empty()) return prefix + "<Transition> needs both 'from' and 'to'";
                if (static_cast<int>(p.transitions.size()) >= kMaxTransitionsPerModel)
                    return prefix + "more than " + std::to_string(kMaxTransitionsPerModel) + " transitions";
                p.transitions.emplace_back(from, to);
            }
        }
        return std::string();
    }, error);

    // Transitions may name tasks declared after them, so they are checked once
    // the whole document is read.
    if (ok) {
        for (PendingModel& p : pending) {
            const std::string prefix = "interaction model '" + p.model->GetName() + "': ";
            if (p.model->GetNumTasks() == 0) {
                error = prefix + "has no tasks";
                break;
            }
            for (const auto& t : p.transitions) {
                const char* unknown = !p.model->FindTask(t.first) ? t.first.c_str() : !p.model->FindTask(t.second) ? t.second.c_str() : nullptr;
                if (unknown) {
                    error = prefix + "transition from '" + t.first + "' to '" + t.second + "' names the unknown task '" + unknown + "'";
                    break;
                }
                // A repeated transition adds nothing: the walk would only repeat a branch.
                p.model->AddTransition(t.first, t.second);
            }
            if (!error.empty()) break;
        }
    }
    if (!ok || !error.empty()) {
        m_models.clear();
        m_error = error;
        return 0;
    }
    m_models.clear();
    for (PendingModel& p : pending) m_models.push_back(std::move(p.model));
    m_error.clear();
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
