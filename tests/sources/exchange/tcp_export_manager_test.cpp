#include "sources/exchange/tcp_export_manager.h"

#include "support/warning_capture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>

namespace {

// Passes run only when a test asks for one; failed connects are retried without a long sleep.
TExportTcpTimings OnDemand()
{
    TExportTcpTimings timings;
    timings.PassIntervalMs = 3600000;
    timings.RetrySleepMs = 1;
    timings.ConnectTimeoutMs = 10000;
    return timings;
}

const TDateTime kTime = 40000.5;

// The message numbers in a stream of concatenated messages, in order.
QList<int> Numbers(const QByteArray &stream)
{
    QList<int> numbers;
    const QRegularExpression number(QStringLiteral("<JUXvorel Message=\"(\\d+)\">"));
    for (auto it = number.globalMatch(QString::fromUtf8(stream)); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

QList<int> Range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}

// The test's peer on 127.0.0.1: accepts connections and collects what each one receives.
class Peer
{
public:
    explicit Peer(uint16_t port = 0) { Listen(port); }

    bool Listen(uint16_t port)
    {
        const bool listening = FServer.listen(QHostAddress::LocalHost, port);
        EXPECT_TRUE(listening) << FServer.errorString().toStdString();
        return listening;
    }
    void Close() { FServer.close(); }
    uint16_t Port() const { return FServer.serverPort(); }

    // Takes in new connections and their bytes until the connections together hold at least
    // count messages (or ten seconds have passed).
    void ReceiveMessages(int count)
    {
        ReceiveUntil([count](const QList<int> &numbers) { return numbers.size() >= count; });
    }
    // The same until the numbers received so far satisfy Done.
    void ReceiveUntil(const std::function<bool(const QList<int> &)> &Done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!Done(Numbers(All())) && timer.elapsed() < 10000) {
            if (FServer.waitForNewConnection(10))
                while (QTcpSocket *socket = FServer.nextPendingConnection())
                    FConnections.push_back({socket, {}});
            for (Connection &c : FConnections) {
                if (c.Socket->state() == QAbstractSocket::ConnectedState)
                    c.Socket->waitForReadyRead(10);
                c.Received += c.Socket->readAll();
            }
        }
    }
    QByteArray All() const
    {
        QByteArray all;
        for (const Connection &c : FConnections)
            all += c.Received;
        return all;
    }
    int ConnectionCount() const { return static_cast<int>(FConnections.size()); }
    QByteArray Received(int connection) const { return FConnections.at(static_cast<size_t>(connection)).Received; }
    QTcpSocket *Socket(int connection) const { return FConnections.at(static_cast<size_t>(connection)).Socket; }

private:
    struct Connection
    {
        QTcpSocket *Socket;
        QByteArray Received;
    };
    QTcpServer FServer;
    std::vector<Connection> FConnections;
};

// A link that records what it is asked; Connect can be made to block until released or
// cancelled. Shared with the sending thread, so every field is behind the lock.
struct FakeLinkState
{
    std::mutex Lock;
    std::condition_variable Changed;
    bool BlockConnect = false;
    bool ConnectSucceeds = true;
    bool Released = false;
    bool InConnect = false;
    int ConnectAttempts = 0;
    QList<uint16_t> Ports;
    QList<QByteArray> Written;
    // The write of this number (counted from 0 over all connections) finds the reader gone.
    int ReaderClosesAtWrite = -1;
    int Writes = 0;

    // Waits until the condition holds (ten seconds at most).
    template <typename TCondition>
    bool WaitFor(TCondition condition)
    {
        std::unique_lock lock(Lock);
        return Changed.wait_for(lock, std::chrono::seconds(10), condition);
    }
};

class FakeLink : public TExportLink
{
public:
    explicit FakeLink(std::shared_ptr<FakeLinkState> State) : FState(std::move(State)) {}

