#pragma once

// A path through space with a time stamp per point: a gesture's path or the
// path a hand actually took. Between points it runs straight at constant
// speed; before the first and after the last point it rests there.
#include "SimMath.h"
#include "simkernel_global.h"

#include <vector>

class SIMKERNEL_EXPORT SimTimePath {
public:
    // How a recorded path is compared with a wanted one (names in
    // s_vRecDistTypeToStr, used in file names and plot titles):
    // eSameTime   distance to where the wanted path is at the same share of its duration;
    // eNearest    distance to the nearest point of the wanted path, whenever it is.
    enum RecDistType { eSameTime = 0, eNearest = 1, eRecDistTypeCount = 2 };
    static const char* const s_vRecDistTypeToStr[eRecDistTypeCount];

    // Appends a point; false (nothing added) for a time before the last
    // point's or a point that is not finite.
    bool Add(double time, const SimMath::Vec3& point);
    void Clear() { m_times.clear(); m_points.clear(); }

    int GetNumPoints() const { return static_cast<int>(m_points.size()); }
    bool IsEmpty() const { return m_points.empty(); }
    double GetTime(int i) const { return m_times[static_cast<size_t>(i)]; }
    const SimMath::Vec3& GetPoint(int i) const { return m_points[static_cast<size_t>(i)]; }
    double GetStartTime() const { return m_times.empty() ? 0.0 : m_times.front(); }
    double GetEndTime() const { return m_times.empty() ? 0.0 : m_times.back(); }
    double GetDuration() const { return GetEndTime() - GetStartTime(); }

    // Where the path is at a time (clamped to its ends); the origin when empty.
    SimMath::Vec3 GetPositionAt(double time) const;
    // Where it is at a share u (0..1) of its duration.
    SimMath::Vec3 GetPositionAtNormalized(double u) const;
    // Distance from p to the nearest point of the polyline; 999999 when empty.
    double DistanceTo(const SimMath::Vec3& p) const;
    // Length of the polyline.
    double GetLength() const;

private:
    std::vector<double> m_times;
    std::vector<SimMath::Vec3> m_points;
};
