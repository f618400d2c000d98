/*
 * Makes the folder as a side effect of asking for its path, so each call may touch the disk.
 */
#include "core/environment/home_data_folder.h"

#include "platform/base/owner_only_folder.h"
#include "platform/user_folders/user_folders.h"

QString HomeDataFolder()
{
    const QString home = UserHomeFolder();
    if (home.isEmpty())
        return QString();
    const QString folder = home + QStringLiteral("/Data/");
    MakeOwnerOnlyFolder(folder);
    return folder;
}
