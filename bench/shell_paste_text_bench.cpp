// Paste of a tab-separated table of 100 000 rows and three columns into a new plot window
// (not painted), next to the table parser alone on the same text: paired passes in processor
// time, the ratio to the reference of the same run. The history's copies share the pasted data
// sets, so the paste adds the plot's scaling to the parse.

#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/series/tab_separated_text.h"
#include "platform/base/ui_services.h"
#include "platform/clipboard/clipboard.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/app/program_units.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/edit_paste.h"
#include "shell/main/main_form.h"

#include <QApplication>
#include <QMdiArea>
#include <memory>

namespace {

constexpr int kPasteRows = 100000;

QString PasteTable()
{
    QString text = QStringLiteral("Time\tGlucose\tLactate\r\n");
    text.reserve(kPasteRows * 24);
    for (int i = 0; i < kPasteRows; ++i)
        text += QString::number(i) + QLatin1Char('\t') + QString::number(4 + (i % 97) * 0.05) + QLatin1Char('\t') +
                QString::number(1 + (i % 31) * 0.1) + QStringLiteral("\r\n");
    return text;
}

void BM_PasteTextAgainstTheParser(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    SetClipboard(std::make_unique<TMemoryClipboard>());
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    const QString text = PasteTable();
    TClipboardContents contents;
    contents.SetText(text);
    contents.Place();
    TPairedSeconds seconds;
    for (auto _ : state) {
        seconds.Time([&] { Paste(*main, nullptr); },
                     [&] {
                         std::vector<std::unique_ptr<TSerieObject>> series;
                         ConvertTabSeparatedTextToSeries(text, series, uvInclude, QStringLiteral("Pasted Series"), 0);
                         benchmark::DoNotOptimize(series.data());
                     });
        // The windows, the history and the undo steps go untimed.
        main->ClearAll(true);
        main->DataRoad().UndoList().ClearAndFree();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["ratio"] = seconds.Ratio();
    state.counters["paste_ms"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["parse_ms"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
    history.reset();
    main.reset();
    SetClipboard(nullptr);
    SetUIServices(nullptr);
}
BENCHMARK(BM_PasteTextAgainstTheParser)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
