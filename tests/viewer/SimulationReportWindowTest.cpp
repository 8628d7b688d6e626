// The session report window and its plots on a small hand-written report.
//
// Users (in file order): Alice (index 0), Bob (1), the file's Average (2).
// Joint list (union in first-seen order): 0 RightElbow_joint,
// 1 RightShoulder_joint, 2 MiddleTorso_joint, 3 LeftMiddle1_joint,
// 4 RightIndex1_joint; the window lists 0, 1 and 2 (a torso joint named
// "Middle" stays, finger joints go).
#include "ViewerTestSupport.h"

#include "JointScaleDraw.h"
#include "MainWindow.h"
#include "SimulationReportCurves.h"
#include "SimulationReportPlotCurve.h"
#include "SimulationReportPlotDialog.h"
#include "SimulationReportPlotWidget.h"
#include "SimulationReportWindow.h"
#include "UserScaleDraw.h"

#include "DataUserStats.h"
#include "SimKernelObject.h"
#include "SimulationReport.h"

#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each Joint element has a seven-number stats attribute and, optionally, sample lines of seven
// columns whose first column is the time in seconds. Alice's elbow has three samples over 1 s and
// Bob's has two over 2 s. The Average user carries only stats, so it can appear in joint
// comparisons but never in the over-time plots.
const char* const kReport =
    "<SimulationReport name='hand'>\n"
    "<User name='Alice' duration='1.0'>\n"
    "<Joint name='RightElbow_joint' stats='10 20 5 8 40 2.5 6'>\n"
    "0 0 0 0 10 2 70\n"
    "0.5 10 20 0 25 2.5 60\n"
    "1.0 20 20 0 40 3 50\n"
    "</Joint>\n"
    "<Joint name='RightShoulder_joint' stats='1 2 3 4 5 6 7'/>\n"
    "<Joint name='MiddleTorso_joint' stats='0 0 0 0 0 0 0'/>\n"
    "<Joint name='LeftMiddle1_joint' stats='0 0 0 0 0 0 0'/>\n"
    "</User>\n"
    "<User name='Bob' duration='2.0'>\n"
    "<Joint name='RightElbow_joint' stats='4 8 2 4 16 1 3'>\n"
    "0 0 0 0 4 1 80\n"
    "2.0 8 4 0 16 1 72\n"
    "</Joint>\n"
    "<Joint name='RightShoulder_joint' stats='30 45 10 15 50 12 20'/>\n"
    "<Joint name='RightIndex1_joint' stats='1 1 1 1 1 1 1'/>\n"
    "</User>\n"
    "<User name='Average' duration='1.5' average='true'>\n"
    "<Joint name='RightElbow_joint' stats='7 14 3.5 6 28 1.75 4.5'/>\n"
    "</User>\n"
    "</SimulationReport>\n";

std::unique_ptr<SimulationReport> handReport()
{
    // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
    // void; a failed parse is recorded and the half-loaded report is still returned.
    std::unique_ptr<SimulationReport> r(new SimulationReport("x"));
    EXPECT_TRUE(r->LoadFromXmlString(kReport));
    return r;
}

// Gathers the x of every sample of a Qwt curve into a vector, so a whole series can be checked
// with one EXPECT_EQ against a literal list.
std::vector<double> xs(const QwtPlotCurve* c)
{
    std::vector<double> out;
    for (size_t i = 0; i < c->dataSize(); ++i) out.push_back(c->sample(static_cast<int>(i)).x());
    return out;
}
// Same as xs for the y coordinates; together they let a test compare both axes of a plotted
// series.
std::vector<double> ys(const QwtPlotCurve* c)
{
    std::vector<double> out;
    for (size_t i = 0; i < c->dataSize(); ++i) out.push_back(c->sample(static_cast<int>(i)).y());
    return out;
}

// Exact matching means "RightElbow_joint" cannot also hit a longer name. A fatal failure here ends
// only this helper, so the calling test goes on with nothing checked.
void checkItem(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    found[0]->setCheckState(Qt::Checked);
}

