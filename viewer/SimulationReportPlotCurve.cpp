/*
 * A user's curve drawn antialiased, with a slot that hides or shows it and redraws its plot at
 * once.
 */
#include "SimulationReportPlotCurve.h"

#include <qwt_plot.h>

SimulationReportPlotCurve::SimulationReportPlotCurve(const QString& title) : QwtPlotCurve(title)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
}

void SimulationReportPlotCurve::setVisible2(bool on)
{
    setVisible(on);
    if (plot()) plot()->replot();
}
