// The design reporter window: the empty state, the report grid with its
// swatches and "Failed" cells, the radar chart's geometry (radii worked out by
// hand below) and closing all reports.
#include "ViewerTestSupport.h"

#include "DesignRadarChart.h"
#include "DesignReporterWindow.h"

#include "DesignReport.h"
#include "DesignReporter.h"

#include "TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds one user run; fields not set here keep DesignReport::UserRun's defaults.
DesignReport::UserRun run(const std::string& name, bool ok, double duration)
{
    DesignReport::UserRun u;
    u.name = name;
    u.succeeded = ok;
    u.duration = duration;
    return u;
}

// Each test gets a fresh temporary directory, dialog recorder and window. SetUp installs the
// recorder, so file dialogs and warnings are logged as text instead of being shown.
class ReporterFixture : public ::testing::Test {
protected:
    void SetUp() override { window.SetDialogs(&dialogs); }

    // Writes a report of one scenario "Reach" ("Reach up") and returns its path.
    QString write(const std::string& design, const std::vector<DesignReport::UserRun>& users,
                  const std::string& scenarioName = "Reach")
    {
        // The design name is also the file name, so two reports for the same design would
        // overwrite each other's file.
        DesignReport r(design);
        DesignReport::ScenarioRuns s;
        s.name = scenarioName;
        s.description = "Reach up";
        s.users = users;
        r.SetScenario(s);
        const QString path = tmp.filePath(QString::fromStdString(design) + ".xml");
        EXPECT_TRUE(r.SaveToXmlFile(path.toStdString()));
        return path;
    }
    QString text(int row, int column) const
    {
        QLayoutItem* item = window.GetReportGrid()->itemAtPosition(row, column);
        const QLabel* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label ? label->text() : QString("<none>");
    }
    QString style(int row, int column) const
    {
        const QLabel* label = qobject_cast<QLabel*>(window.GetReportGrid()->itemAtPosition(row, column)->widget());
        return label->styleSheet();
    }
    // The outline drawn for report 'index'.
    const QGraphicsPolygonItem* outline(int index) const
    {
        for (QGraphicsItem* i : window.GetChartScene()->items())
            if (auto* p = qgraphicsitem_cast<QGraphicsPolygonItem*>(i))
                if (p->data(0).toInt() == index) return p;
        return nullptr;
    }
    QStringList texts() const
    {
        QStringList out;
        for (QGraphicsItem* i : window.GetChartScene()->items())
            if (auto* t = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(i)) out << t->text();
        return out;
    }

    QTemporaryDir tmp;
    RecordingDialogs dialogs;
    DesignReporterWindow window;
};

// The sizes must match first. The 1e-3 tolerance covers expected coordinates written with sin 120°
// rounded to seven digits.
void expectPoints(const QPolygonF& got, const std::vector<QPointF>& want)
{
    ASSERT_EQ(got.size(), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[static_cast<int>(i)].x(), want[i].x(), 1e-3) << "point " << i;
        EXPECT_NEAR(got[static_cast<int>(i)].y(), want[i].y(), 1e-3) << "point " << i;
    }
}

