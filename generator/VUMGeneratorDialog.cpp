// The parameter dialog: the value list, the Lock / View Plot boxes, the
// adjust slider, the Save / Toggle / Cancel buttons and the plots. Every
// decision about values (which parameter a row means, how the slider
// rebalances the others, what Cancel restores) is the engine's; this file
// only turns clicks into engine calls and engine state into widgets.
#include "VUMGenerator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBrush>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPen>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_text.h>

#include <algorithm>

#include "DataPlotter.h"
#include "GeneratorPrompt.h"

namespace {

// The zero padding makes the list's ascending sort by name put the bands in frequency order: "0250
// Hz" comes before "1000 Hz".
const char* const kBandLabels[VUMGeneratorEngine::kBandCount] = {"0250 Hz", "0500 Hz", "1000 Hz",
                                                                   "2000 Hz", "4000 Hz", "8000 Hz"};
// These match kBandLabels entry by entry and are the audiogram's x coordinates.
const double kBandFrequencies[VUMGeneratorEngine::kBandCount] = {250, 500, 1000, 2000, 4000, 8000};

// The value list: the first two columns are the list's own; units and the
// value's place in its population say what the number means.
constexpr int kColumnCount = 5;

// The titles are set again after every listModel->clear(), because clearing removes the header
// labels too.
QStringList columnTitles()
{
    return {VUMGenerator::tr("Parameter Name"), VUMGenerator::tr("Value"), VUMGenerator::tr("Units"),
            VUMGenerator::tr("Group below"), VUMGenerator::tr("95 % interval")};
}

GeneratorPrompt::Answer ask(GeneratorPrompt* prompt, const QString& title, const QString& text)
{
    // With no prompt installed, every question is answered No, so no save, exit or plot-opening
    // step that asks runs.
    return prompt ? prompt->question(title, text, GeneratorPrompt::YesNo) : GeneratorPrompt::No;
}

// The look every plot of the generator shares.
// Fonts are kept modest so that a 320 x 240 plot still has most of its
// area for the curve rather than for its labels.
void stylePlot(QwtPlot* plot, const QString& title, const QString& xTitle, const QString& yTitle)
{
    QFont titleFont = plot->font();
    // pointSizeF() is -1 for a font sized in pixels; in that case fixed sizes of 10 and 8 points
    // are used.
    titleFont.setPointSizeF(titleFont.pointSizeF() > 0 ? titleFont.pointSizeF() + 1 : 10);
    titleFont.setBold(true);
    QFont axisFont = plot->font();
    axisFont.setBold(false);
    QwtText titleText(title);
    titleText.setFont(titleFont);
    plot->setTitle(titleText);
    QwtText xText(xTitle);
    xText.setFont(axisFont);
    plot->setAxisTitle(QwtPlot::xBottom, xText);
    QwtText yText(yTitle);
    yText.setFont(axisFont);
    plot->setAxisTitle(QwtPlot::yLeft, yText);
    QFont tickFont = plot->font();
    tickFont.setPointSizeF(tickFont.pointSizeF() > 1 ? tickFont.pointSizeF() - 1 : 8);
    plot->setAxisFont(QwtPlot::xBottom, tickFont);
    plot->setAxisFont(QwtPlot::yLeft, tickFont);
    // The legend names each curve by the title given to addCurve.
    plot->insertLegend(new QwtLegend(), QwtPlot::BottomLegend);
    plot->setCanvasBackground(QBrush(Qt::white));
    if (QwtPlotCanvas* canvas = qobject_cast<QwtPlotCanvas*>(plot->canvas()))
        canvas->setAutoFillBackground(true);
    QwtPlotGrid* grid = new QwtPlotGrid();
    grid->setPen(QPen(QColor(220, 220, 220), 0, Qt::DotLine));
    grid->attach(plot);
}

// Returns the curve so the caller can later replace its samples; the curve is already attached and
// shows on the plot's next replot.
QwtPlotCurve* addCurve(QwtPlot* plot, const QString& title, const QColor& color, int width,
                       QwtPlotCurve::CurveStyle style, const QVector<QPointF>& samples)
{
    QwtPlotCurve* curve = new QwtPlotCurve(title);
    curve->setPen(QPen(color, width, Qt::SolidLine));
    curve->setStyle(style);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setSamples(samples);
    curve->attach(plot);
    return curve;
}

}  // namespace

