#pragma once

#include <QString>

// Told of the FTP client's transfers and status texts, on the main thread.
class IWinInetFTPObserver
{
public:
    virtual ~IWinInetFTPObserver() = default;
    virtual void DownloadFinished(const QString &localFile, const QString &remoteFile, bool success) = 0;
    virtual void UploadFinished(const QString &localFile, const QString &remoteFile, bool success) = 0;
    virtual void StatusChanged(const QString &text, bool shown, int percent) = 0;
};
