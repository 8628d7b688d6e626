// Long runs go to a worker thread while the window keeps repainting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include "RegressionRunner.h"

namespace {

// ticks counts timer callbacks. progressShown records a visible dialog named "regressionProgress",
// and busyCursor records a wait override cursor, each seen at least once during the run.
struct Observation {
    int ticks = 0;
    bool progressShown = false;
    bool busyCursor = false;
};

Observation runObserved(QWidget* parent, const QString& label, Qt::HANDLE* workThread, int* result)
{
    Observation seen;
    // The timer can only fire if the GUI thread keeps processing events while
    // RegressionRunner::run waits. With a 20 ms interval over 300 ms of work, roughly 15 ticks are
    // possible.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&seen, parent]() {
        ++seen.ticks;
        for (QDialog* p : parent->findChildren<QDialog*>(QStringLiteral("regressionProgress")))
            if (p->isVisible()) seen.progressShown = true;
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            seen.busyCursor = true;
    });
    timer.start();
    *result = RegressionRunner::run(
        parent,
        [workThread]() {
            *workThread = QThread::currentThreadId();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return 7;
        },
        label);
    return seen;
}

}  // namespace

TEST(RegressionRunner, ShowsProgressAndKeepsTheEventLoopRunning)
{
    QWidget parent;
    parent.show();
    Qt::HANDLE workThread = nullptr;
    int result = 0;
    const Observation seen = runObserved(&parent, QStringLiteral("Working..."), &workThread, &result);
    EXPECT_EQ(result, 7);
    EXPECT_NE(workThread, QThread::currentThreadId());
    EXPECT_GE(seen.ticks, 3);  // the GUI thread went on during the 300 ms
    EXPECT_TRUE(seen.progressShown);
    EXPECT_TRUE(seen.busyCursor);
    // The override cursor is removed once the run returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The progress dialog is deleted, not merely hidden, after the run.
    EXPECT_TRUE(parent.findChildren<QDialog*>().isEmpty());
}

TEST(RegressionRunner, WithoutALabelOnlyTheCursorChanges)
{
    QWidget parent;
    parent.show();
    Qt::HANDLE workThread = nullptr;
    int result = 0;
    const Observation seen = runObserved(&parent, QString(), &workThread, &result);
    EXPECT_EQ(result, 7);
    // An empty label shows no progress dialog, but the wait cursor still appears.
    EXPECT_FALSE(seen.progressShown);
    EXPECT_TRUE(seen.busyCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(RegressionRunner, WorkThatEndsAtOnceDoesNotHang)
{
    // Fifty runs of work that ends at once give many chances for a finish-before-waiting race to
    // show as a hang. Each run must still return its own result, alternating 0 and 1, and a null
    // parent is accepted.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RegressionRunner::run(nullptr, [i]() { return i % 2; }, QString()), i % 2);
    }
}
