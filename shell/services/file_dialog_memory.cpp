/*
 * Keeps, per dialog caption, the folder and filter last chosen and offers them again when that
 * dialog opens. Remember fills the two hashes; StartOf and FilterOf only read them and test each
 * remembered value anew, since a folder can vanish and a caller can offer other filters.
 */
#include "shell/services/file_dialog_memory.h"

#include "core/environment/home_data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool IsFolderOfItsOwn(const QString &Folder)
{
    // A relative path is refused because its meaning depends on the current folder of the process.
    return !Folder.isEmpty() && QDir::isAbsolutePath(Folder) && QFileInfo(Folder).isDir() && !QDir(Folder).isRoot();
}

} // namespace

QString TFileDialogMemory::StartOf(const QString &Caption, const QString &Given) const
{
    // "/data/x.txt" splits into "/data" and "x.txt". A bare "x.txt" gives the folder ".", which is
    // refused as relative, so the name lands in the remembered folder.
    const bool givenIsFolder = Given.isEmpty() || QFileInfo(Given).isDir() || Given.endsWith(u'/');
    const QString folder = givenIsFolder ? Given : QFileInfo(Given).path();
    const QString name = givenIsFolder ? QString() : QFileInfo(Given).fileName();
    QString start = folder;
    if (!IsFolderOfItsOwn(start))
        start = FFolders.value(Caption);
    if (!IsFolderOfItsOwn(start))
        start = HomeDataFolder();
    if (!IsFolderOfItsOwn(start))
        start = QDir::homePath();
    return name.isEmpty() ? start : QDir(start).filePath(name);
}

QString TFileDialogMemory::FilterOf(const QString &Caption, const QString &Filters) const
{
    const QString chosen = FFilters.value(Caption);
    return Filters.split(QStringLiteral(";;")).contains(chosen) ? chosen : QString();
}

void TFileDialogMemory::Remember(const QString &Caption, const QString &ChosenFile, const QString &ChosenFilter)
{
    FFolders.insert(Caption, QFileInfo(ChosenFile).absolutePath());
    // Without a filter the one remembered earlier stays.
    if (!ChosenFilter.isEmpty())
        FFilters.insert(Caption, ChosenFilter);
}
