#pragma once

// The session report: a name and the statistics of one or more users, with an
// "Average" user computed from the others; saved and loaded as XML. A user's
// element holds its joints and a "Tasks" element with the number of action
// tasks that succeeded and failed and one "Task" per action task (id, type,
// sense, state and the feedback sentence as text).
#include "DataUserStats.h"

#include <memory>
#include <string>
#include <vector>

class SIMKERNEL_EXPORT SimulationReport {
public:
    explicit SimulationReport(const std::string& name);
    // deep: copies the users' statistics; otherwise only the name.
    SimulationReport(const SimulationReport& other, bool deep);
    ~SimulationReport();
    SimulationReport& operator=(const SimulationReport&) = delete;

    const std::string& GetName() const { return m_name; }
    // Takes ownership.
    void AddUserStats(DataUserStats* stats);
    int GetNumUsers() const { return static_cast<int>(m_users.size()); }
    DataUserStats* GetUserStats(int i) const;
    std::vector<DataUserStats*> GetUserList() const;
    // Union of the users' joint names in first-seen order.
    std::vector<std::string> GetJointList() const;

    void Finalize();
    // Replaces any "Average" user by one whose series statistics and duration
    // are the means over the other users. False with no other user.
    bool ComputeAverage();

    bool SaveToXmlFile(const std::string& path) const;
    // False (and the report unchanged) when the file is unreadable, not XML,
    // not a report, holds a bad task list, or has joints and none of them can
    // be read. Otherwise a user without a name and a joint without a name,
    // without seven statistics or with incomplete samples are left out; each
    // such omission is one line of GetSkipped().
    bool LoadFromXmlFile(const std::string& path);
    bool LoadFromXmlString(const std::string& data);
    // What the last load left out (empty after a clean or failed load).
    const std::vector<std::string>& GetSkipped() const { return m_skipped; }

private:
    std::string m_name;
    std::vector<std::unique_ptr<DataUserStats>> m_users;
    std::vector<std::string> m_skipped;
};
