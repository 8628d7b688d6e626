#pragma once

// "OrvSim-3D --batch <command> ...": commands that run without a window or a
// display over the same core calls the window makes. Each row names one
// command; main() hands everything after "--batch" to RunBatchCommand before
// any GUI exists (a QCoreApplication is enough).
//
// Exit status of every command: 0 success, 2 bad arguments or unreadable
// files (the message names the file), 1 anything else; a command may add its
// own (run: 3 when the scenario failed).
class QStringList;

struct BatchCommand {
    const char* name;
    const char* usage;  // the synopsis after "OrvSim-3D"
    int (*run)(const QStringList& args);  // args after the command name
};

// The rows, ending with a row whose name is null.
const BatchCommand* BatchCommands();
// Prints every row's usage to standard output.
void PrintBatchUsage();
// args: what followed "--batch". "--help" (or nothing) lists the commands.
int RunBatchCommand(const QStringList& args);
