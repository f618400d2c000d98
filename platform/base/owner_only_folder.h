#pragma once

#include <QFileDevice>
#include <QString>

// Patient data and settings are the user's own: the folders and the settings file the program
// makes for them are readable by their owner alone, whatever the umask.
inline constexpr QFileDevice::Permissions OwnerOnlyFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions OwnerOnlyFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes Folder and its missing parents, each new one with OwnerOnlyFolderPermissions (0700);
// folders that exist keep theirs. True when Folder is a folder afterwards.
bool MakeOwnerOnlyFolder(const QString &Folder);
