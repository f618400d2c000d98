#include "platform/base/owner_only_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool MakeOwnerOnlyFolder(const QString &Folder)
{
    if (Folder.isEmpty())
        return false;
    // The missing folders, innermost first.
    QStringList missing;
    for (QString path = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath()); !QFileInfo(path).exists();
         path = QFileInfo(path).path())
        missing.prepend(path);
    for (const QString &path : missing) {
        // mkdir's mode passes through the umask; chmod sets the bits as they are.
        if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
            return false;
        QFile::setPermissions(path, OwnerOnlyFolderPermissions);
    }
    return QFileInfo(Folder).isDir();
}
