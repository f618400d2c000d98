/*
 * Makes a read-only file writable for the length of a scope: the constructor notes whether the
 * owner lacked write permission and grants it, and the destructor takes it away.
 */
#include "sources/readers/disc/writable_while_changed.h"

#include <QFile>

QFileDevice::Permissions PermissionBitsOf(const QString &FileName)
{
    return QFile::permissions(FileName) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

TWritableWhileChanged::TWritableWhileChanged(const QString &FileName) : FFileName(FileName)
{
    const QFileDevice::Permissions permissions = PermissionBitsOf(FileName);
    // A missing file has no permission bits either; the exists test keeps it from counting as
    // read-only.
    FWasReadOnly = QFile::exists(FileName) && !permissions.testFlag(QFileDevice::WriteOwner);
    if (FWasReadOnly)
        QFile::setPermissions(FileName, permissions | QFileDevice::WriteOwner);
}

TWritableWhileChanged::~TWritableWhileChanged()
{
    // The bits are read afresh, so other permission changes made meanwhile survive.
    if (FWasReadOnly)
        QFile::setPermissions(FFileName,
                              PermissionBitsOf(FFileName) & ~QFileDevice::Permissions(QFileDevice::WriteOwner));
}
