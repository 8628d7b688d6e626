#pragma once

// "--screenshot FILE [--frames N] [--config FILE] [--run]": run N frames, save the main
// window (FILE) and the whole screen (FILE with "-screen" before the suffix),
// print the frame rate, quit. For looking at the viewer without a person at it.
#include <QString>

class MainWindow;
namespace dtlite { class QtStepper; }

struct ScreenshotRequest {
    QString path;
    QString config;
    int frames = 60;
    bool run = false;        // "--run": press "Run Simulation" once the files are loaded

    static ScreenshotRequest FromArguments(int argc, char** argv);
};

void ScheduleScreenshot(const ScreenshotRequest& request, MainWindow* window, dtlite::QtStepper* stepper);
