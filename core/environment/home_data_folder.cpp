#include "core/environment/home_data_folder.h"

#include "platform/user_folders/user_folders.h"

#include <QDir>

QString HomeDataFolder()
{
    const QString home = UserHomeFolder();
    if (home.isEmpty())
        return QString();
    const QString folder = home + QStringLiteral("/Data/");
    QDir().mkpath(folder);
    return folder;
}
