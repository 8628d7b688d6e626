/*
 * Sets up a Qwt plot styled for the small report cells and adds user curves to it. sized builds a
 * title text with a fixed point size and weight, which the constructor uses for the title and both
 * axis titles, while also attaching a grid of dotted horizontal lines. addCurve copies the given
 * points into a new curve, attaches it and keeps it in m_curves.
 */
#include "SimulationReportPlotWidget.h"

#include "SimulationReportPlotCurve.h"

#include <QFont>
#include <QPen>

#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_text.h>

namespace {
QwtText sized(const QString& text, int pointSize, bool bold)
{
    QwtText t(text);
    QFont f;
    f.setPointSize(pointSize);
    f.setBold(bold);
    t.setFont(f);
    return t;
}
}  // namespace

SimulationReportPlotWidget::SimulationReportPlotWidget(const QString& title, const QString& leftTitle,
                                                       const QString& bottomTitle, QWidget* parent)
    : QwtPlot(parent)
{
    setTitle(sized(title, 10, true));
    setAxisTitle(QwtPlot::yLeft, sized(leftTitle, 8, false));
    setAxisTitle(QwtPlot::xBottom, sized(bottomTitle, 8, false));
    QFont tickFont;
    tickFont.setPointSize(8);
    setAxisFont(QwtPlot::yLeft, tickFont);
    setAxisFont(QwtPlot::xBottom, tickFont);
    setCanvasBackground(Qt::white);
    // Attached to the plot, which deletes it along with its other items.
    auto* grid = new QwtPlotGrid;
    // Only major lines across the y axis are drawn; no vertical or minor lines.
    grid->enableX(false);
    grid->enableY(true);
    grid->enableXMin(false);
    grid->enableYMin(false);
    grid->setMajorPen(QPen(Qt::black, 1, Qt::DotLine));
    grid->attach(this);
    setMinimumSize(260, 180);
}

SimulationReportPlotCurve* SimulationReportPlotWidget::addCurve(const QString& title, const QColor& colour,
                                                                const std::vector<double>& x,
                                                                const std::vector<double>& y, Qt::PenStyle style,
                                                                int width)
{
    auto* curve = new SimulationReportPlotCurve(title);
    curve->setPen(QPen(colour, width, style));
    QVector<double> xs, ys;
    // Pairs stop at the shorter vector, so unequal lengths drop the extra values instead of
    // reading past the end.
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        xs << x[i];
        ys << y[i];
    }
    curve->setSamples(xs, ys);
    // Once attached, the curve is deleted by the plot, so the pointers kept and returned here are
    // valid only as long as the plot is.
    curve->attach(this);
    m_curves.push_back(curve);
    return curve;
}
