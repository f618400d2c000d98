#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The connection the sending thread writes through. It is made, used and destroyed on that
// thread only. Every blocking call gives up early once Cancelled answers true.
class TExportLink
{
public:
    using TCancelled = std::function<bool()>;

    virtual ~TExportLink() = default;
    // Connects to Host and Port within TimeoutMs; true once connected.
    virtual bool Connect(const QString &Host, uint16_t Port, int TimeoutMs, const TCancelled &Cancelled) = 0;
    virtual void Disconnect() = 0;
    // Whether the connection is still up, as far as can be told without waiting: false once the
    // reader has closed (end of stream on the read side) or reset it.
    virtual bool Connected() = 0;
    // The bytes written that the reader's side has not acknowledged yet: they are what may
    // never have arrived. -1 where the link cannot tell (after a reset, which empties the
    // send queue, and where the link has no such figure).
    virtual int64_t UnacknowledgedBytes() { return -1; }
    // True once the connection accepted every byte within TimeoutMs.
    virtual bool Write(const QByteArray &Bytes, int TimeoutMs, const TCancelled &Cancelled) = 0;
};

using TExportLinkFactory = std::function<std::unique_ptr<TExportLink>()>;

// A link over a QTcpSocket used with its blocking calls (the sending thread has no event loop).
std::unique_ptr<TExportLink> CreateTcpExportLink();
