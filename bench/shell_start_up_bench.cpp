// The start-up with a "Data/" of many analyzer patient folders, from the application's set-up to
// the first idle after the data branch is opened (the splash and its wait left out), next to a
// recursive listing of the same tree that reads every entry's file information, in the same run.

#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "care/dialogs/care_event_occurrence_editor.h"
#include "core/environment/language_manager.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "shell/app/program_main.h"
#include "shell/app/program_units.h"
#include "shell/app/start_checks.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser_tree.h"
#include "shell/main/main_form.h"
#include "tests/support/fixture_files.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

QString DataFolder() { return QDir::homePath() + QStringLiteral("/Data/"); }

// The home's "Data/" holds Patients analyzer folders, each with the hand-made patient file.
void FillDataFolder(int Patients)
{
    QDir(DataFolder()).removeRecursively();
    QFile fixture(FixturePath(QStringLiteral("analyzer/12345678.$90/PATIENT")));
    fixture.open(QIODevice::ReadOnly);
    const QByteArray patient = fixture.readAll();
    for (int i = 0; i < Patients; ++i) {
        const QString folder =
            DataFolder() + QStringLiteral("%1.$%2/").arg(20000000 + i / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("PATIENT"));
        file.open(QIODevice::WriteOnly);
        file.write(patient);
    }
}

void RunUntilIdle()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit, Qt::DirectConnection);
    loop.exec();
}

// The program-wide windows as the start-up makes them, in its order, and their ends in reverse.
struct TStartedProgram
{
    std::unique_ptr<TfrmMain> Main;
    std::unique_ptr<TfrmCareEventOccurrenceEditor> OccurrenceEditor;
    std::unique_ptr<TfrmSerieCanvas> History;

    void Start()
    {
        RegisterProgramUnits(std::make_unique<RecordingUIServices>());
        QGuiApplication::setApplicationDisplayName(EditionName);
        const uint32_t language = TLanguageManager::GetLanguage(RegPathGeneral);
        TLanguageManager::SwitchLanguage(language);
        benchmark::DoNotOptimize(IsPrinterInstalled());
        Main = std::make_unique<TfrmMain>();
        OccurrenceEditor = std::make_unique<TfrmCareEventOccurrenceEditor>();
        Main->Language = QString::number(language);
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        PlaceMainWindow(*Main);
        // What the splash wait would have handled.
        RunUntilIdle();
    }
    // The data branch's node opened, as a click on its expander does; answers its sons.
    int OpenDataBranch() const
    {
        TDataBrowserTree &tree = *Main->TreeView1;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = tree.topLevelItem(i);
            if (node->text(0) == DataFolder()) {
                tree.expandItem(node);
                RunUntilIdle();
                return node->childCount();
            }
        }
        return -1;
    }
    void End()
    {
        History.reset();
        OccurrenceEditor.reset();
        Main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

int64_t ListTreeWithFileInformation(const QString &Path)
{
    int64_t sum = 0;
    QDirIterator entries(Path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        sum += info.size() + info.lastModified().toSecsSinceEpoch() + (info.isDir() ? 1 : 0);
    }
    return sum;
}

void BM_StartUpToTheOpenedDataBranch(benchmark::State &state)
{
    const int patients = static_cast<int>(state.range(0));
    FillDataFolder(patients);
    TPairedSeconds seconds;
    int sons = 0;
    for (auto _ : state) {
        TStartedProgram program;
        seconds.Time(
            [&] {
                program.Start();
                sons = program.OpenDataBranch();
            },
            [&] { benchmark::DoNotOptimize(ListTreeWithFileInformation(DataFolder())); });
        program.End();
    }
    if (sons != patients)
        state.SkipWithError("the data branch does not show every patient folder");
    state.counters["start_up_ms"] = seconds.Measured * 1e3 / static_cast<double>(seconds.Rounds);
    state.counters["listing_ms"] = seconds.Reference * 1e3 / static_cast<double>(seconds.Rounds);
    state.counters["ratio_to_listing"] = seconds.Ratio();
    SetUIServices(nullptr);
}
BENCHMARK(BM_StartUpToTheOpenedDataBranch)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
