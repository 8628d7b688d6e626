#pragma once

// A posture text file (".exp"): one joint per line, its name followed by its
// angles in degrees, one per degree of freedom; '#' starts a comment.
//   RightShoulder_joint 90 10 0
#include "DataConfiguration.h"
#include "SimKernelNode.h"

#include <string>
#include <utility>
#include <vector>

class SIMKERNEL_EXPORT ExpPosture : public SimKernelNode {
public:
    explicit ExpPosture(const std::string& path = std::string());

    bool Load(const std::string& path);
    bool LoadFromString(const std::string& data);
    bool IsValid() const { return m_valid; }
    const std::string& GetError() const { return m_error; }
    const std::vector<std::pair<std::string, std::vector<double>>>& GetEntries() const { return m_entries; }

    // Writes the angles into a configuration; returns the number of joints set
    // (joints the configuration lacks or with a wrong angle count are skipped).
    int SetAnglesToDataConfiguration(DataConfiguration& config) const;

private:
    bool m_valid = false;
    std::string m_error;
    std::vector<std::pair<std::string, std::vector<double>>> m_entries;
};
