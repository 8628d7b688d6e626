#pragma once

// Places an interaction model's tasks for drawing: layered top to bottom in
// the manner of Sugiyama, Tagawa and Toda (1981), "Methods for visual
// understanding of hierarchical system structures", IEEE Trans. SMC 11(2):
// transitions that close a loop are set aside, every task goes one layer
// below the furthest of its predecessors, and the tasks of a layer are
// ordered by the mean position of their predecessors to keep arrows short
// and uncrossed. Pure geometry, in logical pixels; no widgets.
#include "modalitykit_global.h"

#include <utility>
#include <vector>

class MInteractionModel;

class MODALITYKIT_EXPORT TaskGraphLayout {
public:
    struct Settings {
        double boxWidth = 190.0;
        double boxHeight = 52.0;
        double horizontalGap = 36.0;
        double verticalGap = 44.0;
        double margin = 16.0;
    };
    struct Box {
        double x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
        int layer = 0;
        int column = 0;                     // position within the layer
    };
    struct Edge {
        int from = 0, to = 0;
        bool loop = false;                  // goes back up to a task above or beside it
    };
    struct Result {
        std::vector<Box> boxes;             // one per task, in model order
        std::vector<Edge> edges;            // one per transition, in model order
        int numLayers = 0;
        double width = 0, height = 0;       // of the whole drawing, margins included
    };

    // Tasks 0..numTasks-1; transitions as (from, to) indices (out-of-range
    // ones are ignored). The loop search starts at task 0, where walks start.
    static Result Compute(int numTasks, const std::vector<std::pair<int, int>>& transitions, const Settings& settings);
    static Result Compute(int numTasks, const std::vector<std::pair<int, int>>& transitions);
    static Result Compute(const MInteractionModel& model);
};