    bool Connect(const QString &, uint16_t Port, int, const TCancelled &Cancelled) override
    {
        std::unique_lock lock(FState->Lock);
        ++FState->ConnectAttempts;
        FState->Ports << Port;
        FState->InConnect = true;
        FState->Changed.notify_all();
        while (FState->BlockConnect && !FState->Released && !Cancelled())
            FState->Changed.wait_for(lock, std::chrono::milliseconds(5));
        FState->InConnect = false;
        FConnected = FState->ConnectSucceeds;
        FState->Changed.notify_all();
        return FConnected;
    }
    void Disconnect() override { FConnected = false; }
    bool Connected() override { return FConnected; }
    bool Write(const QByteArray &Bytes, int, const TCancelled &) override
    {
        const std::lock_guard lock(FState->Lock);
        if (FState->Writes++ == FState->ReaderClosesAtWrite) {
            FConnected = false;
            return false;
        }
        FState->Written << Bytes;
        FState->Changed.notify_all();
        return true;
    }

private:
    std::shared_ptr<FakeLinkState> FState;
    bool FConnected = false;
};

TExportLinkFactory FakeLinks(const std::shared_ptr<FakeLinkState> &state)
{
    return [state] { return std::make_unique<FakeLink>(state); };
}

void Queue(TTcpExportManager &manager, int count)
{
    for (int i = 0; i < count; ++i)
        manager.ExternalData(nullptr, QStringLiteral("Glucose"), QStringLiteral("mmol/l"), kTime, i, false);
}

} // namespace

TEST(TcpExportManager, NumbersWrapAndContinueAcrossConnect)
{
    auto state = std::make_shared<FakeLinkState>();
    TTcpExportManager manager(nullptr, OnDemand(), FakeLinks(state));
    EXPECT_EQ(manager.GetcurrentMessageNo(), 0);
    EXPECT_TRUE(manager.GetActive());
    manager.SetcurrentMessageNo(2147483646);
    manager.Connect(QStringLiteral("peer"), 1);
    Queue(manager, 2);
    manager.Connect(QStringLiteral("peer"), 2);
    EXPECT_EQ(manager.GetRemotePort(), 2);
    Queue(manager, 1);
    manager.ExternalData(nullptr, {{"Glucose", "mmol/l", 1.0}}, kTime, true);
    EXPECT_EQ(manager.GetcurrentMessageNo(), 3);
    manager.RunOnePass();
    const std::lock_guard lock(state->Lock);
    QByteArray all;
    for (const QByteArray &message : state->Written)
        all += message;
    EXPECT_EQ(Numbers(all), (QList<int>{2147483646, 0, 1, 2}));
    EXPECT_EQ(state->Ports, QList<uint16_t>{2});
}

TEST(TcpExportManager, NothingIsSentWhileInactiveOrWithoutAValidPeer)
{
    auto state = std::make_shared<FakeLinkState>();
    TTcpExportManager manager(nullptr, OnDemand(), FakeLinks(state));
    Queue(manager, 1);
    manager.RunOnePass(); // no host yet
    for (const int32_t port : {0, -1, 65536, 65536 + 80, 1 << 20}) {
        manager.Connect(QStringLiteral("peer"), port);
        manager.RunOnePass();
    }
    manager.Connect(QStringLiteral("peer"), 80);
    manager.SetActive(false);
    Queue(manager, 150);
    // Bounded while nothing sends.
    EXPECT_EQ(manager.QueueCount(), 100);
    manager.RunOnePass();
    {
        const std::lock_guard lock(state->Lock);
        EXPECT_EQ(state->ConnectAttempts, 0);
        EXPECT_TRUE(state->Written.isEmpty());
    }
    manager.SetActive(true);
    manager.RunOnePass();
    const std::lock_guard lock(state->Lock);
    EXPECT_EQ(state->Ports, QList<uint16_t>{80});
    EXPECT_EQ(state->Written.size(), 100);
    QByteArray all;
    for (const QByteArray &message : state->Written)
        all += message;
    EXPECT_EQ(Numbers(all), Range(51, 150));
    EXPECT_EQ(manager.QueueCount(), 0);
}

TEST(TcpExportManager, MessagesArriveConcatenatedInOrderByteForByte)
{
    Peer peer;
    TTcpExportManager manager(nullptr, OnDemand());
    manager.Connect(QStringLiteral("127.0.0.1"), peer.Port());
    QByteArray expected;
    for (int i = 0; i < 3; ++i) {
        manager.ExternalData(nullptr, QStringLiteral("Glucose"), QString::fromUtf8("\xC2\xB5mol/l"), kTime, i + 0.5,
                             i == 2);
        expected += BuildExportMessage(i, nullptr, QStringLiteral("Glucose"), QString::fromUtf8("\xC2\xB5mol/l"), kTime,
                                       i + 0.5, i == 2);
    }
    manager.RunOnePass();
    peer.ReceiveMessages(3);
    ASSERT_EQ(peer.ConnectionCount(), 1);
    EXPECT_EQ(peer.Received(0), expected);
    EXPECT_EQ(manager.QueueCount(), 0);
}

