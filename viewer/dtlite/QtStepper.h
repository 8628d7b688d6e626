#pragma once

// Advances an application from the Qt event loop: a timer runs one frame per
// tick with the wall-clock time since the previous one.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace dtlite {

class Application;

class QtStepper : public QObject {
    Q_OBJECT
public:
    explicit QtStepper(Application* app, int intervalMs = 15, QObject* parent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const { return m_timer.isActive(); }
    // Frames run and their rate over the last two seconds (frames per second).
    unsigned long GetFrames() const { return m_frames; }
    double GetFrameRate() const { return m_rate; }

private:
    void tick();

    Application* m_app;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_rateStart = 0;
    unsigned long m_rateFrames = 0;
    unsigned long m_frames = 0;
    double m_rate = 0.0;
};

}  // namespace dtlite
