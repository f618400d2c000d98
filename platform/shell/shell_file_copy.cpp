/*
 * Copies files and folders in two passes: the sources are first expanded into one flat list of
 * steps, then the steps run in order behind a progress window. Planning changes nothing on disk,
 * so a missing source or a folder copied into itself is refused before the first write. Folder
 * steps go to MakeCopiedFolder; file steps pass the replace question and then
 * CopyFileThroughTemporary. The first failure or a Cancel ends the run, and what was copied up to
 * then stays in place.
 */
#include "platform/shell/shell_file_copy.h"

#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <vector>

namespace {

constexpr qint64 ShellCopyChunkBytes = 1 << 20;

// One folder to make or one file to copy; folders come before what they hold.
struct TShellCopyStep
{
    QString Source;
    QString Destination;
    bool IsFolder = false;
};

bool ShellCopyIsInside(const QString &Path, const QString &Folder)
{
    // Both paths get a trailing "/" before the prefix test: "/a/bc/" does not start with "/a/b/",
    // though "/a/bc" starts with "/a/b". A folder also counts as inside itself.
    const QString folder = IncludeTrailingPathDelimiter(QFileInfo(Folder).absoluteFilePath());
    return IncludeTrailingPathDelimiter(QFileInfo(Path).absoluteFilePath()).startsWith(folder);
}

// Every step of the copy, or false with Error for a source that is missing or would be copied
// into itself.
bool PlanShellCopy(const QStringList &Sources, const QString &DestinationFolder, std::vector<TShellCopyStep> &Steps,
                   QString &Error)
{
    for (const QString &source : Sources) {
        // fileName() is empty for a path that ends in "/", and the target below would then be the
        // destination folder itself.
        const QFileInfo info(ExcludeTrailingPathDelimiter(source));
        // exists() follows links, so a link whose target is gone counts as missing here.
        if (!info.exists()) {
            Error = QStringLiteral("Cannot find \"%1\".").arg(info.filePath());
            return false;
        }
        const QString target = IncludeTrailingPathDelimiter(DestinationFolder) + info.fileName();
        // Only a real folder is walked. A link is one step whatever it points to, and the walk
        // below does not follow links either.
        if (!info.isDir() || info.isSymLink()) {
            Steps.push_back({info.filePath(), target, false});
            continue;
        }
        // "/a" into "/a/b" would put the copy "/a/b/a" within its own source; "/a" into "/a" is
        // refused by the same test.
        if (ShellCopyIsInside(DestinationFolder, info.filePath())) {
            Error = QStringLiteral("Cannot copy \"%1\" into itself.").arg(info.filePath());
            return false;
        }
        Steps.push_back({info.filePath(), target, true});
        const QDir root(info.filePath());
        QDirIterator entries(info.filePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        std::vector<TShellCopyStep> below;
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            // For source "/a/b" and destination "/d" the target is "/d/b", and the entry
            // "/a/b/c/f.txt" goes to "/d/b/c/f.txt".
            below.push_back({entry.filePath(), target + QLatin1Char('/') + root.relativeFilePath(entry.filePath()),
                             entry.isDir() && !entry.isSymLink()});
        }
        // Sorted by path, a folder comes before everything it holds.
        std::sort(below.begin(), below.end(),
                  [](const TShellCopyStep &A, const TShellCopyStep &B) { return A.Destination < B.Destination; });
        // Each source is sorted on its own, so the sources keep the order given, and the step for
        // the folder itself, pushed above, stays ahead of its contents.
        Steps.insert(Steps.end(), below.begin(), below.end());
    }
    return true;
}

bool CopyFileThroughTemporary(const QString &Source, const QString &Destination, QString &Error)
{
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("Cannot read \"%1\": %2").arg(Source, in.errorString());
        return false;
    }
    TWholeFileSave out(Destination);
    if (!out.Open()) {
        Error = QStringLiteral("Cannot write \"%1\": %2").arg(Destination, out.ErrorString());
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ShellCopyChunkBytes);
        // An empty chunk alone is no failure; only the error state tells a failed read from one
        // that had nothing to give. An empty file does not enter the loop and is committed with
        // nothing written.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            Error = QStringLiteral("Cannot read \"%1\": %2").arg(Source, in.errorString());
            out.Cancel();
            return false;
        }
        // This only leaves the loop: the code relies on Commit() to report the failed write, so
        // one message below serves both.
        if (!out.Write(chunk))
            break;
    }
    if (!out.Commit()) {
        Error = QStringLiteral("Cannot write \"%1\": %2").arg(Destination, out.ErrorString());
        return false;
    }
    // The "user" bits speak of whoever runs the program (root may write anything): only the
    // owner's, group's and others' bits are the file's.
    constexpr QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Set after Commit(), because only then does Destination name the new file.
    QFile::setPermissions(Destination, in.permissions() & kept);
    return true;
}

