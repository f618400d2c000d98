/*
 * Opens files and URLs with the desktop's programs and turns failures into words for the user. An
 * installed opener takes precedence in both entry points and answers at once. Without one,
 * ShellOpenDocument asks QDesktopServices, while ShellOpenUrl starts xdg-open itself, so that its
 * exit code can tell the reason. That answer arrives later through the process's signals, which
 * need a running event loop.
 */
#include "platform/shell/open_document.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <utility>

namespace {

// An exit code of xdg-open later than this after its start is the opened program's own.
constexpr qint64 kOpenerAnswerMSecs = 10000;

TDocumentOpener &CurrentOpener()
{
    static TDocumentOpener opener;
    return opener;
}

bool OpenThroughOpener(const QUrl &Url)
{
    const TDocumentOpener &opener = CurrentOpener();
    return opener ? opener(Url) : QDesktopServices::openUrl(Url);
}

// xdg-open's exit codes: 2 a file that does not exist, 3 no program to open it with.
TOpenFailure FailureOfExitCode(int ExitCode)
{
    switch (ExitCode) {
    case 2:
        return ofNotFound;
    case 3:
        return ofNoHandler;
    default:
        return ofFailed;
    }
}

} // namespace

bool ShellOpenDocument(const QString &FullFileName) { return OpenThroughOpener(QUrl::fromLocalFile(FullFileName)); }

void ShellOpenUrl(const QUrl &Url, TOpenFailed Failed)
{
    // Holds Failed by reference, so it serves only the failures found during this call; the signal
    // handlers below outlive the call and copy Failed instead.
    const auto fail = [&Failed](TOpenFailure Failure) {
        if (Failed)
            Failed(Failure);
    };
    if (const TDocumentOpener &opener = CurrentOpener()) {
        if (!opener(Url))
            fail(ofFailed);
        return;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        fail(ofNoOpener);
        return;
    }
    // Lives until the opener ends (a program it runs in its place can keep it for long); the
    // application frees it at the latest.
    auto *process = new QProcess(QCoreApplication::instance());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, started, Failed](int ExitCode, QProcess::ExitStatus Status) {
                         // The process is still emitting this signal, so it is deleted later from
                         // the event loop and not here.
                         process->deleteLater();
                         // With the limit of 10000 ms, an exit code 3 after 2 seconds is reported
                         // as ofNoHandler, but after a minute it is ignored.
                         if (!Failed || started->elapsed() > kOpenerAnswerMSecs)
                             return;
                         if (Status != QProcess::NormalExit)
                             Failed(ofFailed);
                         else if (ExitCode != 0)
                             Failed(FailureOfExitCode(ExitCode));
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, Failed](QProcess::ProcessError Error) {
        // Only a failed start is handled here, because no finished signal follows it. After a
        // crash finished does come, and handling both would report the failure twice.
        if (Error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (Failed)
            Failed(ofNoOpener);
    });
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The opened program may inherit these channels: its normal output is discarded, while its
    // error messages still reach the application's own error output.
    process->setStandardOutputFile(QProcess::nullDevice());
    // A file as its path; a URL, and a file's place on a page, as the URL.
    const bool asPath = Url.isLocalFile() && !Url.hasFragment();
    // Started only after both handlers are connected, so that an early failure is not missed.
    process->start(program, {asPath ? Url.toLocalFile() : Url.toString(QUrl::FullyEncoded)});
}

QString OpenFailureReason(TOpenFailure Failure, const QString &Handler)
{
    switch (Failure) {
    case ofNoOpener:
        return QCoreApplication::translate("OpenDocument",
                                           "The desktop's opener xdg-open is missing: install xdg-utils and %1.")
            .arg(Handler);
    case ofNoHandler:
        return QCoreApplication::translate("OpenDocument", "No program to open it is installed: install %1.")
            .arg(Handler);
    case ofNotFound:
        return QCoreApplication::translate("OpenDocument", "It does not exist.");
    // Leaves the switch for the general sentence below it.
    case ofFailed:
        break;
    }
    return QCoreApplication::translate("OpenDocument", "The program that opens it failed; check %1.").arg(Handler);
}

QUrl HelpPageUrl(const QString &FullFileName, const QString &Fragment)
{
    QUrl url = QUrl::fromLocalFile(FullFileName);
    if (!Fragment.isEmpty())
        url.setFragment(Fragment);
    return url;
}

// Takes the new opener and keeps the old one in a single step; overrides that overlap must be
// destroyed last made first, or a wrong opener stays installed.
TDocumentOpenerOverride::TDocumentOpenerOverride(TDocumentOpener Opener)
    : FPrevious(std::exchange(CurrentOpener(), std::move(Opener)))
{
}

TDocumentOpenerOverride::~TDocumentOpenerOverride() { CurrentOpener() = std::move(FPrevious); }
