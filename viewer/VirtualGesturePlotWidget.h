#pragma once

// The deviation plot of one gesture recording: both deviation kinds over
// normalised time. Building it also writes the two curves' text files.
#include <qwt_plot.h>

#include <QString>

#include <vector>

class VirtualGestureCurve;
class VirtualGestureTracker;

class VirtualGesturePlotWidget : public QwtPlot {
    Q_OBJECT
public:
    // folder: where the ".csv" files go (empty: the working folder).
    VirtualGesturePlotWidget(const VirtualGestureTracker& tracker, const QString& gestureName, QWidget* parent = nullptr,
                             const QString& folder = QString());

    const QString& GetUserName() const { return m_user; }
    VirtualGestureCurve* GetCurve(int kind) const { return m_curves[kind == 1 ? 1 : 0]; }
    // The files written (those that could be opened).
    const std::vector<QString>& GetWrittenFiles() const { return m_written; }

private:
    QString m_user;
    VirtualGestureCurve* m_curves[2] = {nullptr, nullptr};
    std::vector<QString> m_written;
};
