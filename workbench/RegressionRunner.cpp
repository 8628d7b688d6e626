#include "RegressionRunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <memory>

namespace {

// Restores the cursor however the run ends.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

int RegressionRunner::run(QWidget* parent, const std::function<int()>& work, const QString& label)
{
    BusyCursor busy;
    std::unique_ptr<QProgressDialog> progress;
    if (!label.isEmpty()) {
        progress.reset(new QProgressDialog(label, QString(), 0, 0, parent));
        progress->setObjectName(QStringLiteral("regressionProgress"));
        progress->setWindowTitle(QObject::tr("Please wait"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setCancelButton(nullptr);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setMinimumWidth(320);
        progress->show();
    }

    int result = 0;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&result, &work]() { result = work(); }));
    // The worker's finished signal reaches the loop as a queued event, so it
    // cannot be lost even when the work ends before the loop starts.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    return result;
}
