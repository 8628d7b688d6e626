/*
 * Fills a results page from a fit-diagnostics result. There is one table row per distribution
 * family with its criteria, bootstrap p-values and parameters, and a note gives the sample count
 * and the method. A Q-Q plot sets the sorted samples against the best family's quantiles, and a
 * second plot shows the empirical distribution function with each fitted family's CDF. showResult
 * first removes the earlier curves. A result that is not ok falls back to showMessage, which
 * empties the table and leaves both plots blank.
 */
#include "DiagnosticsPage.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

namespace {

// One colour per family, chosen by row index modulo six; the first one also colours the Q-Q
// points.
const QColor kFamilyColours[] = {QColor(31, 119, 180), QColor(214, 39, 40), QColor(44, 160, 44),
                                 QColor(148, 103, 189), QColor(255, 127, 14), QColor(140, 86, 75)};

// Uses fixed decimals; a NaN or infinite value shows as a dash, the same as an unfitted entry.
QString number(double v, int decimals)
{
    return std::isfinite(v) ? QString::number(v, 'f', decimals) : QStringLiteral("-");
}

// Each plot gets a white canvas, a light dotted grid and a minimum size. The grid stays attached,
// because clearPlots removes only curves.
QwtPlot* makePlot(const QString& title, const QString& x, const QString& y)
{
    auto* plot = new QwtPlot(title);
    plot->setCanvasBackground(Qt::white);
    plot->setAxisTitle(QwtPlot::xBottom, x);
    plot->setAxisTitle(QwtPlot::yLeft, y);
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(QPen(QColor(220, 220, 220), 0, Qt::DotLine));
    grid->attach(plot);
    plot->setMinimumSize(300, 240);
    return plot;
}

}  // namespace

DiagnosticsPage::DiagnosticsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("diagnosticsPage"));
    table_ = new QTableWidget(0, columnTitles().size(), this);
    table_->setObjectName(QStringLiteral("diagnosticsTable"));
    table_->setHorizontalHeaderLabels(columnTitles());
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // All six families at once: the point of the table is to compare them.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             7 * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("diagnosticsNote"));
    note_->setWordWrap(true);
    qqPlot_ = makePlot(tr("Q-Q plot"), tr("Fitted quantile"), tr("Sample quantile"));
    cdfPlot_ = makePlot(tr("Distribution functions"), tr("Value"), tr("Cumulative probability"));
    cdfPlot_->insertLegend(new QwtLegend, QwtPlot::BottomLegend);

    auto* plots = new QHBoxLayout;
    plots->addWidget(qqPlot_);
    plots->addWidget(cdfPlot_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(note_);
    layout->addLayout(plots, 1);
}

QStringList DiagnosticsPage::columnTitles()
{
    return {tr("Family"), tr("Log-likelihood"), tr("AICc"), tr("BIC"), tr("Weight"),
            tr("KS p"),   tr("AD p"),           tr("Parameters")};
}

void DiagnosticsPage::clearPlots()
{
    // autoDelete true deletes the detached curves; the grid is not a curve, so it survives.
    qqPlot_->detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    cdfPlot_->detachItems(QwtPlotItem::Rtti_PlotCurve, true);
}

void DiagnosticsPage::showMessage(const QString& text)
{
    table_->setRowCount(0);
    note_->setText(text);
    clearPlots();
    qqPlot_->replot();
    cdfPlot_->replot();
}