// Before any report is loaded, the grid does not exist and the only label in the area is the
// prompt.
TEST_F(ReporterFixture, WithoutReportsOnlyAsksForThem)
{
    EXPECT_EQ(window.windowTitle(), "OrvSim-3D: Design Reporter");
    EXPECT_EQ(window.GetOpenAction()->text(), "Open Design Report(s)...");
    EXPECT_EQ(window.GetCloseAllAction()->text(), "Close All Reports");
    EXPECT_EQ(window.GetReportsArea()->title(), "Design Reports:");
    EXPECT_FALSE(window.GetReportsArea()->isEnabled());
    EXPECT_EQ(window.GetReportGrid(), nullptr);
    QStringList labels;
    for (QLabel* l : window.GetReportsArea()->findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(labels, QStringList({"Load report file(s) first!"}));
    EXPECT_EQ(window.GetScenarioCombo()->count(), 0);
    EXPECT_FALSE(window.GetScenarioCombo()->isEnabled());
    EXPECT_FALSE(window.GetChartView()->isEnabled());
    EXPECT_TRUE(window.GetChartScene()->items().isEmpty());
}

// An empty nextFile stands for a cancelled dialog: the call is logged with its title, folder and
// filter, and nothing loads. In the mixed batch the truncated XML and the missing file fail but
// the good report is still kept. OpenReports then returns false, and a single warning names the
// unreadable file but not the good one.
TEST_F(ReporterFixture, OpenDialogAndUnreadableFiles)
{
    dialogs.nextFile.clear();
    window.slot_onOpenDesignReport();
    EXPECT_EQ(dialogs.log, QStringList({"open|Open Design Report(s)|Data/DesignReports|Design Report File (*.xml)"}));
    EXPECT_EQ(window.GetReporter()->GetNumReports(), 0);

    const QString garbage = tmp.filePath("garbage.xml");
    testsupport::writeFile(garbage.toStdString(), "<DesignReport design=\"x\"><Scenario");
    const QString good = write("Kitchen", {run("A", true, 2.0)});
    EXPECT_FALSE(window.OpenReports({garbage, good, tmp.filePath("missing.xml")}));
    EXPECT_EQ(window.GetReporter()->GetNumReports(), 1);
    EXPECT_TRUE(dialogs.log.back().startsWith("warning|Open Design Report(s)|"));
    EXPECT_TRUE(dialogs.log.back().contains(garbage));
    EXPECT_FALSE(dialogs.log.back().contains(good));

    // The same file opened again counts as a second report.
    dialogs.nextFile = good;
    window.slot_onOpenDesignReport();
    EXPECT_EQ(window.GetReporter()->GetNumReports(), 2);
}

// Report 0 (red): A 2 s, B 4 s, C failed. Report 1 (green): A 6 s, B 3 s, C 5 s.
// Successful runs: shortest 2, longest 6, spread 4. Chart radius 200.
//   report 0: A n = 0 -> 0.2 x 200 = 40; B n = 2/4 = 0.5 -> (0.2 + 0.275) x 200 = 95;
//             C failed n = 1 -> 0.75 x 200 = 150
//   report 1: A n = 1 -> 150; B n = 1/4 -> 0.3375 x 200 = 67.5; C n = 3/4 -> 0.6125 x 200 = 122.5
// Spokes at 0, 120 and 240 degrees clockwise from straight up (y down):
//   (r sin a, -r cos a): sin 120 = 0.8660254, cos 120 = -0.5; sin 240 = -0.8660254, cos 240 = -0.5.
TEST_F(ReporterFixture, GridAndRadarOfTwoDesigns)
{
    // Grid columns are: swatch, design name with a colon, scenario description, then one column
    // per user. Row 0 holds the headers.
    ASSERT_TRUE(window.OpenReports({write("Kitchen", {run("A", true, 2.0), run("B", true, 4.0), run("C", false, 9.0)}),
                                    write("Kitchen low", {run("A", true, 6.0), run("B", true, 3.0), run("C", true, 5.0)})}));
    EXPECT_EQ(window.GetScenarioCombo()->count(), 1);
    EXPECT_EQ(window.GetScenarioCombo()->currentText(), "Reach");
    EXPECT_TRUE(window.GetScenarioCombo()->isEnabled());
    EXPECT_TRUE(window.GetReportsArea()->isEnabled());

    // Row 0 names the user models; one row per report below.
    EXPECT_EQ(text(0, 3), "A");
    EXPECT_EQ(text(0, 5), "C");
    EXPECT_EQ(style(1, 0), "QLabel { background-color : rgb(255,0,0)}");
    EXPECT_EQ(style(2, 0), "QLabel { background-color : rgb(0,255,0)}");
    EXPECT_EQ(text(1, 1), "Kitchen:");
    EXPECT_EQ(text(2, 1), "Kitchen low:");
    EXPECT_EQ(text(1, 2), "Reach up");
    EXPECT_EQ(text(1, 3), "2 secs");
    EXPECT_EQ(text(1, 4), "4 secs");
    EXPECT_EQ(text(1, 5), "Failed");
    EXPECT_EQ(text(2, 5), "5 secs");

    const QGraphicsPolygonItem* red = outline(0);
    const QGraphicsPolygonItem* green = outline(1);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(red->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(green->pen().color(), QColor(0, 255, 0));
    EXPECT_DOUBLE_EQ(red->pen().widthF(), 2.0);
    // Worked value for B on red: spoke 120°, r 95, so x = 95·sin 120 ≈ 82.27 and y = −95·cos 120 =
    // 47.5.
    expectPoints(red->polygon(), {{0, -40}, {95 * 0.8660254, 47.5}, {-150 * 0.8660254, 75}});
    expectPoints(green->polygon(), {{0, -150}, {67.5 * 0.8660254, 33.75}, {-122.5 * 0.8660254, 61.25}});

    const QStringList words = texts();
    EXPECT_TRUE(words.contains("DURATIONS"));
    EXPECT_TRUE(words.contains("Points closer to the center declare\nshorter task durations"));
    for (const char* user : {"A", "B", "C"}) EXPECT_TRUE(words.contains(user)) << user;
}

// Every successful run took 5 s: no spread, so all lie on the inner ring
// (0.2 x 200 = 40); the failure stays outside (150).
TEST_F(ReporterFixture, EqualDurations)
{
    // With two users there are two spokes, straight up and straight down. Zero spread puts every
    // success at 40; the failure sits at 150 on the downward spoke.
    ASSERT_TRUE(window.OpenReports({write("One", {run("A", true, 5.0), run("B", true, 5.0)}),
                                    write("Two", {run("A", true, 5.0), run("B", false, 5.0)})}));
    expectPoints(outline(0)->polygon(), {{0, -40}, {0, 40}});
    expectPoints(outline(1)->polygon(), {{0, -40}, {0, 150}});
    EXPECT_EQ(text(1, 3), "5 secs");
    EXPECT_EQ(text(2, 4), "Failed");
}

struct FractionCase {
    bool ok;
    double duration, lo, hi, want;
};

TEST(DesignRadarChart, RadiusFraction)
{
    // The fraction is 0.2 plus 0.55 times (duration − lo)/(hi − lo), kept within 0.2..0.75, and a
    // failure gives 0.75. Example: 3 s in 2..6 gives (3 − 2)/4 = 0.25, so 0.2 + 0.1375 = 0.3375.
    const FractionCase cases[] = {
        {true, 2.0, 2.0, 6.0, 0.2},           // shortest
        {true, 6.0, 2.0, 6.0, 0.75},          // longest: 0.2 + 0.55
        {true, 3.0, 2.0, 6.0, 0.3375},        // 0.2 + 0.55 / 4
        {false, 3.0, 2.0, 6.0, 0.75},         // failed: outer ring whatever the time
        {false, 0.0, 0.0, 0.0, 0.75},         // failed with no successful run at all
        {true, 4.0, 4.0, 4.0, 0.2},           // no spread
        {true, 1.0, 2.0, 6.0, 0.2},           // outside the span stays on the chart
        {true, 9.0, 2.0, 6.0, 0.75},
    };
    for (const FractionCase& c : cases)
        EXPECT_DOUBLE_EQ(DesignRadarChart::RadiusFraction(c.ok, c.duration, c.lo, c.hi), c.want)
            << c.duration << " in " << c.lo << ".." << c.hi;
    // Four spokes: up, right, down, left (y down).
    const QPointF want[] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(DesignRadarChart::SpokePoint(i, 4, 10).x(), want[i].x(), 1e-9);
        EXPECT_NEAR(DesignRadarChart::SpokePoint(i, 4, 10).y(), want[i].y(), 1e-9);
    }
}

// Walk is added before Reach, yet the combo lists Reach first, so scenarios are sorted by name. A
// report without the scenario gets an empty description cell. A user the report never ran shows
// "Failed".
TEST_F(ReporterFixture, ScenarioChoiceAndMissingUsers)
{
    DesignReport r("Kitchen");
    DesignReport::ScenarioRuns reach, walk;
    reach.name = "Reach";
    reach.description = "Reach up";
    reach.users = {run("A", true, 12.3456789)};
    walk.name = "Walk";
    walk.description = "Walk to the door";
    walk.users = {run("B", true, 20.0)};
    r.SetScenario(walk);
    r.SetScenario(reach);
    const QString path = tmp.filePath("k.xml");
    ASSERT_TRUE(r.SaveToXmlFile(path.toStdString()));
    ASSERT_TRUE(window.OpenReports({path, write("Other", {run("C", true, 1.0)}, "Walk")}));

    // Sorted: Reach first, and selected.
    ASSERT_EQ(window.GetScenarioCombo()->count(), 2);
    EXPECT_EQ(window.GetScenarioCombo()->itemText(0), "Reach");
    EXPECT_EQ(text(1, 3), "12.3457 secs");   // six significant digits
    EXPECT_EQ(text(2, 2), "");               // "Other" has no Reach
    EXPECT_EQ(text(2, 3), "Failed");

    // Changing the scenario rebuilds the grid headers, the cells and the chart for Walk.
    window.GetScenarioCombo()->setCurrentIndex(1);
    EXPECT_EQ(text(0, 3), "B");
    EXPECT_EQ(text(0, 4), "C");
    EXPECT_EQ(text(1, 2), "Walk to the door");
    EXPECT_EQ(text(1, 3), "20 secs");
    EXPECT_EQ(text(1, 4), "Failed");          // Kitchen never ran C
    EXPECT_EQ(text(2, 4), "1 secs");
    // Shortest 1, longest 20: B on Kitchen n = 1 -> 150 on the first spoke.
    expectPoints(outline(0)->polygon(), {{0, -150}, {0, 150}});
    expectPoints(outline(1)->polygon(), {{0, -150}, {0, 40}});
}

// The action empties the reporter and the combo, removes the grid and clears the chart.
TEST_F(ReporterFixture, CloseAllEmptiesEverything)
{
    ASSERT_TRUE(window.OpenReports({write("Kitchen", {run("A", true, 2.0)})}));
    EXPECT_FALSE(window.GetChartScene()->items().isEmpty());
    window.GetCloseAllAction()->trigger();
    EXPECT_EQ(window.GetReporter()->GetNumReports(), 0);
    EXPECT_EQ(window.GetScenarioCombo()->count(), 0);
    EXPECT_FALSE(window.GetScenarioCombo()->isEnabled());
    EXPECT_EQ(window.GetReportGrid(), nullptr);
    EXPECT_TRUE(window.GetChartScene()->items().isEmpty());
}

// Colours repeat every five reports, so index 5 equals index 0.
TEST(DesignReporterColours, FiveColoursCycle)
{
    const QColor want[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                           QColor(255, 0, 255), QColor(255, 0, 0)};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(DesignReporterWindow::ReportColour(i), want[i]) << i;
}

}  // namespace
