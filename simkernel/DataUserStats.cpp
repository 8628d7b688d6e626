#include "DataUserStats.h"

#include "HumanModel.h"
#include "JointLimits.h"
#include "StrengthModel.h"

#include <algorithm>
#include <cmath>

using SimMath::Mat3;
using SimMath::Vec3;

DataUserStats::DataUserStats(const std::string& name, const std::vector<std::string>& jointNames)
    : m_name(name), m_jointNames(jointNames)
{
    for (const std::string& j : jointNames) m_series.emplace_back(j);
    m_lastR.resize(jointNames.size());
    m_lastVel.assign(jointNames.size(), 0.0);
    m_samples.assign(jointNames.size(), 0);
}

DataJointStatsSeries* DataUserStats::GetJointStats(int joint)
{
    return joint >= 0 && joint < GetNumJoints() ? &m_series[static_cast<size_t>(joint)] : nullptr;
}

const DataJointStatsSeries* DataUserStats::GetJointStats(int joint) const
{
    return joint >= 0 && joint < GetNumJoints() ? &m_series[static_cast<size_t>(joint)] : nullptr;
}

const DataJointStatsSeries* DataUserStats::GetJointStats(const std::string& jointName) const
{
    for (const auto& s : m_series)
        if (s.GetJointName() == jointName) return &s;
    return nullptr;
}

bool DataUserStats::AddCurrentStats(const HumanModel* human)
{
    if (!human) return false;
    const HumanSkeleton& skel = human->GetSkeleton();
    const std::vector<double>& q = human->GetCurrentConfiguration().Values();
    if (q.size() != static_cast<size_t>(skel.GetNumDofs())) return false;
    const double t = human->GetTime();
    bool any = false;
    for (size_t ji = 0; ji < m_series.size(); ++ji) {
        const int j = skel.FindJoint(m_jointNames[ji]);
        if (j < 0) continue;
        const HumanSkeleton::Joint& joint = skel.GetJoint(j);
        DataJointStats s;
        s.time = t;
        const Mat3 local = skel.LocalRotation(j, q);
        s.values[DataJointStats::eAngle] = SimMath::ToDeg(SimMath::RotationAngle(local));

        DataJointStatsSeries& series = m_series[ji];
        const int n = m_samples[ji];
        if (n > 0) {
            const double dt = t - series.GetJointStatStructure(series.GetNumInstants() - 1).time;
            if (dt > 0.0) {
                const double step = SimMath::ToDeg(SimMath::RotationAngle(m_lastR[ji].transposed() * local));
                s.values[DataJointStats::eAngularVelocity] = step / dt;
                // Acceleration needs two speeds, so it starts with the third instant.
                if (n > 1) s.values[DataJointStats::eAngularAcceleration] = (s.values[DataJointStats::eAngularVelocity] - m_lastVel[ji]) / dt;
            }
        }
        // The anatomical measure: a ball-like joint's elevation against its cone
        // in the current plane and its twist; a hinge's angle against its range.
        if (!joint.dofs.empty()) {
            const JointLimits::Usage u = JointLimits::Measure(joint, &q[static_cast<size_t>(joint.firstDof)]);
            s.values[DataJointStats::eRangeUsed] = u.share * 100.0;
            s.values[DataJointStats::eDistanceToLimit] = SimMath::ToDeg(u.distanceRad);
        }

        // Torque of the weight of every segment at or below this joint.
        const Vec3 tau = StrengthModel::DistalGravityTorque(*human, j);
        s.values[DataJointStats::eGravityTorque] = tau.length();

        m_lastR[ji] = local;
        m_lastVel[ji] = s.values[DataJointStats::eAngularVelocity];
        ++m_samples[ji];
        series.AddInstant(s);
        any = true;
    }
    if (any) {
        bool first = true;
        for (const auto& s : m_series) first = first && s.GetNumInstants() <= 1;
        if (first) m_firstTime = t;
        m_lastTime = t;
        m_duration = m_lastTime - m_firstTime;
    }
    return any;
}

void DataUserStats::AddSample(double time, const std::vector<DataJointStats>& perJoint)
{
    for (size_t i = 0; i < m_series.size() && i < perJoint.size(); ++i) {
        DataJointStats s = perJoint[i];
        s.time = time;
        m_series[i].AddInstant(s);
    }
}

void DataUserStats::Finalize()
{
    double first = 1e300, last = -1e300;
    for (auto& s : m_series) {
        if (!s.IsFinalized()) s.Finalize();
        if (s.GetNumInstants() > 0) {
            first = std::min(first, s.GetJointStatStructure(0).time);
            last = std::max(last, s.GetJointStatStructure(s.GetNumInstants() - 1).time);
        }
    }
    if (last >= first) m_duration = last - first;
}