TEST(TcpExportManager, APeerThatIsDownKeepsTheNewestHundred)
{
    Peer peer;
    const uint16_t port = peer.Port();
    peer.Close();
    TTcpExportManager manager(nullptr, OnDemand());
    manager.Connect(QStringLiteral("127.0.0.1"), port);
    Queue(manager, 150);
    manager.RunOnePass();
    EXPECT_EQ(manager.QueueCount(), 100);

    ASSERT_TRUE(peer.Listen(port));
    manager.RunOnePass();
    peer.ReceiveMessages(100);
    EXPECT_EQ(Numbers(peer.All()), Range(50, 149));
}

// Forty values a second, a pass every five seconds: two hundred values between passes, all of
// which a reading peer takes.
TEST(TcpExportManager, AReadingPeerGetsEveryValueAtFortyASecond)
{
    Peer peer;
    TTcpExportManager manager(nullptr, OnDemand());
    manager.Connect(QStringLiteral("127.0.0.1"), peer.Port());
    for (int pass = 0; pass < 4; ++pass) {
        Queue(manager, 200);
        EXPECT_EQ(manager.QueueCount(), 200) << "pass " << pass;
        manager.RunOnePass();
        EXPECT_EQ(manager.QueueCount(), 0) << "pass " << pass;
    }
    peer.ReceiveMessages(800);
    EXPECT_EQ(Numbers(peer.All()), Range(0, 799));
    EXPECT_EQ(manager.DroppedCount(), 0);
}

// A peer that stays connected but reads nothing fills the connection; the write that cannot go
// on ends the pass, the queue keeps the newest hundred, and the drops are said once, with their
// number, when the peer reads again.
TEST(TcpExportManager, APeerThatStopsReadingHasTheDropsCountedAndSaidOnce)
{
    const TWarningCapture warnings;
    Peer peer;
    TExportTcpTimings timings = OnDemand();
    timings.ConnectTimeoutMs = 500;
    TTcpExportManager manager(nullptr, timings);
    manager.Connect(QStringLiteral("127.0.0.1"), peer.Port());
    Queue(manager, 10);
    manager.RunOnePass();
    peer.ReceiveMessages(10);
    ASSERT_EQ(peer.ConnectionCount(), 1);

    // Far more than the connection's buffers hold (some megabytes on the loopback).
    Queue(manager, 40000);
    manager.RunOnePass();
    EXPECT_EQ(manager.QueueCount(), 100);
    const int64_t dropped = manager.DroppedCount();
    EXPECT_GT(dropped, 0);
    Queue(manager, 50);
    EXPECT_EQ(manager.QueueCount(), 100) << "bounded while the peer reads nothing";
    EXPECT_EQ(manager.DroppedCount(), dropped + 50);
    // The connection given up is said at once, with what was written into it and may be lost.
    const QStringList givenUp = warnings.Containing(QStringLiteral("may not have arrived"));
    ASSERT_EQ(givenUp.size(), 1) << warnings.All().toStdString();
    EXPECT_TRUE(givenUp.front().startsWith(QStringLiteral("TCP export: a write did not go through within 500 ms")))
        << givenUp.front().toStdString();
    const int64_t mayBeLost = manager.MayHaveBeenLostCount();
    EXPECT_GT(mayBeLost, 0);
    EXPECT_TRUE(givenUp.front().contains(QStringLiteral("%1 messages written into it").arg(mayBeLost)));
    EXPECT_TRUE(warnings.Containing(QStringLiteral("were dropped")).isEmpty()) << "said once the episode is over";
    EXPECT_EQ(manager.Status().Lost, dropped + 50 + mayBeLost);

    manager.RunOnePass();
    peer.ReceiveUntil([](const QList<int> &numbers) { return numbers.contains(40059); });
    EXPECT_EQ(manager.QueueCount(), 0);
    EXPECT_EQ(Numbers(peer.All()).mid(Numbers(peer.All()).size() - 100), Range(39960, 40059))
        << "the newest hundred arrive last";
    const QStringList said = warnings.Containing(QStringLiteral("were dropped"));
    ASSERT_EQ(said.size(), 1) << warnings.All().toStdString();
    // The drops are the oldest unsent, up to the hundred kept.
    EXPECT_TRUE(said.front().contains(QStringLiteral("TCP export: %1 messages were dropped (numbers %2–39959)")
                                          .arg(dropped + 50)
                                          .arg(39960 - dropped - 50)))
        << said.front().toStdString();
    EXPECT_TRUE(manager.StatusText().contains(
        QStringLiteral("%1 messages may have been lost since the start").arg(dropped + 50 + mayBeLost)))
        << manager.StatusText().toStdString();
}

