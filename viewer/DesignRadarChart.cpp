/*
 * Draws the durations radar of a scenario: one spoke per user model in the reporter's list and one
 * outline per report, coloured by report index. RadiusFraction maps a run to a radius between the
 * inner ring (shortest run) and the outer ring (longest run, and every failure), with the scale
 * taken from the reporter so all outlines share it. SpokePoint places spokes clockwise from the
 * top, and ReportOutline puts one point per user on them in list order, so outlines and spokes
 * line up. Draw adds rings, labelled spokes, the scale, outlines with point marks, title and note,
 * then fixes the scene rectangle.
 */
#include "DesignRadarChart.h"

#include "DesignReport.h"
#include "DesignReporter.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QObject>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Positions the text so the centre of its bounding box falls on 'at'.
QGraphicsSimpleTextItem* centredText(QGraphicsScene& scene, const QString& text, const QFont& font, QPointF at,
                                     const QColor& colour = QColor(0, 0, 0))
{
    QGraphicsSimpleTextItem* item = scene.addSimpleText(text, font);
    item->setBrush(colour);
    const QRectF r = item->boundingRect();
    item->setPos(at.x() - r.width() / 2.0, at.y() - r.height() / 2.0);
    return item;
}

}  // namespace

// With shortest 10 s and longest 30 s, a successful 20 s run gives n = 0.5, halfway across the
// ring span; a failure gives n = 1, the outer ring.
double DesignRadarChart::RadiusFraction(bool succeeded, double duration, double minDuration, double maxDuration)
{
    double n = 1.0;
    if (succeeded) {
        const double spread = maxDuration - minDuration;
        // When all runs take about the same time the spread is near zero and every success sits on
        // the inner ring; the threshold scales with the longest duration, with a floor of 1.
        n = spread > 1e-12 * std::max(1.0, std::fabs(maxDuration)) ? (duration - minDuration) / spread : 0.0;
        // Durations outside the reporter's range are clamped onto the inner or outer ring.
        n = std::min(1.0, std::max(0.0, n));
    }
    return kInnerRing + kRingSpan * n;
}

QPointF DesignRadarChart::SpokePoint(int index, int count, double radius)
{
    // With no users the angle is 0, the top.
    const double angle = count > 0 ? 2.0 * kPi * index / count : 0.0;
    // The angle runs clockwise from the top because scene y points down: index 1 of 4 is at
    // (radius, 0), to the right.
    return QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

QPolygonF DesignRadarChart::ReportOutline(const DesignReporter& reporter, const DesignReport& report,
                                          const std::string& scenario, double chartRadius)
{
    const std::vector<std::string> users = reporter.GetVUMList(scenario);
    // The range comes from the reporter, not the report, so every outline uses the same scale.
    const double lo = reporter.GetMinDuration(scenario), hi = reporter.GetMaxDuration(scenario);
    QPolygonF outline;
    for (size_t i = 0; i < users.size(); ++i) {
        const bool ok = report.HasSucceeded(scenario, users[i]);
        const double f = RadiusFraction(ok, report.GetDuration(scenario, users[i]), lo, hi);
        outline << SpokePoint(static_cast<int>(i), static_cast<int>(users.size()), f * chartRadius);
    }
    return outline;
}

void DesignRadarChart::Draw(QGraphicsScene& scene, const DesignReporter& reporter, const std::string& scenario,
                            const std::vector<QColor>& colours)
{
    scene.clear();
    const double R = kChartRadius;
    const std::vector<std::string> users = reporter.GetVUMList(scenario);
    const int count = static_cast<int>(users.size());
    const QColor grey(128, 128, 128);

    // Rings: the shortest run, quarters of the spread, the longest run and failures.
    QPen ringPen(QColor(200, 200, 200));
    ringPen.setCosmetic(true);
    // k = 0…4 gives radii R × (inner + span × k/4), from the shortest run to the longest.
    for (int k = 0; k <= 4; ++k) {
        const double r = R * (kInnerRing + kRingSpan * k / 4.0);
        scene.addEllipse(-r, -r, 2 * r, 2 * r, ringPen);
    }
    QPen spokePen(grey);
    spokePen.setCosmetic(true);
    QFont labelFont;
    labelFont.setPointSizeF(11.0);
    for (int i = 0; i < count; ++i) {
        // Spokes stop at 0.85 R; the user names sit further out, at the label radius.
        scene.addLine(QLineF(QPointF(0, 0), SpokePoint(i, count, R * 0.85)), spokePen);
        centredText(scene, QString::fromStdString(users[static_cast<size_t>(i)]), labelFont,
                    SpokePoint(i, count, R * kLabelRadius));
    }

    // Scale: what the inner and the outer ring stand for.
    QFont small;
    small.setPointSizeF(8.5);
    // Without user models there are no spokes, so the scale is left out.
    if (count > 0) {
        // Left of the first spoke, each sitting on its ring.
        const double lo = reporter.GetMinDuration(scenario), hi = reporter.GetMaxDuration(scenario);
        const QString texts[2] = {QString::number(lo, 'g', 4) + QObject::tr(" s"),
                                  QString::number(hi, 'g', 4) + QObject::tr(" s / failed")};
        const double radii[2] = {R * kInnerRing, R * (kInnerRing + kRingSpan)};
        for (int k = 0; k < 2; ++k) {
            QGraphicsSimpleTextItem* t = scene.addSimpleText(texts[k], small);
            t->setBrush(grey);
            const QRectF b = t->boundingRect();
            // The text's right edge is 4 units left of the first spoke and its bottom sits on the
            // ring's top.
            t->setPos(-b.width() - 4.0, -radii[k] - b.height());
        }
    }

    for (int r = 0; r < reporter.GetNumReports(); ++r) {
        // Colours cycle by report index; with no colours every outline is black.
        const QColor colour = colours.empty() ? QColor(0, 0, 0) : colours[static_cast<size_t>(r) % colours.size()];
        QPen pen(colour, 2.0);
        pen.setCosmetic(true);
        const QPolygonF outline = ReportOutline(reporter, *reporter.GetReport(r), scenario);
        QGraphicsPolygonItem* poly = scene.addPolygon(outline, pen);
        // Item data 0 holds the report index of the outline.
        poly->setData(0, r);
        // Marks keep one or two user models (no area to outline) visible.
        for (const QPointF& p : outline) scene.addEllipse(p.x() - 3.5, p.y() - 3.5, 7, 7, pen, QBrush(colour));
    }

    QFont titleFont;
    titleFont.setPointSizeF(14.0);
    titleFont.setBold(true);
    // The title goes above the rings and the note below, both centred on the vertical axis.
    centredText(scene, QObject::tr("DURATIONS"), titleFont, QPointF(0, -R * 1.12));
    QFont noteFont;
    noteFont.setPointSizeF(9.5);
    centredText(scene, QObject::tr("Points closer to the center declare\nshorter task durations"), noteFont,
                QPointF(0, R * 1.15));
    // The scene rectangle is fixed at 2.5 R square around the origin instead of fitted to the
    // items.
    scene.setSceneRect(QRectF(-R * 1.25, -R * 1.25, R * 2.5, R * 2.5));
}
