#include "sources/exchange/export_link.h"

#include <QTcpSocket>
#include <algorithm>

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

    void Disconnect() override { FSocket.abort(); }

    bool Connected() override
    {
        if (FSocket.state() != QAbstractSocket::ConnectedState)
            return false;
        // Lets the socket notice a peer that closed; anything the peer sent is not for us.
        FSocket.waitForReadyRead(0);
        FSocket.readAll();
        return FSocket.state() == QAbstractSocket::ConnectedState;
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
};

} // namespace

std::unique_ptr<TExportLink> CreateTcpExportLink() { return std::make_unique<TTcpExportLink>(); }