// A reader that closes in the middle of a message is seen at once (no pass runs meanwhile); what
// its system acknowledged (all of it, on the loopback) is not counted as lost, since the sender
// cannot tell it from what arrived; what queues meanwhile waits and goes to the next connection
// whole and in order, and the status says it.
TEST(TcpExportManager, AReaderThatClosesMidMessageIsSeenAtOnceAndTheQueueGoesToTheNextConnection)
{
    const TWarningCapture warnings;
    QTcpServer reader;
    ASSERT_TRUE(reader.listen(QHostAddress::LocalHost));
    const auto accept = [&reader]() -> std::unique_ptr<QTcpSocket> {
        if (!reader.hasPendingConnections() && !reader.waitForNewConnection(10000))
            return nullptr;
        return std::unique_ptr<QTcpSocket>(reader.nextPendingConnection());
    };
    const auto readAtLeast = [](QTcpSocket &Socket, qint64 Bytes) {
        QElapsedTimer timer;
        timer.start();
        while (Socket.bytesAvailable() < Bytes && timer.elapsed() < 10000)
            Socket.waitForReadyRead(10);
    };
    TTcpExportManager manager(nullptr, OnDemand());
    manager.Connect(QStringLiteral("127.0.0.1"), reader.serverPort());
    Queue(manager, 5);
    manager.RunOnePass();
    ASSERT_TRUE(manager.Status().Connected);
    std::unique_ptr<QTcpSocket> first = accept();
    ASSERT_TRUE(first);
    readAtLeast(*first, 30);
    // Part of the first message read, then the reader goes.
    EXPECT_EQ(first->read(30).size(), 30);
    first->close();
    // It is not back yet: the connection made again at once is refused.
    const quint16 port = reader.serverPort();
    reader.close();

    QElapsedTimer seen;
    seen.start();
    while (manager.Status().Connected && seen.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_LT(seen.elapsed(), 2000) << "seen between passes";
    EXPECT_FALSE(manager.Status().Connected);
    // Its system acknowledged what arrived at once (the loopback does): only what it had not by
    // the last look may be counted, and the log says it with the close.
    const int64_t lost = manager.MayHaveBeenLostCount();
    const QStringList said = warnings.Containing(QStringLiteral("TCP export: the reader closed the connection"));
    ASSERT_EQ(said.size(), 1) << warnings.All().toStdString();
    EXPECT_EQ(said.front() == QStringLiteral("TCP export: the reader closed the connection"), lost == 0)
        << said.front().toStdString();
    Queue(manager, 5);
    EXPECT_EQ(manager.QueueCount(), 5) << "kept for the next connection";
    EXPECT_TRUE(manager.StatusText().startsWith(
        QStringLiteral("Not connected to 127.0.0.1:%1: 5 messages wait for the connection.").arg(port)))
        << manager.StatusText().toStdString();
    ASSERT_TRUE(reader.listen(QHostAddress::LocalHost, port));
    manager.RunOnePass();
    std::unique_ptr<QTcpSocket> second = accept();
    ASSERT_TRUE(second);
    QElapsedTimer arriving;
    arriving.start();
    QByteArray received;
    while (Numbers(received).size() < 5 && arriving.elapsed() < 10000) {
        second->waitForReadyRead(10);
        received += second->readAll();
    }
    EXPECT_EQ(Numbers(received), Range(5, 9));
    EXPECT_EQ(manager.QueueCount(), 0);
    EXPECT_TRUE(manager.StatusText().startsWith(QStringLiteral("Connected to 127.0.0.1:%1.").arg(port)))
        << manager.StatusText().toStdString();
}

TEST(TcpExportManager, AReaderThatClosesWhileAWriteWaitsIsSeenAsClosedAndTheRestGoesOnANewConnection)
{
    const TWarningCapture warnings;
    auto state = std::make_shared<FakeLinkState>();
    state->ReaderClosesAtWrite = 1;
    TTcpExportManager manager(nullptr, OnDemand(), FakeLinks(state));
    manager.Connect(QStringLiteral("peer"), 1);
    Queue(manager, 3);
    manager.RunOnePass();

    const std::lock_guard lock(state->Lock);
    QByteArray all;
    for (const QByteArray &message : state->Written)
        all += message;
    EXPECT_EQ(Numbers(all), Range(0, 2));
    EXPECT_EQ(state->ConnectAttempts, 2) << "connected again in the same pass";
    EXPECT_EQ(warnings
                  .Containing(QStringLiteral("TCP export: the reader closed the connection; 1 messages written into "
                                             "it may not have arrived (numbers 0)"))
                  .size(),
              1)
        << warnings.All().toStdString();
    EXPECT_TRUE(warnings.Containing(QStringLiteral("did not go through")).isEmpty()) << warnings.All().toStdString();
}

TEST(TcpExportManager, ChangingOnlyThePortMovesToTheNewPeer)
{
    Peer first, second;
    TTcpExportManager manager(nullptr, OnDemand());
    manager.Connect(QStringLiteral("127.0.0.1"), first.Port());
    Queue(manager, 1);
    manager.RunOnePass();
    first.ReceiveMessages(1);
    ASSERT_EQ(first.ConnectionCount(), 1);

    manager.Connect(QStringLiteral("127.0.0.1"), second.Port());
    Queue(manager, 2);
    manager.RunOnePass();
    second.ReceiveMessages(2);
    EXPECT_EQ(Numbers(first.All()), QList<int>{0});
    EXPECT_EQ(Numbers(second.All()), (QList<int>{1, 2}));
    // The old connection was closed.
    QTcpSocket *old = first.Socket(0);
    if (old->state() == QAbstractSocket::ConnectedState)
        old->waitForDisconnected(10000);
    EXPECT_NE(old->state(), QAbstractSocket::ConnectedState);
}

TEST(TcpExportManager, APeerClosingMidStreamLosesNoOrderAndGetsLaterMessages)
{
    Peer peer;
    TTcpExportManager manager(nullptr, OnDemand());
    manager.Connect(QStringLiteral("127.0.0.1"), peer.Port());
    Queue(manager, 5);
    manager.RunOnePass();
    peer.ReceiveMessages(5);
    ASSERT_EQ(peer.ConnectionCount(), 1);
    peer.Socket(0)->close();

    // Messages written into the closing connection may be lost; the link notices and reconnects.
    for (int round = 0; round < 3; ++round) {
        Queue(manager, 5);
        manager.RunOnePass();
    }
    peer.ReceiveMessages(10);
    ASSERT_GE(peer.ConnectionCount(), 2);
    const int before = manager.GetcurrentMessageNo();
    Queue(manager, 5);
    manager.RunOnePass();
    peer.ReceiveUntil([&](const QList<int> &numbers) { return numbers.contains(before + 4); });

    const QList<int> numbers = Numbers(peer.All());
    for (qsizetype i = 1; i < numbers.size(); ++i)
        EXPECT_LT(numbers[i - 1], numbers[i]) << "at " << i;
    for (int n = before; n < before + 5; ++n)
        EXPECT_TRUE(numbers.contains(n)) << n;
    EXPECT_EQ(manager.QueueCount(), 0);
}

TEST(TcpExportManager, QueuingNeverWaitsForAConnectInProgress)
{
    auto state = std::make_shared<FakeLinkState>();
    state->BlockConnect = true;
    TExportTcpTimings timings;
    timings.PassIntervalMs = 1;
    TTcpExportManager manager(nullptr, timings, FakeLinks(state));
    manager.Connect(QStringLiteral("blocking-peer"), 12000);
    ASSERT_TRUE(state->WaitFor([&] { return state->InConnect; }));

    Queue(manager, 5);
    manager.Connect(QStringLiteral("blocking-peer"), 12001);
    EXPECT_EQ(manager.QueueCount(), 5);
    {
        const std::lock_guard lock(state->Lock);
        EXPECT_TRUE(state->InConnect);
        state->Released = true;
    }
    ASSERT_TRUE(state->WaitFor([&] { return state->Written.size() >= 5; }));
}

TEST(TcpExportManager, DestructionEndsSleepsAndConnectsInProgress)
{
    // Ends long before any of these waits would.
    TExportTcpTimings slow;
    slow.PassIntervalMs = 600000;
    slow.RetrySleepMs = 600000;
    slow.ConnectTimeoutMs = 600000;
    // Far below the waits above: a sleep or connect that was not cut short would take minutes.
    const auto destroyed = [](std::unique_ptr<TTcpExportManager> manager) {
        QElapsedTimer timer;
        timer.start();
        manager.reset();
        return timer.elapsed() < 30000;
    };

    EXPECT_TRUE(destroyed(std::make_unique<TTcpExportManager>(nullptr, slow)));

    auto blocking = std::make_shared<FakeLinkState>();
    blocking->BlockConnect = true;
    TExportTcpTimings connecting = slow;
    connecting.PassIntervalMs = 1;
    auto inConnect = std::make_unique<TTcpExportManager>(nullptr, connecting, FakeLinks(blocking));
    inConnect->Connect(QStringLiteral("blocking-peer"), 12000);
    ASSERT_TRUE(blocking->WaitFor([&] { return blocking->InConnect; }));
    EXPECT_TRUE(destroyed(std::move(inConnect)));

    auto refusing = std::make_shared<FakeLinkState>();
    refusing->ConnectSucceeds = false;
    auto inRetrySleep = std::make_unique<TTcpExportManager>(nullptr, connecting, FakeLinks(refusing));
    inRetrySleep->Connect(QStringLiteral("refusing-peer"), 12000);
    ASSERT_TRUE(refusing->WaitFor([&] { return refusing->ConnectAttempts == 1 && !refusing->InConnect; }));
    EXPECT_TRUE(destroyed(std::move(inRetrySleep)));
    EXPECT_EQ(refusing->ConnectAttempts, 1);
}

namespace {

// The receive buffer the system gives a socket asked for Bytes (it doubles what is asked).
int SmallReceiveBuffer(QTcpServer &Server, int Bytes)
{
    const auto descriptor = static_cast<int>(Server.socketDescriptor());
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &Bytes, sizeof Bytes);
    int given = 0;
    socklen_t length = sizeof given;
    ::getsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &given, &length);
    return given;
}

