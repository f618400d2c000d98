#pragma once

#include <QFileDevice>
#include <QString>

// The permission bits of a file. Qt's user flags tell what the current user may do (anything,
// for root), so they are left out: copied or written back they would make a read-only file
// writable.
QFileDevice::Permissions PermissionBitsOf(const QString &FileName);

// Gives a file its owner's write permission for as long as the object lives, then takes it away
// again when the file had none: a read-only file can be changed in place and stays read-only.
class TWritableWhileChanged
{
public:
    explicit TWritableWhileChanged(const QString &FileName);
    ~TWritableWhileChanged();
    TWritableWhileChanged(const TWritableWhileChanged &) = delete;
    TWritableWhileChanged &operator=(const TWritableWhileChanged &) = delete;

private:
    QString FFileName;
    bool FWasReadOnly = false;
};
