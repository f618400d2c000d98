#include "sources/exchange/export_link.h"

#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

// Blocking calls wait in slices of this length, so that a stop request is seen soon.
constexpr int kSliceMs = 50;

// Waits for Done in slices until it holds, the time is up or the wait is cancelled.
template <typename TWait>
bool WaitInSlices(int TimeoutMs, const TExportLink::TCancelled &Cancelled, TWait Wait)
{
    for (int waited = 0; waited < TimeoutMs; waited += kSliceMs) {
        if (Cancelled && Cancelled())
            return false;
        if (Wait(std::min(kSliceMs, TimeoutMs - waited)))
            return true;
    }
    return false;
}

class TTcpExportLink : public TExportLink
{
public:
    bool Connect(const QString &Host, uint16_t Port, int TimeoutMs, const TCancelled &Cancelled) override
    {
        Disconnect();
        FSocket.connectToHost(Host, Port);
        const bool connected = WaitInSlices(TimeoutMs, Cancelled, [this](int slice) {
            return FSocket.waitForConnected(slice) || FSocket.state() == QAbstractSocket::UnconnectedState;
        });
        if (!connected || FSocket.state() != QAbstractSocket::ConnectedState) {
            FSocket.abort();
            return false;
        }
        return true;
    }

    void Disconnect() override
    {
        FSocket.abort();
        FReset = false;
    }

    bool Connected() override
    {
        if (FSocket.state() != QAbstractSocket::ConnectedState)
            return false;
        // The end of the stream on the read side is the reader's close; a write would still
        // succeed into the buffers and be lost.
        char byte = 0;
        const ssize_t peeked = ::recv(static_cast<int>(FSocket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked < 0 && errno == ECONNRESET)
            FReset = true;
        if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
        if (peeked > 0) {
            // Anything the reader sent is not for us.
            FSocket.waitForReadyRead(0);
            FSocket.readAll();
        }
        return FSocket.state() == QAbstractSocket::ConnectedState;
    }

    int64_t UnacknowledgedBytes() override
    {
        int queued = 0;
        if (FReset || FSocket.socketDescriptor() < 0 ||
            ::ioctl(static_cast<int>(FSocket.socketDescriptor()), SIOCOUTQ, &queued) != 0)
            return -1;
        return queued;
    }

    bool Write(const QByteArray &Bytes, int TimeoutMs, const TCancelled &Cancelled) override
    {
        if (!Connected() || FSocket.write(Bytes) != Bytes.size())
            return false;
        const bool flushed =
            FSocket.bytesToWrite() == 0 || WaitInSlices(TimeoutMs, Cancelled, [this](int slice) {
                FSocket.waitForBytesWritten(slice);
                return FSocket.bytesToWrite() == 0 || FSocket.state() != QAbstractSocket::ConnectedState;
            });
        return flushed && FSocket.bytesToWrite() == 0 && FSocket.state() == QAbstractSocket::ConnectedState;
    }

private:
    QTcpSocket FSocket;
    // The reader reset the connection: its send queue is gone, and with it the figure.
    bool FReset = false;
};

} // namespace

std::unique_ptr<TExportLink> CreateTcpExportLink() { return std::make_unique<TTcpExportLink>(); }
