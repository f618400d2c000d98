// Recomputing a sum of two series through the series motor, next to the bare calculation of the
// same inputs in the same run: the motor takes the result's points over instead of copying them.
#include "bench_support.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_function.h"
#include "plot/math/series_math_operations.h"
#include "plot/motor/series_motor.h"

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

void BM_MotorRecomputesASum(benchmark::State &state)
{
    RegisterSeriesMathOperations();
    const int64_t count = state.range(0);
    auto a = Series(count, 0.0);
    auto b = Series(count, 0.5);
    TSerieMath math;
    TSeriesMotor motor;
    motor.SetSerieMath(&math);
    motor.SetRemoveUnusedSeries(false);
    math.SetCalcType(ctPlus);
    math.AddSeries(*a);
    math.AddSeries(*b);
    math.DoCalc();
    motor.AddSerie(CreateSeriesObject(ctPlus, math.GetResulTQyvDataSets().at(0)), 0, false);
    math.EmptyResulTQyvDataSets();
    motor.AddSerie(a->Clone(a->GetDataSet(), false), 0, false);
    double reference = 0;
    double measured = 0;
    for (auto _ : state) {
        reference += SecondsOf([&] {
            math.SetCalcType(ctPlus);
            math.AddSeries(*a);
            math.AddSeries(*b);
            math.DoCalc();
            math.EmptyResulTQyvDataSets();
        });
        measured += SecondsOf([&] {
            motor.AddDataSetToWorkList(a->GetDataSet());
            motor.DoUpdate(false);
        });
    }
    state.counters["ratio_to_calculation"] = measured / reference;
    ReportNsPerPoint(state, 2.0 * static_cast<double>(count));
}

} // namespace

BENCHMARK(BM_MotorRecomputesASum)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
