#include "sources/patients/collect_program_start.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <unistd.h>

namespace {

QString Tr(const char *Text) { return QCoreApplication::translate("TCollectProgramStart", Text); }

// A program that was ended for not starting has this long to go before it is killed.
constexpr int kEndGraceMs = 3000;
// Of the error output, no more is kept than a message shows.
constexpr qsizetype kErrorOutputKept = 2048;

} // namespace

TCollectProgramStart::TCollectProgramStart(std::chrono::milliseconds StartTime, TSaidAlive SaidAlive, QObject *Parent)
    : QObject(Parent), FStartTime(StartTime), FSaidAlive(std::move(SaidAlive))
{
    FProcess.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    FProcess.setStandardInputFile(QProcess::nullDevice());
    FProcess.setChildProcessModifier([] {
        ::setsid();
        ::signal(SIGPIPE, SIG_IGN);
    });
    connect(&FProcess, &QProcess::readyReadStandardError, this, &TCollectProgramStart::ReadErrorOutput);
    connect(&FProcess, &QProcess::finished, this, &TCollectProgramStart::Finished);
}

TCollectProgramStart::~TCollectProgramStart()
{
    // What the process says as it goes no longer reaches this half-gone watch.
    QObject::disconnect(&FProcess, nullptr, this, nullptr);
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // Its channel is gone with the program's patients: it is asked to end, then made to.
    ::kill(static_cast<pid_t>(-FProcessId), SIGTERM);
    if (!FProcess.waitForFinished(kEndGraceMs))
        ::kill(static_cast<pid_t>(-FProcessId), SIGKILL);
    FProcess.waitForFinished();
}

bool TCollectProgramStart::Start(const QString &Program, const QStringList &Arguments, const QString &Folder,
                                 QString &Error)
{
    FProcess.setWorkingDirectory(Folder);
    FProcess.start(Program, Arguments);
    // Only the exec is waited for, not the program's own start.
    if (!FProcess.waitForStarted()) {
        Error = FProcess.errorString();
        FSettled = true;
        return false;
    }
    FProcessId = FProcess.processId();
    QTimer::singleShot(FStartTime, this, &TCollectProgramStart::StartTimeOver);
    return true;
}

void TCollectProgramStart::ReadErrorOutput()
{
    const QByteArray output = FProcess.readAllStandardError();
    if (FErrorOutput.size() < kErrorOutputKept)
        FErrorOutput += output.left(kErrorOutputKept - FErrorOutput.size());
}

QString TCollectProgramStart::ErrorOutputText() const
{
    QStringList lines = QString::fromLocal8Bit(FErrorOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    if (lines.size() > kErrorLinesShown)
        lines.resize(kErrorLinesShown);
    return Tr("Its error output began:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

void TCollectProgramStart::Finished(int ExitCode, QProcess::ExitStatus Status)
{
    ReadErrorOutput();
    const QString how = Status == QProcess::CrashExit ? Tr("was ended by signal %1").arg(ExitCode)
                                                      : Tr("ended with exit status %1").arg(ExitCode);
    if (!FSettled && !FSaidAlive())
        Fail(Tr("its collect program %1 before it reported that it runs.").arg(how));
    else if (!FFailed && OnEnded)
        OnEnded(how);
    FSettled = true;
    deleteLater();
}

void TCollectProgramStart::StartTimeOver()
{
    if (FSettled || FProcess.state() == QProcess::NotRunning)
        return;
    if (FSaidAlive()) {
        FSettled = true;
        return;
    }
    Fail(Tr("its collect program did not report that it runs within %1 s and was ended.")
             .arg(std::chrono::duration_cast<std::chrono::seconds>(FStartTime).count()));
    // Its session's group: what it forked goes with it.
    ::kill(static_cast<pid_t>(-FProcessId), SIGTERM);
    QTimer::singleShot(kEndGraceMs, this, [this] {
        if (FProcess.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(-FProcessId), SIGKILL);
    });
}

void TCollectProgramStart::Fail(const QString &Reason)
{
    FSettled = true;
    FFailed = true;
    if (!OnFailed)
        return;
    const QString output = ErrorOutputText();
    OnFailed(output.isEmpty() ? Reason : Reason + QLatin1Char('\n') + output);
}
