#include "DataConfiguration.h"

#include "HumanSkeleton.h"

DataConfiguration::DataConfiguration(std::shared_ptr<const HumanSkeleton> layout) : m_layout(std::move(layout))
{
    if (m_layout) m_values.assign(static_cast<size_t>(m_layout->GetNumDofs()), 0.0);
}

double DataConfiguration::GetValue(int dof) const
{
    return dof >= 0 && dof < GetNumDofs() ? m_values[static_cast<size_t>(dof)] : 0.0;
}

void DataConfiguration::SetValue(int dof, double radians)
{
    if (dof >= 0 && dof < GetNumDofs()) m_values[static_cast<size_t>(dof)] = radians;
}

bool DataConfiguration::SetJointAngles(const std::string& jointName, const std::vector<double>& radians)
{
    if (!m_layout) return false;
    const int j = m_layout->FindJoint(jointName);
    if (j < 0) return false;
    const HumanSkeleton::Joint& joint = m_layout->GetJoint(j);
    if (radians.size() != joint.dofs.size()) return false;
    for (size_t i = 0; i < radians.size(); ++i) SetValue(joint.firstDof + static_cast<int>(i), radians[i]);
    return true;
}

bool DataConfiguration::GetJointAngles(const std::string& jointName, std::vector<double>& radians) const
{
    radians.clear();
    if (!m_layout) return false;
    const int j = m_layout->FindJoint(jointName);
    if (j < 0) return false;
    const HumanSkeleton::Joint& joint = m_layout->GetJoint(j);
    for (size_t i = 0; i < joint.dofs.size(); ++i) radians.push_back(GetValue(joint.firstDof + static_cast<int>(i)));
    return true;
}
