#pragma once

#include "sources/exchange/ftp/ftp_server_info.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// A local FTP server (pyftpdlib) over a temporary folder, on 127.0.0.1 and a port of its own,
// stopped when this goes. No test reaches another host.
class FtpTestServer
{
public:
    // Options: "nosize", "slow" (see the script).
    explicit FtpTestServer(const QStringList &Options = {});
    ~FtpTestServer();

    bool IsRunning() const { return FPort != 0; }
    // The folder served as "/".
    QString Root() const { return FRoot.path(); }
    TFTPServerInfo Info() const;

private:
    QTemporaryDir FRoot;
    QProcess FProcess;
    uint16_t FPort = 0;
};

// Lets the main thread's events run until Done holds or Seconds have passed; answers Done().
bool WaitUntil(const std::function<bool()> &Done, int Seconds = 20);