bool MakeCopiedFolder(const QString &Destination, QString &Error)
{
    const QFileInfo info(Destination);
    // mkpath() succeeds for a folder that is already there, so a copy merges into it without a
    // question. Anything else of that name is a failure.
    if ((info.exists() && !info.isDir()) || !QDir().mkpath(Destination)) {
        Error = QStringLiteral("Cannot create the folder \"%1\".").arg(Destination);
        return false;
    }
    return true;
}

// Whether an existing Destination may be replaced; Cancel aborts the copy.
enum class TShellReplaceAnswer : uint8_t { Replace, Skip, Abort };

// YesToAll belongs to the caller and lasts for one whole copy: once set here, later files are
// replaced without asking.
TShellReplaceAnswer AskToReplace(const QString &Destination, bool &YesToAll)
{
    if (YesToAll)
        return TShellReplaceAnswer::Replace;
    const TModalResult answer =
        UIServices().Ask(QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?").arg(Destination),
                         mtConfirmation, Buttons({mbYes, mbYesToAll, mbNo, mbCancel}));
    switch (answer) {
    case mrYesToAll:
        YesToAll = true;
        return TShellReplaceAnswer::Replace;
    case mrYes:
        return TShellReplaceAnswer::Replace;
    case mrNo:
        return TShellReplaceAnswer::Skip;
    // Cancel and any result not listed above abort, so no file is replaced without an explicit
    // yes.
    default:
        return TShellReplaceAnswer::Abort;
    }
}

TShellCopyResult ShellCopyFailed(const QString &Error) { return {TShellCopyOutcome::Failed, Error}; }

} // namespace

TShellCopyResult ShellCopyInto(const QStringList &Sources, const QString &DestinationFolder,
                               const QString &ProgressTitle, QWidget *Owner)
{
    std::vector<TShellCopyStep> steps;
    QString error;
    if (!QFileInfo(DestinationFolder).isDir())
        return ShellCopyFailed(QStringLiteral("Cannot find the folder \"%1\".").arg(DestinationFolder));
    if (!PlanShellCopy(Sources, DestinationFolder, steps, error))
        return ShellCopyFailed(error);

    QProgressDialog progress(Owner);
    progress.setWindowTitle(ProgressTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setRange(0, static_cast<int>(steps.size()));
    progress.setMinimumDuration(0);
    progress.setMinimumWidth(420);
    // Left to itself, the dialog resets and hides when the value reaches the maximum; here it
    // stays until the function returns.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    bool yesToAll = false;
    for (size_t index = 0; index < steps.size(); ++index) {
        const TShellCopyStep &step = steps[index];
        progress.setLabelText(
            QStringLiteral("%1\nto %2").arg(QFileInfo(step.Source).fileName(), QFileInfo(step.Destination).path()));
        // For a modal dialog setValue() also processes pending events, which lets a click on
        // Cancel reach wasCanceled() below. The check comes once a step, so a file already being
        // copied is finished first.
        progress.setValue(static_cast<int>(index));
        if (progress.wasCanceled())
            return {TShellCopyOutcome::Aborted, {}};
        if (step.IsFolder) {
            if (!MakeCopiedFolder(step.Destination, error))
                return ShellCopyFailed(error);
            continue;
        }
        const QFileInfo target(step.Destination);
        // exists() is false for a link whose target is gone; isSymLink() catches it, so such a
        // link is asked about too.
        if (target.exists() || target.isSymLink()) {
            // Only a real folder in the way of a file stops the copy; a link to a folder goes on
            // to the question.
            if (target.isDir() && !target.isSymLink())
                return ShellCopyFailed(QStringLiteral("Cannot replace the folder \"%1\".").arg(step.Destination));
            const TShellReplaceAnswer answer = AskToReplace(step.Destination, yesToAll);
            if (answer == TShellReplaceAnswer::Abort)
                return {TShellCopyOutcome::Aborted, {}};
            // A skipped file leaves no trace in the result, which can still be Done.
            if (answer == TShellReplaceAnswer::Skip)
                continue;
        }
        if (!CopyFileThroughTemporary(step.Source, step.Destination, error))
            return ShellCopyFailed(error);
    }
    progress.setValue(progress.maximum());
    return {};
}
