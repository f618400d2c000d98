// Difference and mean of two series with interleaved X, next to a single merge pass over the same
// points and to the cost of the result points alone.
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_operations.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr double kStep = 1e-3; // days; the second series lies halfway between the first one's points

std::unique_ptr<TSerie> Series(int64_t count, double shift)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet *dataSet = serie->GetDataSet();
    for (int64_t i = 0; i < count; ++i)
        dataSet->AppendPoint(std::make_unique<TXYPoint>(45000.0 + (static_cast<double>(i) + shift) * kStep,
                                                        static_cast<double>(i % 97)));
    dataSet->UpdateDataInformation(nullptr, nullptr);
    return serie;
}

void BM_Calculation(benchmark::State &state, TCalcType calcType)
{
    RegisterSeriesMathOperations();
    const int64_t count = state.range(0);
    const auto a = Series(count, 0.0);
    const auto b = Series(count, 0.5);
    for (auto _ : state) {
        TSerieMath math;
        math.SetCalcType(calcType);
        math.AddSeries(*a);
        math.AddSeries(*b);
        if (!math.DoCalc())
            state.SkipWithError("calculation failed");
        benchmark::DoNotOptimize(math.GetResulTQyvDataSets().size());
        math.EmptyResulTQyvDataSets();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * count);
}

void BM_Difference(benchmark::State &state) { BM_Calculation(state, ctMinus); }
void BM_Mean(benchmark::State &state) { BM_Calculation(state, ctMean); }

// One merge pass over both point lists, taking each point's value against the other's last one.
void BM_MergeReference(benchmark::State &state)
{
    const int64_t count = state.range(0);
    std::vector<std::pair<double, double>> a, b;
    for (int64_t i = 0; i < count; ++i) {
        a.emplace_back(45000.0 + static_cast<double>(i) * kStep, static_cast<double>(i % 97));
        b.emplace_back(45000.0 + (static_cast<double>(i) + 0.5) * kStep, static_cast<double>(i % 97));
    }
    for (auto _ : state) {
        std::vector<std::pair<double, double>> result;
        result.reserve(2 * a.size());
        size_t i = 0, j = 0;
        double lastA = 0, lastB = 0;
        while (i < a.size() || j < b.size()) {
            if (j == b.size() || (i < a.size() && a[i].first <= b[j].first)) {
                lastA = a[i].second;
                result.emplace_back(a[i++].first, lastA - lastB);
            } else {
                lastB = b[j].second;
                result.emplace_back(b[j++].first, lastA - lastB);
            }
        }
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * count);
}

// What the results alone cost, whatever the operation: one point object per common X handed to a
// data set, its statistics, and freeing it again. A calculation cannot be faster than this.
void BM_ResultPointsAlone(benchmark::State &state)
{
    const int64_t count = 2 * state.range(0);
    for (auto _ : state) {
        const TQyvDataSetPtr result(new TQyvDataSet());
        std::vector<std::unique_ptr<TXYPoint>> points;
        points.reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i)
            points.push_back(
                std::make_unique<TXYPoint>(45000.0 + static_cast<double>(i) * kStep / 2, static_cast<double>(i % 97)));
        result->AddPoints(std::move(points));
        result->UpdateDataInformation(nullptr, nullptr);
        benchmark::DoNotOptimize(result->Count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

} // namespace

BENCHMARK(BM_Difference)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mean)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultPointsAlone)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeReference)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
