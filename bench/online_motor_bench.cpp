// Online values entered into the online data motor holding 500 loaded series of which 5 match,
// next to a pass in the same run that makes the same four key comparisons over the same series.
// Every value must be stored, and the cost must not grow with the points the series hold.
#include "bench_support.h"
#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kSeries = 500;
constexpr int kMatching = 5;
constexpr int64_t kValues = 100000;
constexpr double kStart = 46000.0;
constexpr double kStep = 1.0 / 86400; // one value a second

const QString kParameter = QStringLiteral("HR");
const QString kPatient = QStringLiteral("7");

// Series i of the motor: the first kMatching have the value's keys, the others differ in the
// parameter, the patient or the place.
std::unique_ptr<TSerie> LoadedSerie(int i, int64_t Points)
{
    auto item = std::make_unique<TSingleFileVariable>();
    TUniqueParameterInformation &parameter = item->GetUniqueParameterInformation();
    const bool matching = i < kMatching;
    parameter.SetParameterName(matching || i % 3 == 0 ? kParameter : QStringLiteral("P%1").arg(i % 50));
    parameter.SetMeasurementPlace(matching || i % 3 != 1 ? QString() : QStringLiteral("MD%1").arg(i % 4));
    item->GetUniquePatientInformation().SetPatientID(matching ? kPatient : QString::number(100 + i % 20));
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    dataSet.SetVariable(std::move(item));
    dataSet.SetUnitInDataSourceY(QStringLiteral("1/min"));
    std::vector<std::unique_ptr<TXYPoint>> points;
    for (int64_t p = 0; p < Points; ++p)
        points.push_back(std::make_unique<TXYPoint>(kStart - static_cast<double>(Points - p) * kStep, 60));
    dataSet.AddPoints(std::move(points));
    dataSet.UpdateDataInformation(nullptr, nullptr);
    return serie;
}

int KeyMatches(const TSeriesMotor &Motor, const QString &Parameter, const QString &Patient, const QString &Place,
               const QString &Machine)
{
    int matches = 0;
    for (const std::unique_ptr<TSerieObject> &serie : Motor.GetOwnedSerieList()) {
        const TBrowseItem *variable = serie->GetDataSet()->GetVariable();
        const TUniqueParameterInformation &parameter = variable->GetUniqueParameterInformation();
        if (parameter.GetParameterName() == Parameter &&
            variable->GetUniquePatientInformation().GetPatientID() == Patient &&
            parameter.GetMeasurementPlace() == Place && variable->GetMachineID() == Machine)
            ++matches;
    }
    return matches;
}

void BM_OnlineValuesEntered(benchmark::State &state)
{
    const int64_t held = state.range(0);
    TVeltrascanDataMotor motor;
    motor.SetRemoveUnusedSeries(false);
    for (int i = 0; i < kSeries; ++i)
        motor.AddSerie(LoadedSerie(i, i < kMatching ? held : 0), 0, false);
    const QString unit = QStringLiteral("1/min");
    const QString none;
    TPairedSeconds seconds;
    int64_t entered = 0;
    for (auto _ : state) {
        const double first = kStart + static_cast<double>(entered) * kStep;
        seconds.Time(
            [&] {
                for (int64_t v = 0; v < kValues; ++v)
                    motor.EnterNewPointToDataSet(first + static_cast<double>(v) * kStep,
                                                 60 + static_cast<double>(v % 40), kParameter, unit, none, kPatient,
                                                 none, none, false);
            },
            [&] {
                int matches = 0;
                for (int64_t v = 0; v < kValues; ++v)
                    matches += KeyMatches(motor, kParameter, kPatient, none, none);
                benchmark::DoNotOptimize(matches);
            });
        entered += kValues;
        motor.DoUpdate(false);
    }
    for (int i = 0; i < kSeries; ++i) {
        const int64_t count = motor.GetOwnedSerieList()[static_cast<size_t>(i)]->GetDataSet()->Count();
        if (count != (i < kMatching ? held + entered : 0)) {
            state.SkipWithError("a value was lost or went astray");
            return;
        }
    }
    state.counters["values_per_second"] = static_cast<double>(entered) / seconds.Measured;
    state.counters["ratio_to_key_pass"] = seconds.Ratio();
}

} // namespace

// Series that hold no points yet, and series that hold a day's worth and more.
BENCHMARK(BM_OnlineValuesEntered)->Arg(0)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
