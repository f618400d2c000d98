/*
 * Translates the patient folders an analyzer has registered, written as paths of its own machine,
 * into folders below the local database path. Only the last folder name of a value is used, and it
 * must exist locally.
 */
#include "sources/patients/analyzer_registered_folders.h"

#include "platform/base/path_helpers.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>

QString AnalyzerFolderToLocalFolder(const QString &Value, const QString &DatabasePath)
{
    QString path = Value.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype lastSlash = path.lastIndexOf(QLatin1Char('/'));
    // No slash, or only a leading one, means the value has no folder part.
    if (lastSlash <= 0 || DatabasePath.isEmpty())
        return QString();
    const QString folder = path.left(lastSlash);
    // "C:\Data\P7\x.dat" has become "C:/Data/P7/x.dat", its folder part is "C:/Data/P7" and the
    // name "P7".
    const QString name = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    // The dot names would lead to the database folder itself or to its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString found = FindFileIgnoringCase(DatabasePath, name);
    if (found.isEmpty() || !QFileInfo(found).isDir())
        return QString();
    // Takes the spelling found on disk, which can differ in case from the ini's.
    return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(DatabasePath) + QFileInfo(found).fileName());
}

std::array<QString, 3> ReadAnalyzerRegisteredFolders(const QString &IniFileName, const QString &DatabasePath)
{
    std::array<QString, 3> folders;
    if (IniFileName.isEmpty() || !QFileInfo::exists(IniFileName))
        return folders;
    const TIniFile ini(IniFileName);
    for (int position = 1; position <= 3; ++position) {
        const QString key = QString::number(position);
        if (!ini.ValueExists(QStringLiteral("Registered"), key))
            break;
        // Keys count from 1, the array from 0.
        folders[static_cast<size_t>(position - 1)] =
            AnalyzerFolderToLocalFolder(ini.ReadString(QStringLiteral("Registered"), key, QString()), DatabasePath);
    }
    return folders;
}
