/*
 * Shows a session report's users and listed joints, and opens plot dialogs for the checked joints.
 * The constructor copies the given report into m_report. That copy later takes users merged from
 * report files chosen by the user, and each merge recomputes the average and refills both lists.
 * Each opened plot dialog is kept as a QPointer in m_plots; it is removed when it signals its
 * rejection, rejected together with the others when this window is rejected or closed, and deleted
 * with the window because it reads m_report. Messages and file choices go through dialogs().
 */
#include "SimulationReportWindow.h"

#include "SimulationReportCurves.h"
#include "SimulationReportPlotDialog.h"
#include "ViewerDialogs.h"

#include "DataUserStats.h"
#include "SimKernelObject.h"
#include "SimulationReport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

SimulationReportWindow::SimulationReportWindow(const SimulationReport* report, QWidget* parent,
                                               ViewerDialogs* dialogs)
    : QDialog(parent), m_dialogs(dialogs)
{
    setWindowTitle(tr("Simulation Report"));
    setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    auto* usersBox = new QGroupBox(tr("Users"), this);
    auto* usersLayout = new QVBoxLayout(usersBox);
    m_users = new QListWidget(usersBox);
    usersLayout->addWidget(m_users);
    auto* jointsBox = new QGroupBox(tr("Joints"), this);
    auto* jointsLayout = new QVBoxLayout(jointsBox);
    m_joints = new QListWidget(jointsBox);
    jointsLayout->addWidget(m_joints);
    layout->addWidget(usersBox, 1);
    layout->addWidget(jointsBox, 3);
    auto* buttons = new QHBoxLayout;
    m_show = new QPushButton(tr("Show"), this);
    m_load = new QPushButton(tr("Load User Info..."), this);
    m_close = new QPushButton(tr("Close"), this);
    m_show->setDefault(true);
    buttons->addWidget(m_show);
    buttons->addWidget(m_load);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    resize(440, 560);

    connect(m_show, &QPushButton::clicked, this, &SimulationReportWindow::onShow);
    connect(m_load, &QPushButton::clicked, this, &SimulationReportWindow::onAddUserInfo);
    connect(m_close, &QPushButton::clicked, this, &SimulationReportWindow::onClose);
    // Rejecting this window also closes every plot dialog it opened.
    connect(this, &QDialog::rejected, this, &SimulationReportWindow::closeAllPlotWindows);

    // Without a report, or with a report that has no users, both lists stay empty; users can still
    // be added later with Load User Info.
    if (!report) {
        SimKernelObject::SimLogError("0586", "the report window was given no report");
        return;
    }
    // The window works on its own copy, so merging users never changes the caller's report.
    m_report.reset(new SimulationReport(*report, true));
    if (m_report->GetNumUsers() == 0) {
        SimKernelObject::SimLogError("0587", "the report \"" + m_report->GetName() + "\" has no users");
        return;
    }
    fillUsers();
    fillJoints();
}

// Entries for dialogs already deleted are null QPointers, and deleting null does nothing, so only
// dialogs still open are destroyed.
SimulationReportWindow::~SimulationReportWindow()
{
    // The plot dialogs point at this window's report.
    for (const auto& p : m_plots) delete p.data();
}

ViewerDialogs* SimulationReportWindow::dialogs() const
{
    // Falls back to the default dialogs when none were passed in.
    return m_dialogs ? m_dialogs : QtViewerDialogs::Default();
}

std::unique_ptr<SimulationReport> SimulationReportWindow::LoadReportFile(const QString& path, QString& problem)
{
    problem.clear();
    // The path is handed to the loader in the local 8-bit encoding.
    std::unique_ptr<SimulationReport> report(new SimulationReport("loaded"));
    if (!report->LoadFromXmlFile(path.toLocal8Bit().toStdString())) {
        problem = tr("The session report file \"%1\" could not be read (missing, not XML or not a simulation "
                     "report).")
                      .arg(path);
        // On failure the caller gets null and problem names the path; on success problem stays
        // empty.
        return nullptr;
    }
    return report;
}

void SimulationReportWindow::ShowSkipped(const QString& path, const std::vector<std::string>& skipped)
{
    // Nothing is shown when every part was read.
    if (skipped.empty()) return;
    QStringList lines;
    for (const std::string& s : skipped) lines << QString::fromStdString(s);
    dialogs()->warningWithDetails(this, tr("Report partly read"),
                                  tr("%n part(s) of \"%1\" could not be read and were left out.", "",
                                     static_cast<int>(skipped.size()))
                                      .arg(path),
                                  lines.join("\n"));
}

std::vector<SimulationReportPlotDialog*> SimulationReportWindow::GetPlotDialogs() const
{
    std::vector<SimulationReportPlotDialog*> out;
    // Dialogs already destroyed are null and are left out.
    for (const auto& p : m_plots)
        if (p) out.push_back(p.data());
    return out;
}

