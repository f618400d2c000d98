// Filling, sorting, reducing and scanning a data set of a million points (the sort also of ten
// million); reported per point. Each case makes and frees its own data sets.
#include "bench/bench_support.h"
#include "core/datasets/qyv_data_set.h"
#include "platform/base/tdatetime.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kPoints = 1000000;

std::vector<double> ShuffledXs(int64_t Count)
{
    std::vector<double> xs(static_cast<size_t>(Count));
    std::iota(xs.begin(), xs.end(), 0.0);
    std::shuffle(xs.begin(), xs.end(), std::mt19937(42));
    return xs;
}

void PerPoint(benchmark::State &state, int64_t Count = kPoints)
{
    state.SetItemsProcessed(state.iterations() * Count);
    ReportNsPerPoint(state, static_cast<double>(Count));
}

std::vector<std::pair<double, double>> PairsOf(const std::vector<double> &Xs)
{
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve(Xs.size());
    for (double x : Xs)
        pairs.emplace_back(x, x);
    return pairs;
}

void SortPairs(std::vector<std::pair<double, double>> &Pairs)
{
    std::sort(Pairs.begin(), Pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

// AddPoint in X order with the incremental statistics, as online collection and readers do; the
// points are made beforehand, so this is the data set's own cost. They are made a cache-sized
// batch at a time, as a reader adds each point just after making it: a million points made at
// once would lie out of every cache when added, and the time would be that of the memory.
void BM_AddPreparedPointsInXOrder(benchmark::State &state)
{
    constexpr int64_t kBatch = 1024;
    std::vector<std::unique_ptr<TXYPoint>> points;
    points.reserve(kBatch);
    for (auto _ : state) {
        state.PauseTiming();
        TQyvDataSetPtr ds(new TQyvDataSet);
        for (int64_t first = 0; first < kPoints; first += kBatch) {
            points.clear();
            for (int64_t i = first; i < std::min(first + kBatch, kPoints); ++i)
                points.push_back(std::make_unique<TXYPoint>(static_cast<double>(i), 1.0));
            state.ResumeTiming();
            for (auto &p : points)
                ds->UpdateDataInformation(ds->AddPoint(std::move(p)), nullptr);
            state.PauseTiming();
        }
        benchmark::DoNotOptimize(ds->Count());
        ds.reset();
        state.ResumeTiming();
    }
    PerPoint(state);
}

// The same with the making of each point (one heap object per point) included.
void BM_AddPointsInXOrder(benchmark::State &state)
{
    for (auto _ : state) {
        TQyvDataSetPtr ds(new TQyvDataSet);
        for (int64_t i = 0; i < kPoints; ++i)
            ds->UpdateDataInformation(ds->AddPoint(std::make_unique<TXYPoint>(static_cast<double>(i), 1.0)), nullptr);
        benchmark::DoNotOptimize(ds->Count());
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    PerPoint(state);
}

// One sort of points appended out of order; x_std_sort is its time over that of the reference
// sort of the same (x, y) pairs, timed in the same iterations.
void BM_SortOnce(benchmark::State &state)
{
    const std::vector<double> xs = ShuffledXs(state.range(0));
    double sortSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TQyvDataSetPtr ds(new TQyvDataSet);
        for (double x : xs)
            ds->AppendPoint(std::make_unique<TXYPoint>(x, x));
        state.ResumeTiming();
        sortSeconds += SecondsOf([&] { ds->DoQuickSort(); });
        benchmark::DoNotOptimize(ds->First());
        state.PauseTiming();
        ds.reset();
        std::vector<std::pair<double, double>> pairs = PairsOf(xs);
        referenceSeconds += SecondsOf([&] { SortPairs(pairs); });
        benchmark::DoNotOptimize(pairs.data());
        state.ResumeTiming();
    }
    state.counters["x_std_sort"] = sortSeconds / referenceSeconds;
    PerPoint(state, state.range(0));
}

// The reference: std::sort over the same (x, y) pairs.
void BM_StdSortPairs(benchmark::State &state)
{
    const std::vector<double> xs = ShuffledXs(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::pair<double, double>> pairs = PairsOf(xs);
        state.ResumeTiming();
        SortPairs(pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    PerPoint(state, state.range(0));
}

// Reduce trimming the older half of the points.
void BM_Reduce(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TQyvDataSetPtr ds(new TQyvDataSet);
        for (int64_t i = 0; i < kPoints; ++i)
            ds->AppendPoint(std::make_unique<TXYPoint>(static_cast<double>(i) / 1000.0, 1.0));
        ds->SetReduceTimeLimit(kPoints / 2000.0);
        state.ResumeTiming();
        ds->Reduce(false, true);
        benchmark::DoNotOptimize(ds->Count());
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    PerPoint(state);
}

// The full recomputation of the statistics.
void BM_UpdateDataInformation(benchmark::State &state)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    for (int64_t i = 0; i < kPoints; ++i)
        ds->AppendPoint(std::make_unique<TXYPoint>(static_cast<double>(i), static_cast<double>(i % 977)));
    for (auto _ : state) {
        ds->UpdateDataInformation(nullptr, nullptr);
        benchmark::DoNotOptimize(ds->GetMaxY_InDataSource());
    }
    PerPoint(state);
}

BENCHMARK(BM_AddPreparedPointsInXOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddPointsInXOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOnce)->Arg(kPoints)->Arg(10 * kPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortPairs)->Arg(kPoints)->Arg(10 * kPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reduce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateDataInformation)->Unit(benchmark::kMillisecond);

} // namespace
