/*
 * Reads the screenshot options from argv. Once the main window is visible, it polls every 20 ms
 * until the requested number of frames has been stepped. It then prints the frame rate, saves the
 * window and the whole screen, and quits the application. The polling lambda shares its start
 * flag, frame baseline and clock through shared pointers that it captures by copy.
 */
#include "ViewerScreenshot.h"

#include "MainWindow.h"
#include "dtlite/QtStepper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

ScreenshotRequest ScreenshotRequest::FromArguments(int argc, char** argv)
{
    ScreenshotRequest r;
    // "--run" takes no value, so it is searched for over every argument. The keys that take a
    // value stop one argument short of the end.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--run")) r.run = true;
    for (int i = 1; i + 1 < argc; ++i) {
        // A repeated key keeps its last value. A value key given as the last argument is ignored.
        if (!std::strcmp(argv[i], "--screenshot")) r.path = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--config")) r.config = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) r.frames = std::max(1, std::atoi(argv[i + 1]));
    }
    return r;
}

void ScheduleScreenshot(const ScreenshotRequest& request, MainWindow* window, dtlite::QtStepper* stepper)
{
    // Parented to the window, so Qt deletes the timer along with the window.
    QTimer* poll = new QTimer(window);
    std::shared_ptr<QElapsedTimer> clock(new QElapsedTimer);
    // The lambda's copies of these pointers share the objects they point to, which lets each
    // timeout change the state the next timeout reads.
    std::shared_ptr<unsigned long> startFrames(new unsigned long(0));
    std::shared_ptr<bool> started(new bool(false));
    QObject::connect(poll, &QTimer::timeout, window, [=]() {
        // Count from the first frame after the window is up.
        if (!*started) {
            // Polls that arrive before the window is shown do nothing. The first visible poll
            // takes the baseline and returns without counting.
            if (!window->isVisible()) return;
            *started = true;
            *startFrames = stepper->GetFrames();
            clock->start();
            return;
        }
        // Frames stepped during startup are excluded because the count starts at the baseline.
        const unsigned long done = stepper->GetFrames() - *startFrames;
        if (done < static_cast<unsigned long>(request.frames)) return;
        poll->stop();
        // The time runs from the baseline poll to now. For example, 60 frames in 1.5 s prints
        // 40.0; zero elapsed time prints 0.0 instead of dividing.
        const double secs = static_cast<double>(clock->nsecsElapsed()) * 1e-9;
        std::printf("Frame rate: %.1f frames per second (%lu frames in %.2f s)\n",
                    secs > 0 ? static_cast<double>(done) / secs : 0.0, done, secs);
        const QPixmap shot = window->grab();
        const bool okWindow = shot.save(request.path);
        const QFileInfo info(request.path);
        // "out/shot.png" gives "out/shot-screen.png", and a path with no suffix gets ".png" added.
        const QString screenPath = info.path() + "/" + info.completeBaseName() + "-screen." +
                                   (info.suffix().isEmpty() ? QString("png") : info.suffix());
        bool okScreen = false;
        // grabWindow(0) captures the whole screen. With no primary screen, the screen capture is
        // reported as FAILED.
        if (QScreen* screen = QGuiApplication::primaryScreen()) okScreen = screen->grabWindow(0).save(screenPath);
        std::printf("Screenshot %s: %s; screen %s: %s\n", qPrintable(request.path), okWindow ? "saved" : "FAILED",
                    qPrintable(screenPath), okScreen ? "saved" : "FAILED");
        std::fflush(stdout);
        // Quits whether or not either save succeeded; success or failure is only reported in the
        // printed line.
        QCoreApplication::quit();
    });
    poll->start(20);
}
