#pragma once

#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>

// Where an FTP operation goes and as whom. The password stays in memory only and is never
// logged or shown.
class TFTPServerInfo : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TFTPServerInfo"); }

    QString Server;
    uint16_t ServerPort = 21;
    QString UserID;
    QString Password;

protected:
    // Copies all four fields.
    void AssignTo(TPersistent &Dest) const override;
};
