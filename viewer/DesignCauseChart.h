#pragma once

// The "FAILURE CAUSES" bar chart beside the design reporter's radar: for each
// cause of failure one horizontal bar per design whose report holds a
// population summary for the scenario, as long as the share of that design's
// users the cause excluded, in the design's colour.
#include <QColor>
#include <QRectF>

#include <string>
#include <vector>

class DesignReporter;
class DesignReport;
class QGraphicsScene;

class DesignCauseChart {
public:
    static constexpr double kBarSpan = 300.0;   // scene units for a share of 1 (every user)
    static constexpr double kBarHeight = 10.0;
    static constexpr double kGroupGap = 14.0;   // between the bars of two causes
    static constexpr double kLabelWidth = 110.0; // left of the bars, for the cause names

    // The share of the population of 'report' that 'cause' excluded in the
    // scenario; -1 when the report holds no summary for it (or no users).
    static double CauseShare(const DesignReport& report, const std::string& scenario, int cause);
    // The bar of the design at 'place' (its place among the designs that have a
    // summary, of 'count') for 'cause': from x = 0 to share x kBarSpan, causes
    // top to bottom in their listed order, designs in report order within one.
    static QRectF BarRect(int cause, int place, int count, double share);
    // Clears 'scene' and draws the chart; 'colours' per report index (cycled).
    // Reports without a summary for the scenario get no bars; when none has
    // one, the chart says so.
    static void Draw(QGraphicsScene& scene, const DesignReporter& reporter, const std::string& scenario,
                     const std::vector<QColor>& colours);
};
