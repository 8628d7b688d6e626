#pragma once

// The worker thread of a gesture test: polls the body's free flag every
// 100 ms and, once the body is free, clears the viewer's gesture-test flag
// and ends. It shares only those two atomic flags with the GUI thread and
// takes no lock; it holds the body's flag itself, so it never touches a body
// that a load has replaced.
#include <atomic>
#include <memory>
#include <thread>

class GestureTestWatcher {
public:
    static constexpr int kPollMilliseconds = 100;

    GestureTestWatcher() = default;
    ~GestureTestWatcher();
    GestureTestWatcher(const GestureTestWatcher&) = delete;
    GestureTestWatcher& operator=(const GestureTestWatcher&) = delete;

    // Starts watching (a watcher still running is stopped first). 'testFlag'
    // must outlive the watcher or its Stop().
    void Start(std::shared_ptr<const std::atomic<bool>> bodyFree, std::atomic<bool>* testFlag);
    // Waits for the thread to end by itself (the body becoming free).
    void Wait();
    // Asks the thread to end without clearing the flag, and waits for it.
    void Stop();
    bool IsRunning() const { return m_running.load(); }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};
