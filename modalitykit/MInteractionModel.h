#pragma once

// A way to perform a goal (e.g. "Make_phone_call"): tasks, and which tasks may
// follow each one. The first task added starts every walk through the model.
#include "MTask.h"
#include "modalitykit_global.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class MODALITYKIT_EXPORT MInteractionModel {
public:
    MInteractionModel(const std::string& name, int applicationArea);
    const std::string& GetName() const { return m_name; }
    int GetApplicationArea() const { return m_area; }

    // Null when the name is empty or already used.
    MTask* AddTask(const std::string& name, int modality, const std::string& interfaceName = std::string(),
                   const std::string& description = std::string());
    // Declares that 'next' may follow 'task'. False (and nothing added) when
    // either task is unknown or the transition exists already.
    bool AddTransition(const std::string& task, const std::string& next);

    int GetNumTasks() const { return static_cast<int>(m_tasks.size()); }
    MTask* GetTask(int i) const;
    // Position of 'task' in the model, -1 when it is not one of its tasks.
    int IndexOf(const MTask* task) const;
    MTask* FindTask(const std::string& name) const;
    MTask* GetFirstTask() const { return m_tasks.empty() ? nullptr : m_tasks.front().get(); }
    // Tasks that may follow 'task', in the order the transitions were declared.
    std::vector<MTask*> GetNextPossibleNextTasks(const MTask* task) const;
    // The same by index: indices of the tasks that may follow task 'i'.
    const std::vector<int>& GetNextTaskIndices(int i) const;
    // Every transition as (from, to) task indices, in declaration order.
    const std::vector<std::pair<int, int>>& GetTransitions() const { return m_transitions; }

private:
    std::string m_name;
    int m_area;
    std::vector<std::unique_ptr<MTask>> m_tasks;
    std::vector<std::pair<int, int>> m_transitions;
    std::set<std::pair<int, int>> m_known;
    std::vector<std::vector<int>> m_next;  // per task, the targets of its transitions
};
