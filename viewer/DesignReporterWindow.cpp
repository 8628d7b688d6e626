/*
 * Builds the design-reporter dialog and keeps its scenario list, report grid and two charts in
 * step with the DesignReporter it owns. Opening files and closing all reports both go through
 * rebuild, which refills the scenario combo and then redraws the grid and both charts; a scenario
 * change redraws only the grid and the charts. The grid lives in a holder widget that is deleted
 * and recreated on each redraw, so m_grid stays valid only until the next one. fitChart scales
 * both scenes into their views after every redraw and on each resize or show of the dialog or of
 * either viewport.
 */
#include "DesignReporterWindow.h"

#include "DesignCauseChart.h"
#include "DesignRadarChart.h"
#include "ViewerDialogs.h"

#include "DesignReport.h"
#include "DesignReporter.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace {

// Five report colours, reached through ReportColour; a sixth report reuses the first colour.
const QColor kReportColours[5] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                                  QColor(255, 0, 255)};

// Formats a colour as a style-sheet rgb() value, e.g. pure red gives "rgb(255,0,0)"; alpha is
// dropped.
QString rgb(const QColor& c)
{
    return "rgb(" + QString::number(c.red()) + "," + QString::number(c.green()) + "," + QString::number(c.blue()) + ")";
}

}  // namespace

DesignReporterWindow::DesignReporterWindow(QWidget* parent) : QDialog(parent), m_reporter(new DesignReporter)
{
    setWindowTitle(tr("OrvSim-3D: Design Reporter"));
    QVBoxLayout* layout = new QVBoxLayout(this);

    QMenuBar* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(tr("File"));
    m_openAction = file->addAction(tr("Open Design Report(s)..."));
    m_closeAllAction = file->addAction(tr("Close All Reports"));
    layout->setMenuBar(menuBar);

    QHBoxLayout* scenarioRow = new QHBoxLayout;
    scenarioRow->addWidget(new QLabel(tr("Select Scenario:"), this));
    m_scenarioCombo = new QComboBox(this);
    m_scenarioCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    scenarioRow->addWidget(m_scenarioCombo);
    scenarioRow->addStretch(1);
    layout->addLayout(scenarioRow);

    m_reportsBox = new QGroupBox(tr("Design Reports:"), this);
    // The group box's layout gets no name here; redrawGrid reaches it through layout() to add each
    // new grid holder.
    new QVBoxLayout(m_reportsBox);
    layout->addWidget(m_reportsBox);

    m_chart = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setMinimumHeight(360);
    m_view->setBackgroundBrush(Qt::white);
    // The view changes size when the report grid does, not only with the window.
    m_view->viewport()->installEventFilter(this);
    m_causeChart = new QGraphicsScene(this);
    m_causeView = new QGraphicsView(m_causeChart, this);
    m_causeView->setRenderHint(QPainter::Antialiasing);
    m_causeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_causeView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_causeView->setBackgroundBrush(Qt::white);
    m_causeView->viewport()->installEventFilter(this);
    // The radar takes three parts of the width and the cause chart two; stretch 1 on the row gives
    // the charts all spare height.
    QHBoxLayout* charts = new QHBoxLayout;
    charts->addWidget(m_view, 3);
    charts->addWidget(m_causeView, 2);
    layout->addLayout(charts, 1);

    connect(m_openAction, &QAction::triggered, this, &DesignReporterWindow::slot_onOpenDesignReport);
    connect(m_closeAllAction, &QAction::triggered, this, &DesignReporterWindow::slot_onCloseAllReports);
    connect(m_scenarioCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DesignReporterWindow::slot_onChangeScenarioIdx);

    resize(1200, 860);
    // Runs with no reports loaded, so the grid shows its "Load report file(s) first!" hint and the
    // combo and views start disabled.
    rebuild();
}

DesignReporterWindow::~DesignReporterWindow() = default;

ViewerDialogs* DesignReporterWindow::dialogs() const
{
    // A ViewerDialogs given through SetDialogs wins; otherwise every dialog of this window goes
    // through the shared default.
    return m_dialogs ? m_dialogs : QtViewerDialogs::Default();
}

