// One pass that sums Y over the points of a data set, next to the same pass over a vector of
// (x, y) pairs timed in the same iterations (counter x_pairs: the data set's time over the
// pairs'). "fresh": the data set is the first to be filled; "after churn": another data set of the
// same size was filled in shuffled order, sorted and freed first, as when a user opens, sorts and
// closes a file before the next one. Each case makes and frees its own data sets.
#include "bench/bench_support.h"
#include "core/datasets/qyv_data_set.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

using TPairs = std::vector<std::pair<double, double>>;

double YOf(int64_t i) { return static_cast<double>(i % 977); }

// A data set of Count points in shuffled X order, sorted, then freed.
void Churn(int64_t Count)
{
    std::vector<double> xs(static_cast<size_t>(Count));
    std::iota(xs.begin(), xs.end(), 0.0);
    std::shuffle(xs.begin(), xs.end(), std::mt19937(42));
    TQyvDataSetPtr other(new TQyvDataSet);
    for (double x : xs)
        other->AppendPoint(std::make_unique<TXYPoint>(x, x));
    other->DoQuickSort();
}

TQyvDataSetPtr FilledInOrder(int64_t Count)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    for (int64_t i = 0; i < Count; ++i)
        ds->AppendPoint(std::make_unique<TXYPoint>(static_cast<double>(i), YOf(i)));
    return ds;
}

double SumByIterator(const TQyvDataSet &DataSet)
{
    double sum = 0;
    for (const auto &p : DataSet.GetPoints())
        sum += p->YValue;
    return sum;
}

// The loop most callers write.
double SumByIndex(const TQyvDataSet &DataSet)
{
    double sum = 0;
    for (int32_t i = 0; i < DataSet.Count(); ++i)
        sum += DataSet.Get(i)->YValue;
    return sum;
}

double SumPairs(const TPairs &Pairs)
{
    double sum = 0;
    for (const auto &p : Pairs)
        sum += p.second;
    return sum;
}

// Arguments: points, churn first (0/1), walk by Get(i) instead of the iterator (0/1).
void BM_PassYSum(benchmark::State &state)
{
    const int64_t count = state.range(0);
    if (state.range(1) != 0)
        Churn(count);
    const TQyvDataSetPtr ds = FilledInOrder(count);
    TPairs pairs;
    pairs.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        pairs.emplace_back(static_cast<double>(i), YOf(i));
    const bool byIndex = state.range(2) != 0;
    double setSeconds = 0, pairSeconds = 0;
    for (auto _ : state) {
        double sum = 0;
        const double seconds = SecondsOf([&] { sum = byIndex ? SumByIndex(*ds) : SumByIterator(*ds); });
        benchmark::DoNotOptimize(sum);
        pairSeconds += SecondsOf([&] { sum = SumPairs(pairs); });
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(seconds);
        setSeconds += seconds;
    }
    state.counters["x_pairs"] = setSeconds / pairSeconds;
    ReportNsPerPoint(state, static_cast<double>(count));
}

void PassArguments(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"points", "churn", "by_index"});
    for (int64_t points : {1000000, 10000000})
        for (int64_t churn : {0, 1})
            b->Args({points, churn, 0});
    for (int64_t churn : {0, 1})
        b->Args({1000000, churn, 1});
}

} // namespace

BENCHMARK(BM_PassYSum)->Apply(PassArguments)->UseManualTime()->Unit(benchmark::kMillisecond);
