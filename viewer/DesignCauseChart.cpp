/*
 * Draws the failure-cause chart into a graphics scene: Draw keeps the reports that hold a
 * population summary for the scenario, then draws a title, a 0/50/100 % scale, one label per cause
 * and one bar per kept report under it. CauseShare gives each bar's length as a share of users and
 * BarRect its place. Each bar stores the report index as item data 0 and the cause as data 1, and
 * is coloured by report index, like the radar chart's outlines.
 */
#include "DesignCauseChart.h"

#include "DesignReport.h"
#include "DesignReporter.h"
#include "ExclusionSummary.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QObject>
#include <QPen>

// For 3 of 12 users excluded by a cause the share is 0.25, a bar 75 units long.
double DesignCauseChart::CauseShare(const DesignReport& report, const std::string& scenario, int cause)
{
    const DesignReport::ScenarioRuns* s = report.FindScenario(scenario);
    if (!s || !s->hasExclusion || s->exclusion.GetUsers() <= 0) return -1.0;
    return static_cast<double>(s->exclusion.GetCauseCount(cause)) / static_cast<double>(s->exclusion.GetUsers());
}

QRectF DesignCauseChart::BarRect(int cause, int place, int count, double share)
{
    // Each cause takes 'count' bars plus a gap: with 3 designs a group is 44 units tall, so cause
    // 2, place 1 starts at 2 × 44 + 10 = 98.
    const double groupHeight = count * kBarHeight + kGroupGap;
    const double top = cause * groupHeight + place * kBarHeight;
    return QRectF(0.0, top, share * kBarSpan, kBarHeight);
}

void DesignCauseChart::Draw(QGraphicsScene& scene, const DesignReporter& reporter, const std::string& scenario,
                            const std::vector<QColor>& colours)
{
    scene.clear();
    std::vector<int> withSummary;
    for (int r = 0; r < reporter.GetNumReports(); ++r)
        if (CauseShare(*reporter.GetReport(r), scenario, 0) >= 0.0) withSummary.push_back(r);
    const int count = static_cast<int>(withSummary.size());
    const int causes = ExclusionSummary::eNumCauses;
    const QColor grey(128, 128, 128);

    QFont titleFont;
    titleFont.setPointSizeF(14.0);
    titleFont.setBold(true);
    QGraphicsSimpleTextItem* title = scene.addSimpleText(QObject::tr("FAILURE CAUSES"), titleFont);
    // The title sits 24 units above the scale labels, left-aligned with the cause labels.
    title->setPos(-kLabelWidth, -title->boundingRect().height() - 24.0);
    QFont small;
    small.setPointSizeF(8.5);
    // With no report to draw, the scene holds only the title and this note.
    if (count == 0) {
        QGraphicsSimpleTextItem* t =
            scene.addSimpleText(QObject::tr("No population summary for this scenario"), small);
        t->setBrush(grey);
        t->setPos(-kLabelWidth, 0.0);
        scene.setSceneRect(scene.itemsBoundingRect().adjusted(-10, -10, 10, 10));
        return;
    }
    // Scale: 0, half and all of a design's users.
    QPen axisPen(QColor(200, 200, 200));
    axisPen.setCosmetic(true);
    // A zero-width bar gives the lower edge of the last cause's last bar, where the scale lines
    // end.
    const double bottom = BarRect(causes - 1, count - 1, count, 0.0).bottom();
    // k = 0, 1, 2 gives lines at x = 0, 150 and 300, labelled 0 %, 50 % and 100 %.
    for (int k = 0; k <= 2; ++k) {
        const double x = kBarSpan * k / 2.0;
        scene.addLine(x, -4.0, x, bottom + 4.0, axisPen);
        QGraphicsSimpleTextItem* t = scene.addSimpleText(QString::number(k * 50) + " %", small);
        t->setBrush(grey);
        t->setPos(x - t->boundingRect().width() / 2.0, -4.0 - t->boundingRect().height());
    }
    QFont labelFont;
    labelFont.setPointSizeF(9.5);
    for (int c = 0; c < causes; ++c) {
        const QRectF first = BarRect(c, 0, count, 0.0);
        QGraphicsSimpleTextItem* label = scene.addSimpleText(QObject::tr(ExclusionSummary::CauseName(c)), labelFont);
        // Each cause name is centred vertically on its group of bars.
        label->setPos(-kLabelWidth, first.top() + (count * kBarHeight - label->boundingRect().height()) / 2.0);
        for (int place = 0; place < count; ++place) {
            const int r = withSummary[static_cast<size_t>(place)];
            // The colour follows the report index, not the place, so a design keeps the same
            // colour when earlier reports have no summary.
            const QColor colour = colours.empty() ? QColor(0, 0, 0) : colours[static_cast<size_t>(r) % colours.size()];
            const double share = CauseShare(*reporter.GetReport(r), scenario, c);
            QPen pen(colour.darker(130));
            pen.setCosmetic(true);
            QGraphicsRectItem* bar = scene.addRect(BarRect(c, place, count, share), pen, QBrush(colour));
            bar->setData(0, r);
            bar->setData(1, c);
        }
    }
    // The scene is fitted to what was drawn, with a 10-unit margin.
    scene.setSceneRect(scene.itemsBoundingRect().adjusted(-10, -10, 10, 10));
}