// Processes pending deferred deletes at once. The close tests depend on this, because a QPointer
// to a closed plot dialog only becomes null once that deletion has actually run.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------- curves

TEST(ReportCurves, ColourTableRepeatsEveryTenUsers)
{
    // Expected RGB per user index. Indices 10, 13 and 29 give the same colours as 0, 3 and 9,
    // which shows the table wraps modulo ten rather than running out.
    struct {
        int index, r, g, b;
    } cases[] = {{0, 0, 0, 0},       {1, 255, 0, 0},     {2, 0, 255, 0},   {3, 0, 0, 255},  {4, 255, 0, 255},
                 {5, 127, 127, 127}, {6, 127, 0, 0},     {7, 0, 127, 0},   {8, 0, 0, 127},  {9, 127, 0, 127},
                 {10, 0, 0, 0},      {13, 0, 0, 255},    {29, 127, 0, 127}};
    for (const auto& c : cases) {
        const SimulationReportCurves::Colour col = SimulationReportCurves::UserColour(c.index);
        EXPECT_EQ(col.r, c.r) << c.index;
        EXPECT_EQ(col.g, c.g) << c.index;
        EXPECT_EQ(col.b, c.b) << c.index;
    }
}

TEST(ReportCurves, FingerAndToeJointsAreNotListed)
{
    // LeftMiddle1 is dropped while MiddleTorso stays, so "Middle" alone does not exclude a joint.
    // LowerTorso shows that other body joints are kept.
    struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"RightElbow_joint", true},   {"MiddleTorso_joint", true}, {"LeftMiddle1_joint", false},
        {"RightIndex2_joint", false}, {"LeftRing1_joint", false},  {"RightPinky3_joint", false},
        {"LeftThumb1_joint", false},  {"RightToe_joint", false},   {"LowerTorso_joint", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SimulationReportCurves::IsListedJoint(c.name), c.listed) << c.name;
    // A trailing "_joint" is cut off; a name without it is returned unchanged, and the bare
    // "_joint" stays whole instead of becoming empty.
    EXPECT_EQ(SimulationReportCurves::ShortJointName("RightElbow_joint"), "RightElbow");
    EXPECT_EQ(SimulationReportCurves::ShortJointName("Neck"), "Neck");
    EXPECT_EQ(SimulationReportCurves::ShortJointName("_joint"), "_joint");
}