void VUMGenerator::buildDialog()
{
    setWindowTitle(tr("VUM Generator"));
    setWindowIcon(QIcon(QStringLiteral("./images/orvane-logo.ico")));

    // The model starts with the five columns, so the header shows before any data is set.
    listModel = new QStandardItemModel(0, kColumnCount, this);
    listModel->setHorizontalHeaderLabels(columnTitles());
    listView = new QTreeView(this);
    listView->setRootIsDecorated(false);
    listView->setAlternatingRowColors(true);
    listView->setSortingEnabled(true);
    // The rows are not in parameter order once sorted, so selection maps the displayed name back
    // to its index.
    listView->sortByColumn(0, Qt::AscendingOrder);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView->setModel(listModel);
    listView->setColumnWidth(0, 120);
    listView->setColumnWidth(1, 50);
    listView->header()->setStretchLastSection(true);
    // Parameter names run to "Spectral Sensitivity Middle Value": room
    // enough to read them next to their values.
    listView->setMinimumSize(460, 260);
    connect(listView, &QTreeView::clicked, this, &VUMGenerator::parameterSelected);

    lockCheck = new QCheckBox(tr("Lock"), this);
    viewPlotCheck = new QCheckBox(tr("View Plot"), this);
    // stateChanged also fires on setChecked from code, which is why parameterSelected blocks these
    // signals while it syncs the boxes.
    connect(lockCheck, &QCheckBox::stateChanged, this, &VUMGenerator::lockParameter);
    connect(viewPlotCheck, &QCheckBox::stateChanged, this, &VUMGenerator::toggleViewParameter);

    adjustGroup = new QGroupBox(tr("Adjust value:"), this);
    adjustLabel = new QLabel(tr("null"), adjustGroup);
    adjustSlider = new QSlider(Qt::Horizontal, adjustGroup);
    adjustSlider->setEnabled(false);
    adjustSlider->setFocusPolicy(Qt::StrongFocus);
    adjustSlider->setTickPosition(QSlider::TicksBothSides);
    adjustSlider->setTickInterval(10);
    // The slider works in whole percent: value v stands for percentile v / 100. It stays disabled
    // until a parameter is selected under processing type 1.
    adjustSlider->setRange(1, 99);
    adjustSlider->setValue(1);
    // The slider is connected after its initial value is set, so building the dialog calls no
    // rebalance.
    connect(adjustSlider, &QSlider::valueChanged, this, &VUMGenerator::sliderMoved);
    QVBoxLayout* adjustLayout = new QVBoxLayout(adjustGroup);
    adjustLayout->addWidget(adjustLabel);
    adjustLayout->addWidget(adjustSlider);

    QVBoxLayout* checks = new QVBoxLayout();
    checks->addWidget(lockCheck);
    checks->addWidget(viewPlotCheck);
    checks->addStretch(1);

    parametersGroup = new QGroupBox(tr("Parameters:"), this);
    QHBoxLayout* parametersLayout = new QHBoxLayout(parametersGroup);
    parametersLayout->addWidget(adjustGroup, 1);
    parametersLayout->addLayout(checks);

    saveButton = new QPushButton(tr("Save"), this);
    toggleButton = new QPushButton(tr("Toggle"), this);
    cancelButton = new QPushButton(tr("Cancel"), this);
    // Without autoDefault, pressing Enter in the dialog presses none of these buttons, so it
    // cannot save or cancel by accident.
    saveButton->setAutoDefault(false);
    toggleButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    buttonGroup = new QButtonGroup(this);
    buttonGroup->addButton(saveButton);
    buttonGroup->addButton(toggleButton);
    buttonGroup->addButton(cancelButton);
    // The group hands over the clicked button, and manageButtonClick tells the buttons apart by
    // their text.
    connect(buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &VUMGenerator::manageButtonClick);
    // Not in the button group: the group's buttons close or toggle the list.
    diagnosticsButton = new QPushButton(tr("Diagnostics"), this);
    diagnosticsButton->setAutoDefault(false);
    diagnosticsButton->setToolTip(tr("Intervals of the values and goodness of fit of their methods "
                                      "(takes a few seconds per estimated parameter)"));
    connect(diagnosticsButton, &QPushButton::clicked, this, &VUMGenerator::showDiagnostics);
    QHBoxLayout* buttons = new QHBoxLayout();
    buttons->addWidget(diagnosticsButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(toggleButton);
    buttons->addWidget(cancelButton);

    // What the levels and the "Group below" column mean, for this run. Built
    // last, inside its own box, so the adjust label stays the dialog's
    // first label.
    QWidget* noteBox = new QWidget(this);
    levelNote = new QLabel(noteBox);
    levelNote->setWordWrap(true);
    QVBoxLayout* noteLayout = new QVBoxLayout(noteBox);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addWidget(levelNote);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(noteBox);
    layout->addWidget(listView, 1);
    layout->addWidget(parametersGroup);
    layout->addLayout(buttons);
    resize(520, 600);
}

QList<QStandardItem*> VUMGenerator::rowFor(int index, const QString& valueText) const
{
    const PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
    // A negative share means the engine has no group position for this parameter, and the cell
    // stays empty.
    const double below = shareBelow(index);
    QList<QStandardItem*> row;
    row << new QStandardItem(tr(p.name.c_str())) << new QStandardItem(valueText)
        << new QStandardItem(QString::fromStdString(parameterUnits(index)))
        << new QStandardItem(below < 0.0 ? QString() : QString::number(100.0 * below, 'f', 1) + QStringLiteral(" %"));
    row[3]->setToolTip(tr("Share of the disability group whose value lies below this one"));
    QString interval;
    const auto found = reports.find(p.name);
    // The report is used only while it was computed for exactly the current value; any slider move
    // or new value hides it until diagnostics run again.
    if (found != reports.end() && found->second.value == p.value) {
        const ParameterReport& r = found->second;
        if (r.interval.ok)
            interval = QString::number(r.interval.lower, 'f', 3) + QStringLiteral(" - ") +
                       QString::number(r.interval.upper, 'f', 3);
        QString tip = r.interval.ok ? tr("Bootstrap percentile interval from %1 resamples of the measured samples")
                                          .arg(r.interval.resamplesUsed)
                                    : QString::fromStdString(r.note);
        // A poor fit colours the whole row dark red, and every cell's tooltip becomes the report's
        // warning.
        if (r.poor) {
            interval += (interval.isEmpty() ? QString() : QStringLiteral(" ")) + tr("(poor fit)");
            tip = QString::fromStdString(r.warning);
            for (QStandardItem* item : row) {
                item->setForeground(QBrush(QColor(190, 0, 0)));
                item->setToolTip(tip);
            }
        }
        row << new QStandardItem(interval);
        row.back()->setToolTip(tip);
        if (r.poor) row.back()->setForeground(QBrush(QColor(190, 0, 0)));
    } else {
        // An empty fifth cell keeps every row at the model's five columns.
        row << new QStandardItem();
    }
    for (QStandardItem* item : row) item->setEditable(false);
    return row;
}

void VUMGenerator::setData()
{
    listModel->clear();
    listModel->setColumnCount(kColumnCount);
    listModel->setHorizontalHeaderLabels(columnTitles());
    if (type == VUM_MOTOR || type == VUM_VISION) {
        // Walking backwards with insertRow(0) leaves the enabled parameters in record order before
        // the view sorts them.
        for (int i = static_cast<int>(parameters.size()) - 1; i >= 0; --i) {
            const PARAMETER_INFO& p = parameters[static_cast<size_t>(i)];
            if (!p.enabled) continue;
            QString valueText = QString::number(p.value, 'f', 3);
            // The two blind-spot ranges keep their information range rather
            // than one generated value: show the range.
            if (p.value == -1.0 && (p.name == "Blind Spot Area" || p.name == "Blind Spot Size"))
                valueText = QString::number(p.distParams.first, 'f', 3) + QStringLiteral(" - ") +
                            QString::number(p.distParams.second, 'f', 3);
            listModel->insertRow(0, rowFor(i, valueText));
        }
    } else if (type == VUM_HEARING) {
        // Hearing rows are the six band thresholds in dB; they have no population share or
        // interval, so those cells stay empty.
        for (int k = 0; k < kBandCount; ++k) {
            QList<QStandardItem*> row;
            row << new QStandardItem(tr(kBandLabels[k]))
                << new QStandardItem(QString::number(bandValue[k], 'f', 3))
                << new QStandardItem(QStringLiteral("dB")) << new QStandardItem() << new QStandardItem();
            for (QStandardItem* item : row) item->setEditable(false);
            listModel->appendRow(row);
        }
    }
    listView->setModel(listModel);
    listView->sortByColumn(0, Qt::AscendingOrder);
    // Emptying the model forgets the column widths: size the name column to
    // the longest name so none is cut short.
    listView->resizeColumnToContents(0);
    // For example, a name column that fits to 150 pixels becomes 162, and one that fits to 90 is
    // widened to the 120 minimum.
    listView->setColumnWidth(0, std::max(120, listView->columnWidth(0) + 12));
    for (int c = 1; c < kColumnCount; ++c) listView->resizeColumnToContents(c);

    const double level = perParameterLevel();
    // The motor explanation counts every enabled parameter under processing type 1 and a single
    // parameter otherwise. Without a positive level, no note is shown.
    if (type == VUM_MOTOR && level > 0.0)
        levelNote->setText(explainPercentage(settedUserPercentage(), processingType == 1 ? getEnabledCount() : 1));
    else if (type == VUM_VISION && level > 0.0)
        levelNote->setText(tr("Each value is set where %1 % of the group do as well or better.")
                               .arg(QString::number(100.0 * level, 'f', 1)));
    else
        levelNote->clear();
    // An empty note is hidden, so it takes no space above the list.
    levelNote->setVisible(!levelNote->text().isEmpty());
    // Last, so every open plot shows the values that were just listed.
    refreshOpenPlots();
}

void VUMGenerator::closeParameterPlot(int index)
{
    PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
    // The plot leaves the window's grid before it is deleted, and the window resizes for the plots
    // that remain.
    if (plotter) plotter->removePlot(p.plot);
    delete p.plot;
    p.plot = nullptr;
    p.curve = nullptr;
    p.viewed = 0;
    // The count is kept at 0 or above even if it was already 0.
    viewedCount = std::max(0, viewedCount - 1);
}

void VUMGenerator::refreshOpenPlots()
{
    for (int i = 0; i < parameterCount(); ++i) {
        PARAMETER_INFO& p = parameters[static_cast<size_t>(i)];
        if (!p.plot) continue;
        // A plot whose parameter was disabled or lost its curve is closed rather than left showing
        // old data.
        if (!p.enabled || p.pdf.isEmpty()) {
            closeParameterPlot(i);
            continue;
        }
        for (QwtPlotItem* item : p.plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            QwtPlotCurve* curve = static_cast<QwtPlotCurve*>(item);
            // Every curve except the value marker is a PDF curve and takes the current curve.
            if (curve != p.curve) curve->setSamples(p.pdf);
        }
        p.marker = markerFor(i);
        if (p.curve) p.curve->setSamples(p.marker);
        p.plot->replot();
    }
    // The audiogram is rebuilt from the same eight points as toggleAll: 0 dB anchors at 100 Hz and
    // 10000 Hz around the six band values.
    if (hearingPlot && hearingCurve) {
        QVector<QPointF> affected;
        affected.append(QPointF(100, 0));
        for (int k = 0; k < kBandCount; ++k) affected.append(QPointF(kBandFrequencies[k], bandValue[k]));
        affected.append(QPointF(10000, 0));
        hearingCurve->setSamples(affected);
        hearingPlot->replot();
    }
}

void VUMGenerator::updateGUIData()
{
    listModel->clear();
    setData();
    // Keep the row of the parameter being adjusted selected, so the next
    // slider move or box click still shows what it acts on.
    if (selectedParameter >= 0 && selectedParameter < parameterCount()) {
        const QString name = tr(parameters[static_cast<size_t>(selectedParameter)].name.c_str());
        for (int row = 0; row < listModel->rowCount(); ++row) {
            if (listModel->item(row, 0)->text() == name) {
                listView->setCurrentIndex(listModel->index(row, 0));
                break;
            }
        }
    }
    listView->viewport()->update();
    // Only plots counted as viewed get the marker moved to the new value.
    for (int i = 0; i < parameterCount(); ++i)
        if (parameters[static_cast<size_t>(i)].viewed == 1) replot(i);
}

void VUMGenerator::parameterSelected()
{
    const QModelIndex current = listView->currentIndex();
    if (!current.isValid()) return;
    const QStandardItem* nameItem = listModel->item(current.row(), 0);
    if (!nameItem) return;
    // The row's displayed name is mapped back to the record index, because sorting breaks the link
    // between row and index.
    const int index = findParameterInText(nameItem->text());
    if (index < 0) return;
    selectedParameter = index;
    const PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
    {
        // The blockers stop the boxes and slider from locking, plotting or rebalancing while they
        // only take on the selected parameter's state; they lift at the closing brace.
        const QSignalBlocker blockView(viewPlotCheck);
        const QSignalBlocker blockLock(lockCheck);
        const QSignalBlocker blockSlider(adjustSlider);
        viewPlotCheck->setChecked(p.viewed == 1);
        lockCheck->setChecked(p.locked == 1);
        // For example, a percentile of 0.374 puts the slider at 37.
        adjustSlider->setValue(qRound(p.percentile * 100.0));
        adjustLabel->setText(tr(p.name.c_str()) + QStringLiteral(":"));
    }
    // The slider can adjust values only under processing type 1; otherwise it shows the level but
    // cannot be moved.
    adjustSlider->setEnabled(processingType == 1);
    update();
}

void VUMGenerator::lockParameter()
{
    if (selectedParameter == -1) return;
    setLocked(selectedParameter, lockCheck->isChecked() ? 1 : 0);
}

void VUMGenerator::toggleViewParameter()
{
    if (selectedParameter < 0 || selectedParameter >= parameterCount()) return;
    PARAMETER_INFO& p = parameters[static_cast<size_t>(selectedParameter)];
    // Whether a plot exists decides the action, not the box's new state, so box and plot cannot
    // drift apart.
    if (p.plot) {
        closeParameterPlot(selectedParameter);
    } else {
        plotParameter();
        p.viewed = 1;
        ++viewedCount;
    }
}

void VUMGenerator::plotParameter()
{
    if (selectedParameter < 0 || selectedParameter >= parameterCount()) return;
    const int index = selectedParameter;
    {
        PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
        // An existing plot is taken down first, so a second call replaces the plot rather than
        // stacking two for one parameter.
        if (p.plot) {
            if (plotter) plotter->removePlot(p.plot);
            delete p.plot;
            p.plot = nullptr;
            p.curve = nullptr;
        }
    }
    // The window is created on first use, and takes the current prompt each time because another
    // prompt may have been installed since.
    if (!plotter) plotter = new DataPlotter(this, prompt());
    plotter->setPrompt(prompt());

    PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
    // The plot is created without a parent; addPlot puts it into the window's grid widget.
    QwtPlot* plot = new QwtPlot();
    addCurve(plot, tr("PDF"), Qt::red, 2, QwtPlotCurve::Lines, p.pdf);
    p.marker = markerFor(index);
    // The marker curve is kept in the record so that replot and refreshOpenPlots can move it on
    // its own.
    p.curve = addCurve(plot, tr("Calculated Value"), Qt::blue, 5, QwtPlotCurve::Sticks, p.marker);
    stylePlot(plot, tr(p.name.c_str()), tr("Parameter Value"), tr("probability"));
    p.plot = plot;
    // 320 x 240 matches the window's minimum column width and row height, so each plot fills one
    // cell.
    plotter->addPlot(plot, 320, 240);
    plot->resize(320, 240);
    plot->replot();
}

void VUMGenerator::replot(int index)
{
    if (index < 0 || index >= parameterCount()) return;
    PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
    if (!p.plot || !p.curve) return;
    // A missing marker is rebuilt once; if the engine still gives none, there is nothing to move.
    if (p.marker.isEmpty()) p.marker = markerFor(index);
    if (p.marker.isEmpty()) return;
    // Only the marker's x changes: the stick moves to the current value at the height it already
    // had.
    p.marker[0].setX(p.value);
    p.curve->setSamples(p.marker);
    p.plot->replot();
}

void VUMGenerator::closeAllPlots()
{
    // Every record is reset, including records without a plot, so no parameter stays counted as
    // viewed.
    for (PARAMETER_INFO& p : parameters) {
        if (p.plot) {
            if (plotter) plotter->removePlot(p.plot);
            delete p.plot;
        }
        p.plot = nullptr;
        p.curve = nullptr;
        p.viewed = 0;
    }
    viewedCount = 0;
    // The window itself is hidden once it has no plots.
    if (plotter) plotter->clearPlots();
}

void VUMGenerator::deleteHearingPlot()
{
    if (hearingPlot) {
        if (plotter) plotter->removePlot(hearingPlot);
        delete hearingPlot;
    }
    hearingPlot = nullptr;
    hearingCurve = nullptr;
    hearingNormalCurve = nullptr;
    hearingPlotShown = 0;
}

void VUMGenerator::toggleAll()
{
    // For hearing, Toggle switches the audiogram: it is deleted when shown, and built otherwise.
    if (type == VUM_HEARING) {
        if (hearingPlotShown) {
            deleteHearingPlot();
            if (plotter) plotter->clearPlots();
            return;
        }
        // Both curves start at 100 Hz and end at 10000 Hz at 0 dB, so they span the whole log
        // axis. The normal user is flat at 0 dB at every band.
        QVector<QPointF> affected;
        QVector<QPointF> normal;
        affected.append(QPointF(100, 0));
        normal.append(QPointF(100, 0));
        for (int k = 0; k < kBandCount; ++k) {
            affected.append(QPointF(kBandFrequencies[k], bandValue[k]));
            normal.append(QPointF(kBandFrequencies[k], 0));
        }
        affected.append(QPointF(10000, 0));
        normal.append(QPointF(10000, 0));

        QwtPlot* plot = new QwtPlot();
        hearingCurve = addCurve(plot, tr("Affected User"), Qt::red, 5, QwtPlotCurve::Lines, affected);
        hearingNormalCurve = addCurve(plot, tr("Normal User"), Qt::blue, 2, QwtPlotCurve::Lines, normal);
        stylePlot(plot, tr("Aquograph"), tr("Frequency (Hz)"), tr("Hearing Threshold (dB)"));
        // The log scale base 10 spreads the octave bands 250 to 8000 Hz evenly between the 100 and
        // 10000 Hz bounds.
        plot->setAxisScaleEngine(QwtPlot::xBottom, new QwtLogScaleEngine(10));
        plot->setAxisScale(QwtPlot::xBottom, 100, 10000);
        QwtLinearScaleEngine* yEngine = new QwtLinearScaleEngine();
        yEngine->setAttribute(QwtScaleEngine::Inverted, true);
        plot->setAxisScaleEngine(QwtPlot::yLeft, yEngine);
        // Audiograms grow downwards: 0 dB at the top. With fixed bounds Qwt
        // draws the scale in the order the bounds are given.
        plot->setAxisScale(QwtPlot::yLeft, 110, 0);
        // The audiogram is twice the size of a parameter plot and takes one grid cell of its own.
        plot->resize(640, 480);
        if (!plotter) plotter = new DataPlotter(this, prompt());
        plotter->setPrompt(prompt());
        plotter->addPlot(plot, 640, 480);
        plot->replot();
        hearingPlot = plot;
        hearingPlotShown = 1;
        return;
    }
    if (type != VUM_MOTOR && type != VUM_VISION) return;

    if (showAll == 1) {
        // The question is asked only when more than 10 parameters are enabled; any answer other
        // than Yes opens nothing.
        if (getEnabledCount() > 10 &&
            ask(prompt(), tr("Warning!"), tr("You are about to open more than 10 plots!\nProceed?")) !=
                GeneratorPrompt::Yes)
            return;
        for (int i = 0; i < parameterCount(); ++i) {
            const PARAMETER_INFO& p = parameters[static_cast<size_t>(i)];
            if (!p.enabled) continue;
            // The blind-spot size and area show a range rather than a value, so they have no curve
            // to draw.
            if (type == VUM_VISION && (p.name == "Blind Spot Size" || p.name == "Blind Spot Area"))
                continue;
            // A record handed over without a curve has nothing to draw.
            if (p.pdf.isEmpty()) continue;
            // plotParameter works on the selected parameter, so the selection is moved to each
            // record in turn and ends on the last plotted one.
            selectedParameter = i;
            setViewed(i, 1);
            plotParameter();
        }
        // The count is taken from the engine's viewed flags rather than counted here.
        viewedCount = getNumberOfViewedParameters();
    } else {
        // With showAll at 0, every viewed plot is closed and the window is emptied and hidden.
        for (PARAMETER_INFO& p : parameters) {
            if (p.viewed != 1) continue;
            if (p.plot) {
                if (plotter) plotter->removePlot(p.plot);
                delete p.plot;
            }
            p.plot = nullptr;
            p.curve = nullptr;
            p.viewed = 0;
            if (plotter) plotter->clearPlots();
        }
        viewedCount = 0;
    }
    // Keep the View Plot box honest about the selected parameter.
    if (selectedParameter >= 0 && selectedParameter < parameterCount()) {
        const QSignalBlocker block(viewPlotCheck);
        viewPlotCheck->setChecked(parameters[static_cast<size_t>(selectedParameter)].viewed == 1);
    }
}

void VUMGenerator::sliderMoved()
{
    if (selectedParameter == -1) return;
    // Only motor values can be rebalanced, and the blind-spot opacity is left out.
    if (type == VUM_VISION || type == VUM_HEARING) return;
    if (parameters[static_cast<size_t>(selectedParameter)].name == "Blind Spot Opacity") return;
    // The engine returns the share it actually set, or a negative value when it refuses; a refusal
    // leaves the slider and the list as they are.
    const double share = rebalancePercentiles(selectedParameter, adjustSlider->value() / 100.0);
    if (share < 0.0) return;
    {
        // For example, if the slider is moved to 80 and the engine sets 0.65, the slider snaps to
        // 65. The blocker stops that change from calling this method again.
        const QSignalBlocker block(adjustSlider);
        adjustSlider->setValue(qRound(share * 100.0));
    }
    updateGUIData();
}

void VUMGenerator::closePlotsAndWindow()
{
    // Plots go with the dialog: parameter plots, the audiogram, the window.
    if (viewedCount > 0) {
        // With showAll at 0, toggleAll takes its closing branch for motor and vision parameters.
        showAll = 0;
        toggleAll();
    }
    deleteHearingPlot();
    if (plotter) plotter->clearPlots();
}

void VUMGenerator::manageButtonClick(QAbstractButton* button)
{
    if (!button) return;
    const QString text = button->text();
    // Buttons are told apart by their translated text, so the labels here must match those given
    // in buildDialog.
    if (text == tr("Save")) {
        // calculated is set before the question, so it stays 1 even when the user answers No.
        calculated = 1;
        if (ask(prompt(), tr("Exit?"), tr("Save Parameters and exit?")) != GeneratorPrompt::Yes) return;
        closePlotsAndWindow();
        accept();
    } else if (text == tr("Cancel")) {
        if (ask(prompt(), tr("Exit?"), tr("Exit VUM Generator?\nChanges will be lost!")) !=
            GeneratorPrompt::Yes)
            return;
        // Only the motor generator restores the user's percentage on Cancel and counts its values
        // as not calculated.
        if (type == VUM_MOTOR) {
            calculated = 0;
            resetToUserPercentage();
        }
        closePlotsAndWindow();
        // The base class's reject is called directly, because the overridden reject would ask the
        // same question again.
        QDialog::reject();
    } else if (text == tr("Toggle")) {
        showAll = viewedCount < 1 ? 1 : 0;
        toggleAll();
    }
}

void VUMGenerator::reject()
{
    // Escape comes here; it asks the same question as the Cancel button but restores no motor
    // percentages.
    if (ask(prompt(), tr("Exit?"), tr("Exit VUM Generator?\nChanges will be lost!")) != GeneratorPrompt::Yes)
        return;
    closePlotsAndWindow();
    QDialog::reject();
}

void VUMGenerator::closeEvent(QCloseEvent* event)
{
    if (ask(prompt(), tr("Exit?"), tr("Exit VUM Generator?\nChanges will be lost!")) !=
        GeneratorPrompt::Yes) {
        event->ignore();
        return;
    }
    closePlotsAndWindow();
    // The dialog is closed with a rejected result, and accepting the event lets the window close.
    QDialog::reject();
    event->accept();
}

void VUMGenerator::showDiagnostics()
{
    if (type != VUM_MOTOR && type != VUM_VISION) return;
    // The wait cursor stays up through the whole synchronous computation, and is restored before
    // the list is rebuilt.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Fewer resamples than the batch report: the window waits for them.
    statfit::FitDiagnosticsSettings settings;
    settings.resamples = 199;
    // Earlier reports are dropped, so a parameter that is no longer diagnosed shows no stale
    // interval.
    reports.clear();
    // Reports are keyed by parameter name, and a later report under the same name replaces an
    // earlier one.
    for (ParameterReport& r : diagnoseParameters(settings, 19)) reports[r.name] = r;
    QApplication::restoreOverrideCursor();
    setData();
    // Wide enough for the interval column next to the others.
    const int needed = listView->header()->length() + 2 * listView->frameWidth() + 40;
    if (width() < needed) resize(needed, height());
}
