#pragma once

// Keeps a reaching or looking body clear of the scene's objects during a run:
// a step of the joints is kept only if no body segment then overlaps an
// object (a shorter step may do). Holds the body-scene contact model, built
// for one scene and rebuilt when the scene or its object count changes, and
// the object that carried the target reached last (the hand may still rest
// on it).
#include "SimMath.h"
#include "simkernel_global.h"

#include <memory>
#include <vector>

class BodyCollision;
class HumanModel;
class SceneModel;
class Task;

class SIMKERNEL_EXPORT TaskContactGuard {
public:
    TaskContactGuard();
    ~TaskContactGuard();

    // Keeps the step from 'before' to q (perhaps shortened) if it stays
    // clear; otherwise restores 'before' and names the object in the way in
    // task.m_blockedBy. task.m_nearObject becomes the object the body closes
    // in on, -1 none. 'carrier' (-1 none) carries the target, which the hand
    // has to touch.
    bool Avoid(Task& task, HumanModel& human, const SceneModel* scene, std::vector<double>& q,
               const std::vector<double>& before, int carrier, bool rightHand);
    // Box of a scene object of the model last built by Avoid.
    void GetObjectBounds(int object, SimMath::Vec3& lo, SimMath::Vec3& hi) const;

    int GetLastCarrier() const { return m_lastCarrier; }
    void SetLastCarrier(int object) { m_lastCarrier = object; }

private:
    std::unique_ptr<BodyCollision> m_collision;
    const SceneModel* m_scene = nullptr;
    int m_objects = -1;
    int m_lastCarrier = -1;
};
