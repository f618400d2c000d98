/*
 * Runs work on a second thread while the calling thread waits in an event loop under a progress
 * window. The work reaches that window only through calls queued to its thread, and a last queued
 * quit ends the wait. A null FWindow means there is no window: Report then does nothing and
 * OnWindowThread calls directly. Cancel only sets a flag, so the work has to poll Cancelled and
 * stop by itself.
 */
#include "sources/readers/disc/work_with_progress.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <exception>
#include <memory>
#include <thread>

TWorkWithProgress::TWorkWithProgress(QString Title) : FTitle(std::move(Title)) {}

TWorkWithProgress::~TWorkWithProgress() = default;

bool TWorkWithProgress::RunsOnItsOwnThread() const
{
    // Only a widget application's own thread can show the window and wait in it.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

void TWorkWithProgress::Run(const std::function<void()> &Work)
{
    if (!RunsOnItsOwnThread()) {
        Work();
        return;
    }
    QProgressDialog window(FTitle, QCoreApplication::translate("TWorkWithProgress", "Cancel"), 0, 0,
                           QApplication::activeWindow());
    window.setWindowTitle(FTitle);
    window.setWindowModality(Qt::ApplicationModal);
    // Keeps the window from closing or resetting itself when the value reaches the maximum before
    // the work is over.
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumDuration(0);
    QObject::connect(&window, &QProgressDialog::canceled, &window, [this, &window] {
        FCancelled = true;
        window.setLabelText(QCoreApplication::translate("TWorkWithProgress", "Cancelling…"));
        // The dialog hides itself on cancel; it is shown again because Run still waits for the
        // work to end.
        window.show();
    });
    // Set before the worker starts and cleared after the join, so the work sees one unchanging
    // pointer without a lock.
    FWindow = &window;
    window.show();
    QEventLoop waiting;
    std::exception_ptr raised;
    std::thread worker([&] {
        try {
            Work();
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is carried
            // over to the waiting thread.
            raised = std::current_exception();
        }
        // Queued, so a quit posted before exec has started is still handled once the loop runs.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    FWindow = nullptr;
    if (raised)
        std::rethrow_exception(raised);
}

void TWorkWithProgress::Report(int Done, int Total, const QString &What)
{
    if (!FWindow)
        return;
    QProgressDialog *window = FWindow;
    QMetaObject::invokeMethod(
        window,
        [this, window, Done, Total, What] {
            // Leaves the cancelling text in place when the work reports again after Cancel.
            if (FCancelled)
                return;
            window->setMaximum(Total);
            window->setValue(Done);
            window->setLabelText(What);
        },
        Qt::BlockingQueuedConnection);
}

void TWorkWithProgress::OnWindowThread(const std::function<void()> &Call)
{
    if (!FWindow) {
        Call();
        return;
    }
    std::exception_ptr raised;
    // Must come from the worker: a blocking queued call to the caller's own thread would deadlock,
    // so Call must not use Report or OnWindowThread either.
    QMetaObject::invokeMethod(
        FWindow,
        [&] {
            try {
                Call();
            } catch (...) {
                raised = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (raised)
        std::rethrow_exception(raised);
}
