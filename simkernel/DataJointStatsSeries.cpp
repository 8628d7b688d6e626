#include "DataJointStatsSeries.h"

#include <algorithm>

const char* const DataJointStatsSeries::s_vStatToStr[DataJointStatsSeries::eSeriesStatCount] = {
    "Mean Angle", "Max Angle", "Mean Angular Velocity", "Max Angular Velocity", "Max Range of Motion Used",
    "Mean Gravity Torque", "Angular Displacement"};
const char* const DataJointStatsSeries::s_vStatToUnit[DataJointStatsSeries::eSeriesStatCount] = {
    "deg", "deg", "deg/s", "deg/s", "%", "N m", "deg"};

DataJointStatsSeries::DataJointStatsSeries(const std::string& jointName) : m_joint(jointName) {}

const DataJointStats& DataJointStatsSeries::GetJointStatStructure(int i) const
{
    static const DataJointStats kEmpty{};
    return i >= 0 && i < GetNumInstants() ? m_instants[static_cast<size_t>(i)] : kEmpty;
}

void DataJointStatsSeries::Finalize()
{
    for (double& s : m_stats) s = 0.0;
    const size_t n = m_instants.size();
    if (n == 0) {
        m_finalized = true;
        return;
    }
    double sumAngle = 0, sumVel = 0, sumTorque = 0;
    for (size_t i = 0; i < n; ++i) {
        const DataJointStats& s = m_instants[i];
        sumAngle += s.values[DataJointStats::eAngle];
        sumVel += s.values[DataJointStats::eAngularVelocity];
        sumTorque += s.values[DataJointStats::eGravityTorque];
        m_stats[eMaxAngle] = std::max(m_stats[eMaxAngle], s.values[DataJointStats::eAngle]);
        m_stats[eMaxAngularVelocity] = std::max(m_stats[eMaxAngularVelocity], s.values[DataJointStats::eAngularVelocity]);
        m_stats[eMaxRangeUsed] = std::max(m_stats[eMaxRangeUsed], s.values[DataJointStats::eRangeUsed]);
        // Each instant's speed holds since the previous instant.
        if (i > 0) m_stats[eAngularDisplacement] += s.values[DataJointStats::eAngularVelocity] * (s.time - m_instants[i - 1].time);
    }
    m_stats[eMeanAngle] = sumAngle / static_cast<double>(n);
    m_stats[eMeanAngularVelocity] = sumVel / static_cast<double>(n);
    m_stats[eMeanGravityTorque] = sumTorque / static_cast<double>(n);
    m_finalized = true;
}

double DataJointStatsSeries::GetStat(int stat) const
{
    return stat >= 0 && stat < eSeriesStatCount ? m_stats[stat] : 0.0;
}

void DataJointStatsSeries::SetStat(int stat, double v)
{
    if (stat >= 0 && stat < eSeriesStatCount) m_stats[stat] = v;
}
