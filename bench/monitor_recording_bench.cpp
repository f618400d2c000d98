// Monitor recordings: Open of a recording of two parameters and 10^6 data records, timed against
// reading the same file and summing its bytes (counter x_reference, target at most 3).
#include "bench/bench_support.h"
#include "platform/base/byte_order.h"
#include "sources/saved_files/save_it.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <numeric>

namespace {

constexpr int kRecords = 1000000;

// A recording in a folder of its own. The order in the constructor matters: the file is begun,
// then both parameters are described, and the data records are appended behind them.
struct TRecordingFixture
{
    TRecordingFixture()
    {
        SaveIt.FileName = Folder.filePath(QStringLiteral("recording.vrl"));
        SaveIt.InitiateMonitorSaveFile(QStringLiteral("M"), QStringLiteral("1"), QStringLiteral("P"),
                                       QStringLiteral("N"));
        SaveIt.WriteParameterIndex(0, QStringLiteral("HR"), {}, {}, {}, QStringLiteral("bpm"));
        SaveIt.WriteParameterIndex(1, QStringLiteral("ABP"), QStringLiteral("A"), {}, {}, QStringLiteral("mmHg"));
        // The records as WriteSingleMonitorData appends them, made at once.
        QByteArray records;
        // A record takes 4 + 4 + 2 + 8 + 8 = 26 bytes, 26 million in all; reserving them avoids
        // copying while the array grows. The 18 written below equals the bytes of the last three
        // fields.
        records.reserve(kRecords * 26);
        for (int i = 0; i < kRecords; ++i) {
            AppendLittleEndian<int32_t>(records, 220);
            AppendLittleEndian<int32_t>(records, 18);
            // Alternates between the two parameters described above, which get 500000 records
            // each.
            AppendLittleEndian<uint16_t>(records, static_cast<uint16_t>(i % 2));
            AppendLittleEndian<double>(records, 40000.0 + i / 86400.0);
            // Values run from 60 to 109; as 50 is even, parameter 0 gets the even ones and
            // parameter 1 the odd ones.
            AppendLittleEndian<double>(records, 60.0 + i % 50);
        }
        QFile file(SaveIt.FileName);
        // Append keeps the beginning that SaveIt has already written.
        file.open(QIODevice::Append);
        file.write(records);
    }
    QTemporaryDir Folder;
    TSaveIt SaveIt;
};

uint64_t ReferenceRead(const QString &FileName)
{
    QFile file(FileName);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The cast matters where char is signed, as bytes from 128 up would be subtracted. The sum can
    // reach 26000000 * 255, about 6.6 thousand million, which is too much for 32 bits.
    return std::accumulate(bytes.begin(), bytes.end(), uint64_t{0},
                           [](uint64_t sum, char c) { return sum + static_cast<uint8_t>(c); });
}

void BM_OpenRecordingAgainstReading(benchmark::State &state)
{
    TRecordingFixture fixture;
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                // The file stays the same between rounds, so an Open that relied on what it had
                // read before would leave nothing to measure.
                fixture.SaveIt.MakeSureThatTheCurrentFileIsReRead();
                fixture.SaveIt.Open();
            },
            [&] { benchmark::DoNotOptimize(ReferenceRead(fixture.SaveIt.FileName)); });
    state.counters["records_per_s"] = kRecords * static_cast<double>(state.iterations()) / seconds.Measured;
    state.counters["x_reference"] = seconds.Ratio();
}
BENCHMARK(BM_OpenRecordingAgainstReading)->Unit(benchmark::kMillisecond);

} // namespace
