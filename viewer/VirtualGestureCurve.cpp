/*
 * Builds one plot curve from a tracker's path deviation. It fetches the times and deviations for
 * the chosen kind, titles and colours the curve by kind and time base, and hands the points to Qwt
 * only when the two lists have the same length.
 */
#include "VirtualGestureCurve.h"

#include "SimKernelObject.h"
#include "SimTimePath.h"
#include "VirtualGestureTracker.h"

#include <QPen>
#include <QVector>

VirtualGestureCurve::VirtualGestureCurve(const VirtualGestureTracker& tracker, int kind, bool normalizedTime)
    : m_kind(kind == SimTimePath::eNearest ? SimTimePath::eNearest : SimTimePath::eSameTime)
{
    m_deviations = tracker.GetPathDeviation(m_kind, normalizedTime, m_times);
    setTitle(QString::fromLatin1(SimTimePath::s_vRecDistTypeToStr[m_kind]) +
             (normalizedTime ? QObject::tr(" (normalized time)") : QObject::tr(" (absolute time)")));
    // Same-time curves are drawn red and nearest curves blue, both 2 pixels wide.
    setPen(QPen(m_kind == SimTimePath::eSameTime ? QColor(255, 0, 0) : QColor(0, 0, 200), 2));
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    // On a length mismatch, the curve keeps its title and pen but gets no samples after the error
    // is logged.
    if (!IsConsistent()) {
        SimKernelObject::SimLogError("0709", "gesture deviation and time lists differ in length");
        return;
    }
    QVector<QPointF> points;
    points.reserve(static_cast<int>(m_times.size()));
    for (size_t i = 0; i < m_times.size(); ++i) points.append(QPointF(m_times[i], m_deviations[i]));
    setSamples(points);
}
