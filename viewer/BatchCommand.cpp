/*
 * Dispatches the arguments after "--batch" to one row of a table of name, usage and function, or
 * prints usage. The null row ends the table, and both PrintBatchUsage and RunBatchCommand loop
 * until they reach it.
 */
#include "BatchCommand.h"

#include "BatchCascade.h"
#include "BatchMerge.h"
#include "BatchPlan.h"
#include "BatchRun.h"

#include <QStringList>

#include <cstdio>

static const BatchCommand kCommands[] = {
    {"run",
     "--batch run (--config FILE | --scene S --scenario T [--vum U] [--avatar A]) [--level 0|1|2] "
     "[--collision-avoidance] [--report-dir DIR]",
     &BatchRunCommand},
    {"plan", kBatchPlanUsage, &RunBatchPlan},
    {"cascade", kBatchCascadeUsage, &BatchCascadeCommand},
    {"merge", kBatchMergeUsage, &BatchMergeCommand},
    {nullptr, nullptr, nullptr},
};

const BatchCommand* BatchCommands() { return kCommands; }

void PrintBatchUsage()
{
    for (const BatchCommand* c = kCommands; c->name; ++c) std::printf("  OrvSim-3D %s\n", c->usage);
    std::fflush(stdout);
}

int RunBatchCommand(const QStringList& args)
{
    if (args.isEmpty() || args.front() == "--help" || args.front() == "-h") {
        std::printf("Usage: OrvSim-3D --batch COMMAND [options]\n");
        PrintBatchUsage();
        // An empty argument list prints the usage as an error (2); an explicit --help is a success
        // (0).
        return args.isEmpty() ? 2 : 0;
    }
    for (const BatchCommand* c = kCommands; c->name; ++c) {
        if (args.front() != QLatin1String(c->name)) continue;
        QStringList rest = args;
        rest.removeFirst();
        // A --help or -h anywhere after the command name prints that command's usage and skips
        // running it.
        if (rest.contains("--help") || rest.contains("-h")) {
            std::printf("Usage: OrvSim-3D %s\n", c->usage);
            std::fflush(stdout);
            return 0;
        }
        return c->run(rest);
    }
    std::fprintf(stderr, "Unknown batch command \"%s\"; OrvSim-3D --batch --help lists them.\n",
                 args.front().toLocal8Bit().constData());
    return 2;
}
