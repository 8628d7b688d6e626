#pragma once

// "OrvSim-3D --batch plan": plans a configuration's wheelchair to a goal with
// the same planner calls as the wheelchair panel, without a window.
//   --config FILE --goal X Y Z [--tolerance R] [--time-limit S] [--seed N]
//   [--density D] [--kinematic-only]
// Prints the status text, the path length and the planning time. Exit 0 when
// a path was found, 3 when not, 2 for bad arguments or unreadable files.
#include <QStringList>

class QTextStream;

extern const char* const kBatchPlanUsage;

// 'args' are the arguments after "plan".
int RunBatchPlan(const QStringList& args);
int RunBatchPlan(const QStringList& args, QTextStream& out, QTextStream& err);
