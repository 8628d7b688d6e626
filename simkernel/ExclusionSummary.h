#pragma once

// How many of a population of virtual users a design excludes: the users run,
// how many succeeded and failed, the excluded share with its Wilson 95 %
// interval, and the failures counted by the first capability that limited
// them. Summaries of disjoint slices of one population add up exactly, so a
// large population can run as several jobs and be merged afterwards. Written
// and read as JSON (see README.md).
#include "simkernel_global.h"

#include <string>
#include <vector>

class SIMKERNEL_EXPORT ExclusionSummary {
public:
    // The causes, in the order they are listed and drawn.
    enum Cause { eJointRange = 0, eStrength, eReachDistance, eVision, eHearing, eGait, ePlanning, eOther, eNumCauses };
    // "joint range", "strength", "reach distance", "vision", "hearing", "gait", "planning", "other".
    static const char* CauseName(int cause);
    // -1 for a name that is none of them.
    static int CauseFromName(const std::string& name);
    // The first limiting capability a run's feedback names: its sentences are
    // read in order and the first one that names a limit decides; "other"
    // when none does (a task the scene lacks, a run out of time, a user model
    // that did not load).
    static int ClassifyFeedback(const std::string& feedback);

    // Wilson score interval at 95 % (z = 1.959964) for k of n; [0, 1] for n = 0.
    static void WilsonInterval(long long k, long long n, double& lower, double& upper);

    ExclusionSummary() = default;
    ExclusionSummary(const std::string& scene, const std::string& scenario) : m_scene(scene), m_scenario(scenario) {}

    void AddSucceeded() { ++m_succeeded; }
    void AddFailed(int cause);
    // Adds whole counts (e.g. read back from a design report); false, and
    // nothing changed, for negative counts or causes not summing to 'failed'.
    bool AddCounts(long long succeeded, long long failed, const std::vector<long long>& causes);

    const std::string& GetScene() const { return m_scene; }
    const std::string& GetScenario() const { return m_scenario; }
    long long GetUsers() const { return m_succeeded + m_failed; }
    long long GetSucceeded() const { return m_succeeded; }
    long long GetFailed() const { return m_failed; }
    long long GetCauseCount(int cause) const;
    const std::vector<long long>& GetCauseCounts() const { return m_causes; }
    // failed / users; 0 without users.
    double GetExcludedShare() const;
    void GetInterval(double& lower, double& upper) const { WilsonInterval(m_failed, GetUsers(), lower, upper); }

    // Adds another slice of the same population. False with a message when it
    // belongs to another scene or scenario (nothing is changed then).
    bool Merge(const ExclusionSummary& other, std::string& error);

    std::string ToJson() const;
    // The printed form: counts, the share with its interval, the causes.
    std::string ToText() const;
    // Replaces the contents only when the whole document is valid; otherwise
    // false with a message and the summary unchanged. The interval in the file
    // is not trusted: it is recomputed from the counts.
    bool FromJson(const std::string& bytes, std::string& error);
    bool FromJsonFile(const std::string& path, std::string& error);

    bool operator==(const ExclusionSummary& o) const
    {
        return m_scene == o.m_scene && m_scenario == o.m_scenario && m_succeeded == o.m_succeeded &&
               m_failed == o.m_failed && m_causes == o.m_causes;
    }

private:
    std::string m_scene, m_scenario;
    long long m_succeeded = 0;
    long long m_failed = 0;
    std::vector<long long> m_causes = std::vector<long long>(eNumCauses, 0);
};
