#pragma once

// A way to perform a goal (e.g. "Make_phone_call"): tasks and which tasks may
// follow each one.
#include "MTask.h"
#include "modalitykit_global.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MODALITYKIT_EXPORT MInteractionModel {
public:
    MInteractionModel(const std::string& name, int applicationArea);
    const std::string& GetName() const { return m_name; }
    int GetApplicationArea() const { return m_area; }

    MTask* AddTask(const std::string& name, int modality);
    // Declares that 'next' may follow 'task'.
    void AddTransition(const std::string& task, const std::string& next);
    int GetNumTasks() const { return static_cast<int>(m_tasks.size()); }
    MTask* GetTask(int i) const;
    MTask* FindTask(const std::string& name) const;
    MTask* GetFirstTask() const { return m_tasks.empty() ? nullptr : m_tasks.front().get(); }
    std::vector<MTask*> GetNextPossibleNextTasks(const MTask* task) const;

private:
    std::string m_name;
    int m_area;
    std::vector<std::unique_ptr<MTask>> m_tasks;
    std::multimap<std::string, std::string> m_next;
};
