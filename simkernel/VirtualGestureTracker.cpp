/*
 * Builds the record of one gesture performance and measures, sample by sample, how far the
 * recorded hand lay from the wanted path.
 */
#include "VirtualGestureTracker.h"

VirtualGestureTracker::VirtualGestureTracker(const std::string& gestureName, const std::string& fileName,
                                             const SimTimePath& wanted)
    : m_gestureName(gestureName), m_fileName(fileName), m_wanted(wanted)
{
}

std::vector<double> VirtualGestureTracker::GetPathDeviation(int kind, bool normalizedTime, std::vector<double>& times) const
{
    times.clear();
    std::vector<double> out;
    if (kind != SimTimePath::eSameTime && kind != SimTimePath::eNearest) return out;
    // Sample times are taken relative to the performed path's start time, so a performance
    // recorded with an offset still begins at 0.
    const double t0 = m_performed.GetStartTime();
    const double span = m_performed.GetDuration();
    for (int i = 0; i < m_performed.GetNumPoints(); ++i) {
        const double t = m_performed.GetTime(i) - t0;
        // A performance with zero duration gives every sample share 0, so the same-time kind
        // compares all of them with the wanted path's start.
        const double u = span > 0.0 ? t / span : 0.0;
        const SimMath::Vec3& p = m_performed.GetPoint(i);
        times.push_back(normalizedTime ? u : t);
        out.push_back(kind == SimTimePath::eSameTime ? (p - m_wanted.GetPositionAtNormalized(u)).length()
                                                     : m_wanted.DistanceTo(p));
    }
    return out;
}
