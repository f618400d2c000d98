// The bedside road at the ward's largest monitor: a collect program records 500 parameters once
// a second in the patient's recording and sends each value and the round's update to the
// program, whose history holds all 500 parameters opened from that recording. Each call is one
// turn of the main window's event loop, the update (which refreshes every loaded series) the
// longest. Reported: the values handled per second of the main thread, the
// longest turn against the 50 ms a person still takes as smooth, and the update's turn against
// a plain read of the same recording. One minute of the collector's time is simulated: its
// rounds follow each other without the second between them. The recording starts empty, or
// holding 16 MiB of earlier rounds (a long stay).

#include "bench/active_patient_channel.h"
#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/browse/browse_folders.h"
#include "core/browse/browse_item_list.h"
#include "core/browse/file_interprenter.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_units.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/veltrascan_auto_object.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

constexpr int kParameters = 500;
constexpr int kRounds = 60;
constexpr double kStart = 46000.0;
constexpr double kSecond = 1.0 / 86400;
constexpr double kSmoothTurnSeconds = 0.050;

QString ParameterName(int Index) { return QStringLiteral("P%1").arg(Index, 3, 10, QLatin1Char('0')); }
double ValueOf(int Round, int Index) { return 50.0 + (Round + Index) % 40; }

// The collector's side, in its own process on the ward: the recording it keeps.
class TBenchRecording
{
public:
    explicit TBenchRecording(const QString &FileName)
    {
        FSaveIt.FileName = FileName;
        FSaveIt.InitiateMonitorSaveFile(QStringLiteral("Bench monitor"), QStringLiteral("BENCH"), QStringLiteral("19"),
                                        QStringLiteral("Doe"));
        for (int i = 0; i < kParameters; ++i)
            FSaveIt.WriteParameterIndex(i, ParameterName(i), QString(), QString(), QString(), QStringLiteral("u"));
    }
    // Earlier rounds until the recording holds Bytes; how many.
    int FillTo(const QString &FileName, qint64 Bytes)
    {
        int rounds = 0;
        while (QFileInfo(FileName).size() < Bytes)
            AppendRound(rounds++);
        return rounds;
    }
    void AppendRound(int Round)
    {
        for (int i = 0; i < kParameters; ++i)
            FSaveIt.WriteSingleMonitorData(static_cast<uint16_t>(i), kStart + Round * kSecond, ValueOf(Round, i));
    }

private:
    TSaveIt FSaveIt;
};

void BM_BedsideRoadAt500Parameters(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();
    QTemporaryDir folders;
    const QString folder = folders.path() + QStringLiteral("/19/");
    TDataCollectChannel *channel = ActivePatientOnOneChannel(*main, folder, QStringLiteral("BENCH"));
    TPatientManager &manager = main->Bedside().PatientManager1();
    if (!channel) {
        state.SkipWithError("the patient did not become active on a channel");
        return;
    }
    const int32_t channelIndex = channel->GetChannelIndex();
    // Made after the activation: with a history the window asks for the patient's bed.
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    TVeltrascanDataMotor &motor = *history->VeltrascanDataMotor1;
    motor.SetRemoveUnusedSeries(false);
    SetAutomationHost(&main->Frame().AsAutomationHost());
    TVeltrascanAutoObject collector(nullptr);
    TTcpExportManager &tcpExport = main->Bedside().TcpExportManager1();

    double mainThreadSeconds = 0;
    double longestTurn = 0;
    double longestUpdate = 0;
    double plainReadOfTheLast = 0;
    int64_t handled = 0;
    int passes = 0;
    bool complete = true;
    const auto turn = [&](const auto &Work) {
        const double seconds = SecondsOf(Work);
        mainThreadSeconds += seconds;
        longestTurn = std::max(longestTurn, seconds);
        return seconds;
    };
    for (auto _ : state) {
        state.PauseTiming();
        const QString recording = folder + QStringLiteral("ExtD%1.vrl").arg(++passes);
        TBenchRecording written(recording);
        const int earlier = written.FillTo(recording, state.range(0) * 1024 * 1024);
        // A parameter shows in the data browser once its first value is in: the first round is
        // written and sent before the parameters are opened.
        written.AppendRound(earlier);
        // Every parameter opened from the recording, as the data browser opens them.
        TTemporaryBrowseItems found;
        main->DataBrowser().FileInterprenter1()->ExpandFile(nullptr, recording, found.List);
        auto *group = found.List.Count() == 1 ? dynamic_cast<TMonitorDataGroup *>(found.List[0]) : nullptr;
        TGetDataResultList opened;
        TGetDataResultType type = gdrtSeries;
        if (group)
            main->DataBrowser().FileInterprenter1()->GetData(group, opened, type);
        std::vector<TSerieObject *> loaded;
        for (std::unique_ptr<TObject> &object : opened)
            if (auto *serie = dynamic_cast<TSerieObject *>(object.get())) {
                object.release();
                // As the active patient's branch stamps what it delivers: the update re-reads
                // through it.
                if (TBrowseItem *item = serie->GetDataSet()->GetVariable()) {
                    item->SetBrowserType(main->DataBrowser().ActivePatientsBrowser1()->GetBrowserType());
                    item->SetBrowserID(main->DataBrowser().ActivePatientsBrowser1()->GetBrowserID());
                }
                loaded.push_back(serie);
                motor.AddSerie(std::unique_ptr<TSerieObject>(serie), 0, false);
            }
        const int32_t firstMessage = tcpExport.GetcurrentMessageNo();
        state.ResumeTiming();

        for (int round = earlier + 1; round < earlier + kRounds; ++round) {
            written.AppendRound(round);
            for (int i = 0; i < kParameters; ++i)
                turn([&] {
                    collector.ExternalData(channelIndex, ParameterName(i), QStringLiteral("u"),
                                           kStart + round * kSecond, ValueOf(round, i));
                });
            longestUpdate = std::max(longestUpdate, turn([&] {
                                         collector.Update();
                                         QCoreApplication::sendPostedEvents();
                                     }));
            handled += kParameters;
        }

        state.PauseTiming();
        plainReadOfTheLast = std::max(plainReadOfTheLast, SecondsOf([&] {
                                          TSaveIt plain;
                                          plain.FileName = recording;
                                          plain.Open();
                                      }));
        complete = complete && loaded.size() == static_cast<size_t>(kParameters) &&
                   tcpExport.GetcurrentMessageNo() - firstMessage == kParameters * (kRounds - 1);
        for (const TSerieObject *serie : loaded)
            complete = complete && serie->GetDataSet()->Count() == earlier + kRounds;
        for (TSerieObject *serie : loaded)
            motor.DeleteItem(serie);
        state.ResumeTiming();
    }
    SetAutomationHost(nullptr);
    manager.FreeChannel(channelIndex);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
    if (!complete) {
        state.SkipWithError("a value was lost or entered twice");
        return;
    }
    state.counters["values_per_second"] = static_cast<double>(handled) / mainThreadSeconds;
    state.counters["longest_turn_ms"] = longestTurn * 1000;
    state.counters["longest_turn_to_50ms"] = longestTurn / kSmoothTurnSeconds;
    state.counters["update_to_plain_read"] = longestUpdate / plainReadOfTheLast;
}
BENCHMARK(BM_BedsideRoadAt500Parameters)
    ->Arg(0)
    ->Arg(16)
    ->ArgName("MiB_before")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