TEST(ReportCurves, InstantCurvesAreTheRecordedValuesOverTime)
{
    const auto r = handReport();
    const DataUserStats& alice = *r->GetUserStats(0);
    // p is reused across calls, and a failed lookup leaves it cleared (p.x empty below), so stale
    // points from an earlier call never survive.
    SimulationReportCurves::Points p;
    // Angle (column 1 of the sample lines) at 0, 0.5, 1.0 s.
    ASSERT_TRUE(SimulationReportCurves::InstantCurve(alice, "RightElbow_joint", DataJointStats::eAngle, p));
    EXPECT_EQ(p.x, (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(p.y, (std::vector<double>{0.0, 10.0, 20.0}));
    // Gravity torque (column 5): 2, 2.5, 3 N m.
    ASSERT_TRUE(SimulationReportCurves::InstantCurve(alice, "RightElbow_joint", DataJointStats::eGravityTorque, p));
    EXPECT_EQ(p.y, (std::vector<double>{2.0, 2.5, 3.0}));
    // Distance to limit (column 6): 70, 60, 50 degrees.
    ASSERT_TRUE(SimulationReportCurves::InstantCurve(alice, "RightElbow_joint", DataJointStats::eDistanceToLimit, p));
    EXPECT_EQ(p.y, (std::vector<double>{70.0, 60.0, 50.0}));
    // Alice has no RightIndex1_joint, so no curve is produced. Statistic 6 is rejected below
    // because the over-time statistics are numbered 0 to 5.
    EXPECT_FALSE(SimulationReportCurves::InstantCurve(alice, "RightIndex1_joint", 0, p));
    EXPECT_TRUE(p.x.empty());
    EXPECT_FALSE(SimulationReportCurves::InstantCurve(alice, "RightElbow_joint", 6, p));
}

TEST(ReportCurves, JointCurvesSkipJointsAUserLacks)
{
    const auto r = handReport();
    // A joint's place in this list is its x position, so 0, 1, 2. Bob has no MiddleTorso_joint, so
    // his curve simply ends after two points.
    const std::vector<std::string> joints = {"RightElbow_joint", "RightShoulder_joint", "MiddleTorso_joint"};
    // Max Angle (series statistic 1): Alice 20, 2, 0; Bob 8, 45 and no torso.
    const auto alice = SimulationReportCurves::JointCurve(*r->GetUserStats(0), joints, 1);
    EXPECT_EQ(alice.x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(alice.y, (std::vector<double>{20, 2, 0}));
    const auto bob = SimulationReportCurves::JointCurve(*r->GetUserStats(1), joints, 1);
    EXPECT_EQ(bob.x, (std::vector<double>{0, 1}));
    EXPECT_EQ(bob.y, (std::vector<double>{8, 45}));
    // Series statistics run from 0 to 6, so index 7 gives no points at all.
    EXPECT_TRUE(SimulationReportCurves::JointCurve(*r->GetUserStats(1), joints, 7).x.empty());
}

TEST(ReportCurves, AxesOfTheComparison)
{
    const auto r = handReport();
    // Durations 1.0, 2.0, 1.5: the bottom axis runs to 1.1 * 2.0 = 2.2.
    const auto d = SimulationReportCurves::DurationAxis(r->GetUserList());
    EXPECT_DOUBLE_EQ(d.from, 0.0);
    EXPECT_DOUBLE_EQ(d.to, 2.2);
    // Three users: from 3 - 0.2 = 2.8 down to -0.8.
    const auto u = SimulationReportCurves::UserAxis(3);
    EXPECT_DOUBLE_EQ(u.from, 2.8);
    EXPECT_DOUBLE_EQ(u.to, -0.8);
    // Four joints at 0..3, from -0.1 to 3.1.
    const auto j = SimulationReportCurves::JointAxis(4);
    EXPECT_DOUBLE_EQ(j.from, -0.1);
    EXPECT_DOUBLE_EQ(j.to, 3.1);
    // With no users there is no longest duration, and the axis falls back to 0..1.
    EXPECT_DOUBLE_EQ(SimulationReportCurves::DurationAxis({}).to, 1.0);
}

TEST(ReportCurves, ScaleDrawsNameWholeNumbersOnly)
{
    // Labels appear only at whole-number positions that index the name list; 0.5, 2.0 and -1.0 get
    // empty text, so ticks between or past users stay blank.
    const UserScaleDraw users({"Alice", "Bob"});
    EXPECT_EQ(users.label(0.0).text(), "Alice");
    EXPECT_EQ(users.label(1.0).text(), "Bob");
    EXPECT_TRUE(users.label(0.5).text().isEmpty());
    EXPECT_TRUE(users.label(2.0).text().isEmpty());
    EXPECT_TRUE(users.label(-1.0).text().isEmpty());
    // Session user names lose the scene's folders and break before the model.
    const UserScaleDraw session({"Data/SceneModels/Kitchen + NormalUser", "C:\\Scenes\\Bath + Old + Tired"});
    EXPECT_EQ(session.label(0.0).text(), "Kitchen\n+ NormalUser");
    EXPECT_EQ(session.label(1.0).text(), "Bath\n+ Old + Tired");
    // A scene part consisting only of a separator is kept as it is rather than emptied.
    EXPECT_EQ(UserScaleDraw::ShortLabel("/ + x"), "/\n+ x");
    const JointScaleDraw joints({"RightElbow_joint", "Neck"});
    EXPECT_EQ(joints.label(0.0).text(), "RightElbow");
    EXPECT_EQ(joints.label(1.0).text(), "Neck");
    EXPECT_TRUE(joints.label(-0.1).text().isEmpty());
}

// ---------------------------------------------------------------- window

class ReportWindowFixture : public ::testing::Test {
protected:
    // Every test gets a freshly loaded report and a window built from it, with recording dialogs
    // standing in for message and file boxes.
    void SetUp() override
    {
        report = handReport();
        window.reset(new SimulationReportWindow(report.get(), nullptr, &dialogs));
    }
    // Writes text into the temporary folder and returns its path, which the tests hand to
    // dialogs.nextFile as the file the Load button will receive.
    QString writeReport(const char* name, const std::string& text)
    {
        const QString path = tmp.filePath(name);
        testsupport::writeFile(path.toStdString(), text);
        return path;
    }

    // Members are destroyed in reverse order, so the window goes first, while the dialogs it was
    // given and the temporary folder still exist.
    QTemporaryDir tmp;
    RecordingDialogs dialogs;
    std::unique_ptr<SimulationReport> report;
    std::unique_ptr<SimulationReportWindow> window;
};

TEST_F(ReportWindowFixture, ListsUsersAndFilteredJointsWithTheirIndices)
{
    EXPECT_EQ(window->windowTitle(), "Simulation Report");
    EXPECT_EQ(window->minimumWidth(), 300);
    QListWidget* users = window->GetUserList();
    ASSERT_EQ(users->count(), 3);
    EXPECT_EQ(users->item(0)->text(), "Alice");
    EXPECT_EQ(users->item(1)->text(), "Bob");
    EXPECT_EQ(users->item(2)->text(), "Average");
    QListWidget* joints = window->GetJointList();
    const QStringList names = {"RightElbow_joint", "RightShoulder_joint", "MiddleTorso_joint"};
    ASSERT_EQ(joints->count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(joints->item(i)->text(), names[i]);
        // UserRole holds the joint's index in the report's joint union, not its row. Here they
        // agree because the two dropped finger joints come last in the union.
        EXPECT_EQ(joints->item(i)->data(Qt::UserRole).toInt(), i);
        EXPECT_EQ(joints->item(i)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(window->GetShowButton()->text(), "Show");
    EXPECT_EQ(window->GetLoadButton()->text(), "Load User Info...");
    EXPECT_EQ(window->GetCloseButton()->text(), "Close");
    // The window keeps its own copy.
    EXPECT_NE(window->GetReport(), report.get());
}

TEST_F(ReportWindowFixture, ShowWithNoJointAsksForOneAndOpensNothing)
{
    // No joint is checked, so Show only warns through the dialogs.
    window->GetShowButton()->click();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0], "warning|Select at least one joint element|There are no joint elements selected. "
                              "Select at least one joint element.");
    EXPECT_TRUE(window->GetPlotDialogs().empty());
}

TEST_F(ReportWindowFixture, OneJointPlotsSixStatisticsOverTime)
{
    // With a single joint the dialog plots the six over-time statistics and has no duration plot.
    checkItem(window->GetJointList(), "RightElbow_joint");
    window->GetShowButton()->click();
    ASSERT_EQ(window->GetPlotDialogs().size(), 1u);
    SimulationReportPlotDialog* d = window->GetPlotDialogs()[0];
    EXPECT_EQ(d->windowTitle(), "RightElbow_joint");
    EXPECT_FALSE(d->isModal());
    // The layout keeps three plots of at least 260 pixels side by side.
    d->layout()->activate();
    EXPECT_GE(d->minimumSize().width(), 3 * 260);
    EXPECT_GE(d->minimumSize().height(), 2 * 180);
    ASSERT_EQ(d->GetPlots().size(), 6u);
    EXPECT_EQ(d->GetDurationPlot(), nullptr);
    for (int s = 0; s < 6; ++s) {
        const SimulationReportPlotWidget* p = d->GetPlots()[static_cast<size_t>(s)];
        EXPECT_EQ(p->title().text(), DataJointStats::s_vStatToStr[s]);
        EXPECT_EQ(p->axisTitle(QwtPlot::yLeft).text(), DataJointStats::s_vStatToUnit[s]);
        EXPECT_EQ(p->axisTitle(QwtPlot::xBottom).text(), "sec");
        // Alice and Bob; the average has no instants and gets no curve.
        ASSERT_EQ(p->curves().size(), 2u) << s;
        EXPECT_EQ(p->curves()[0]->title().text(), "Alice");
        EXPECT_EQ(p->curves()[1]->title().text(), "Bob");
        EXPECT_EQ(p->curves()[0]->pen().color(), QColor(0, 0, 0));
        EXPECT_EQ(p->curves()[1]->pen().color(), QColor(255, 0, 0));
        EXPECT_EQ(p->curves()[0]->pen().width(), 2);
        EXPECT_EQ(p->curves()[0]->pen().style(), Qt::SolidLine);
    }
    // Angular velocity of Bob: 0 then 4 deg/s at 0 and 2 s.
    const QwtPlotCurve* bobSpeed = d->GetPlots()[1]->curves()[1];
    EXPECT_EQ(xs(bobSpeed), (std::vector<double>{0.0, 2.0}));
    EXPECT_EQ(ys(bobSpeed), (std::vector<double>{0.0, 4.0}));
    // Range used of Alice: 10, 25, 40 %.
    EXPECT_EQ(ys(d->GetPlots()[3]->curves()[0]), (std::vector<double>{10.0, 25.0, 40.0}));

    // Only two boxes, because the Average user has no curve in this dialog.
    ASSERT_EQ(d->GetUserCheckBoxes().size(), 2u);
    QCheckBox* bob = d->GetUserCheckBoxes()[1];
    EXPECT_EQ(bob->text(), "Bob");
    // Unchecking Bob hides his curve in every one of the six plots, and checking again shows it
    // once more.
    bob->setChecked(false);
    for (const SimulationReportPlotWidget* p : d->GetPlots()) {
        EXPECT_TRUE(p->curves()[0]->isVisible());
        EXPECT_FALSE(p->curves()[1]->isVisible());
    }
    bob->setChecked(true);
    EXPECT_TRUE(d->GetPlots()[5]->curves()[1]->isVisible());
}

TEST_F(ReportWindowFixture, SeveralJointsCompareSeriesStatisticsAndDurations)
{
    // Two or more joints switch the dialog to the seven series statistics, with one dashed curve
    // per user, the Average included.
    checkItem(window->GetJointList(), "RightElbow_joint");
    checkItem(window->GetJointList(), "RightShoulder_joint");
    window->GetShowButton()->click();
    ASSERT_EQ(window->GetPlotDialogs().size(), 1u);
    SimulationReportPlotDialog* d = window->GetPlotDialogs()[0];
    ASSERT_EQ(d->GetPlots().size(), 7u);
    for (int s = 0; s < 7; ++s) {
        const SimulationReportPlotWidget* p = d->GetPlots()[static_cast<size_t>(s)];
        EXPECT_EQ(p->title().text(), DataJointStatsSeries::s_vStatToStr[s]);
        EXPECT_EQ(p->axisTitle(QwtPlot::yLeft).text(), DataJointStatsSeries::s_vStatToUnit[s]);
        // Three curves per plot, the third green as UserColour(2). The x bounds -0.1 and 1.1 are
        // JointAxis(2).
        ASSERT_EQ(p->curves().size(), 3u);
        EXPECT_EQ(p->curves()[2]->pen().color(), QColor(0, 255, 0));
        EXPECT_EQ(p->curves()[0]->pen().style(), Qt::DashLine);
        const QwtScaleDiv& div = p->axisScaleDiv(QwtPlot::xBottom);
        EXPECT_DOUBLE_EQ(div.lowerBound(), -0.1);
        EXPECT_DOUBLE_EQ(div.upperBound(), 1.1);
    }
    // Mean gravity torque (statistic 5): Alice 2.5 and 6, Bob 1 and 12, the
    // file's average only at the elbow, 1.75.
    const SimulationReportPlotWidget* torque = d->GetPlots()[5];
    EXPECT_EQ(ys(torque->curves()[0]), (std::vector<double>{2.5, 6.0}));
    EXPECT_EQ(ys(torque->curves()[1]), (std::vector<double>{1.0, 12.0}));
    EXPECT_EQ(xs(torque->curves()[2]), (std::vector<double>{0.0}));
    EXPECT_EQ(ys(torque->curves()[2]), (std::vector<double>{1.75}));

    // The duration plot draws each user as a horizontal segment from 0 to that user's duration, at
    // a height equal to the user's index.
    const SimulationReportPlotWidget* duration = d->GetDurationPlot();
    ASSERT_NE(duration, nullptr);
    EXPECT_EQ(duration->title().text(), "Duration");
    EXPECT_EQ(duration->axisTitle(QwtPlot::xBottom).text(), "sec");
    ASSERT_EQ(duration->curves().size(), 3u);
    // Bob: a segment from 0 to 2 s at height 1.
    EXPECT_EQ(xs(duration->curves()[1]), (std::vector<double>{0.0, 2.0}));
    EXPECT_EQ(ys(duration->curves()[1]), (std::vector<double>{1.0, 1.0}));
    // The axes are DurationAxis of the three users (1.1 * 2.0 = 2.2) and UserAxis(3), which runs
    // from 2.8 to -0.8 in reverse.
    EXPECT_DOUBLE_EQ(duration->axisScaleDiv(QwtPlot::xBottom).upperBound(), 2.2);
    EXPECT_DOUBLE_EQ(duration->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 2.8);
    EXPECT_DOUBLE_EQ(duration->axisScaleDiv(QwtPlot::yLeft).upperBound(), -0.8);

    // One box per user, each wired to its eight curves.
    ASSERT_EQ(d->GetUserCheckBoxes().size(), 3u);
    // Unchecking Alice hides her duration segment and her series curves, while Bob's curves stay
    // visible.
    d->GetUserCheckBoxes()[0]->setChecked(false);
    EXPECT_FALSE(duration->curves()[0]->isVisible());
    EXPECT_FALSE(d->GetPlots()[6]->curves()[0]->isVisible());
    EXPECT_TRUE(d->GetPlots()[6]->curves()[1]->isVisible());
}

TEST_F(ReportWindowFixture, ClosingTheWindowClosesItsPlots)
{
    checkItem(window->GetJointList(), "RightElbow_joint");
    // Each click opens a new dialog, even when the selection is the same.
    window->GetShowButton()->click();
    window->GetShowButton()->click();
    ASSERT_EQ(window->GetPlotDialogs().size(), 2u);
    QPointer<SimulationReportPlotDialog> a = window->GetPlotDialogs()[0];
    QPointer<SimulationReportPlotDialog> b = window->GetPlotDialogs()[1];
    EXPECT_TRUE(a->isVisible());
    // Closing one plot drops it from the window's list.
    a->close();
    flushDeletes();
    EXPECT_TRUE(a.isNull());
    ASSERT_EQ(window->GetPlotDialogs().size(), 1u);
    // The window is shown first, so that isVisible turning false below shows the Close button hid
    // it.
    window->show();
    // Close also closes the remaining plot, and the window's list ends up empty.
    window->GetCloseButton()->click();
    flushDeletes();
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(window->GetPlotDialogs().empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ReportWindowFixture, RejectingTheWindowClosesItsPlots)
{
    checkItem(window->GetJointList(), "RightShoulder_joint");
    checkItem(window->GetJointList(), "MiddleTorso_joint");
    window->GetShowButton()->click();
    QPointer<SimulationReportPlotDialog> p = window->GetPlotDialogs().at(0);
    // Reject, the path taken by Escape, closes open plots just as Close does.
    window->reject();
    flushDeletes();
    EXPECT_TRUE(p.isNull());
}

TEST_F(ReportWindowFixture, MergingAReportWithOnlyAnAverageAddsNoUser)
{
    // A file with nothing but an Average user adds no one; the dialogs log the open request and
    // then an information box naming the file.
    dialogs.nextFile = writeReport("avg.xml", "<SimulationReport name='a'><User name='Average' duration='9' "
                                              "average='true'/></SimulationReport>");
    window->GetLoadButton()->click();
    ASSERT_EQ(dialogs.log.size(), 2) << dialogs.log.join("\n").toStdString();
    EXPECT_EQ(dialogs.log[0], "open|Open Report File|./SimulationReports|Report File (*.xml)");
    EXPECT_TRUE(dialogs.log[1].startsWith("information|Load User Info|"));
    EXPECT_TRUE(dialogs.log[1].contains(dialogs.nextFile));
    EXPECT_EQ(window->GetUserList()->count(), 3);
    // The file's average (duration 1.5) is untouched.
    EXPECT_DOUBLE_EQ(window->GetReport()->GetUserStats(2)->GetDuration(), 1.5);
}

TEST_F(ReportWindowFixture, MergingAddsUsersAndRecomputesTheAverage)
{
    // The elbow is checked before the merge so the test can show that a check survives the list
    // being rebuilt.
    window->GetJointList()->item(0)->setCheckState(Qt::Checked);
    dialogs.nextFile = writeReport("carol.xml", "<SimulationReport name='c'>"
                                                "<User name='Carol' duration='3'>"
                                                "<Joint name='RightElbow_joint' stats='1 2 3 4 5 6 7'/>"
                                                "<Joint name='LeftKnee_joint' stats='2 2 2 2 2 2 2'/></User>"
                                                "<User name='Average' duration='3' average='true'/>"
                                                "</SimulationReport>");
    window->GetLoadButton()->click();
    // On a successful merge only the open request is logged, with no message box.
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.log.join("\n").toStdString();
    QListWidget* users = window->GetUserList();
    ASSERT_EQ(users->count(), 4);
    EXPECT_EQ(users->item(2)->text(), "Carol");
    EXPECT_EQ(users->item(3)->text(), "Average");
    // The Average moves to the end and is recomputed over the real users only. Carol's file's own
    // Average is not taken in, and joints are averaged over the users that have them.
    const DataUserStats* avg = window->GetReport()->GetUserStats(3);
    ASSERT_TRUE(avg->IsAverage());
    // Durations (1 + 2 + 3) / 3 = 2; elbow mean angle (10 + 4 + 1) / 3 = 5;
    // shoulder mean angle from Alice and Bob only, (1 + 30) / 2 = 15.5.
    EXPECT_DOUBLE_EQ(avg->GetDuration(), 2.0);
    EXPECT_DOUBLE_EQ(avg->GetJointStats("RightElbow_joint")->GetStat(0), 5.0);
    EXPECT_DOUBLE_EQ(avg->GetJointStats("RightShoulder_joint")->GetStat(0), 15.5);
    // Carol's new joint is listed last; the elbow stays checked.
    QListWidget* joints = window->GetJointList();
    ASSERT_EQ(joints->count(), 4);
    EXPECT_EQ(joints->item(3)->text(), "LeftKnee_joint");
    // LeftKnee_joint is number 5 in the union (kReport's five joints come first), while it sits in
    // row 3, which shows that UserRole is the union index.
    EXPECT_EQ(joints->item(3)->data(Qt::UserRole).toInt(), 5);
    EXPECT_EQ(joints->item(0)->checkState(), Qt::Checked);
}

TEST_F(ReportWindowFixture, MergingADamagedReportSaysWhatWasSkipped)
{
    dialogs.nextFile = writeReport("bad.xml", "<SimulationReport name='c'><User name='Dan' duration='1'>"
                                              "<Joint name='RightElbow_joint' stats='1 2'/>"
                                              "<Joint name='RightWrist_joint' stats='1 2 3 4 5 6 7'/></User>"
                                              "</SimulationReport>");
    window->GetLoadButton()->click();
    ASSERT_EQ(dialogs.log.size(), 2) << dialogs.log.join("\n").toStdString();
    // A joint whose stats attribute has only two numbers is skipped and reported; Dan is still
    // added with the joint that did parse.
    EXPECT_TRUE(dialogs.log[1].startsWith("warning|Report partly read|1 part(s) of \"" + dialogs.nextFile));
    EXPECT_TRUE(dialogs.log[1].contains("joint \"RightElbow_joint\" of \"Dan\": it needs seven statistics"));
    EXPECT_EQ(window->GetUserList()->count(), 4);   // Dan came, with his wrist only

    dialogs.log.clear();
    // A file that cannot be parsed at all gives the open warning and leaves the users as they
    // were.
    dialogs.nextFile = writeReport("garbage.xml", "\x01\x02garbage<<");
    window->GetLoadButton()->click();
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(dialogs.log[1].startsWith("warning|Open Report File|The session report file \"" + dialogs.nextFile));
    EXPECT_EQ(window->GetUserList()->count(), 4);

    dialogs.log.clear();
    dialogs.nextFile.clear();   // cancelled
    // With no file returned, only the open request is logged and nothing else happens.
    window->GetLoadButton()->click();
    EXPECT_EQ(dialogs.log.size(), 1);
}

TEST(ReportWindowErrors, NoReportOrNoUsersAreLogged)
{
    RecordingDialogs dialogs;
    // Each bad input (no report, a report without users, a plot dialog with no joints) leaves its
    // own last error code, and the object is still built empty.
    SimulationReportWindow none(nullptr, nullptr, &dialogs);
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0586");
    EXPECT_EQ(none.GetUserList()->count(), 0);
    none.GetShowButton()->click();   // nothing to plot, asks for a joint
    EXPECT_EQ(dialogs.log.size(), 1);

    SimulationReport empty("empty");
    SimulationReportWindow noUsers(&empty, nullptr, &dialogs);
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0587");
    EXPECT_EQ(noUsers.GetJointList()->count(), 0);

    const auto r = handReport();
    SimulationReportPlotDialog nothing(r.get(), {}, nullptr);
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0592");
    EXPECT_TRUE(nothing.GetPlots().empty());
    // A joint index of 17 lies beyond the five joints of the union, and no plot is built.
    SimulationReportPlotDialog outside(r.get(), {17}, nullptr);
    EXPECT_TRUE(outside.GetPlots().empty());
}

// ---------------------------------------------------------------- main window

TEST(ReportFromMainWindow, FileMenuOpensASavedReport)
{
    QTemporaryDir tmp;
    RecordingDialogs dialogs;
    MainWindow window;
    window.SetDialogs(&dialogs);
    // The menu action is looked up by its text, so renaming the entry breaks this test.
    QAction* act = window.FindAction("Open Simulation Session Report...");
    ASSERT_NE(act, nullptr);

    // A path that does not exist: after the open request comes a warning naming the file, and no
    // window opens.
    dialogs.nextFile = tmp.filePath("missing.xml");
    act->trigger();
    ASSERT_EQ(dialogs.log.size(), 2) << dialogs.log.join("\n").toStdString();
    EXPECT_TRUE(dialogs.log[0].startsWith("open|Open Report File|"));
    EXPECT_TRUE(dialogs.log[1].startsWith("warning|Simulation Session Report|"));
    EXPECT_TRUE(dialogs.log[1].contains(dialogs.nextFile));

    dialogs.log.clear();
    dialogs.nextFile = tmp.filePath("hand.xml");
    testsupport::writeFile(dialogs.nextFile.toStdString(), kReport);
    act->trigger();
    ASSERT_EQ(dialogs.log.size(), 2);
    // With a readable file, the window's exec goes through the dialogs and shows up in the log.
    EXPECT_EQ(dialogs.log[1], "exec|SimulationReportWindow");
}

}  // namespace
