#pragma once

// Motion planning for a WheelchairModel on the scene floor, built on OMPL:
// - the floor collision graph: a probabilistic roadmap (PRM) of collision-free
//   chair poses (x, y, heading), grown to a size set by its density;
// - the estimated path: the shortest route on that graph from the chair's pose
//   to the goal disc, shortened where the straight motion is free;
// - the path with dynamics: a kinodynamic plan (KPIECE1) over x, y, heading,
//   speed and turn rate with the two arms' push forces as controls, propagated
//   by WheelchairDynamics, optionally kept near the estimated path.
// PrepareForSolving runs on the GUI thread and copies everything planning
// needs; Solve then touches only the planner's own data, so a worker thread may
// run it while the GUI keeps away. Drawings are made on the GUI thread.
#include "FloorObstacleMap.h"
#include "SimKernelNode.h"
#include "WheelchairDynamics.h"
#include "WheelchairGoal.h"

#include <osg/ref_ptr>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace osg { class Group; class Geode; }
class SceneModel;
class WheelchairModel;

class SIMKERNEL_EXPORT WheelchairPlanner : public SimKernelNode {
public:
    enum Status {
        eStatusNone = 0,
        eStatusNoScene = 1,
        eStatusStartInvalid = 2,
        eStatusGoalInvalid = 3,
        eStatusTimeout = 4,
        eStatusApproximate = 5,
        eStatusNotPrepared = 6,
        eStatusNoEstimatedPath = 7,
        eStatusPlannerError = 8,
        eStatusStopped = 9,
        eStatusSolved = 256,
    };
    struct Pose { double x, y, heading; };

    explicit WheelchairPlanner(WheelchairModel* chair);
    ~WheelchairPlanner() override;

    void SetScene(const SceneModel* scene);
    WheelchairGoal& GetGoal() { return m_goal; }
    const WheelchairGoal& GetGoal() const { return m_goal; }
    // Seed of every random choice; the same seed gives the same graph and plans.
    void SetSeed(std::uint32_t seed) { m_seed = seed; }
    std::uint32_t GetSeed() const { return m_seed; }

    // Floor collision graph of 'density' (1 to 20) x 150 poses.
    bool CreateCollisionGraph(int density);
    int GetCollisionGraphDensity() const { return m_density; }
    int GetGraphNodeCount() const { return static_cast<int>(m_graphNodes.size()); }
    int GetGraphEdgeCount() const { return static_cast<int>(m_graphEdges.size()); }
    // Estimated path from the chair's pose to the goal; builds or grows the
    // graph when needed. False (and an empty path) when there is none.
    bool UpdatePath();
    const std::vector<Pose>& GetPath() const { return m_path; }
    const std::vector<Pose>& GetGraphPath() const { return m_graphPath; }
    double GetPathLength() const;

    // Limits on the plan with dynamics; 0 means none.
    void SetMaxPathDeviation(double metres);
    double GetMaxPathDeviation() const { return m_maxPathDeviation; }
    void SetMaxDirectionDeviation(double radians);
    double GetMaxDirectionDeviation() const { return m_maxDirectionDeviation; }

    // GUI thread: takes the chair's pose, the scene, the goal and the limits.
    void PrepareForSolving(double timeLimit);
    // Any thread, after PrepareForSolving: plans for at most timeLimit seconds
    // and sets the status (eStatusSolved with a solution). True when solved.
    bool Solve(double timeLimit);
    // True from PrepareForSolving until Solve returns (or CancelPreparation).
    bool IsBusy() const { return m_busy.load(); }
    void CancelPreparation();
    // Any thread: asks a running Solve to return now (status eStatusStopped).
    void RequestStop() { m_stopRequested.store(true); }
    int GetStatus() const { return m_status.load(); }
    void SetStatus(int status) { m_status.store(status); }
    std::string ConvertStatusToString(int status) const;
    double GetPlanningTime() const { return m_planningTime; }
    // The solution, one state per propagation step (0.1 s).
    int GetSolutionSize() const;
    const double* GetSolutionState(int i) const;
    double GetSolutionLength() const;
    double GetSolutionDuration() const { return GetSolutionSize() > 1 ? 0.1 * (GetSolutionSize() - 1) : 0.0; }

    // Playback: each call shows the next solution state on the chair.
    bool PlaySolutionStart();
    bool PlaySolutionNextFrame();
    void PlaySolutionStop();
    bool IsPlayingSolution() const { return m_playing; }

    void SetVisibleCollisionGraph(bool on);
    void SetVisibleGraphPath(bool on);
    void SetVisiblePath(bool on);
    void SetVisibleSpaceOccupancy(bool on);
    bool IsVisibleCollisionGraph() const { return m_visible[0]; }
    bool IsVisibleGraphPath() const { return m_visible[1]; }
    bool IsVisiblePath() const { return m_visible[2]; }
    bool IsVisibleSpaceOccupancy() const { return m_visible[3]; }
    // Rebuilds the drawings from the latest results (GUI thread).
    void UpdateDrawings();
    osg::Group* GetOsgRepresentation() const;

    const FloorObstacleMap& GetObstacleMap() const { return m_map; }
    // True when the chair may stand at x, y, heading in the scene.
    bool IsPoseFree(double x, double y, double heading);

private:
    void refreshMap();
    bool buildGraph();
    bool queryGraph(const Pose& start);
    Pose chairPose() const;
    void showFrame(int i);

    WheelchairModel* m_chair;
    const SceneModel* m_scene = nullptr;
    WheelchairGoal m_goal;
    std::uint32_t m_seed = 1;
    int m_density = 1;
    double m_maxPathDeviation = 0.0, m_maxDirectionDeviation = 0.0;

    FloorObstacleMap m_map;
    bool m_mapValid = false;
    double m_bounds[4] = {-10, -10, 10, 10};
    double m_floorZ = 0.0;
    std::vector<Pose> m_graphNodes;
    std::vector<std::pair<int, int>> m_graphEdges;
    int m_graphSize = 0;   // poses asked for
    std::vector<Pose> m_graphPath, m_path;

    // Copied by PrepareForSolving for Solve.
    bool m_prepared = false;
    double m_start[WheelchairDynamics::kStateSize] = {0, 0, 0, 0, 0};
    WheelchairDynamics m_dynamics;
    double m_forceMin[2] = {-60.0, -60.0}, m_forceMax[2] = {60.0, 60.0}, m_maxSpeed = 2.0, m_maxTurnRate = 2.0;
    double m_timeLimit = 60.0;
    double m_closest = 0.0;
    std::atomic<int> m_status{eStatusNone};
    std::atomic<bool> m_busy{false}, m_stopRequested{false};
    double m_planningTime = 0.0;
    std::vector<double> m_solution;     // kStateSize numbers per state
    std::vector<float> m_occupancy;     // x, y of every explored state

    bool m_playing = false;
    int m_frame = 0;
    bool m_visible[4] = {false, false, false, false};
    osg::ref_ptr<osg::Group> m_graphics;
    osg::ref_ptr<osg::Geode> m_drawing[4];
};
