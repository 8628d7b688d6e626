#pragma once

// The "DURATIONS" radar chart of the design reporter: one spoke per virtual
// user model, one closed outline per design report; shorter runs lie closer to
// the centre, failed runs on the outer ring.
#include <QColor>
#include <QPointF>
#include <QPolygonF>

#include <string>
#include <vector>

class DesignReporter;
class DesignReport;
class QGraphicsScene;

class DesignRadarChart {
public:
    // Radii as shares of the chart radius.
    static constexpr double kInnerRing = 0.2;    // the shortest successful run
    static constexpr double kRingSpan = 0.55;    // from the shortest to the longest run (and failures)
    static constexpr double kLabelRadius = 0.92; // spoke labels
    static constexpr double kChartRadius = 200.0; // scene units

    // Share of the chart radius for one run: 0.2 + 0.55 n with n the run's
    // place between the shortest and the longest successful run, 1 for a
    // failed run. When every successful run took as long (no spread) they all
    // count as the shortest (n = 0).
    static double RadiusFraction(bool succeeded, double duration, double minDuration, double maxDuration);
    // Point at 'radius' on spoke 'index' of 'count': the first spoke points up,
    // the others follow clockwise, evenly spaced; centre at the origin, y down
    // (scene coordinates).
    static QPointF SpokePoint(int index, int count, double radius);
    // The outline of one report for the scenario, one point per user model of
    // the reporter's list (a user model the report lacks counts as failed).
    static QPolygonF ReportOutline(const DesignReporter& reporter, const DesignReport& report,
                                   const std::string& scenario, double chartRadius = kChartRadius);
    // Clears 'scene' and draws the chart; 'colours' per report (cycled).
    static void Draw(QGraphicsScene& scene, const DesignReporter& reporter, const std::string& scenario,
                     const std::vector<QColor>& colours);
};
