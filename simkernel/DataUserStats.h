#pragma once

// The recorded run of one user: per joint a statistics series, sampled once per
// step from the human model, and how each action task of the run ended.
#include "DataJointStatsSeries.h"
#include "SimMath.h"
#include "TaskOutcome.h"

#include <string>
#include <vector>

class HumanModel;

class SIMKERNEL_EXPORT DataUserStats {
public:
    DataUserStats(const std::string& name, const std::vector<std::string>& jointNames);
    DataUserStats(const DataUserStats& other) = default;
    DataUserStats& operator=(const DataUserStats& other) = default;

    const std::string& GetName() const { return m_name; }
    const std::vector<std::string>& GetJointNames() const { return m_jointNames; }
    int GetNumJoints() const { return static_cast<int>(m_series.size()); }
    DataJointStatsSeries* GetJointStats(int joint);
    const DataJointStatsSeries* GetJointStats(int joint) const;
    const DataJointStatsSeries* GetJointStats(const std::string& jointName) const;

    // Samples every joint of the human model at its current time. Joints the
    // model lacks are skipped. Returns false without a model.
    bool AddCurrentStats(const HumanModel* human);
    // Adds one instant of ready statistics, one entry per joint (loaders).
    void AddSample(double time, const std::vector<DataJointStats>& perJoint);

    void Finalize();
    // Seconds between the first and last instant (or the stored value).
    double GetDuration() const { return m_duration; }
    void SetDuration(double d) { m_duration = d; }
    bool IsAverage() const { return m_average; }
    void SetAverage(bool a) { m_average = a; }

    const std::vector<TaskOutcome>& GetTaskOutcomes() const { return m_tasks; }
    void SetTaskOutcomes(const std::vector<TaskOutcome>& tasks) { m_tasks = tasks; }

private:
    std::string m_name;
    std::vector<std::string> m_jointNames;
    std::vector<DataJointStatsSeries> m_series;
    std::vector<SimMath::Mat3> m_lastR;   // per joint, the previous sample's rotation
    std::vector<double> m_lastVel;
    std::vector<int> m_samples;           // per joint, instants taken from a model
    double m_lastTime = 0.0;
    double m_firstTime = 0.0;
    double m_duration = 0.0;
    bool m_average = false;
    std::vector<TaskOutcome> m_tasks;
};
