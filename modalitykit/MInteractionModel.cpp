#include "MInteractionModel.h"

MInteractionModel::MInteractionModel(const std::string& name, int applicationArea) : m_name(name), m_area(applicationArea) {}

MTask* MInteractionModel::AddTask(const std::string& name, int modality, const std::string& interfaceName,
                                  const std::string& description)
{
    if (name.empty() || FindTask(name)) return nullptr;
    m_tasks.emplace_back(new MTask(name, modality, interfaceName, description));
    m_next.emplace_back();
    return m_tasks.back().get();
}

bool MInteractionModel::AddTransition(const std::string& task, const std::string& next)
{
    const int from = IndexOf(FindTask(task));
    const int to = IndexOf(FindTask(next));
    if (from < 0 || to < 0) return false;
    const std::pair<int, int> t(from, to);
    if (!m_known.insert(t).second) return false;
    m_transitions.push_back(t);
    m_next[static_cast<size_t>(from)].push_back(to);
    return true;
}

MTask* MInteractionModel::GetTask(int i) const
{
    return i >= 0 && i < GetNumTasks() ? m_tasks[static_cast<size_t>(i)].get() : nullptr;
}

int MInteractionModel::IndexOf(const MTask* task) const
{
    if (!task) return -1;
    for (size_t i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].get() == task) return static_cast<int>(i);
    return -1;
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
    for (int i : GetNextTaskIndices(IndexOf(task))) out.push_back(m_tasks[static_cast<size_t>(i)].get());
    return out;
}

const std::vector<int>& MInteractionModel::GetNextTaskIndices(int i) const
{
    static const std::vector<int> none;
    return i >= 0 && i < GetNumTasks() ? m_next[static_cast<size_t>(i)] : none;
}
