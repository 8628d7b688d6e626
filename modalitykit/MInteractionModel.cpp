#include "MInteractionModel.h"

MInteractionModel::MInteractionModel(const std::string& name, int applicationArea) : m_name(name), m_area(applicationArea) {}

MTask* MInteractionModel::AddTask(const std::string& name, int modality)
{
    if (name.empty() || FindTask(name)) return nullptr;
    m_tasks.emplace_back(new MTask(name, modality));
    return m_tasks.back().get();
}

void MInteractionModel::AddTransition(const std::string& task, const std::string& next)
{
    m_next.emplace(task, next);
}

MTask* MInteractionModel::GetTask(int i) const
{
    return i >= 0 && i < GetNumTasks() ? m_tasks[static_cast<size_t>(i)].get() : nullptr;
}

MTask* MInteractionModel::FindTask(const std::string& name) const
{
    for (const auto& t : m_tasks)
        if (t->GetName() == name) return t.get();
    return nullptr;
}

std::vector<MTask*> MInteractionModel::GetNextPossibleNextTasks(const MTask* task) const
{
    std::vector<MTask*> out;
    if (!task) return out;
    const auto range = m_next.equal_range(task->GetName());
    for (auto it = range.first; it != range.second; ++it)
        if (MTask* t = FindTask(it->second)) out.push_back(t);
    return out;
}
