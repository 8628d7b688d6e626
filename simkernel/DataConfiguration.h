#pragma once

// One posture of the human model: every degree of freedom's angle in radians,
// in the skeleton's order. The layout is shared with the skeleton that made it.
#include "simkernel_global.h"

#include <memory>
#include <string>
#include <vector>

class HumanSkeleton;

class SIMKERNEL_EXPORT DataConfiguration {
public:
    DataConfiguration() = default;
    explicit DataConfiguration(std::shared_ptr<const HumanSkeleton> layout);

    bool IsValid() const { return m_layout != nullptr; }
    const HumanSkeleton* GetLayout() const { return m_layout.get(); }
    std::shared_ptr<const HumanSkeleton> GetLayoutPtr() const { return m_layout; }

    int GetNumDofs() const { return static_cast<int>(m_values.size()); }
    double GetValue(int dof) const;
    void SetValue(int dof, double radians);
    std::vector<double>& Values() { return m_values; }
    const std::vector<double>& Values() const { return m_values; }

    // Angles of one joint by name (radians); false for an unknown joint or a
    // count that does not match the joint's degrees of freedom.
    bool SetJointAngles(const std::string& jointName, const std::vector<double>& radians);
    bool GetJointAngles(const std::string& jointName, std::vector<double>& radians) const;

private:
    std::shared_ptr<const HumanSkeleton> m_layout;
    std::vector<double> m_values;
};
