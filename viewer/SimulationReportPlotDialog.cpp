/*
 * Builds the comparison dialog from a report and chosen joint indices. Indices out of range are
 * dropped. One valid joint gives plots of per-instant statistics over time; two or more give plots
 * of series statistics across the joints plus a duration plot. Each plot gets one curve per user
 * through addCurve, and every curve is recorded under its user's index, so that buildUserBox,
 * called last, can connect each user's check box to all of that user's curves.
 */
#include "SimulationReportPlotDialog.h"

#include "JointScaleDraw.h"
#include "SimulationReportCurves.h"
#include "SimulationReportPlotCurve.h"
#include "SimulationReportPlotWidget.h"
#include "UserScaleDraw.h"

#include "DataUserStats.h"
#include "SimKernelObject.h"
#include "SimulationReport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <qwt_scale_engine.h>

namespace {
QColor colourOf(int userIndex)
{
    // The same table drives curves and check-box text, so a user keeps one colour everywhere in
    // the dialog.
    const SimulationReportCurves::Colour c = SimulationReportCurves::UserColour(userIndex);
    return QColor(c.r, c.g, c.b);
}
}  // namespace

SimulationReportPlotDialog::SimulationReportPlotDialog(SimulationReport* report, const std::vector<int>& joints,
                                                       QWidget* parent)
    : QDialog(parent), m_report(report)
{
    // Closing the dialog rejects it, which emits informParentOfRemoval so the report window can
    // drop it from its list.
    connect(this, &QDialog::rejected, this, &SimulationReportPlotDialog::informParentOfRemoval);
    m_grid = new QGridLayout(this);
    std::vector<std::string> names;
    const std::vector<std::string> all = report ? report->GetJointList() : std::vector<std::string>();
    for (int j : joints)
        if (j >= 0 && j < static_cast<int>(all.size())) names.push_back(all[static_cast<size_t>(j)]);
    // Sized to the report's users before any curve is added, so each user index can be used
    // directly.
    if (report) m_curvesOfUser.resize(static_cast<size_t>(report->GetNumUsers()));
    if (names.size() == 1) {
        buildOneJoint(names.front());
    } else if (names.size() >= 2) {
        buildSeveralJoints(names);
    } else {
        // With no valid joint the dialog holds only its title, and the error goes to the kernel
        // log.
        SimKernelObject::SimLogError("0592", "the report plot needs at least one joint of the report");
        setWindowTitle(tr("Simulation Report"));
    }
}

void SimulationReportPlotDialog::buildOneJoint(const std::string& joint)
{
    setWindowTitle(QString::fromStdString(joint));
    // The user list is taken by value; the curves keep their own copies of the points.
    const std::vector<DataUserStats*> users = m_report->GetUserList();
    std::vector<int> plotted;
    for (size_t u = 0; u < users.size(); ++u)
        if (!SimulationReportCurves::IsAverageUser(*users[u])) plotted.push_back(static_cast<int>(u));
    // Three plots per row: stat 4 goes to row 1, column 1, and the user box takes row 2 below
    // them.
    for (int stat = 0; stat < DataJointStats::eStatCount; ++stat) {
        auto* plot = new SimulationReportPlotWidget(tr(DataJointStats::s_vStatToStr[stat]),
                                                    tr(DataJointStats::s_vStatToUnit[stat]), tr("sec"), this);
        for (int u : plotted) {
            const DataUserStats& user = *users[static_cast<size_t>(u)];
            SimulationReportCurves::Points p;
            // A user without this joint gets no curve in this plot, so its check box has nothing
            // to toggle here.
            if (!SimulationReportCurves::InstantCurve(user, joint, stat, p)) continue;
            m_curvesOfUser[static_cast<size_t>(u)].push_back(
                plot->addCurve(QString::fromStdString(user.GetName()), colourOf(u), p.x, p.y, Qt::SolidLine));
        }
        // Replotted once after all curves are attached rather than once per curve.
        plot->replot();
        m_plots.push_back(plot);
        m_grid->addWidget(plot, stat / 3, stat % 3);
    }
    m_grid->addWidget(buildUserBox(plotted), 2, 0, 1, 3);
}

