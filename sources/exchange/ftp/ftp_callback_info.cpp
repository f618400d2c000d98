/*
 * Turns a status notification into a display text and a shown flag, choosing by the status code
 * alone and filling in the name, address or byte count where the text has a place for it.
 */
#include "sources/exchange/ftp/ftp_callback_info.h"

TFTPStatusText FtpStatusText(const TFTPCallbackInfo &Info)
{
    switch (Info.InternetStatus) {
    case ftpResolvingName:
        return {QStringLiteral("Looking up %1").arg(Info.IPAddress)};
    case ftpNameResolved:
        return {QStringLiteral("Found %1").arg(Info.IPAddress)};
    case ftpConnectingToServer:
        return {QStringLiteral("Connecting to the socket")};
    case ftpConnectedToServer:
        return {QStringLiteral("Connected to the socket")};
    case ftpSendingRequest:
        return {QStringLiteral("Sending request")};
    case ftpRequestSent:
        // A count of 512 reads "Sent information (512 bytes)"; one left at its default reads 0
        // bytes.
        return {QStringLiteral("Sent information (%1 bytes)").arg(Info.BytesCount)};
    case ftpReceivingResponse:
        return {QStringLiteral("Waiting for response")};
    case ftpResponseReceived:
        return {QStringLiteral("Response (%1 bytes)").arg(Info.BytesCount)};
    case ftpClosingConnection:
        return {QStringLiteral("Closing connection")};
    case ftpConnectionClosed:
        return {QStringLiteral("Closed the connection")};
    case ftpHandleCreated:
        // Here and for the closing handle, false replaces the default of Shown, which the other
        // cases keep.
        return {QStringLiteral("Handle created"), false};
    case ftpHandleClosing:
        return {QStringLiteral("Handle terminated."), false};
    case ftpRequestComplete:
        return {QStringLiteral("An asynchronous operation has been completed.")};
    case ftpRedirect:
        return {QStringLiteral("An HTTP request is about to automatically redirect the request.")};
    case ftpIntermediateResponse:
        return {QStringLiteral("Received an intermediate (100 level) status code message from the server.")};
    default:
        // An unlisted code gives an empty text with Shown still true, so test the text as well.
        return {QString()};
    }
}
