// The start-up with a "Data/" of many analyzer patient folders, from the application's set-up to
// the first idle after the data branch is opened (the splash and its wait left out), next to a
// recursive listing of the same tree that reads every entry's file information, in the same run.

#include "bench/bench_support.h"
#include "bench/started_program.h"
#include "bench/widget_bench_main.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "tests/support/fixture_files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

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

// The data branch's node opened, as a click on its expander does; answers its sons.
int OpenDataBranch(const TStartedProgram &Program)
{
    TDataBrowserTree &tree = Program.Main->DataBrowser().TreeView1();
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
                sons = OpenDataBranch(program);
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
