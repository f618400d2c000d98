// Two inputs through the sample plug-in's identity function (the input table built, the output
// turned back into results), next to the built-in difference of the same inputs in the same run,
// in processor time with the two taking turns at going first (TPairedSeconds).
#include "bench_support.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/plugins/math_plugin_library.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_operations.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr double kStep = 1e-3; // days; the second input lies halfway between the first one's points

std::unique_ptr<TSerie> Series(int64_t Count, double Shift)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    std::vector<std::unique_ptr<TXYPoint>> points;
    for (int64_t i = 0; i < Count; ++i)
        points.push_back(std::make_unique<TXYPoint>(45000.0 + (static_cast<double>(i) + Shift) * kStep,
                                                    static_cast<double>(i % 97)));
    serie->GetDataSet()->AddPoints(std::move(points));
    serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    return serie;
}

void Calculate(TSerieMath &Math, TCalcType CalcType, TSerie &A, TSerie &B, benchmark::State &State)
{
    Math.SetCalcType(CalcType);
    Math.AddSeries(A);
    Math.AddSeries(B);
    if (!Math.DoCalc())
        State.SkipWithError("calculation failed");
    Math.EmptyResulTQyvDataSets();
}

void BM_PluginIdentity(benchmark::State &state)
{
    RegisterSeriesMathOperations();
    SetMathPluginFolder(QStringLiteral(VOREL_SAMPLE_PLUGIN_DIR "/"));
    TSerieMath math;
    math.RefreshPlugins(true);
    const int64_t count = state.range(0);
    const auto a = Series(count, 0.0);
    const auto b = Series(count, 0.5);
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                math.PluginModuleFullFileName = QDir::cleanPath(QStringLiteral(VOREL_SAMPLE_PLUGIN_DIR "/sample.m1"));
                math.PluginModuleFunctionNo = 1;
                Calculate(math, ctPlugIn, *a, *b, state);
            },
            [&] { Calculate(math, ctMinus, *a, *b, state); });
    state.counters["ratio_to_difference"] = seconds.Ratio();
    ReportNsPerPoint(state, 2.0 * static_cast<double>(count));
    SetMathPluginFolder(QString());
}

} // namespace

BENCHMARK(BM_PluginIdentity)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4);
