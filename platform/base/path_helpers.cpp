/*
 * Handles the slash at a folder's end and finds names on a case-sensitive disc whatever their
 * letter case. The path search applies the folder search to one part after another, each result
 * being the folder for the next.
 */
#include "platform/base/path_helpers.h"

#include <QDir>
#include <QFileInfo>

QString IncludeTrailingPathDelimiter(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString ExcludeTrailingPathDelimiter(const QString &path)
{
    QString result = path;
    // The size test keeps the root: "///" ends as "/", not as an empty text.
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString FindFileIgnoringCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // Sorted by name, so the choice between entries that differ only in case does not depend on
    // the disc's order.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

QString FindPathIgnoringCase(const QString &path)
{
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (slashed.isEmpty() || QFileInfo::exists(slashed))
        return slashed;
    const bool absolute = slashed.startsWith(QLatin1Char('/'));
    QString found = absolute ? QStringLiteral("/") : QStringLiteral(".");
    const QStringList parts = slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        found = FindFileIgnoringCase(found, part);
        if (found.isEmpty())
            return slashed;
    }
    // A relative search starts at ".", so its result begins with "./", which is cut off:
    // "./Data/a" becomes "Data/a".
    return absolute || found.size() < 2 ? found : found.mid(2);
}
