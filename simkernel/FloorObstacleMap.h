#pragma once

// The scene as the wheelchair meets it: the floor rectangle and the outlines
// (rectangles and discs) of every object that reaches into the height band of
// the chair. A pose is free when the chair's footprint rectangle lies on the
// floor and overlaps no outline. Plain data, safe to read from a planning
// thread while the scene stays with the GUI.
#include "simkernel_global.h"

#include <cstddef>
#include <vector>

class SceneModel;

class SIMKERNEL_EXPORT FloorObstacleMap {
public:
    // The chair's footprint in its own frame (+y forward, origin at the rear axle).
    struct Footprint {
        double minX = -0.325, maxX = 0.325, minY = -0.2, maxY = 0.85;
    };
    struct Outline {
        bool disc = false;
        double cx = 0.0, cy = 0.0;
        double halfX = 0.0, halfY = 0.0, heading = 0.0;   // rectangle, heading in radians
        double radius = 0.0;                              // disc
    };

    // Objects whose vertical extent meets [floor + 0.02, floor + height] block
    // the chair; 'clearance' widens the footprint on every side.
    void Build(const SceneModel* scene, const Footprint& footprint, double height, double clearance);
    void SetFloor(double minX, double minY, double maxX, double maxY);
    void AddOutline(const Outline& o) { m_outlines.push_back(o); }
    void SetFootprint(const Footprint& f) { m_footprint = f; }

    bool IsFree(double x, double y, double heading) const;
    int GetNumOutlines() const { return static_cast<int>(m_outlines.size()); }
    const Outline& GetOutline(int i) const { return m_outlines[static_cast<size_t>(i)]; }
    const Footprint& GetFootprint() const { return m_footprint; }

private:
    Footprint m_footprint;
    bool m_hasFloor = false;
    double m_floor[4] = {0, 0, 0, 0};
    std::vector<Outline> m_outlines;
};