void SimulationReportPlotDialog::buildSeveralJoints(const std::vector<std::string>& joints)
{
    QStringList shortNames;
    for (const std::string& j : joints) shortNames << QString::fromStdString(SimulationReportCurves::ShortJointName(j));
    setWindowTitle(shortNames.join(", "));
    const std::vector<DataUserStats*> users = m_report->GetUserList();
    std::vector<int> all;
    for (size_t u = 0; u < users.size(); ++u) all.push_back(static_cast<int>(u));
    // Grid cell of each of the seven series plots; column 2 of rows 0 and 1 is left free for the
    // user box and the duration plot.
    static const int kCells[DataJointStatsSeries::eSeriesStatCount][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1},
                                                                           {2, 0}, {2, 1}, {2, 2}};
    const SimulationReportCurves::Range x = SimulationReportCurves::JointAxis(static_cast<int>(joints.size()));
    for (int stat = 0; stat < DataJointStatsSeries::eSeriesStatCount; ++stat) {
        auto* plot = new SimulationReportPlotWidget(tr(DataJointStatsSeries::s_vStatToStr[stat]),
                                                    tr(DataJointStatsSeries::s_vStatToUnit[stat]), QString(), this);
        // Labels name the joints at the integer x positions JointCurve uses; step 1 with no minor
        // ticks puts one tick at each joint.
        plot->setAxisScaleDraw(QwtPlot::xBottom, new JointScaleDraw(joints));
        plot->axisScaleDraw(QwtPlot::xBottom)->setLabelRotation(-30.0);
        plot->axisScaleDraw(QwtPlot::xBottom)->setLabelAlignment(Qt::AlignLeft | Qt::AlignBottom);
        plot->setAxisScale(QwtPlot::xBottom, x.from, x.to, 1.0);
        plot->setAxisMaxMinor(QwtPlot::xBottom, 0);
        for (int u : all) {
            const DataUserStats& user = *users[static_cast<size_t>(u)];
            // Every user, the average entry included, gets a curve here, since series statistics
            // exist for it.
            const SimulationReportCurves::Points p = SimulationReportCurves::JointCurve(user, joints, stat);
            m_curvesOfUser[static_cast<size_t>(u)].push_back(
                plot->addCurve(QString::fromStdString(user.GetName()), colourOf(u), p.x, p.y, Qt::DashLine));
        }
        plot->replot();
        m_plots.push_back(plot);
        m_grid->addWidget(plot, kCells[stat][0], kCells[stat][1]);
    }

    QStringList names;
    for (const DataUserStats* u : users) names << QString::fromStdString(u->GetName());
    // Each user is a horizontal bar six pixels wide, at a height equal to its index, from 0 to its
    // duration; the reversed left axis puts user 0 on top, and UserScaleDraw labels each height
    // with that user's name.
    m_durationPlot = new SimulationReportPlotWidget(tr("Duration"), QString(), tr("sec"), this);
    m_durationPlot->setAxisScaleDraw(QwtPlot::yLeft, new UserScaleDraw(names));
    const SimulationReportCurves::Range y = SimulationReportCurves::UserAxis(static_cast<int>(users.size()));
    m_durationPlot->setAxisScale(QwtPlot::yLeft, y.from, y.to, 1.0);
    m_durationPlot->setAxisMaxMinor(QwtPlot::yLeft, 0);
    const SimulationReportCurves::Range d = SimulationReportCurves::DurationAxis(users);
    // No step is given, so Qwt chooses the ticks for the duration axis.
    m_durationPlot->setAxisScale(QwtPlot::xBottom, d.from, d.to);
    for (int u : all) {
        const DataUserStats& user = *users[static_cast<size_t>(u)];
        const double h = static_cast<double>(u);
        m_curvesOfUser[static_cast<size_t>(u)].push_back(m_durationPlot->addCurve(
            QString::fromStdString(user.GetName()), colourOf(u), {0.0, user.GetDuration()}, {h, h}, Qt::SolidLine, 6));
    }
    m_durationPlot->replot();
    m_grid->addWidget(m_durationPlot, 1, 2);
    // Built only after every curve exists, because the check boxes connect to the curves already
    // recorded.
    m_grid->addWidget(buildUserBox(all), 0, 2);
}

QWidget* SimulationReportPlotDialog::buildUserBox(const std::vector<int>& users)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(tr("Activate/Deactivate users' curves:"), box));
    const std::vector<DataUserStats*> all = m_report->GetUserList();
    for (int u : users) {
        // The indices come from the same report user list, so they are in range here.
        auto* check = new QCheckBox(QString::fromStdString(all[static_cast<size_t>(u)]->GetName()), box);
        check->setChecked(true);
        const QColor c = colourOf(u);
        // Text is drawn in the user's curve colour, so the box doubles as a legend.
        check->setStyleSheet(QString("QCheckBox { color: rgb(%1, %2, %3); }").arg(c.red()).arg(c.green()).arg(c.blue()));
        for (SimulationReportPlotCurve* curve : m_curvesOfUser[static_cast<size_t>(u)])
            connect(check, &QCheckBox::toggled, curve, &SimulationReportPlotCurve::setVisible2);
        m_userBoxes.push_back(check);
        layout->addWidget(check);
    }
    // The stretch keeps the check boxes packed at the top.
    layout->addStretch(1);
    return box;
}