void DiagnosticsPage::showResult(const statfit::FitDiagnosticsResult& r)
{
    clearPlots();
    QString text = tr("%1 samples").arg(r.sampleCount);
    if (!r.message.empty()) text += QStringLiteral(" (") + QString::fromStdString(r.message) + QStringLiteral(")");
    // A failed result shows only the sample count and the message.
    if (!r.ok) {
        showMessage(text);
        return;
    }
    table_->setRowCount(static_cast<int>(r.families.size()));
    for (size_t i = 0; i < r.families.size(); ++i) {
        const statfit::FamilyDiagnostics& f = r.families[i];
        const bool best = static_cast<int>(i) == r.best;
        QStringList cells;
        cells << (best ? QStringLiteral("\u2605 ") : QString()) + QString::fromStdString(f.name);
        if (f.fitted) {
            cells << number(f.logLikelihood, 2) << number(f.aicc, 2) << number(f.bic, 2) << number(f.weight, 3)
                  << (f.tested ? number(f.ksP, 3) : QStringLiteral("-"))
                  << (f.tested ? number(f.adP, 3) : QStringLiteral("-")) << QString::fromStdString(f.parameterText);
        } else {
            cells << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-")
                  << QStringLiteral("-") << QStringLiteral("-")
                  << tr("not fitted: %1").arg(QString::fromStdString(f.message));
        }
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Every cell's tooltip is the row's last cell, the parameters or the not-fitted
            // reason, which the column may clip.
            item->setToolTip(cells.back());
            if (best) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            // Columns 5 and 6 are KS p and AD p. A tested p-value under 0.05 is drawn red: KS p =
            // 0.031 turns red, AD p = 0.20 does not.
            if (f.tested && (c == 5 || c == 6) && (c == 5 ? f.ksP : f.adP) < 0.05)
                item->setForeground(QBrush(QColor(190, 0, 0)));
            table_->setItem(static_cast<int>(i), c, item);
        }
    }
    table_->resizeColumnsToContents();
    text += QStringLiteral(". ") + tr("\u2605 smallest %1; weights from %1.").arg(QString::fromStdString(r.weightCriterion));
    // When the tests were withheld, the result's own note replaces the bootstrap explanation.
    text += QStringLiteral(" ") + (r.testsWithheld ? QString::fromStdString(r.testNote)
                                                   : tr("p-values by parametric bootstrap, each resample re-fitted; "
                                                        "red: rejected at the 5 % level."));
    note_->setText(text);

    // Expects r.samples sorted ascending and non-empty for an ok result: front and back serve as
    // minimum and maximum, and index i as the i-th smallest value.
    const std::vector<double>& x = r.samples;
    const double n = static_cast<double>(x.size());
    const double lo = x.front(), hi = x.back();
    // Both plots reach 10 % of the range past each end; samples from 2 to 12 give pad 1 and a span
    // from 1 to 13.
    const double pad = 0.1 * (hi - lo);

    // Q-Q plot against the best fit: points on the diagonal mean a good fit.
    if (r.best >= 0) {
        const statfit::DistributionFamily& d = *r.families[static_cast<size_t>(r.best)].distribution;
        QVector<QPointF> points;
        for (size_t i = 0; i < x.size(); ++i) {
            // Uses the plotting position (i + 0.5) / n. With n = 4 the probabilities are 0.125,
            // 0.375, 0.625 and 0.875, which keeps away from 0 and 1, where quantiles can be
            // infinite. Any non-finite quantile that remains is dropped.
            const double q = d.quantile((static_cast<double>(i) + 0.5) / n);
            if (std::isfinite(q)) points.append(QPointF(q, x[i]));
        }
        auto* dots = new QwtPlotCurve(tr("Samples"));
        dots->setStyle(QwtPlotCurve::NoCurve);
        dots->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(kFamilyColours[0]), QPen(kFamilyColours[0]), QSize(5, 5)));
        dots->setSamples(points);
        dots->attach(qqPlot_);
        auto* diagonal = new QwtPlotCurve(tr("y = x"));
        diagonal->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        // The reference line spans the padded sample range on both axes.
        diagonal->setSamples(QVector<QPointF>{QPointF(lo - pad, lo - pad), QPointF(hi + pad, hi + pad)});
        diagonal->attach(qqPlot_);
        qqPlot_->setAxisTitle(QwtPlot::xBottom,
                              tr("%1 quantile").arg(QString::fromStdString(r.families[static_cast<size_t>(r.best)].name)));
    }

    // Empirical distribution function as a staircase, fitted ones as lines.
    QVector<QPointF> steps;
    // Starts at height 0 left of the data and ends at 1 right of it; point i reaches (i + 1) / n,
    // so n = 4 gives 0.25, 0.5, 0.75 and 1.
    steps.append(QPointF(lo - pad, 0.0));
    for (size_t i = 0; i < x.size(); ++i) steps.append(QPointF(x[i], (static_cast<double>(i) + 1.0) / n));
    steps.append(QPointF(hi + pad, 1.0));
    auto* empirical = new QwtPlotCurve(tr("Samples"));
    empirical->setStyle(QwtPlotCurve::Steps);
    empirical->setCurveAttribute(QwtPlotCurve::Inverted, true);
    empirical->setPen(QPen(Qt::black, 2));
    empirical->setSamples(steps);
    empirical->attach(cdfPlot_);
    for (size_t i = 0; i < r.families.size(); ++i) {
        const statfit::FamilyDiagnostics& f = r.families[i];
        if (!f.fitted) continue;
        QVector<QPointF> line;
        const int points = 200;
        for (int k = 0; k <= points; ++k) {
            // Uses 201 evenly spaced points over the padded range; for range 2 to 12 with pad 1,
            // point k lies at 1 + 12k/200.
            const double v = lo - pad + (hi - lo + 2.0 * pad) * k / points;
            line.append(QPointF(v, f.distribution->cdf(v)));
        }
        auto* curve = new QwtPlotCurve(QString::fromStdString(f.name));
        const bool best = static_cast<int>(i) == r.best;
        // The best family is drawn solid and thicker (2.5 against 1.2), so it stands out from the
        // dashed others.
        curve->setPen(QPen(kFamilyColours[i % 6], best ? 2.5 : 1.2, best ? Qt::SolidLine : Qt::DashLine));
        curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
        curve->setSamples(line);
        curve->attach(cdfPlot_);
    }
    // Fixes the y-axis to probabilities from 0 to 1 instead of autoscaling it.
    cdfPlot_->setAxisScale(QwtPlot::yLeft, 0.0, 1.0);
    qqPlot_->replot();
    cdfPlot_->replot();
}
