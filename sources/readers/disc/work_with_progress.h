#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QProgressDialog;

// Runs a long piece of work on a thread of its own while the person sees a modal progress window
// with Cancel: the window answers at once whatever the work reads or copies. Without a widget
// application (a command-line tool, a fuzz run) the work runs on the calling thread.
class TWorkWithProgress
{
public:
    explicit TWorkWithProgress(QString Title);
    ~TWorkWithProgress();
    TWorkWithProgress(const TWorkWithProgress &) = delete;
    TWorkWithProgress &operator=(const TWorkWithProgress &) = delete;

    // Runs Work and waits for it, the window open meanwhile; what Work raised is raised here.
    void Run(const std::function<void()> &Work);

    // From the work: where it stands. Returns once the window shows it, so a Cancel pressed on
    // seeing it is seen by the next Cancelled.
    void Report(int Done, int Total, const QString &What);
    // Whether the person pressed Cancel.
    bool Cancelled() const { return FCancelled.load(); }
    // From the work: runs Call on the thread of the windows, which alone may touch what they
    // show, and waits for it; what Call raised is raised here.
    void OnWindowThread(const std::function<void()> &Call);

private:
    bool RunsOnItsOwnThread() const;

    QString FTitle;
    QProgressDialog *FWindow = nullptr;
    std::atomic<bool> FCancelled{false};
};
