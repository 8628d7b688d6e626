#include "RegressionRunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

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

// What is running, a busy bar and the elapsed seconds. It cannot be
// dismissed: the estimation cannot be interrupted.
class WaitWindow : public QDialog {
public:
    WaitWindow(const QString& label, QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("regressionProgress"));
        setWindowTitle(QObject::tr("Please wait"));
        setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(this);
        auto* what = new QLabel(label, this);
        what->setObjectName(QStringLiteral("progressLabel"));
        elapsed_ = new QLabel(this);
        elapsed_->setObjectName(QStringLiteral("progressElapsed"));
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("progressBar"));
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        layout->addWidget(what);
        layout->addWidget(bar);
        layout->addWidget(elapsed_);
        setMinimumWidth(320);
        clock_.start();
        tick();
        connect(&timer_, &QTimer::timeout, this, [this]() { tick(); });
        timer_.start(500);
    }

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

private:
    void tick()
    {
        elapsed_->setText(QObject::tr("Elapsed: %1 s").arg(clock_.elapsed() / 1000));
    }

    QLabel* elapsed_ = nullptr;
    QElapsedTimer clock_;
    QTimer timer_;
};

}  // namespace

int RegressionRunner::run(QWidget* parent, const std::function<int()>& work, const QString& label)
{
    BusyCursor busy;
    std::unique_ptr<WaitWindow> progress;
    if (!label.isEmpty()) {
        progress.reset(new WaitWindow(label, parent));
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
