/*
 * Implements the timed polyline. Add keeps times non-decreasing and every value finite, which lets
 * GetPositionAt binary-search the time list and interpolate between the two points around a time.
 * DistanceTo and GetLength walk consecutive point pairs and ignore time.
 */
#include "SimTimePath.h"

#include <algorithm>
#include <cmath>

using SimMath::Vec3;

// Ordered to match RecDistType: eSameTime first, eNearest second.
const char* const SimTimePath::s_vRecDistTypeToStr[SimTimePath::eRecDistTypeCount] = {"SameTimeDistance",
                                                                                      "NearestPointDistance"};

namespace {
bool finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

double segmentDistance(const Vec3& p, const Vec3& a, const Vec3& b)
{
    const Vec3 ab = b - a;
    const double len2 = ab.dot(ab);
    // A segment of zero length gives s = 0, so the distance is measured to its start point.
    double s = len2 > 0.0 ? (p - a).dot(ab) / len2 : 0.0;
    // The projection is clamped onto the segment: p = (2,1,0), a = origin, b = (1,0,0) gives s =
    // 2, clamped to 1, so the distance is 1.
    s = std::max(0.0, std::min(1.0, s));
    return (p - (a + ab * s)).length();
}
}  // namespace

bool SimTimePath::Add(double time, const Vec3& point)
{
    // A NaN or infinite time or coordinate is refused before anything is stored, so both vectors
    // always stay the same length.
    if (!std::isfinite(time) || !finite(point)) return false;
    // A time equal to the last one is accepted, so several points may share one time stamp.
    if (!m_times.empty() && time < m_times.back()) return false;
    m_times.push_back(time);
    m_points.push_back(point);
    return true;
}

Vec3 SimTimePath::GetPositionAt(double time) const
{
    if (m_points.empty()) return Vec3();
    // The negated comparison also sends a NaN time to the first point.
    if (!(time > m_times.front())) return m_points.front();
    if (time >= m_times.back()) return m_points.back();
    // First point later than 'time'; the one before it is not later.
    const size_t hi = static_cast<size_t>(std::upper_bound(m_times.begin(), m_times.end(), time) - m_times.begin());
    // Here the time lies strictly between the first and last times, so hi is in 1..size-1 and lo
    // is valid. Times {0,1,3} at time 2 give hi = 2, lo = 1 and s = 0.5.
    const size_t lo = hi - 1;
    const double span = m_times[hi] - m_times[lo];
    const double s = span > 0.0 ? (time - m_times[lo]) / span : 1.0;
    return m_points[lo] + (m_points[hi] - m_points[lo]) * s;
}

Vec3 SimTimePath::GetPositionAtNormalized(double u) const
{
    // u is clamped to 0..1 first; on an empty path start and duration are 0 and the result is the
    // origin.
    return GetPositionAt(GetStartTime() + std::max(0.0, std::min(1.0, u)) * GetDuration());
}

double SimTimePath::DistanceTo(const Vec3& p) const
{
    // Same sentinel as for an empty path in the header, large enough to lose every
    // nearest-distance comparison.
    if (m_points.empty()) return 999999.0;
    if (m_points.size() == 1) return (p - m_points.front()).length();
    double best = 999999.0;
    // Each consecutive pair is one segment; the smallest distance over all segments wins.
    for (size_t i = 1; i < m_points.size(); ++i) best = std::min(best, segmentDistance(p, m_points[i - 1], m_points[i]));
    return best;
}

double SimTimePath::GetLength() const
{
    double sum = 0.0;
    for (size_t i = 1; i < m_points.size(); ++i) sum += (m_points[i] - m_points[i - 1]).length();
    return sum;
}
