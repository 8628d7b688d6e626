// The design reporter's population view: each design's excluded share with
// its interval in the report grid, and the failure-cause bars beside the
// radar (lengths and places worked out by hand below).
#include "ViewerTestSupport.h"

#include "DesignCauseChart.h"
#include "DesignReporterWindow.h"

#include "DesignReport.h"
#include "DesignReporter.h"
#include "ExclusionSummary.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

typedef ExclusionSummary E;

class CauseChartFixture : public ::testing::Test {
protected:
    void SetUp() override { window.SetDialogs(&dialogs); }

    // A report of scenario "Reach" with users A (succeeded) and B (failed);
    // with a population summary when 'summary' has users.
    QString write(const std::string& design, const E& summary)
    {
        DesignReport r(design);
        DesignReport::ScenarioRuns s;
        s.name = "Reach";
        DesignReport::UserRun a, b;
        a.name = "A";
        a.succeeded = true;
        a.duration = 2.0;
        b.name = "B";
        b.duration = 3.0;
        b.cause = E::eJointRange;
        s.users = {a, b};
        s.hasExclusion = summary.GetUsers() > 0;
        s.exclusion = summary;
        r.SetScenario(s);
        const QString path = tmp.filePath(QString::fromStdString(design) + ".xml");
        EXPECT_TRUE(r.SaveToXmlFile(path.toStdString()));
        return path;
    }
    QString cell(int row, int column) const
    {
        QLayoutItem* item = window.GetReportGrid()->itemAtPosition(row, column);
        const QLabel* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label ? label->text() : QString("<none>");
    }
    // (report, cause) -> bar.
    std::map<std::pair<int, int>, const QGraphicsRectItem*> bars() const
    {
        std::map<std::pair<int, int>, const QGraphicsRectItem*> out;
        for (QGraphicsItem* i : window.GetCauseScene()->items())
            if (auto* r = qgraphicsitem_cast<QGraphicsRectItem*>(i))
                if (r->data(1).isValid()) out[{r->data(0).toInt(), r->data(1).toInt()}] = r;
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (QGraphicsItem* i : window.GetCauseScene()->items())
            if (auto* t = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(i)) out << t->text();
        return out;
    }

    QTemporaryDir tmp;
    RecordingDialogs dialogs;
    DesignReporterWindow window;
};

E summary(long long ok, const std::vector<int>& failures)
{
    E e("D", "Reach");
    for (long long i = 0; i < ok; ++i) e.AddSucceeded();
    for (int c : failures) e.AddFailed(c);
    return e;
}

// Report 0 (red): 10 users, 5 failed: 3 joint range, 1 strength, 1 other.
// Report 1 (green): no summary. Report 2 (blue): 4 users, 1 failed for vision.
//   excluded 5/10: 50.0 % (23.7 to 76.3 %) (interval as in the core's tests);
//   1/4: p = 0.25, z^2/n = 0.960365; centre (0.25 + 0.480182)/1.960365 = 0.372474;
//        half 1.959964 sqrt(0.046875 + 0.060023)/1.960365 = 0.640817/1.960365 = 0.326887
//        -> 4.6 % .. 69.9 %.
// Bars: two designs with a summary, so a cause's group is 2 x 10 + 14 = 34 high.
//   red joint range: 3/10 x 300 = 90 long at y 0; red strength 1/10 -> 30 at y 34;
//   blue vision: 1/4 -> 75 at y 3 x 34 + 10 = 112; blue joint range 0 long at y 10.
TEST_F(CauseChartFixture, ExcludedShareAndBars)
{
    ASSERT_TRUE(window.OpenReports({write("Kitchen", summary(5, {E::eJointRange, E::eJointRange, E::eStrength,
                                                                  E::eOther, E::eJointRange})),
                                    write("Old", E()), write("Low", summary(3, {E::eVision}))}));
    // Columns: swatch, name, description, A, B, then the excluded share.
    EXPECT_EQ(cell(0, 5), "Excluded (95 % interval)");
    EXPECT_EQ(cell(1, 5), "50.0 % (23.7 to 76.3 %)");
    EXPECT_EQ(cell(2, 5), "-");
    EXPECT_EQ(cell(3, 5), "25.0 % (4.6 to 69.9 %)");

    const auto b = bars();
    EXPECT_EQ(b.size(), 2u * E::eNumCauses);   // none for the report without a summary
    for (int c = 0; c < E::eNumCauses; ++c) EXPECT_EQ(b.count({1, c}), 0u) << c;
    struct Want {
        int report, cause;
        double y, width;
    };
    const Want wants[] = {
        {0, E::eJointRange, 0.0, 90.0}, {0, E::eStrength, 34.0, 30.0}, {0, E::eOther, 7 * 34.0, 30.0},
        {2, E::eVision, 112.0, 75.0},   {2, E::eJointRange, 10.0, 0.0}, {0, E::eVision, 102.0, 0.0},
    };
    for (const Want& w : wants) {
        ASSERT_EQ(b.count({w.report, w.cause}), 1u) << w.report << " " << w.cause;
        const QGraphicsRectItem* bar = b.at({w.report, w.cause});
        EXPECT_NEAR(bar->rect().top(), w.y, 1e-9) << w.report << " " << w.cause;
        EXPECT_NEAR(bar->rect().left(), 0.0, 1e-9);
        EXPECT_NEAR(bar->rect().width(), w.width, 1e-9) << w.report << " " << w.cause;
        EXPECT_NEAR(bar->rect().height(), 10.0, 1e-9);
        EXPECT_EQ(bar->brush().color(), DesignReporterWindow::ReportColour(w.report));
    }
    const QStringList words = texts();
    EXPECT_TRUE(words.contains("FAILURE CAUSES"));
    for (int c = 0; c < E::eNumCauses; ++c) EXPECT_TRUE(words.contains(E::CauseName(c))) << c;

    window.slot_onCloseAllReports();
    EXPECT_TRUE(window.GetCauseScene()->items().isEmpty());
    EXPECT_FALSE(window.GetCauseView()->isEnabled());
}

TEST_F(CauseChartFixture, WithoutSummariesTheChartSaysSo)
{
    ASSERT_TRUE(window.OpenReports({write("Old", E())}));
    EXPECT_TRUE(bars().empty());
    EXPECT_TRUE(texts().contains("No population summary for this scenario"));
    EXPECT_EQ(cell(1, 5), "-");
}

TEST(DesignCauseChart, ShareOfAReport)
{
    DesignReport r("K");
    DesignReport::ScenarioRuns s;
    s.name = "Reach";
    r.SetScenario(s);
    EXPECT_EQ(DesignCauseChart::CauseShare(r, "Reach", E::eVision), -1.0);   // no summary
    EXPECT_EQ(DesignCauseChart::CauseShare(r, "Other", E::eVision), -1.0);   // no scenario
    s.hasExclusion = true;
    s.exclusion = summary(6, {E::eVision, E::eVision});   // 2 of 8
    r.SetScenario(s);
    EXPECT_DOUBLE_EQ(DesignCauseChart::CauseShare(r, "Reach", E::eVision), 0.25);
    EXPECT_DOUBLE_EQ(DesignCauseChart::CauseShare(r, "Reach", E::eGait), 0.0);
}

}  // namespace
