// Building and queuing TCP export messages on the main thread, against a reference that joins
// the same element texts with one concatenation and queues the UTF-8 bytes under a mutex.
#include "bench_support.h"
#include "core/text/xml_convert.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/static_patient.h"

#include <benchmark/benchmark.h>
#include <deque>
#include <mutex>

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

} // namespace
