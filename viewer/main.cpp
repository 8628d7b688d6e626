// OrvSim-3D: the 3D simulation viewer. Wires the Qt application, the main
// window, the viewer and its frame stepper, then loads the command-line files.
#include "BatchCommand.h"
#include "MainWindow.h"
#include "SimulationPanel.h"
#include "SimulationReportWindow.h"
#include "Viewer.h"
#include "ViewerCommandLine.h"
#include "ViewerScreenshot.h"
#include "dtlite/QtStepper.h"
#include "dtlite/Window.h"

#include "ModalityKitVersion.h"
#include "SimKernelVersion.h"
#include "SimulationReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QSurfaceFormat>

#include <osg/Version>
#include <ode/ode.h>

#include <opencv2/highgui.hpp>

#include <clocale>
#include <memory>
#include <cstdio>
#include <cstring>

// Prints the GUI options, then the batch usage from PrintBatchUsage, then what the run and plan
// commands print and their exit codes.
static void printHelp()
{
    std::printf(
        "Usage: OrvSim-3D [-avatar FILE] [-vum FILE] [-scene FILE [-scenario FILE]]\n"
        "  -avatar FILE     avatar model (.xml)\n"
        "  -vum FILE        virtual user model (.usi)\n"
        "  -scene FILE      scene model (.xml)\n"
        "  -scenario FILE   scenario (.xml); needs -scene\n"
        "  --config FILE    configuration (.OS3Dconfig), loaded before the files above\n"
        "  --screenshot PNG after --frames N frames (default 60) save the window and the screen, print the\n"
        "                   frame rate and quit\n"
        "  --run            press \"Run Simulation\" once the files are loaded\n"
        "  --report FILE    show a saved session report (.xml) in the report window only; exit 2 when the\n"
        "                   file cannot be read\n"
        "  --version, --help\n"
        "Without a window (no display needed):\n");
    PrintBatchUsage();
    std::printf(
        "  run:  runs the scenario to its end; prints one line per task end with its feedback, the tasks\n"
        "        that succeeded and failed per sense (motor, vision, hearing), the final feedback and the\n"
        "        session report's path; each gesture performed leaves its two deviation files (.csv)\n"
        "        beside the report; exit 0 succeeded, 3 failed, 2 bad arguments or unreadable files\n"
        "  plan: plans the configuration's wheelchair to the goal and prints the outcome; exit 0 found,\n"
        "        3 not found, 2 bad arguments or files\n");
}

// Chooses one of three modes. --batch as the first argument runs a command without a GUI, --report
// shows only a report window, and otherwise the full viewer runs until its event loop ends.
int main(int argc, char** argv)
{
    // Headless commands: no GUI application, no GL window.
    if (argc > 1 && !std::strcmp(argv[1], "--batch")) {
        QCoreApplication app(argc, argv);
        // Numbers are read and printed with a dot as the decimal separator, whatever the user's
        // locale. This is set after the Qt application is built, because building it can change
        // the process locale.
        std::setlocale(LC_NUMERIC, "C");
        QStringList args;
        // Only the arguments after --batch are passed on, decoded from the local 8-bit encoding.
        for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
        return RunBatchCommand(args);
    }
    // --version and --help take effect wherever they stand, before any other parsing.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("OrvSim-3D 1.5 (simkernel %s, modalitykit %s, OpenSceneGraph %s)\n", simKernelVersion(),
                        modalityKitVersion(), osgGetVersion());
            return 0;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            printHelp();
            return 0;
        }
    }

    const ViewerCommandLine commandLine(argc, argv);
    const ViewerCommandLine::Files files = commandLine.Parse();
    if (commandLine.HasKey("--report")) {
        // The report window on its own: no 3D view, no simulation.
        if (files.report.empty()) {
            std::printf("--report needs a session report file (.xml).\n");
            return 2;
        }
        // Read before the application starts so that a bad file needs no display.
        std::setlocale(LC_NUMERIC, "C");
        const QString path = QString::fromLocal8Bit(files.report.c_str());
        QString problem;
        std::unique_ptr<SimulationReport> report = SimulationReportWindow::LoadReportFile(path, problem);
        if (!report) {
            std::printf("%s\n", problem.toLocal8Bit().constData());
            return 2;
        }
        QApplication app(argc, argv);
        // Set again after the Qt application is built, for the same reason as in batch mode.
        std::setlocale(LC_NUMERIC, "C");
        // The skipped entries are printed and flushed before the event loop starts, so they reach
        // the console at once.
        for (const std::string& s : report->GetSkipped()) std::printf("Skipped %s\n", s.c_str());
        std::fflush(stdout);
        SimulationReportWindow window(report.get());
        window.show();
        window.ShowSkipped(path, report->GetSkipped());
        return app.exec();
    }

    // The shared-context attribute and the default surface format (24-bit depth, 8-bit stencil)
    // only take effect when set before the QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Must come before any Window is made, so that the windows the viewer creates get a Qt widget.
    dtlite::Window::EnableQtWidgets(true);
    // ODE is initialised once here and closed at the end, bracketing all use by the viewer.
    dInitODE();

    const ScreenshotRequest shot = ScreenshotRequest::FromArguments(argc, argv);

    MainWindow mainWindow;
    osg::ref_ptr<Viewer> viewer = new Viewer(&mainWindow);
    mainWindow.SetViewer(viewer.get());
    mainWindow.show();

    // Steps the viewer at the default 15 ms interval from the event loop.
    dtlite::QtStepper stepper(viewer.get());
    stepper.Start();

    // The configuration is opened before the command-line files, as the help text states.
    if (!shot.config.isEmpty()) viewer->OpenConfiguration(shot.config);
    ViewerCommandLine::Apply(*viewer, files);
    // The same as pressing the button, for demonstrations and screenshots.
    if (shot.run) mainWindow.GetSimulationPanel()->slot_onPressRun();

    // A capture is scheduled only when a screenshot path was given.
    if (!shot.path.isEmpty()) ScheduleScreenshot(shot, &mainWindow, &stepper);

    const int rc = app.exec();
    (void)rc;
    stepper.Stop();
    // Closes any OpenCV HighGUI windows still open.
    cv::destroyAllWindows();
    // The viewer lives until the process ends; the core owns what it drew.
    viewer.release();
    dCloseODE();
    // Always returns 0 after the GUI loop, whatever exec returned.
    return 0;
}
