#pragma once

// One deviation curve of a gesture recording: deviation (metres) over time,
// titled with the deviation kind's name and the time base.
#include <qwt_plot_curve.h>

#include <vector>

class VirtualGestureTracker;

class VirtualGestureCurve : public QwtPlotCurve {
public:
    VirtualGestureCurve(const VirtualGestureTracker& tracker, int kind, bool normalizedTime = true);

    int GetKind() const { return m_kind; }
    const std::vector<double>& GetTimes() const { return m_times; }
    const std::vector<double>& GetDeviations() const { return m_deviations; }
    // True when times and deviations came back as long as each other.
    bool IsConsistent() const { return m_times.size() == m_deviations.size(); }

private:
    int m_kind;
    std::vector<double> m_times;
    std::vector<double> m_deviations;
};
