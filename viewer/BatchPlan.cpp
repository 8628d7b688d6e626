/*
 * Plans a wheelchair path from a configuration file to a goal point without a window and prints
 * the result. The stream-taking RunBatchPlan parses and range-checks the options, loads the
 * configuration into a local Simulation and sets the planner's seed and goal. It then either
 * builds a collision graph for an estimated path (--kinematic-only) or runs the full solver. Exit
 * 0 means a path was found, 3 that none was, and 2 bad arguments or files.
 */
#include "BatchPlan.h"

#include "Simulation.h"
#include "WheelchairModel.h"
#include "WheelchairPlanner.h"

#include <QFileInfo>
#include <QTextStream>

#include <chrono>
#include <cmath>
#include <cstdio>

const char* const kBatchPlanUsage =
    "--batch plan --config FILE --goal X Y Z [--tolerance R] [--time-limit S] [--seed N] [--density D] "
    "[--kinematic-only]";

namespace {

// Rejects text that is not a number and, through isfinite, any value that is not finite.
bool toNumber(const QString& s, double& out)
{
    bool ok = false;
    out = s.toDouble(&ok);
    return ok && std::isfinite(out);
}

}  // namespace

// Uses the process's standard output and error; the other overload takes any pair of streams.
int RunBatchPlan(const QStringList& args)
{
    QTextStream out(stdout), err(stderr);
    return RunBatchPlan(args, out, err);
}

int RunBatchPlan(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString config;
    double goal[3] = {0, 0, 0}, tolerance = 0.5, timeLimit = 60.0, seed = 1.0, density = 1.0;
    bool haveGoal = false, kinematicOnly = false;
    // Every argument error prints the reason and the usage and returns 2.
    auto bad = [&](const QString& why) {
        err << "OrvSim-3D --batch plan: " << why << "\nUsage: OrvSim-3D " << kBatchPlanUsage << "\n";
        err.flush();
        return 2;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Consumes the next argument and accepts it only inside [lo, hi]; with --tolerance 12 the
        // upper bound fails and the command stops.
        auto number = [&](double& v, double lo, double hi) -> bool {
            return i + 1 < args.size() && toNumber(args[++i], v) && v >= lo && v <= hi;
        };
        // "--config" as the last argument falls through to the unknown-or-incomplete message.
        if (a == "--config" && i + 1 < args.size()) {
            config = args[++i];
        } else if (a == "--goal") {
            // All three values must be numbers; negative coordinates pass, since only finiteness
            // is checked.
            if (i + 3 >= args.size() || !toNumber(args[i + 1], goal[0]) || !toNumber(args[i + 2], goal[1]) ||
                !toNumber(args[i + 3], goal[2]))
                return bad("--goal needs three numbers (metres)");
            i += 3;
            haveGoal = true;
        } else if (a == "--tolerance") {
            if (!number(tolerance, 0.0, 10.0)) return bad("--tolerance needs a radius from 0 to 10 m");
        } else if (a == "--time-limit") {
            if (!number(timeLimit, 0.001, 100000.0)) return bad("--time-limit needs seconds above 0");
        } else if (a == "--seed") {
            // The whole-number check on a range up to 4294967295 keeps the later cast to
            // std::uint32_t exact.
            if (!number(seed, 0.0, 4294967295.0) || seed != std::floor(seed))
                return bad("--seed needs a whole number from 0 to 4294967295");
        } else if (a == "--density") {
            if (!number(density, 1.0, 20.0) || density != std::floor(density))
                return bad("--density needs a whole number from 1 to 20");
        } else if (a == "--kinematic-only") {
            kinematicOnly = true;
        } else {
            return bad("unknown or incomplete argument '" + a + "'");
        }
    }
    if (config.isEmpty()) return bad("--config FILE is required");
    if (!haveGoal) return bad("--goal X Y Z is required");
    if (!QFileInfo(config).isFile()) return bad("cannot read the configuration '" + config + "'");

    Simulation sim;
    if (!sim.LoadConfigurationFile3D(config.toStdString()))
        return bad("the configuration '" + config + "' or a file it names could not be loaded");
    WheelchairModel* chair = sim.GetWheelchairModel();
    if (!chair) return bad("the configuration '" + config + "' has no wheelchair");

    WheelchairPlanner* planner = chair->GetPlanner();
    planner->SetSeed(static_cast<std::uint32_t>(seed));
    planner->GetGoal().SetPos(goal[0], goal[1], goal[2]);
    planner->GetGoal().SetToleranceRadius(tolerance);
    // snprintf into these 160 bytes truncates a longer text rather than overflowing.
    char line[160];
    if (kinematicOnly) {
        const auto t0 = std::chrono::steady_clock::now();
        // UpdatePath runs only when the graph was created, and the time measured covers both
        // steps; --time-limit plays no part in this branch.
        const bool found = planner->CreateCollisionGraph(static_cast<int>(density)) && planner->UpdatePath();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        out << (found ? "Estimated path found on the collision graph."
                      : "No estimated path: the collision graph links no pose of the goal region to the start.")
            << "\n";
        std::snprintf(line, sizeof line, "Path length: %.3f m\nPlanning time: %.3f s\n", planner->GetPathLength(), seconds);
        out << line;
        out.flush();
        return found ? 0 : 3;
    }
    // The preparation and the solver get the same time limit; the printed status, length and
    // duration are read from the planner after Solve.
    planner->PrepareForSolving(timeLimit);
    const bool found = planner->Solve(timeLimit);
    out << QString::fromStdString(planner->ConvertStatusToString(planner->GetStatus())) << "\n";
    std::snprintf(line, sizeof line, "Path length: %.3f m\nDuration: %.1f s\nPlanning time: %.3f s\n",
                  planner->GetSolutionLength(), planner->GetSolutionDuration(), planner->GetPlanningTime());
    out << line;
    out.flush();
    return found ? 0 : 3;
}
