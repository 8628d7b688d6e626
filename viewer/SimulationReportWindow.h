#pragma once

// The session report window: the users and joints of a report, users added
// from other saved reports, and plot dialogs for the checked joints.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class SimulationReport;
class SimulationReportPlotDialog;
class ViewerDialogs;

class SimulationReportWindow : public QDialog {
    Q_OBJECT
public:
    // Keeps its own deep copy of the report (none when it is null). Boxes and
    // file dialogs go through 'dialogs' (the real ones when null).
    explicit SimulationReportWindow(const SimulationReport* report, QWidget* parent = nullptr,
                                    ViewerDialogs* dialogs = nullptr);
    ~SimulationReportWindow() override;

    // Reads a saved session report; null when the file cannot be read, with
    // 'problem' naming the file. What the file held but could not be used is
    // in the report's GetSkipped().
    static std::unique_ptr<SimulationReport> LoadReportFile(const QString& path, QString& problem);
    // Tells the user which parts of 'path' were left out (nothing when none).
    void ShowSkipped(const QString& path, const std::vector<std::string>& skipped);

    const SimulationReport* GetReport() const { return m_report.get(); }
    QListWidget* GetUserList() const { return m_users; }
    QListWidget* GetJointList() const { return m_joints; }
    QPushButton* GetShowButton() const { return m_show; }
    QPushButton* GetLoadButton() const { return m_load; }
    QPushButton* GetCloseButton() const { return m_close; }
    // The plot dialogs open now.
    std::vector<SimulationReportPlotDialog*> GetPlotDialogs() const;

public slots:
    void onShow();
    void onClose();
    void closeAllPlotWindows();
    void onAddUserInfo();

private slots:
    void onPlotRemoved();

private:
    void fillUsers();
    void fillJoints();
    ViewerDialogs* dialogs() const;

    std::unique_ptr<SimulationReport> m_report;
    ViewerDialogs* m_dialogs;
    QListWidget* m_users = nullptr;
    QListWidget* m_joints = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_close = nullptr;
    std::vector<QPointer<SimulationReportPlotDialog>> m_plots;
};