QColor DesignReporterWindow::ReportColour(int index)
{
    // The double modulo keeps negative indices in range: -1 gives ((-1 % 5) + 5) % 5 = 4, the last
    // colour, and 7 gives 2.
    return kReportColours[((index % 5) + 5) % 5];
}

void DesignReporterWindow::slot_onOpenDesignReport()
{
    const QStringList files = dialogs()->getOpenFileNames(this, tr("Open Design Report(s)"), "Data/DesignReports",
                                                          tr("Design Report File (*.xml)"));
    // A cancelled dialog returns an empty list and changes nothing.
    if (!files.isEmpty()) OpenReports(files);
}

bool DesignReporterWindow::OpenReports(const QStringList& files)
{
    QStringList bad;
    // Each file is parsed on its own: a failure is collected and the rest still load, and the
    // window is rebuilt once after all of them, even when none loaded.
    for (const QString& f : files)
        if (!m_reporter->ParseReportFromXml(f.toLocal8Bit().toStdString())) bad << f;
    rebuild();
    if (!bad.isEmpty())
        dialogs()->warning(this, tr("Open Design Report(s)"),
                           tr("These files are not design reports that can be read:\n") + bad.join("\n"));
    return bad.isEmpty();
}

void DesignReporterWindow::slot_onCloseAllReports()
{
    m_reporter->Clear();
    rebuild();
}

// The index argument is not used; the grid and charts read the selected text through
// currentScenario.
void DesignReporterWindow::slot_onChangeScenarioIdx(int)
{
    redrawGrid();
    redrawChart();
}

std::string DesignReporterWindow::currentScenario() const
{
    // An empty string when nothing is selected, which redrawChart treats as no scenario.
    return m_scenarioCombo->currentIndex() >= 0 ? m_scenarioCombo->currentText().toStdString() : std::string();
}

void DesignReporterWindow::rebuild()
{
    {
        // One redraw at the end, not one per entry.
        const QSignalBlocker block(m_scenarioCombo);
        m_scenarioCombo->clear();
        for (const std::string& s : m_reporter->GetScenarioList()) m_scenarioCombo->addItem(QString::fromStdString(s));
        // Selecting entry 0 while signals are blocked fires no slot; rebuild redraws once below
        // instead.
        if (m_scenarioCombo->count() > 0) m_scenarioCombo->setCurrentIndex(0);
    }
    // The combo and both views are enabled only when the loaded reports name at least one
    // scenario.
    const bool any = m_scenarioCombo->count() > 0;
    m_scenarioCombo->setEnabled(any);
    m_view->setEnabled(any);
    m_causeView->setEnabled(any);
    redrawGrid();
    redrawChart();
}

