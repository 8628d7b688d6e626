#pragma once

// A curve of one user in a session report plot; a check box shows and hides
// it through setVisible2.
#include <QObject>

#include <qwt_plot_curve.h>

class SimulationReportPlotCurve : public QObject, public QwtPlotCurve {
    Q_OBJECT
public:
    explicit SimulationReportPlotCurve(const QString& title);

public slots:
    // Shows or hides the curve and redraws its plot.
    void setVisible2(bool on);
};
