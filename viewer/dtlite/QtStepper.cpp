/*
 * Drives Application::Step from a precise Qt timer, passing the seconds measured on a monotonic
 * clock since the previous tick. Start resets the clock and the rate counters, and each tick
 * re-estimates the frame rate once two seconds have passed.
 */
#include "dtlite/QtStepper.h"

#include "dtlite/Application.h"

namespace dtlite {

QtStepper::QtStepper(Application* app, int intervalMs, QObject* parent) : QObject(parent), m_app(app)
{
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &QtStepper::tick);
}

void QtStepper::Start()
{
    m_clock.start();
    m_last = 0;
    m_rateStart = 0;
    m_rateFrames = 0;
    m_timer.start();
}

void QtStepper::Stop() { m_timer.stop(); }

void QtStepper::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    // Nanoseconds to seconds; the first tick after Start measures from the moment the clock
    // started.
    const double dt = static_cast<double>(now - m_last) * 1e-9;
    m_last = now;
    if (m_app) m_app->Step(dt);
    ++m_frames;
    ++m_rateFrames;
    const qint64 after = m_clock.nsecsElapsed();
    if (after - m_rateStart >= 2000000000LL) {
        m_rate = static_cast<double>(m_rateFrames) * 1e9 / static_cast<double>(after - m_rateStart);
        m_rateStart = after;
        m_rateFrames = 0;
    }
}

}  // namespace dtlite
