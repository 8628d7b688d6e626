// OrvSim-3D: the 3D simulation viewer. Wires the Qt application, the main
// window, the viewer and its frame stepper, then loads the command-line files.
#include "BatchPlan.h"
#include "MainWindow.h"
#include "Viewer.h"
#include "ViewerCommandLine.h"
#include "ViewerScreenshot.h"
#include "dtlite/QtStepper.h"
#include "dtlite/Window.h"

#include "ModalityKitVersion.h"
#include "SimKernelVersion.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <osg/Version>
#include <ode/ode.h>

#include <opencv2/highgui.hpp>

#include <clocale>
#include <cstdio>
#include <cstring>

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
        "  %s\n"
        "                   plan the configuration's wheelchair to the goal without a window and print\n"
        "                   the outcome; exit 0 found, 3 not found, 2 bad arguments or files\n"
        "  --version, --help\n",
        kBatchPlanUsage);
}

int main(int argc, char** argv)
{
    if (argc >= 3 && !std::strcmp(argv[1], "--batch") && !std::strcmp(argv[2], "plan")) {
        std::setlocale(LC_NUMERIC, "C");
        QStringList args;
        for (int i = 3; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
        return RunBatchPlan(args);
    }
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

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    dtlite::Window::EnableQtWidgets(true);
    dInitODE();

    const ViewerCommandLine commandLine(argc, argv);
    const ScreenshotRequest shot = ScreenshotRequest::FromArguments(argc, argv);

    MainWindow mainWindow;
    osg::ref_ptr<Viewer> viewer = new Viewer(&mainWindow);
    mainWindow.SetViewer(viewer.get());
    mainWindow.show();

    dtlite::QtStepper stepper(viewer.get());
    stepper.Start();

    if (!shot.config.isEmpty()) viewer->OpenConfiguration(shot.config);
    ViewerCommandLine::Apply(*viewer, commandLine.Parse());

    if (!shot.path.isEmpty()) ScheduleScreenshot(shot, &mainWindow, &stepper);

    const int rc = app.exec();
    (void)rc;
    stepper.Stop();
    cv::destroyAllWindows();
    // The viewer lives until the process ends; the core owns what it drew.
    viewer.release();
    dCloseODE();
    return 0;
}
