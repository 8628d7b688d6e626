/*
 * Runs one polling thread per Start; Stop and the destructor join it, so no thread outlives the
 * watcher.
 */
#include "GestureTestWatcher.h"

#include <chrono>

GestureTestWatcher::~GestureTestWatcher() { Stop(); }

void GestureTestWatcher::Start(std::shared_ptr<const std::atomic<bool>> bodyFree, std::atomic<bool>* testFlag)
{
    Stop();
    if (!bodyFree || !testFlag) return;
    m_stop.store(false);
    m_running.store(true);
    // The lambda keeps its own copy of the shared pointer. It sleeps before each check, so
    // clearing takes at least 100 ms.
    m_thread = std::thread([this, bodyFree, testFlag]() {
        while (!m_stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
            if (bodyFree->load()) {
                testFlag->store(false);
                break;
            }
        }
        m_running.store(false);
    });
}

void GestureTestWatcher::Wait()
{
    if (m_thread.joinable()) m_thread.join();
}

void GestureTestWatcher::Stop()
{
    m_stop.store(true);
    Wait();
}
