#pragma once

// One task of a scenario. A task either groups children (type "Sequence": the
// children run in order) or acts: "Reach" (a hand to a scene point), "LookAt"
// (gaze to a scene point), "HoldPosture" (reach joint angles and hold them),
// and the sensory tasks "Read" (a label), "Distinguish" (two indicator
// lights by colour) and "Hear" (a sound) on the scene's sensory interfaces,
// and "Lift" (a hand to a load at a scene point, then the load raised by
// "height" metres), and "Gait" (walk over the floor to a goal, GaitTaskRunner).
// Reach and Lift may carry a "load" in kg, which the
// dynamic level weighs against the user's strength.
#include "SimKernelNode.h"

#include <map>
#include <string>
#include <vector>

class SIMKERNEL_EXPORT Task : public SimKernelNode {
public:
    enum State { eNotStarted = 0, eRunning = 1, eSucceeded = 2, eFailed = 3 };
    enum Type { eSequence = 0, eReach = 1, eLookAt = 2, eHoldPosture = 3, eGait = 4, eRead = 5, eDistinguish = 6, eHear = 7,
                eLift = 8 };

    Task(const std::string& id, Type type);

    const std::string& GetId() const { return GetName(); }
    Type GetType() const { return m_type; }
    std::string GetTypeStr() const { return TypeToStr(m_type); }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& d) { m_description = d; }
    Task* GetParentTask() const { return m_parentTask; }
    std::string GetParentId() const;   // empty for a top-level task
    const std::vector<Task*>& GetSubTasks() const { return m_subTasks; }
    void AddSubTask(Task* t);

    int GetState() const { return m_state; }
    void SetState(int s) { m_state = s; }
    // The sentence the task ended with (why it failed, or what it achieved);
    // empty while it has not ended.
    const std::string& GetFeedback() const { return m_feedback; }
    void SetFeedback(const std::string& text) { m_feedback = text; }
    static const char* StateToStr(int state);
    static const char* TypeToStr(Type t);
    static bool StrToType(const std::string& s, Type& out);

    // Parameters (by name, as in the scenario file): "target", "hand" ("right"/
    // "left"), "tolerance" (m or degrees), "timeLimit" (s), "hold" (s), and for
    // HoldPosture one "<joint>" entry per joint with its angles in degrees.
    std::map<std::string, std::string>& Params() { return m_params; }
    const std::map<std::string, std::string>& Params() const { return m_params; }
    std::string GetParam(const std::string& key, const std::string& def = std::string()) const;
    double GetParamDouble(const std::string& key, double def) const;

    // Run bookkeeping.
    double m_startTime = 0.0;
    double m_bestError = 0.0;
    int m_stallSteps = 0;
    double m_holdTime = 0.0;
    int m_phase = 0;             // Lift: 0 reaching the load, 1 raising it
    int m_overloadSteps = 0;     // steps in a row beyond the user's strength
    // Collision avoidance: a detour point over the object in the way.
    bool m_viaActive = false;
    double m_via[3] = {0, 0, 0};
    int m_viaObject = -1;        // the object the detour goes over
    int m_blockedBy = -1;        // scene object that stopped the last step, -1 none
    int m_nearObject = -1;       // scene object the body is closing in on, -1 none
    size_t m_nextChild = 0;

private:
    Type m_type;
    std::string m_description;
    Task* m_parentTask = nullptr;
    std::vector<Task*> m_subTasks;
    int m_state = eNotStarted;
    std::string m_feedback;
    std::map<std::string, std::string> m_params;
};
