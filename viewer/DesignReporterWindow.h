#pragma once

// Window comparing design reports for one scenario: a table of durations per
// design and virtual user model, and a radar chart of them.
#include <QColor>
#include <QDialog>

#include <memory>
#include <string>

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
};
