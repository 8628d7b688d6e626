#pragma once

// Walking for the human model: a path over the scene floor from where the body
// stands to a target that keeps the body clear of every object, the footsteps
// along it from the user's step length and step width, and the walk itself,
// which moves the body along the path at the user's gait speed with the legs
// swinging in turn.
//
// The floor is searched on a square grid (A* over its cells, eight neighbours)
// whose cells and moves are kept only where the body, a disc of GetBodyRadius()
// around the path, stays on the floor and off every object that reaches into
// its height; the grid path is then straightened where a straight line stays
// clear. Every segment of the path is checked against the objects' outlines
// exactly, not only at the grid points.
#include "SimKernelNode.h"

#include <osg/Vec3d>
#include <osg/ref_ptr>

#include <string>
#include <vector>

namespace osg { class Group; class Geode; }
class HumanModel;
class SceneModel;

class SIMKERNEL_EXPORT GaitModule : public SimKernelNode {
public:
    // Normative gait of an unimpaired adult at free walking speed, used where
    // the user model gives none. Perry & Burnfield, "Gait Analysis: Normal and
    // Pathological Function", 2nd ed. (2010), ch. 1: about 82 m/min (1.37 m/s)
    // with a stride of 1.41 m, i.e. a step of about 0.705 m. Step width about
    // 8 cm: Murray, Drought & Kory, "Walking patterns of normal men", J Bone
    // Joint Surg Am 46 (1964) 335-360. Figures quoted from memory, not checked
    // against the originals here.
    static constexpr double kNormStepLength = 0.705;   // m
    static constexpr double kNormStepWidth = 0.08;     // m
    static constexpr double kNormSpeed = 1.37;         // m/s
    // Half the width of an adult at the shoulders (biacromial breadth about
    // 0.40 m) plus a little room: how far the path keeps from every object.
    static constexpr double kBodyRadius = 0.25;        // m

    struct Footstep {
        double x = 0.0, y = 0.0;
        double heading = 0.0;   // radians, 0 faces +y (as the body's heading)
        bool right = true;
    };

    explicit GaitModule(HumanModel* human);
    ~GaitModule() override;

    // The scene walked in (not owned); changing it forgets the path.
    void SetScene(const SceneModel* scene);
    const SceneModel* GetScene() const { return m_scene; }

    void SetTargetPos(double x, double y, double z);
    osg::Vec3d GetTargetPos() const { return m_target; }

    // Step length and width in metres and speed in m/s; a value out of a
    // plausible range (length 0.05-2 m, width 0-0.6 m, speed 0.01-3 m/s)
    // leaves the current one.
    void SetGaitParameters(double stepLength, double stepWidth, double speed);
    double GetStepLength() const { return m_stepLength; }
    double GetStepWidth() const { return m_stepWidth; }
    double GetSpeed() const { return m_speed; }
    void SetBodyRadius(double r);
    double GetBodyRadius() const { return m_radius; }

    // Path from the body's current place to the target. False when none
    // exists; GetFailureReason() then says why.
    bool ComputePath();
    bool HasPath() const { return m_hasPath; }
    // Waypoints (x, y) from the start to the target; z is the floor height.
    const std::vector<osg::Vec3d>& GetPath() const { return m_path; }
    double GetPathLength() const;
    const std::string& GetFailureReason() const { return m_reason; }

    // Footsteps along the path (computing the path first when the target or
    // the body has moved since). One step carries the body a step length
    // forward, the last one whatever is left: ceil(path length / step length)
    // steps, the right foot first, feet half a step width either side.
    bool ComputeSteps();
    double GetStepCount() const { return static_cast<double>(m_steps.size()); }
    const std::vector<Footstep>& GetFootsteps() const { return m_steps; }
    // Seconds the walk takes at the gait speed.
    double GetWalkDuration() const;

    // Walks the computed steps: each StepWalk moves the body dt seconds
    // further; true once it stands at the target.
    bool StartWalk();
    bool StepWalk(double dt);
    bool IsWalking() const { return m_walking; }
    double GetWalkTime() const { return m_walkTime; }
    // Index (1-based) of the step under way, 0 before the first.
    int GetCurrentStep() const { return m_currentStep; }

    // True when a body disc moving from (x0, y0) to (x1, y1) stays on the
    // floor and clear of every object (the obstacles of the last path search).
    bool IsSegmentFree(double x0, double y0, double x1, double y1) const;

    void SetVisibleGraph(bool on);
    void SetVisiblePath(bool on);
    bool IsGraphVisible() const { return m_showGraph; }
    bool IsPathVisible() const { return m_showPath; }
    osg::Group* GetOsgRepresentation() const;

    // Swing-phase angles in degrees of the leg in swing at phase p in [0, 1]
    // (hip flexion, knee flexion, ankle dorsiflexion) and the stance hip.
    struct LegAngles { double hip, knee, ankle, stanceHip; };
    static LegAngles SwingAngles(double p);

private:
    struct Obstacle {
        bool disc = false;
        double cx = 0.0, cy = 0.0, hx = 0.0, hy = 0.0, c = 1.0, s = 0.0, r = 0.0;
    };
    void readUserGait();
    void buildObstacles();
    // Obstacles and the free cells of the search grid; false without a floor.
    bool buildGraph();
    bool isPointFree(double x, double y) const;
    void pointAt(double s, double& x, double& y, double& heading) const;
    void applyLegs(int step, double phase, bool standing);
    void rebuildGraphics();
    void forgetPath();

    HumanModel* m_human;
    const SceneModel* m_scene = nullptr;
    osg::Vec3d m_target;
    double m_stepLength = kNormStepLength;
    double m_stepWidth = kNormStepWidth;
    double m_speed = kNormSpeed;
    double m_radius = kBodyRadius;

    // Floor (minX, minY, maxX, maxY) and obstacles of the last search.
    double m_floor[4] = {0, 0, 0, 0};
    double m_floorZ = 0.0;
    std::vector<Obstacle> m_obstacles;
    // Search grid of the last search: origin, cell size, free cells.
    double m_gridX0 = 0.0, m_gridY0 = 0.0, m_cell = 0.1;
    int m_nx = 0, m_ny = 0;
    std::vector<unsigned char> m_free;

    bool m_hasPath = false;
    std::vector<osg::Vec3d> m_path;
    osg::Vec3d m_pathStart;
    osg::Vec3d m_pathTarget;
    std::string m_reason;
    std::vector<Footstep> m_steps;
    std::vector<double> m_stepEnds;   // arc length at each footstep

    bool m_walking = false;
    double m_walkTime = 0.0;
    int m_currentStep = 0;

    bool m_showGraph = false;
    bool m_showPath = true;
    osg::ref_ptr<osg::Group> m_graphics;
    osg::ref_ptr<osg::Geode> m_graphGeode;
    osg::ref_ptr<osg::Geode> m_pathGeode;
};
