/*
 * Implements a scenario task node: the parent and sub-task links, string conversion for states and
 * types, and typed lookup of the string parameters. Sub-tasks are linked both in the task's own
 * list and as tree children.
 */
#include "Task.h"

#include "XmlTree.h"

Task::Task(const std::string& id, Type type) : SimKernelNode(eTask, id), m_type(type) {}

std::string Task::GetParentId() const { return m_parentTask ? m_parentTask->GetId() : std::string(); }

void Task::AddSubTask(Task* t)
{
    // Null and self are ignored. The child's parent is then overwritten, and the child is recorded
    // in both lists.
    if (!t || t == this) return;
    t->m_parentTask = this;
    m_subTasks.push_back(t);
    AddChild(t);
}

const char* Task::StateToStr(int state)
{
    switch (state) {
    case eRunning: return "Running";
    case eSucceeded: return "Succeeded";
    case eFailed: return "Failed";
    default: return "Not Started";
    }
}

const char* Task::TypeToStr(Type t)
{
    switch (t) {
    case eReach: return "Reach";
    case eLookAt: return "LookAt";
    case eHoldPosture: return "HoldPosture";
    case eGait: return "Gait";
    case eRead: return "Read";
    case eDistinguish: return "Distinguish";
    case eHear: return "Hear";
    case eLift: return "Lift";
    default: return "Sequence";
    }
}

// Matching is exact and case-sensitive against the TypeToStr names, so "reach" is rejected.
bool Task::StrToType(const std::string& s, Type& out)
{
    for (Type t : {eSequence, eReach, eLookAt, eHoldPosture, eGait, eRead, eDistinguish, eHear, eLift})
        if (s == TypeToStr(t)) { out = t; return true; }
    return false;
}

std::string Task::GetParam(const std::string& key, const std::string& def) const
{
    auto it = m_params.find(key);
    return it == m_params.end() ? def : it->second;
}

double Task::GetParamDouble(const std::string& key, double def) const
{
    double v = def;
    auto it = m_params.find(key);
    // Both a missing key and a value that does not convert return def.
    if (it != m_params.end() && XmlTree::ToDouble(it->second, v)) return v;
    return def;
}