void DesignReporterWindow::redrawGrid()
{
    // Deleting the holder also deletes its layout and every label of the previous grid, which are
    // its children; m_grid is reset so it never points into a deleted layout.
    delete m_gridHolder;
    m_gridHolder = new QWidget(m_reportsBox);
    m_reportsBox->layout()->addWidget(m_gridHolder);
    m_grid = nullptr;
    // With no reports there is no grid: the holder gets only the hint label, and GetReportGrid
    // returns null.
    if (m_reporter->GetNumReports() == 0) {
        QVBoxLayout* empty = new QVBoxLayout(m_gridHolder);
        empty->addWidget(new QLabel(tr("Load report file(s) first!"), m_gridHolder));
        m_reportsBox->setEnabled(false);
        return;
    }
    m_reportsBox->setEnabled(true);
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setHorizontalSpacing(14);
    const std::string scenario = currentScenario();
    const std::vector<std::string> users = m_reporter->GetVUMList(scenario);

    // Header: which user model each duration column belongs to.
    QFont bold = font();
    bold.setBold(true);
    // Columns are 0 colour swatch, 1 report name, 2 scenario description, 3 onward one per user
    // model, and the last the excluded share; row 0 is the header and report r sits on row r + 1.
    for (size_t u = 0; u < users.size(); ++u) {
        QLabel* head = new QLabel(QString::fromStdString(users[u]), m_gridHolder);
        head->setFont(bold);
        m_grid->addWidget(head, 0, 3 + static_cast<int>(u));
    }
    QLabel* excludedHead = new QLabel(tr("Excluded (95 % interval)"), m_gridHolder);
    excludedHead->setFont(bold);
    m_grid->addWidget(excludedHead, 0, 3 + static_cast<int>(users.size()));
    for (int r = 0; r < m_reporter->GetNumReports(); ++r) {
        const DesignReport* report = m_reporter->GetReport(r);
        const int row = r + 1;
        QLabel* swatch = new QLabel(m_gridHolder);
        swatch->setFixedSize(18, 18);
        swatch->setStyleSheet("QLabel { background-color : " + rgb(ReportColour(r)) + "}");
        m_grid->addWidget(swatch, row, 0);
        m_grid->addWidget(new QLabel(QString::fromStdString(report->GetName()) + ":", m_gridHolder), row, 1);
        QLabel* description = new QLabel(QString::fromStdString(report->GetScenarioDescription(scenario)), m_gridHolder);
        description->setWordWrap(true);
        m_grid->addWidget(description, row, 2);
        for (size_t u = 0; u < users.size(); ++u) {
            QLabel* cell = new QLabel(m_gridHolder);
            // A run that did not succeed shows "Failed" in bold red; otherwise the duration in %g
            // form, e.g. 12.5 gives "12.5 secs".
            if (report->HasSucceeded(scenario, users[u])) {
                cell->setText(QString::asprintf("%g", report->GetDuration(scenario, users[u])) + tr(" secs"));
            } else {
                cell->setText(tr("Failed"));
                cell->setStyleSheet("QLabel { color : rgb(200,0,0); font-weight : bold }");
            }
            m_grid->addWidget(cell, row, 3 + static_cast<int>(u));
        }
        m_grid->addWidget(new QLabel(ExcludedText(*report, scenario), m_gridHolder), row,
                          3 + static_cast<int>(users.size()));
    }
    // Only the description column takes spare width, so long descriptions wrap there.
    m_grid->setColumnStretch(2, 1);
}

QString DesignReporterWindow::ExcludedText(const DesignReport& report, const std::string& scenario)
{
    const DesignReport::ScenarioRuns* s = report.FindScenario(scenario);
    // A dash when the report has no runs for the scenario, no exclusion, or an exclusion over no
    // users.
    if (!s || !s->hasExclusion || s->exclusion.GetUsers() <= 0) return "-";
    double lower = 0.0, upper = 1.0;
    s->exclusion.GetInterval(lower, upper);
    // Shares are fractions printed as percent with one decimal: 0.3 gives "30.0".
    auto pct = [](double share) { return QString::number(share * 100.0, 'f', 1); };
    return pct(s->exclusion.GetExcludedShare()) + " % (" + pct(lower) + tr(" to ") + pct(upper) + " %)";
}

void DesignReporterWindow::redrawChart()
{
    m_chart->clear();
    m_causeChart->clear();
    const std::string scenario = currentScenario();
    // Charts are drawn only with reports and a selected scenario; otherwise both scenes stay empty
    // after clearing.
    if (m_reporter->GetNumReports() > 0 && !scenario.empty()) {
        std::vector<QColor> colours;
        // The charts get the same five colours as the grid's swatches, so a report's outline
        // matches its swatch.
        for (int i = 0; i < 5; ++i) colours.push_back(ReportColour(i));
        DesignRadarChart::Draw(*m_chart, *m_reporter, scenario, colours);
        DesignCauseChart::Draw(*m_causeChart, *m_reporter, scenario, colours);
    }
    fitChart();
}

void DesignReporterWindow::fitChart()
{
    // An empty scene is not fitted; KeepAspectRatio keeps the radar's circle from being stretched
    // into an ellipse.
    if (!m_chart->items().isEmpty()) m_view->fitInView(m_chart->sceneRect(), Qt::KeepAspectRatio);
    if (!m_causeChart->items().isEmpty()) m_causeView->fitInView(m_causeChart->sceneRect(), Qt::KeepAspectRatio);
}

bool DesignReporterWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A viewport resize refits because the views change size when the report grid grows or
    // shrinks, not only with the dialog; the event still goes on to QDialog.
    if ((watched == m_view->viewport() || watched == m_causeView->viewport()) && event->type() == QEvent::Resize)
        fitChart();
    return QDialog::eventFilter(watched, event);
}

void DesignReporterWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitChart();
}

void DesignReporterWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refits after the base class has handled the show, when the views have their laid-out sizes.
    fitChart();
}
