#pragma once

#include <QString>
#include <cstdint>

// The status codes of an operation, at the stages the transfer library shows.
enum TFTPStatus : uint32_t {
    ftpResolvingName = 10,
    ftpNameResolved = 11,
    ftpConnectingToServer = 20,
    ftpConnectedToServer = 21,
    ftpSendingRequest = 30,
    ftpRequestSent = 31,
    ftpReceivingResponse = 40,
    ftpResponseReceived = 41,
    ftpClosingConnection = 50,
    ftpConnectionClosed = 51,
    ftpHandleCreated = 60,
    ftpHandleClosing = 70,
    ftpRequestComplete = 100,
    ftpRedirect = 110,
    ftpIntermediateResponse = 120
};

// One status notification of an operation's thread, queued for the main thread.
struct TFTPCallbackInfo
{
    uintptr_t InternetHandle = 0;
    uint32_t Context = 0;
    uint32_t InternetStatus = 0;
    // The name or address, for the name statuses.
    QString IPAddress;
    // For the sent and received statuses.
    uint32_t BytesCount = 0;
    // The new handle, for the handle-created status.
    uintptr_t SecondHandle = 0;
};

// The text of a notification and whether it is shown (the handle statuses are not).
struct TFTPStatusText
{
    QString Text;
    bool Shown = true;
};
TFTPStatusText FtpStatusText(const TFTPCallbackInfo &Info);
