// Building and queuing TCP export messages on the main thread, against a reference that joins
// the same element texts with one concatenation and queues the UTF-8 bytes under a mutex.
#include "bench_support.h"
#include "core/text/xml_convert.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/static_patient.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kMessages = 100000;
const TDateTime kTime = 41000.4306;

void QueueMessages(TTcpExportManager &manager, const TStaticPatient &patient)
{
    for (int i = 0; i < kMessages; ++i)
        manager.ExternalData(&patient, QStringLiteral("Glucose"), QStringLiteral("mmol/l"), kTime + i * 1e-5, i * 0.25,
                             false);
}

// The same texts joined at once; the time text is made as the message makes it.
void QueueReference(std::mutex &lock, std::deque<QByteArray> &queue, const TStaticPatient &patient)
{
    for (int i = 0; i < kMessages; ++i) {
        const TDateTime time = kTime + i * 1e-5 + 0.499 / 86400.0;
        const TDateParts d = DecodeDate(time);
        const TTimeParts t = DecodeTime(time);
        const QString text =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><JUXvorel Message=\"") + QString::number(i) +
            QStringLiteral("\"><Patient><PatientID>") + patient.GetPatientID() +
            QStringLiteral("</PatientID></Patient><Parameter>Glucose</Parameter><ParameterUnit>mmol/l"
                           "</ParameterUnit><Time>") +
            QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second) +
            QStringLiteral("</Time><Value>") + TXmlConvert::FloatToXmlString(i * 0.25) +
            QStringLiteral("</Value><IsDelimiter>false</IsDelimiter></JUXvorel>");
        const std::lock_guard guard(lock);
        queue.push_back(text.toUtf8());
        if (queue.size() > 100)
            queue.pop_front();
    }
}

// x_reference is the time of the manager over that of the reference, in the same iterations.
void BM_QueueExportMessages(benchmark::State &state)
{
    TStaticPatient patient;
    patient.SetPatientID(QStringLiteral("12345"));
    TExportTcpTimings timings;
    timings.PassIntervalMs = 3600000;
    TTcpExportManager manager(nullptr, timings);
    manager.SetActive(false);
    // A receiver is set (never reached while inactive): without one nothing is kept for it.
    manager.Connect(QStringLiteral("192.0.2.1"), 9);
    std::mutex lock;
    std::deque<QByteArray> queue;
    double managerSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        managerSeconds += SecondsOf([&] { QueueMessages(manager, patient); });
        referenceSeconds += SecondsOf([&] { QueueReference(lock, queue, patient); });
        benchmark::DoNotOptimize(queue.back().data());
    }
    state.counters["x_reference"] = managerSeconds / referenceSeconds;
    state.counters["messages_per_s"] = static_cast<double>(state.iterations()) * kMessages / managerSeconds;
    state.counters["reference_per_s"] = static_cast<double>(state.iterations()) * kMessages / referenceSeconds;
}
BENCHMARK(BM_QueueExportMessages)->Unit(benchmark::kMillisecond);

// A peer on 127.0.0.1 that reads everything and counts the messages in it, on a thread of its own.
class TCountingPeer
{
public:
    TCountingPeer()
    {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(FListener, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(FListener, 4);
        ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length);
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~TCountingPeer()
    {
        ::shutdown(FListener, SHUT_RDWR);
        ::close(FListener);
        if (const int connection = FConnection; connection >= 0)
            ::shutdown(connection, SHUT_RDWR);
        FThread.join();
    }
    uint16_t Port() const { return FPort; }
    int64_t Messages() const { return FMessages; }
    // Waits until Count messages have come (or ten seconds have passed).
    bool WaitFor(int64_t Count) const
    {
        for (int waited = 0; FMessages < Count && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return FMessages >= Count;
    }

private:
    void Serve()
    {
        const int connection = ::accept(FListener, nullptr, nullptr);
        if (connection < 0)
            return;
        FConnection = connection;
        const QByteArray end = QByteArrayLiteral("</JUXvorel>");
        QByteArray carried;
        char buffer[65536];
        for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;) {
            carried.append(buffer, n);
            int64_t found = 0;
            qsizetype at = 0;
            for (qsizetype next; (next = carried.indexOf(end, at)) >= 0; at = next + end.size())
                ++found;
            carried = carried.mid(at);
            FMessages += found;
        }
        FConnection = -1;
        ::close(connection);
    }

    int FListener = -1;
    std::atomic<int> FConnection{-1};
    uint16_t FPort = 0;
    std::atomic<int64_t> FMessages{0};
    std::thread FThread;
};

// 200 values a second for 20 seconds, a pass every 5 seconds (passes run on demand, so the
// benchmark does not wait the seconds out): every value reaches a peer that reads. x_reference is
// the time to the last message at the peer over that of writing the same messages straight into
// a socket.
void BM_ExportToAReadingPeerAtTwoHundredASecond(benchmark::State &state)
{
    constexpr int kPerPass = 200 * 5;
    constexpr int kPasses = 4;
    TStaticPatient patient;
    patient.SetPatientID(QStringLiteral("12345"));
    TExportTcpTimings timings;
    timings.PassIntervalMs = 3600000;
    TCountingPeer peer;
    TTcpExportManager manager(nullptr, timings);
    manager.Connect(QStringLiteral("127.0.0.1"), peer.Port());
    TCountingPeer referencePeer;
    const int reference = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(referencePeer.Port());
    ::connect(reference, reinterpret_cast<sockaddr *>(&address), sizeof address);
    int64_t sent = 0;
    double managerSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        managerSeconds += SecondsOf([&] {
            for (int pass = 0; pass < kPasses; ++pass) {
                for (int i = 0; i < kPerPass; ++i)
                    manager.ExternalData(&patient, QStringLiteral("HR"), QStringLiteral("1/min"), kTime + i * 1e-5,
                                         60 + i % 40, false);
                manager.RunOnePass();
            }
            peer.WaitFor(sent + kPasses * kPerPass);
        });
        referenceSeconds += SecondsOf([&] {
            for (int i = 0; i < kPasses * kPerPass; ++i) {
                const QByteArray text = BuildExportMessage(i, &patient, QStringLiteral("HR"), QStringLiteral("1/min"),
                                                           kTime + i * 1e-5, 60 + i % 40, false);
                for (qsizetype written = 0; written < text.size();) {
                    const ssize_t n = ::write(reference, text.constData() + written, size_t(text.size() - written));
                    if (n <= 0)
                        break;
                    written += n;
                }
            }
            referencePeer.WaitFor(sent + kPasses * kPerPass);
        });
        sent += kPasses * kPerPass;
    }
    ::close(reference);
    if (peer.Messages() != sent || manager.DroppedCount() != 0) {
        state.SkipWithError("values were lost on the way to the peer");
        return;
    }
    state.counters["x_reference"] = managerSeconds / referenceSeconds;
    state.counters["lost"] = static_cast<double>(sent - peer.Messages());
    state.counters["values_per_s"] = static_cast<double>(sent) / managerSeconds;
}
BENCHMARK(BM_ExportToAReadingPeerAtTwoHundredASecond)->Unit(benchmark::kMillisecond);

} // namespace
