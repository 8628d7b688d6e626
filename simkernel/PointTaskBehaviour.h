#pragma once

// The tasks that bring a body part to a point of the scene ("target": a point
// of interest or an object): a hand for "Reach" and "Lift", the gaze for
// "LookAt". Each step moves the chain (trunk and arm, or the arm alone with
// "lockTrunk"; neck and eyes for the gaze) by damped inverse kinematics
// within the joint limits; with collision avoidance on, a step that would
// push the body into an object is shortened or refused, and a hand blocked
// low by an object detours over it. The task fails when it stops improving
// (saying what stopped it) or its time limit is up. The kinds differ in how
// a step is judged (Judge) and in their sentences.
#include "IKSolver.h"
#include "TaskBehaviour.h"

class SIMKERNEL_EXPORT PointTaskBehaviour : public TaskBehaviour {
public:
    bool CheckParams(Task& task, const XmlTree::Element& e, std::string& why) const override;
    bool CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why) const override;
    StepResult Step(Task& task, Context& c) const override;

protected:
    // What one step towards the point achieved.
    struct Approach {
        IKSolver::StepResult ik;   // error against the goal (not a detour point)
        bool right = true;         // the hand (or the arm's side) used
        int carrier = -1;          // scene object carrying the target, -1 none or not looked for
        double tolerance = 0.0;    // metres, or radians for the gaze
        std::string quoted;        // the target's name in quotes
        std::string who;           // "Right hand", "Left hand" or "The user"
    };

    // True for the gaze (neck and eyes aim), false for a hand.
    virtual bool Gaze() const { return false; }
    // The point aimed at, from the target's position.
    virtual void AdjustGoal(const Task&, SimMath::Vec3&) const {}
    // Judges the step just taken; true when it settles the step (the result
    // in r, finished or not), false to go on to the progress check.
    virtual bool Judge(Task& task, Context& c, const Approach& a, StepResult& r) const = 0;
    // Start of the sentence for a task that stopped improving.
    virtual std::string CannotText(const Approach& a) const;
    // The sentence for a task out of time without success.
    virtual std::string NotInTimeText(const Approach& a, double timeLimit) const;
    // What the user's arm fails at when overloaded, before the joint's figures.
    virtual std::string OverloadText(const Task& task, const std::string& arm, double load,
                                     const std::string& quoted) const;
    // Dynamic levels: true (and the failure in r) once the arm has been unable
    // to hold the posture with 'load' kg for the stall limit of steps.
    bool Overloaded(Task& task, Context& c, const Approach& a, double load, StepResult& r) const;

private:
    Approach approach(Task& task, Context& c, const SimMath::Vec3& goal) const;
    // Sets up or ends the detour over an object the hand is closing in on.
    void detour(Task& task, Context& c, const SimMath::Vec3& goal, bool right) const;
    StepResult progress(Task& task, Context& c, const Approach& a) const;
};
