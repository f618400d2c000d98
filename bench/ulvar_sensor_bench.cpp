// Loading the monitoring system's raw sensor files against a byte-sum pass over the same file,
// and the plausibility filter at two sizes to show that it grows linearly.
// Paired passes are timed in processor time of this thread, so that the ratio does not follow
// the load of a shared machine.
#include "bench_support.h"
#include "platform/base/byte_order.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "sources/readers/monitoring/crc_check_sum_calculator.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/monitoring/ulvar_sensor.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kSamples = 10000000;

void Counted(QByteArray &bytes, const QByteArray &text)
{
    bytes.append(char(text.size()));
    bytes.append(text);
}

// A six-channel 1.3.3 raw file of kSamples records, 27 bytes each.
QByteArray RawFile()
{
    QByteArray bytes;
    Counted(bytes, "Qyv Zivazazaravaz File Header version 1.3.3\r\n");
    for (int i = 0; i < 55; ++i) // instrument and patient identifiers, UTF-16 blanks
        AppendLittleEndian<uint16_t>(bytes, ' ');
    Counted(bytes, "1.3.3.2000");
    Counted(bytes, "");
    const int64_t start = (QDate(2020, 3, 1).toJulianDay() - QDate(1, 1, 1).toJulianDay()) * 864000000000LL;
    AppendLittleEndian<int64_t>(bytes, start);
    AppendLittleEndian<int64_t>(bytes, start + 36000000000LL);
    for (int i = 0; i < 3; ++i)
        AppendLittleEndian<int32_t>(bytes, 1);
    AppendLittleEndian<int64_t>(bytes, start);
    AppendLittleEndian<uint32_t>(bytes, 1);
    AppendLittleEndian<int64_t>(bytes, start);
    AppendLittleEndian<uint16_t>(bytes, 1);
    AppendLittleEndian<int32_t>(bytes, 6);
    for (int c = 0; c < 6; ++c) {
        Counted(bytes, "Ch" + QByteArray::number(c));
        for (int k = 0; k < 4; ++k)
            AppendLittleEndian<double>(bytes, 1.0);
    }
    AppendLittleEndian<uint32_t>(bytes, 0);
    bytes.reserve(bytes.size() + kSamples * 27);
    TCrcCheckSumCalculator crc;
    for (int64_t i = 0; i < kSamples; ++i) {
        crc.Clear();
        const qsizetype recordStart = bytes.size();
        AppendLittleEndian<uint8_t>(bytes, 0);
        AppendLittleEndian<int64_t>(bytes, start + i * 10000000LL);
        AppendLittleEndian<int16_t>(bytes, static_cast<int16_t>(600 + i % 7));
        for (int c = 0; c < 6; ++c)
            AppendLittleEndian<int16_t>(bytes, static_cast<int16_t>(1000 + (i * (c + 1)) % 500));
        for (qsizetype b = recordStart; b < bytes.size(); ++b)
            crc.AppendByte(static_cast<uint8_t>(bytes[b]));
        AppendLittleEndian<uint32_t>(bytes, crc.Checksum());
    }
    return bytes;
}

struct RawFileOnDisk
{
    QTemporaryDir Dir;
    TUlvarSensor Item;
    RawFileOnDisk()
    {
        QFile file(Dir.path() + QStringLiteral("/big.log"));
        file.open(QIODevice::WriteOnly);
        file.write(RawFile());
        Item.SetPath(Dir.path() + QLatin1Char('/'));
        Item.SetFileName(QStringLiteral("big.log"));
    }
};

RawFileOnDisk &BigFile()
{
    static RawFileOnDisk file;
    return file;
}

// The reference: read the same file whole and sum its bytes.
uint64_t ReadAndSum(const QString &name)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    uint64_t sum = 0;
    for (const char b : bytes)
        sum += static_cast<uint8_t>(b);
    return sum;
}

void BM_LoadRawSamples(benchmark::State &state)
{
    RawFileOnDisk &file = BigFile();
    TUlvarReader reader;
    const QString name = file.Item.GetPath() + file.Item.GetFileName();
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                auto samples = reader.LoadRawSamples(file.Item);
                benchmark::DoNotOptimize(samples->data());
            },
            [&] { benchmark::DoNotOptimize(ReadAndSum(name)); });
    const double iterations = static_cast<double>(state.iterations());
    state.counters["samples_per_s"] = static_cast<double>(kSamples) * iterations / seconds.Measured;
    state.counters["ratio_to_byte_sum"] = seconds.Ratio();
}
BENCHMARK(BM_LoadRawSamples)->Unit(benchmark::kMillisecond)->Iterations(4);

// n samples of which every tenth is stamped before 2009.
TUlvarSampleList PartlyBad(int64_t n)
{
    TUlvarSampleList list(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        list[static_cast<size_t>(i)].Time = i % 10 == 3 ? EncodeDate(2001, 1, 1) : EncodeDate(2020, 1, 1) + i * 1e-5;
    return list;
}

// Writes more memory than the caches hold, so that every size starts from main memory: a fresh
// copy of 10^5 samples would otherwise still sit in the cache, one of 10^6 not, and the two
// sizes would not be measured alike.
void EvictCaches()
{
    static std::vector<char> buffer(256 << 20);
    for (size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::ClobberMemory();
}

// The list is refilled outside the timing and keeps its capacity, so that neither the page
// faults of fresh memory nor the return of a large block to the system are timed: only the pass.
void BM_RemoveImplausibleSamples(benchmark::State &state)
{
    SetUIServices(std::make_unique<RecordingUIServices>());
    const TUlvarSampleList source = PartlyBad(state.range(0));
    TUlvarSampleList list;
    for (auto _ : state) {
        state.PauseTiming();
        list = source;
        EvictCaches();
        state.ResumeTiming();
        TUlvarReader::RemoveImplausibleSamples(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetComplexityN(state.range(0));
    ReportNsPerPoint(state, static_cast<double>(state.range(0)));
    SetUIServices(nullptr);
}
BENCHMARK(BM_RemoveImplausibleSamples)->Apply(GrowthFrom1e5To1e6)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
