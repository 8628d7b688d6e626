#pragma once

// One joint's statistics over a run: the instants and, after Finalize, the
// seven series statistics.
#include "DataJointStats.h"

#include <string>
#include <vector>

class SIMKERNEL_EXPORT DataJointStatsSeries {
public:
    enum SeriesStat {
        eMeanAngle = 0, eMaxAngle = 1, eMeanAngularVelocity = 2, eMaxAngularVelocity = 3,
        eMaxRangeUsed = 4, eMeanGravityTorque = 5, eAngularDisplacement = 6, eSeriesStatCount = 7
    };
    static const char* const s_vStatToStr[eSeriesStatCount];
    static const char* const s_vStatToUnit[eSeriesStatCount];

    explicit DataJointStatsSeries(const std::string& jointName = std::string());

    const std::string& GetJointName() const { return m_joint; }
    int GetNumInstants() const { return static_cast<int>(m_instants.size()); }
    const DataJointStats& GetJointStatStructure(int i) const;
    void AddInstant(const DataJointStats& s) { m_instants.push_back(s); m_finalized = false; }
    void Clear() { m_instants.clear(); m_finalized = false; }

    // Computes the series statistics from the instants.
    void Finalize();
    bool IsFinalized() const { return m_finalized; }
    double GetStat(int stat) const;
    void SetStat(int stat, double v);
    void SetFinalized(bool f) { m_finalized = f; }

private:
    std::string m_joint;
    std::vector<DataJointStats> m_instants;
    double m_stats[eSeriesStatCount] = {0, 0, 0, 0, 0, 0, 0};
    bool m_finalized = false;
};
