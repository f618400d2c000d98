/*
 * Moves folder trees by copying, makes folders and shapes paths and file names. MoveDirectory
 * first checks the two paths, then lets PlanFolder make the destination folders and list the
 * files, has CopyVerified copy and compare them one by one, and only then deletes the source. That
 * order must stay: a failure in an earlier step throws through MoveFailed and so leaves the source
 * in place. The name helpers stand apart from the move; GetUniqueFileName builds on CleanFileName,
 * and AdjustDataFolderPath works on text alone.
 */
#include "core/environment/file_routines.h"

#include "platform/base/exception.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/path_helpers.h"
#include "platform/base/whole_file_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("FileRoutines", text); }

[[noreturn]] void MoveFailed(const QString &source, const QString &destination, const QString &reason)
{
    throw EInOutError(Tr("Could not move %1 to %2: %3").arg(source, destination, reason));
}

// One file of the tree: where it is and where it goes.
struct TFileMove
{
    QFileInfo Source;
    QString Destination;
};

// Creates the destination folders (subfolders first, as the tree is walked) and lists the
// files to copy.
void PlanFolder(const QString &source, const QString &destination, std::vector<TFileMove> &files)
{
    const QFileInfo sourceInfo(source);
    // A folder that already exists keeps its own permissions; only one made here takes those of
    // the source.
    if (!QFileInfo(destination).isDir()) {
        if (!QDir().mkpath(destination))
            MoveFailed(source, destination, Tr("the folder could not be created"));
        QFile::setPermissions(destination, sourceInfo.permissions());
    }
    const QDir dir(source);
    // Hidden and system entries are asked for by name, since without these flags they would be
    // missing from the list and MoveDirectory would delete them uncopied.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(destination).filePath(entry.fileName());
        // A link to a folder is not entered but listed below like a file: following it could leave
        // the tree or run in a circle.
        if (entry.isDir() && !entry.isSymLink())
            PlanFolder(entry.filePath(), target, files);
    }
    for (const QFileInfo &entry : entries)
        if (!entry.isDir() || entry.isSymLink())
            files.push_back({entry, QDir(destination).filePath(entry.fileName())});
}

bool SameContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        // An empty chunk before the end means a failed read; without this test two failed reads
        // would count as equal.
        if (ca.isEmpty() || ca != fb.read(kChunk))
            return false;
    }
    return true;
}

// Copies through a temporary file renamed into place, so an existing destination file stays
// whole until the copy is complete; then compares the two.
void CopyVerified(const TFileMove &move)
{
    const QString source = move.Source.filePath();
    if (move.Source.isSymLink()) {
        // QFile::link does not replace an existing name, so the old entry has to go first.
        QFile::remove(move.Destination);
        if (!QFile::link(move.Source.symLinkTarget(), move.Destination))
            MoveFailed(source, move.Destination, Tr("the link could not be made"));
        return;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        MoveFailed(source, move.Destination, in.errorString());
    TWholeFileSave out(move.Destination);
    if (!out.Open())
        MoveFailed(source, move.Destination, out.ErrorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            MoveFailed(source, move.Destination, in.errorString());
        if (!out.Write(chunk))
            break;
    }
    if (!out.Commit())
        MoveFailed(source, move.Destination, out.ErrorString());
    // Permissions and time are set after Commit, when the new content stands under its final name.
    QFile::setPermissions(move.Destination, move.Source.permissions());
    QFile written(move.Destination);
    // A modification time that cannot be set does not stop the move.
    if (written.open(QIODevice::ReadWrite))
        written.setFileTime(move.Source.lastModified(), QFileDevice::FileModificationTime);
    written.close();
    // Both files are opened and read again, so the check covers what was written and not the
    // chunks held in memory.
    if (!SameContents(source, move.Destination))
        MoveFailed(source, move.Destination, Tr("the copy differs from the original"));
}

bool IsSameOrInside(const QString &folder, const QString &root)
{
    const QString f = IncludeTrailingPathDelimiter(QFileInfo(folder).absoluteFilePath());
    const QString r = IncludeTrailingPathDelimiter(QFileInfo(root).canonicalFilePath());
    // The destination may not exist yet: compare its nearest existing ancestor's real path.
    QString existing = f;
    // The part of the path that does not exist yet, gathered from its end: for /a/b/c/ with only
    // /a/ present it grows to c/ and then to b/c/.
    QString rest;
    while (!QFileInfo::exists(existing) && existing.size() > 1) {
        const QString trimmed = ExcludeTrailingPathDelimiter(existing);
        const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
        rest = trimmed.mid(slash + 1) + QLatin1Char('/') + rest;
        existing = trimmed.left(slash + 1);
    }
    const QString real = IncludeTrailingPathDelimiter(QFileInfo(existing).canonicalFilePath()) + rest;
    // Both sides end with a slash, so /data/old2/ does not count as inside /data/old/, while the
    // folder itself does.
    return real.startsWith(r);
}

} // namespace

