#pragma once

// Plots comparing the users of a session report. For one joint: its six
// per-instant statistics over time, one curve per user. For several joints:
// the seven series statistics across the joints and each user's duration.
// A check box per user shows and hides that user's curves.
#include <QDialog>

#include <vector>

class QCheckBox;
class QGridLayout;
class QWidget;
class SimulationReport;
class SimulationReportPlotCurve;
class SimulationReportPlotWidget;

class SimulationReportPlotDialog : public QDialog {
    Q_OBJECT
public:
    // 'joints' are indices into the report's joint list; the report must
    // outlive the dialog.
    SimulationReportPlotDialog(SimulationReport* report, const std::vector<int>& joints, QWidget* parent = nullptr);

    const std::vector<SimulationReportPlotWidget*>& GetPlots() const { return m_plots; }
    // Null unless the dialog compares several joints.
    SimulationReportPlotWidget* GetDurationPlot() const { return m_durationPlot; }
    const std::vector<QCheckBox*>& GetUserCheckBoxes() const { return m_userBoxes; }

signals:
    // Emitted when the dialog is rejected (closed).
    void informParentOfRemoval();

private:
    void buildOneJoint(const std::string& joint);
    void buildSeveralJoints(const std::vector<std::string>& joints);
    // The label and one check box per user, wired to that user's curves.
    QWidget* buildUserBox(const std::vector<int>& users);

    SimulationReport* m_report;
    QGridLayout* m_grid = nullptr;
    std::vector<SimulationReportPlotWidget*> m_plots;
    SimulationReportPlotWidget* m_durationPlot = nullptr;
    std::vector<QCheckBox*> m_userBoxes;
    // Per user index in the report, the curves drawn for it.
    std::vector<std::vector<SimulationReportPlotCurve*>> m_curvesOfUser;
};
