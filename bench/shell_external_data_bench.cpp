// Collect-program values through the main window's handler of the patient manager's external
// data: from the manager's entry by channel, into the history's online motor of twenty loaded
// series (two of them the channel patient's "HR") and the TCP export's queue, next to the same
// values entered in the same run by the two calls the handler makes.

#include "bench/active_patient_channel.h"
#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/browse/browse_variables.h"
#include "core/datasets/qyv_data_set.h"
#include "core/model/connection.h"
#include "core/model/unique_parameter_information.h"
#include "core/model/unique_patient_information.h"
#include "core/series/serie.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_units.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/main_form.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int64_t kValues = 100000;
constexpr int kLoadedSeries = 20;
constexpr int kPointsPerLoadedSerie = 1000;
constexpr double kStart = 46000.0;
constexpr double kStep = 1.0 / 86400;

const QString kParameter = QStringLiteral("HR");
const QString kUnit = QStringLiteral("1/min");

// A loaded series of the motor: the parameter of one patient, with a day of points before the
// values to come.
TSerieObject *LoadSerie(TVeltrascanDataMotor &Motor, const QString &Parameter, const QString &PatientID)
{
    auto item = std::make_unique<TSingleFileVariable>();
    item->GetUniqueParameterInformation().SetParameterName(Parameter);
    item->GetUniquePatientInformation().SetPatientID(PatientID);
    auto serie = std::make_unique<TSerie>(nullptr);
    serie->GetDataSet()->SetVariable(std::move(item));
    for (int i = 0; i < kPointsPerLoadedSerie; ++i)
        serie->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(kStart - 1 + i * (1.0 / kPointsPerLoadedSerie), 70));
    TSerieObject *loaded = serie.get();
    Motor.AddSerie(std::move(serie), 0, false);
    return loaded;
}

void BM_ExternalDataThroughTheMainWindow(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();

    // One active patient, known by its folder, collected on one channel.
    QTemporaryDir folders;
    const QString folder = folders.path() + QStringLiteral("/19/");
    TDataCollectChannel *channel = ActivePatientOnOneChannel(*main, folder, QStringLiteral("M1"));
    if (!channel) {
        state.SkipWithError("the patient did not become active on a channel");
        return;
    }
    TPatientManager &manager = main->Bedside().PatientManager1();
    TStaticPatient *patient = main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(folder);
    const int32_t channelIndex = channel->GetChannelIndex();
    // Made after the activation: with a history the window asks for the patient's bed.
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    TVeltrascanDataMotor &motor = *history->VeltrascanDataMotor1;
    motor.SetRemoveUnusedSeries(false);

    // Two series of the channel's patient and parameter (one shown twice) among eighteen others.
    std::vector<TSerieObject *> matching;
    for (int i = 0; i < kLoadedSeries; ++i) {
        const bool match = i == 5 || i == 14;
        const QString parameter = match || i % 2 == 0 ? kParameter : QStringLiteral("P%1").arg(i);
        const QString patientID = match ? QStringLiteral("19") : QStringLiteral("%1").arg(100 + i);
        TSerieObject *loaded = LoadSerie(motor, parameter, patientID);
        if (match)
            matching.push_back(loaded);
    }

    TTcpExportManager &tcpExport = main->Bedside().TcpExportManager1();
    const int32_t firstMessage = tcpExport.GetcurrentMessageNo();
    int64_t entered = 0;
    const auto time = [&](int64_t i) { return kStart + static_cast<double>(entered + i) * kStep; };
    const auto value = [](int64_t i) { return 60.0 + static_cast<double>(i % 40); };
    TPairedSeconds seconds;
    for (auto _ : state) {
        seconds.Time(
            [&] {
                for (int64_t i = 0; i < kValues; ++i)
                    manager.ExternalDataPoint(channelIndex, kParameter, kUnit, time(i), value(i));
                entered += kValues;
            },
            [&] {
                for (int64_t i = 0; i < kValues; ++i) {
                    motor.EnterNewPointToDataSet(time(i), value(i), kParameter, kUnit, QString(),
                                                 patient->GetPatientID(), QString(), QString(), false);
                    tcpExport.ExternalData(patient, kParameter, kUnit, time(i), value(i), false);
                }
                entered += kValues;
            });
    }
    const int64_t expected = kPointsPerLoadedSerie + entered;
    for (const TSerieObject *serie : matching)
        if (static_cast<int64_t>(serie->GetDataSet()->Count()) != expected) {
            state.SkipWithError("a value was lost or entered twice");
            return;
        }
    if (tcpExport.GetcurrentMessageNo() - firstMessage != entered) {
        state.SkipWithError("the export did not queue every value");
        return;
    }
    const double handled = static_cast<double>(state.iterations() * kValues);
    state.counters["values_per_second"] = handled / seconds.Measured;
    state.counters["direct_values_per_second"] = handled / seconds.Reference;
    state.counters["ratio_to_direct_calls"] = seconds.Ratio();
    manager.FreeChannel(channelIndex);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
BENCHMARK(BM_ExternalDataThroughTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
