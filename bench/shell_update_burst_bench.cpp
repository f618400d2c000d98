// A burst of update requests through the main window's message queue, next to the same number
// of empty events posted to it in the same run.

#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "platform/base/ui_services.h"
#include "platform/messages/messages.h"
#include "shell/app/program_units.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_form.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int BurstSize = 100000;

void BM_UpdateSeriesBurst(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    int64_t passes = 0;
    history->VeltrascanDataMotor1->OnProgress = [&passes](TObject *, TProcess, int32_t Percent) {
        if (Percent == 0)
            ++passes;
    };
    const auto burst = [&] {
        for (int i = 0; i < BurstSize; ++i)
            main->DoDelayedUpdateSeries(false, true);
        QCoreApplication::sendPostedEvents(main.get());
    };
    const auto empty = [&] {
        for (int i = 0; i < BurstSize; ++i)
            QCoreApplication::postEvent(main.get(), new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(main.get());
    };
    TPairedSeconds seconds;
    int64_t bursts = 0;
    for (auto _ : state) {
        seconds.Time(burst, empty);
        ++bursts;
    }
    state.counters["events_per_s"] = static_cast<double>(bursts) * BurstSize / seconds.Measured;
    state.counters["reference_events_per_s"] = static_cast<double>(bursts) * BurstSize / seconds.Reference;
    state.counters["ratio"] = seconds.Ratio();
    state.counters["passes_per_burst"] = static_cast<double>(passes) / static_cast<double>(bursts);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
BENCHMARK(BM_UpdateSeriesBurst)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    // The window reads and writes the user's settings: a home of its own keeps the real ones out.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    return RunWidgetBenchmarks(argc, argv);
}
