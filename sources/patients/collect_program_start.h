#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>

// A collect program the program started for a channel, watched as a process of its own and not
// only on the bus: one that ends, or has not said it runs within its start time, failed to
// start, and OnFailed hears why (its exit status and the first lines of its error output). It
// runs in a session of its own, so that the processes it forks are known as its own; its
// error output is kept only so far as a person reads it, and a broken pipe to this program
// (which may be killed while it collects) costs it nothing. Goes away once the process has
// ended.
class TCollectProgramStart : public QObject
{
public:
    using TSaidAlive = std::function<bool()>;
    using TFailed = std::function<void(const QString &Reason)>;
    using TEnded = std::function<void(const QString &How)>;

    TCollectProgramStart(std::chrono::milliseconds StartTime, TSaidAlive SaidAlive, QObject *Parent);
    // A process still running is ended, its session's processes with it.
    ~TCollectProgramStart() override;
    TCollectProgramStart(const TCollectProgramStart &) = delete;
    TCollectProgramStart &operator=(const TCollectProgramStart &) = delete;

    // Starts the program; false, with the reason in Error, when it could not be run.
    bool Start(const QString &Program, const QStringList &Arguments, const QString &Folder, QString &Error);
    qint64 ProcessId() const { return FProcessId; }

    // Once, when the start failed.
    TFailed OnFailed;
    // When a program that had started ends, how it ended ("ended with exit status 0").
    TEnded OnEnded;

    // The lines of error output a failure shows.
    static constexpr int kErrorLinesShown = 5;

private:
    void ReadErrorOutput();
    void Finished(int ExitCode, QProcess::ExitStatus Status);
    void StartTimeOver();
    void Fail(const QString &Reason);
    QString ErrorOutputText() const;

    QProcess FProcess;
    const std::chrono::milliseconds FStartTime;
    const TSaidAlive FSaidAlive;
    qint64 FProcessId = 0;
    QByteArray FErrorOutput;
    // Started, failed, or ended: the start time is over.
    bool FSettled = false;
    bool FFailed = false;
};