std::unique_ptr<QTcpSocket> Accepted(QTcpServer &Server)
{
    if (!Server.hasPendingConnections() && !Server.waitForNewConnection(10000))
        return nullptr;
    return std::unique_ptr<QTcpSocket>(Server.nextPendingConnection());
}

// Reads what has come into Received for Ms.
void ReadFor(QTcpSocket &Socket, QByteArray &Received, int Ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < Ms) {
        Socket.waitForReadyRead(10);
        Received += Socket.readAll();
    }
}

} // namespace

// A reader that stops reading while values arrive, and closes later: the messages written into
// its connection that its side never acknowledged are counted as ones that may not have
// arrived, by number; only what its (small) receive buffer took and it never read goes
// uncounted, and no message it read is counted. While it reads nothing the status says so.
// The stall is a parameter: what is counted does not depend on its length (a ward's reader
// stalls for a minute; seconds show the same), only on the buffers.
TEST(TcpExportManager, AReaderThatStallsAndClosesHasEveryMessageItNeverGotCounted)
{
    constexpr int kStallMs = 3000;
    const TWarningCapture warnings;
    QTcpServer reader;
    ASSERT_TRUE(reader.listen(QHostAddress::LocalHost));
    const int receiveBuffer = SmallReceiveBuffer(reader, 4096);
    TExportTcpTimings timings;
    timings.PassIntervalMs = 100;
    timings.RetrySleepMs = 10;
    // The reader's close comes before the writer gives up.
    timings.ConnectTimeoutMs = 4 * kStallMs;
    timings.ReadNothingShownMs = 1000;
    TTcpExportManager manager(nullptr, timings);
    manager.Connect(QStringLiteral("127.0.0.1"), reader.serverPort());
    const auto feed = [&](int Ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < Ms) {
            Queue(manager, 4);
            QThread::msleep(5);
        }
    };
    std::unique_ptr<QTcpSocket> first = Accepted(reader);
    ASSERT_TRUE(first);
    QByteArray received;
    ReadFor(*first, received, 300);
    feed(500);
    ReadFor(*first, received, 300);
    ASSERT_GT(Numbers(received).size(), 10) << "it read before it stopped";
    // It reads nothing from here on.
    feed(kStallMs);
    const QString stalled = manager.StatusText();
    first->close();
    feed(300);
    std::unique_ptr<QTcpSocket> second = Accepted(reader);
    ASSERT_TRUE(second);
    const int last = manager.GetcurrentMessageNo() - 1;
    QElapsedTimer draining;
    draining.start();
    while (!Numbers(received).contains(last) && draining.elapsed() < 20000)
        ReadFor(*second, received, 50);

    const QList<int> arrived = Numbers(received);
    QList<int> missing;
    for (int n = 0; n <= last; ++n)
        if (!arrived.contains(n))
            missing << n;
    ASSERT_FALSE(missing.isEmpty());
    const QStringList said = warnings.Containing(QStringLiteral("may not have arrived"));
    ASSERT_EQ(said.size(), 1) << warnings.All().toStdString();
    const QRegularExpression range(QStringLiteral("numbers (\\d+)–(\\d+)\\)$"));
    const QRegularExpressionMatch numbers = range.match(said.front());
    ASSERT_TRUE(numbers.hasMatch()) << said.front().toStdString();
    const int firstCounted = numbers.captured(1).toInt();
    const int lastCounted = numbers.captured(2).toInt();
    EXPECT_EQ(manager.MayHaveBeenLostCount(), lastCounted - firstCounted + 1);
    // The missing ones are one run: those the reader's buffer took first, then those counted.
    EXPECT_EQ(missing.back(), lastCounted) << "the newest missing one is counted";
    EXPECT_EQ(missing.size(), missing.back() - missing.front() + 1);
    EXPECT_GE(firstCounted, missing.front()) << "no message that arrived is counted";
    const int messageBytes = static_cast<int>(received.size() / arrived.size());
    EXPECT_LE(firstCounted - missing.front(), receiveBuffer / messageBytes + 2)
        << "uncounted beyond what the receive buffer of " << receiveBuffer << " bytes held";
    EXPECT_TRUE(stalled.startsWith(
        QStringLiteral("Connected to 127.0.0.1:%1, but it has read nothing for ").arg(reader.serverPort())))
        << stalled.toStdString();
    EXPECT_TRUE(stalled.contains(QStringLiteral(" messages wait."))) << stalled.toStdString();
}

