#pragma once

// A gesture test outside a scenario run: the scenario's own gesture results
// are what the user can test, so a gesture is started through the rule
// result that names it.
#include <string>

class Simulation;
class TaskManager;

class GestureTest {
public:
    // A test may start with a body that is free and a scenario that is idle.
    static bool CanStart(const Simulation* simulation);
    // For every rule, the first gesture result whose gesture has this name is
    // executed; the others of that rule are skipped. Returns how many started.
    static int ExecuteGesture(TaskManager* tasks, const std::string& gesture);
};
