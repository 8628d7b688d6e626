#pragma once

// Runs one regression type in an open workbench and saves the dialog and
// its plot window as images, for looking at the windows without a user.
#include <string>

class FitWorkbench;

class ScreenshotRun {
public:
    // Saves "<prefix>-dialog.png" and, when a plot was made,
    // "<prefix>-plot.png". Returns the program's exit status.
    static int run(FitWorkbench& workbench, int regressionType, const std::string& prefix);
};