// A reader that accepts each connection and closes it at once is connected again after a pause
// that grows, and said in the log when that begins, not at each connection.
TEST(TcpExportManager, AReaderThatClosesEachConnectionAtOnceIsRetriedWithAGrowingPause)
{
    constexpr int kRunMs = 4000;
    const TWarningCapture warnings;
    QTcpServer reader;
    ASSERT_TRUE(reader.listen(QHostAddress::LocalHost));
    TExportTcpTimings timings;
    timings.PassIntervalMs = 50;
    timings.RetrySleepMs = 10;
    timings.FirstReconnectPauseMs = 100;
    timings.MaxReconnectPauseMs = 800;
    TTcpExportManager manager(nullptr, timings);
    manager.Connect(QStringLiteral("127.0.0.1"), reader.serverPort());
    int connections = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kRunMs) {
        Queue(manager, 1);
        if (reader.waitForNewConnection(10))
            while (QTcpSocket *socket = reader.nextPendingConnection()) {
                ++connections;
                socket->close();
                delete socket;
            }
    }
    // Without the pause a connection every pass (80); with it 100, 200, 400, then 800 ms apart.
    EXPECT_GE(connections, 3);
    EXPECT_LE(connections, 12);
    const QStringList lines = warnings.Containing(QStringLiteral("TCP export:"));
    EXPECT_LE(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(warnings.Containing(QStringLiteral("closes each connection at once")).size(), 1)
        << lines.join('\n').toStdString();
}

// Without a receiver nothing is kept for one, and nothing is said to be lost at the end.
TEST(TcpExportManager, WithoutAReceiverNothingQueuesOrIsCountedAsDropped)
{
    const TWarningCapture warnings;
    {
        TTcpExportManager manager(nullptr, OnDemand());
        Queue(manager, 500);
        manager.RunOnePass();
        EXPECT_EQ(manager.QueueCount(), 0);
        EXPECT_EQ(manager.DroppedCount(), 0);
    }
    EXPECT_TRUE(warnings.Containing(QStringLiteral("dropped")).isEmpty()) << warnings.All().toStdString();
}
