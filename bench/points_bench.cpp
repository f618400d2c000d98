// Creating, writing and reading a million plain points, with the memory a point takes and a
// reference loop that sums the saved bytes one at a time.
#include "bench/bench_support.h"
#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "core/points/point_pool.h"
#include "core/points/xy_point.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
using TPointList = std::vector<std::unique_ptr<TXYPoint>>;

TPointList MakePoints()
{
    TPointList points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points.push_back(std::make_unique<TXYPoint>(44197 + i / 86400.0, i * 0.25));
    return points;
}

// The points as a series stores them: groups inside a fold of a checksummed file.
QByteArray SavedPoints(const TPointList &points)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TVeltWriter writer;
    writer.IncludeChecksum = true;
    writer.SetOutputStream(&buffer);
    writer.StartWriteSequence();
    writer.FoldBegin(4);
    for (const auto &p : points)
        p->SaveToStream(writer);
    writer.FoldEnd();
    writer.StopWriteSequence();
    return bytes;
}

void PerPoint(benchmark::State &state) { ReportNsPerPoint(state, kPoints); }

void BM_CreatePlainPoints(benchmark::State &state)
{
    double bytesPerPoint = 0;
    for (auto _ : state) {
        const size_t before = HeapBytesInUse() + TPointPool::BytesInUse();
        TPointList points = MakePoints();
        bytesPerPoint = static_cast<double>(HeapBytesInUse() + TPointPool::BytesInUse() - before) / kPoints;
        benchmark::DoNotOptimize(points.data());
        state.PauseTiming();
        points.clear();
        state.ResumeTiming();
    }
    PerPoint(state);
    // The points and the list's pointer to each, with the allocators' overhead: what the global
    // allocator and the point pool hold for them.
    state.counters["bytes_per_point"] = bytesPerPoint;
}

void BM_WritePlainPoints(benchmark::State &state)
{
    const TPointList points = MakePoints();
    for (auto _ : state)
        benchmark::DoNotOptimize(SavedPoints(points).size());
    PerPoint(state);
}

void BM_ReadPlainPoints(benchmark::State &state)
{
    const QByteArray saved = SavedPoints(MakePoints());
    for (auto _ : state) {
        TPointList points;
        points.reserve(kPoints);
        TVeltReader reader;
        reader.ReadStream(saved, [&](int32_t id, TVeltReader &r) {
            if (id == 4) {
                r.FoldBegin(id);
                return;
            }
            points.push_back(std::make_unique<TXYPoint>());
            points.back()->ReadItemFromStream(id, r);
        });
        if (points.size() != kPoints)
            state.SkipWithError("points lost");
        state.PauseTiming();
        points.clear();
        state.ResumeTiming();
    }
    PerPoint(state);
}

// Summing the same saved bytes one at a time.
void BM_ReadReference(benchmark::State &state)
{
    const QByteArray saved = SavedPoints(MakePoints());
    for (auto _ : state) {
        unsigned sum = 0;
        const char *p = saved.constData();
        for (qsizetype i = 0; i < saved.size(); ++i) {
            sum += static_cast<uint8_t>(p[i]);
            benchmark::DoNotOptimize(sum);
        }
    }
    PerPoint(state);
}

} // namespace

BENCHMARK(BM_CreatePlainPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlainPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReference)->Unit(benchmark::kMillisecond);
