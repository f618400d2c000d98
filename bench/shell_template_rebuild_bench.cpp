// The template controller's rebuild of the motor's series from 20 recipes of saved series of
// 10^5 points each, next to the motor's own re-read of the same 20 series in the same run: the
// rebuild ends with that re-read, so the ratio is the recipes' own work (making, protecting and
// filling the series). Paired passes in processor time (bench_support.h); target at most 1.5.

#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/widget_bench_main.h"
#include "core/browse/browse_item_list.h"
#include "core/browse/file_interprenter.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_units.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/saved_files/save_it.h"

#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int kRecipes = 20;
// Also the count that every series in the motor is checked against before timing starts, so 20
// recipes stand for 2,000,000 points a pass.
constexpr int kPoints = 100000;

void BM_TemplateRebuild(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    // The canvas is built on the main window, and the controller and browser references below
    // point into that window, so it is made first and released last.
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    TTemplateController &controller = main->TemplatePages().TemplateController1();
    TSeriesMotor &motor = *history->VeltrascanDataMotor1;
    TDiscBrowser &browser = main->DataBrowser().DiscBrowserGeneralPurpose();
    browser.SetEnabled(true);
    QTemporaryDir folder;
    for (int i = 0; i < kRecipes; ++i) {
        const QString fileName = folder.filePath(QStringLiteral("S%1.vrl").arg(i));
        const std::unique_ptr<TSerie> serie = MakeDayCurveSerie(kPoints, QStringLiteral("S%1").arg(i));
        // SaveObject takes a raw pointer: serie keeps ownership and is declared first, so it
        // outlives saveIt.
        TSaveIt saveIt;
        saveIt.FileName = fileName;
        saveIt.FileType = ftSingleSerie;
        saveIt.SaveObject = serie.get();
        saveIt.Save();
        TBrowseItemList items;
        // Exactly one item must come out of each file, since only items[0] goes into the recipe.
        if (!main->DataBrowser().FileInterprenter1()->ExpandFile(nullptr, fileName, items) || items.Count() != 1) {
            state.SkipWithError("a saved series gives no browse item");
            return;
        }
        auto recipe = std::make_unique<TQyvDataSetTemplate>();
        // The recipe needs its own copy because items ends with this round of the loop, while the
        // controller keeps the recipe until ClearAndFree.
        recipe->Variable = CopyOfBrowseItem(*items[0]);
        recipe->Variable->SetBrowserType(browser.GetBrowserType());
        recipe->Variable->SetBrowserID(browser.GetBrowserID());
        controller.AddDataSetTemplate(std::move(recipe));
    }
    // An untimed rebuild first: the check below needs filled series, and the timed passes then all
    // start from a motor that has been filled once.
    controller.UpdateCurrentParameters();
    for (const TSerieObject *series : motor.GetSerieList())
        if (series->GetDataSet()->Count() != kPoints) {
            state.SkipWithError("a series was not read again");
            return;
        }

    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { controller.UpdateCurrentParameters(); }, [&] { motor.UpdateAllSeries(true); });
    // Measured is the rebuild and Reference the re-read, both summed over the rounds: 0.6 s in 6
    // rounds would give 100 ms.
    state.counters["ms_per_rebuild"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["ms_per_reread"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
    state.counters["ratio"] = seconds.Ratio();
    // The recipes go while the window and the motor still exist; controller and motor are dangling
    // references after the resets.
    controller.ClearAndFree();
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
// The fixed count also stops the library from calling the function again to estimate one, which
// would repeat the saving of 20 files.
BENCHMARK(BM_TemplateRebuild)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
