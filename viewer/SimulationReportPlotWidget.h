#pragma once

// One plot of a session report dialog: white canvas, dotted horizontal grid
// lines, a title and axis titles sized to stay readable in a small cell.
#include <QColor>
#include <QString>

#include <qwt_plot.h>

#include <vector>

class SimulationReportPlotCurve;

class SimulationReportPlotWidget : public QwtPlot {
    Q_OBJECT
public:
    SimulationReportPlotWidget(const QString& title, const QString& leftTitle, const QString& bottomTitle,
                               QWidget* parent = nullptr);

    // Adds a curve 'width' pixels wide through the points; the plot owns it.
    SimulationReportPlotCurve* addCurve(const QString& title, const QColor& colour, const std::vector<double>& x,
                                        const std::vector<double>& y, Qt::PenStyle style, int width = 2);
    const std::vector<SimulationReportPlotCurve*>& curves() const { return m_curves; }

private:
    std::vector<SimulationReportPlotCurve*> m_curves;
};