bool DirExists(const QString &folder) { return QFileInfo(folder).isDir(); }

bool ForceDirectory(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw Exception(Tr("Could not create directory"));
    const QString folder = IncludeTrailingPathDelimiter(QFileInfo(path).absoluteFilePath());
    if (DirExists(folder))
        return true;
    const QString withoutDelimiter = ExcludeTrailingPathDelimiter(folder);
    const qsizetype slash = withoutDelimiter.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        throw Exception(Tr("Could not create directory"));
    // The recursion climbs until a folder exists and then makes the missing ones from the top
    // down: for /a/b/c with only /a present, b is made before c. Folders already there are left as
    // they are.
    const QString parent = withoutDelimiter.left(slash + 1);
    // The folders made here hold patient data and templates: their owner's alone.
    return ForceDirectory(parent) && MakeOwnerOnlyFolder(withoutDelimiter);
}

void MoveDirectory(const QString &source, const QString &destination)
{
    if (!DirExists(source))
        MoveFailed(source, destination, Tr("the folder does not exist"));
    // Tested only once the source is known to exist, because canonicalFilePath is empty for a
    // missing path. A copy inside the source would be deleted with it at the end.
    if (IsSameOrInside(destination, source))
        MoveFailed(source, destination, Tr("the destination lies inside the folder"));
    std::vector<TFileMove> files;
    PlanFolder(source, destination, files);
    for (const TFileMove &move : files)
        CopyVerified(move);
    if (!QDir(source).removeRecursively())
        MoveFailed(source, destination, Tr("the folder was copied but could not be removed"));
}

QString AdjustDataFolderPath(const QString &path, bool withData, bool withTrailingBackslash)
{
    if (path.trimmed().isEmpty())
        return QString();
    QString result = IncludeTrailingPathDelimiter(path);
    const QString data = QStringLiteral("DATA/");
    // The slash in front makes DATA a whole folder name, so /x/MYDATA/ does not match. With
    // withData false, /x/data becomes /x/data/ and then /x/.
    const bool hasData = result.endsWith(QStringLiteral("/") + data, Qt::CaseInsensitive);
    if (hasData && !withData)
        result.chop(data.size());
    else if (!hasData && withData)
        result += data;
    if (!withTrailingBackslash)
        result = ExcludeTrailingPathDelimiter(result);
    return result;
}

QString CleanFileName(const QString &name)
{
    QString result = name.trimmed();
    static const QString forbidden = QStringLiteral("*/:<>?\\|");
    result.removeIf([](QChar c) { return forbidden.contains(c); });
    return result;
}

QString GetUniqueFileName(const QString &folder, const QString &name, const QString &extension)
{
    QString baseName = name;
    QString ext = extension;
    QString candidate = CleanFileName(baseName + ext);
    if (candidate.isEmpty()) {
        baseName = Tr("File");
        ext = QStringLiteral(".x");
        candidate = CleanFileName(baseName + ext);
    }
    // Cleaning keeps digits and round brackets, so each round tries a new name: name a with
    // extension .txt gives a(2).txt when the folder holds a.txt and A(1).TXT.
    for (int n = 1; !FindFileIgnoringCase(folder, candidate).isEmpty(); ++n)
        candidate = CleanFileName(baseName + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + ext);
    return candidate;
}

QString GetFileVersionText(const QString &fileName)
{
    Q_UNUSED(fileName);
    return Tr("???????");
}