void SimulationReportWindow::fillUsers()
{
    m_users->clear();
    if (!m_report) return;
    for (const DataUserStats* u : m_report->GetUserList()) m_users->addItem(QString::fromStdString(u->GetName()));
}

void SimulationReportWindow::fillJoints()
{
    // Keep what the user checked when users bring new joints.
    QSet<int> checked;
    // Checked joints are remembered by their index in the report's joint list, kept as item data,
    // not by row, since unlisted joints make rows and indices differ.
    for (int i = 0; i < m_joints->count(); ++i)
        if (m_joints->item(i)->checkState() == Qt::Checked) checked.insert(m_joints->item(i)->data(Qt::UserRole).toInt());
    m_joints->clear();
    if (!m_report) return;
    const std::vector<std::string> joints = m_report->GetJointList();
    for (size_t i = 0; i < joints.size(); ++i) {
        // Finger and toe joints get no row, but each listed row carries its report index, so
        // onShow passes report indices to the plot dialog.
        if (!SimulationReportCurves::IsListedJoint(joints[i])) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(joints[i]), m_joints);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Example: if report joint 5 was checked before new users brought extra joints, it is
        // checked again after the refill even if its row has moved.
        item->setCheckState(checked.contains(static_cast<int>(i)) ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
}

void SimulationReportWindow::onShow()
{
    std::vector<int> joints;
    for (int i = 0; i < m_joints->count(); ++i) {
        const QListWidgetItem* item = m_joints->item(i);
        if (item->checkState() != Qt::Checked) continue;
        const int index = item->data(Qt::UserRole).toInt();
        std::printf("%d\n", index);
        joints.push_back(index);
    }
    std::fflush(stdout);
    if (joints.empty()) {
        dialogs()->warning(this, tr("Select at least one joint element"),
                           tr("There are no joint elements selected. Select at least one joint element."));
        return;
    }
    // m_report is non-null here, because joint rows only exist after fillJoints ran with a report.
    auto* plot = new SimulationReportPlotDialog(m_report.get(), joints, this);
    // Deleted when closed, which turns its QPointer entry null.
    plot->setAttribute(Qt::WA_DeleteOnClose);
    plot->resize(joints.size() == 1 ? 1100 : 1150, joints.size() == 1 ? 680 : 820);
    // Lets the window drop this dialog from m_plots when it is rejected.
    connect(plot, &SimulationReportPlotDialog::informParentOfRemoval, this, &SimulationReportWindow::onPlotRemoved);
    m_plots.emplace_back(plot);
    plot->show();
}

void SimulationReportWindow::onPlotRemoved()
{
    QObject* gone = sender();
    // Removes the sender and any entries whose dialog is already deleted.
    m_plots.erase(std::remove_if(m_plots.begin(), m_plots.end(),
                                 [gone](const QPointer<SimulationReportPlotDialog>& p) { return !p || p == gone; }),
                  m_plots.end());
}

void SimulationReportWindow::closeAllPlotWindows()
{
    // Rejecting a plot removes it from the list, so walk a copy.
    const std::vector<QPointer<SimulationReportPlotDialog>> open = m_plots;
    for (const auto& p : open)
        if (p) p->reject();
    // Anything still listed, such as null entries, is dropped.
    m_plots.clear();
}

void SimulationReportWindow::onClose()
{
    closeAllPlotWindows();
    // Closing a visible dialog rejects it, which runs closeAllPlotWindows again; by then the list
    // is already empty.
    close();
}

void SimulationReportWindow::onAddUserInfo()
{
    const QString path =
        dialogs()->getOpenFileName(this, tr("Open Report File"), "./SimulationReports", tr("Report File (*.xml)"));
    // An empty path means the choice was cancelled.
    if (path.isEmpty()) return;
    QString problem;
    std::unique_ptr<SimulationReport> loaded = LoadReportFile(path, problem);
    if (!loaded) {
        dialogs()->warning(this, tr("Open Report File"), problem);
        return;
    }
    // A window opened without a report gets an empty one here, so users can be merged into it.
    if (!m_report) m_report.reset(new SimulationReport("merged"));
    int added = 0;
    for (const DataUserStats* u : loaded->GetUserList()) {
        // The file's own average is skipped; the average of the merged users is recomputed below.
        if (SimulationReportCurves::IsAverageUser(*u)) continue;
        // Each user is copied, because the loaded report is destroyed when this method returns.
        m_report->AddUserStats(new DataUserStats(*u));
        ++added;
    }
    if (added > 0) {
        // Lists are refilled only when users were added; fillJoints keeps the joints already
        // checked.
        m_report->ComputeAverage();
        fillUsers();
        fillJoints();
    }
    // Parts that could not be read are reported even when no user was added.
    ShowSkipped(path, loaded->GetSkipped());
    if (added == 0)
        dialogs()->information(this, tr("Load User Info"),
                               tr("\"%1\" holds no user besides the average; no user was added.").arg(path));
}
