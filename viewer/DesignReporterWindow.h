#pragma once

// Window comparing design reports for one scenario: a table of durations per
// design and virtual user model, and a radar chart of them.
#include <QColor>
#include <QDialog>
#include <QString>

#include <memory>
#include <string>

class DesignReport;
class DesignReporter;
class QAction;
class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QGridLayout;
class QGroupBox;
class QWidget;
class ViewerDialogs;

class DesignReporterWindow : public QDialog {
    Q_OBJECT
public:
    explicit DesignReporterWindow(QWidget* parent = nullptr);
    ~DesignReporterWindow() override;

    void SetDialogs(ViewerDialogs* dialogs) { m_dialogs = dialogs; }
    DesignReporter* GetReporter() const { return m_reporter.get(); }
    // The colour of the report at 'index' (five colours, cycled).
    static QColor ReportColour(int index);

    QComboBox* GetScenarioCombo() const { return m_scenarioCombo; }
    QGroupBox* GetReportsArea() const { return m_reportsBox; }
    // The grid of the reports area (null when no report is loaded).
    QGridLayout* GetReportGrid() const { return m_grid; }
    QGraphicsView* GetChartView() const { return m_view; }
    QGraphicsScene* GetChartScene() const { return m_chart; }
    // The bar chart of the causes of failure, beside the radar.
    QGraphicsView* GetCauseView() const { return m_causeView; }
    QGraphicsScene* GetCauseScene() const { return m_causeChart; }
    // The grid cell of a design's excluded share: "30.0 % (10.8 to 60.3 %)"
    // of its population summary for the scenario, "-" without one.
    static QString ExcludedText(const DesignReport& report, const std::string& scenario);
    QAction* GetOpenAction() const { return m_openAction; }
    QAction* GetCloseAllAction() const { return m_closeAllAction; }
    // Loads the files as "Open Design Report(s)..." does; false when any did not load.
    bool OpenReports(const QStringList& files);

public slots:
    void slot_onOpenDesignReport();
    void slot_onCloseAllReports();
    void slot_onChangeScenarioIdx(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ViewerDialogs* dialogs() const;
    void rebuild();
    void redrawGrid();
    void redrawChart();
    void fitChart();
    std::string currentScenario() const;

    std::unique_ptr<DesignReporter> m_reporter;
    ViewerDialogs* m_dialogs = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_closeAllAction = nullptr;
    QComboBox* m_scenarioCombo = nullptr;
    QGroupBox* m_reportsBox = nullptr;
    QWidget* m_gridHolder = nullptr;
    QGridLayout* m_grid = nullptr;
    QGraphicsView* m_view = nullptr;
    QGraphicsScene* m_chart = nullptr;
    QGraphicsView* m_causeView = nullptr;
    QGraphicsScene* m_causeChart = nullptr;
};
