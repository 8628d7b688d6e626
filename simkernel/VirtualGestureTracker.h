#pragma once

// The record of one performance of a gesture: the path the gesture asked for
// (in world coordinates, as it was when the performance started) and the path
// the hand took, sampled once per simulation step.
#include "SimTimePath.h"
#include "simkernel_global.h"

#include <string>
#include <vector>

class SIMKERNEL_EXPORT VirtualGestureTracker {
public:
    // fileName: the performing user's file (user model, else avatar).
    VirtualGestureTracker(const std::string& gestureName, const std::string& fileName, const SimTimePath& wanted);

    const std::string& GetGestureName() const { return m_gestureName; }
    const std::string& GetFileName() const { return m_fileName; }
    const SimTimePath& GetWantedPath() const { return m_wanted; }
    const SimTimePath& GetPerformedPath() const { return m_performed; }

    // Time in seconds from the start of the performance.
    bool AddSample(double time, const SimMath::Vec3& hand) { return m_performed.Add(time, hand); }
    bool IsComplete() const { return m_complete; }
    void SetComplete(bool on) { m_complete = on; }

    // One deviation (metres) per recorded sample for a kind of
    // SimTimePath::RecDistType, and in 'times' the sample's time: its share of
    // the performance's duration (0..1) when normalizedTime, else seconds from
    // the start. Both lists stay empty for an unknown kind. The same-time
    // kind compares each sample with the wanted path at the same share of the
    // wanted duration, so a hand that lags behind deviates even on the path.
    std::vector<double> GetPathDeviation(int kind, bool normalizedTime, std::vector<double>& times) const;

private:
    std::string m_gestureName;
    std::string m_fileName;
    SimTimePath m_wanted;
    SimTimePath m_performed;
    bool m_complete = false;
};
