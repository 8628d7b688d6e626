/*
 * Builds the deviation plot of one tracker's gesture recording: a titled plot with horizontal grid
 * lines and a bottom legend, and one curve for each deviation kind 0 and 1. Each curve's times and
 * deviations are written to a file, and its path is kept only when the write succeeds.
 */
#include "VirtualGesturePlotWidget.h"

#include "GestureDeviationFiles.h"
#include "VirtualGestureCurve.h"
#include "VirtualGestureTracker.h"

#include <QDir>
#include <QPen>

#include <qwt_legend.h>
#include <qwt_plot_grid.h>

VirtualGesturePlotWidget::VirtualGesturePlotWidget(const VirtualGestureTracker& tracker, const QString& gestureName,
                                                   QWidget* parent, const QString& folder)
    : QwtPlot(parent), m_user(GestureDeviationFiles::UserName(tracker.GetFileName()))
{
    setMinimumSize(500, 400);
    setCanvasBackground(Qt::white);
    setTitle(tr("Gesture: \"") + gestureName + "\"\n" + tr("User: \"") + m_user + "\"");
    setAxisTitle(QwtPlot::xBottom, tr("Time (normalized)"));
    setAxisTitle(QwtPlot::yLeft, tr("Avg. Deviation (meters)"));
    QwtPlotGrid* grid = new QwtPlotGrid;
    grid->enableX(false);
    grid->setMajorPen(QPen(Qt::black, 0, Qt::DotLine));
    grid->attach(this);
    insertLegend(new QwtLegend, QwtPlot::BottomLegend);
    for (int kind = 0; kind < 2; ++kind) {
        m_curves[kind] = new VirtualGestureCurve(tracker, kind, true);
        m_curves[kind]->attach(this);
        const QString name = GestureDeviationFiles::FileName(m_user, gestureName, kind);
        // An empty folder leaves the bare name, so the file lands in the working folder.
        const QString path = folder.isEmpty() ? name : QDir(folder).filePath(name);
        if (GestureDeviationFiles::Write(path, m_curves[kind]->GetTimes(), m_curves[kind]->GetDeviations()))
            m_written.push_back(path);
    }
    // Time is normalised, so the x axis is fixed to 0..1.
    setAxisScale(QwtPlot::xBottom, 0.0, 1.0);
    replot();
}
