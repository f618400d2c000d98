// A saved series named on the command line, from the program's launch to the first paint of its
// plot: each start a fresh process that runs the program's own start-up (RunProgram: the splash
// and its 2-second wait, then the files), 10^6 and 10^7 plain points. Beside it the same start
// without a file, to its main window after the splash. Wall time from the launch (against the
// targets 2.2 s and 3.5 s), processor time of the process (all its threads), and the resident
// bytes a point over the start without a file; each the median of the rounds. Offscreen, with
// settings of its own and no session bus (so no running instance takes the file).

#include "bench/bench_support.h"
#include "bench/process_figures.h"
#include "bench/saved_series_file.h"
#include "bench/widget_bench_main.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_list.h"
#include "shell/app/program_main.h"
#include "shell/app/start_splash.h"
#include "shell/main/main_form.h"
#include "sources/saved_files/save_it.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *StartWithArgument = "--start-with";

// Notes the first paint of a plot that shows a series.
class TFirstSeriesPaint : public QObject
{
public:
    bool Painted = false;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            if (const auto *plot = dynamic_cast<const TQyvObjectPlot *>(Watched);
                plot && plot->GetSeries().SerieCount() > 0)
                Painted = true;
        return false;
    }
};

bool SplashShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (dynamic_cast<TfrmStartSplash *>(widget))
            return true;
    return false;
}

bool MainWindowShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (dynamic_cast<TfrmMain *>(widget) && widget->isVisible())
            return true;
    return false;
}

// In the launched process: the program's start with the files named (none or one); once the
// main window is up after the splash and, with a file, its plot has painted, prints the resident
// kilobytes and ends.
int StartWith(const QStringList &FileNames)
{
    TFirstSeriesPaint paint;
    qApp->installEventFilter(&paint);
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (SplashShown() || !MainWindowShown() || (!FileNames.isEmpty() && !paint.Painted))
            return;
        PrintOwnProcessFigures();
        // Only the start is measured: the process ends without taking the windows down.
        _exit(0);
    });
    poll.start();
    return RunProgram(FileNames, std::make_unique<RecordingUIServices>());
}

struct TStartRounds
{
    std::vector<double> WallSeconds;
    std::vector<double> CpuSeconds;
    std::vector<double> ResidentKb;
    bool Failed = false;
};

void StartOnce(const QStringList &FileNames, TStartRounds &Rounds)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = ChildrenCpuSeconds();
    Rounds.WallSeconds.push_back(SecondsOf([&] {
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QString::fromLatin1(StartWithArgument)} + FileNames);
        child.waitForFinished(600000);
    }));
    Rounds.CpuSeconds.push_back(ChildrenCpuSeconds() - cpuBefore);
    const TProcessFigures figures = ParseProcessFigures(child.readAllStandardOutput().toStdString());
    Rounds.Failed |= child.exitCode() != 0 || figures.ResidentKb == 0;
    Rounds.ResidentKb.push_back(static_cast<double>(figures.ResidentKb));
}

void BM_SavedSeriesFromTheCommandLineShown(benchmark::State &state)
{
    static QTemporaryDir folder;
    const int points = static_cast<int>(state.range(0));
    const QString fileName = SavedDayCurveFile(folder, points);
    TStartRounds withFile;
    TStartRounds without;
    int64_t round = 0;
    for (auto _ : state) {
        // Each goes first every other round.
        if (round++ % 2 == 0) {
            StartOnce({fileName}, withFile);
            StartOnce({}, without);
        } else {
            StartOnce({}, without);
            StartOnce({fileName}, withFile);
        }
    }
    if (withFile.Failed || without.Failed) {
        state.SkipWithError("a started program failed or printed no figures");
        return;
    }
    const double shown = MedianOf(withFile.WallSeconds);
    const double target = points >= 10000000 ? 3.5 : 2.2;
    state.counters["shown_s"] = shown;
    state.counters["x_target"] = shown / target;
    state.counters["start_without_file_s"] = MedianOf(without.WallSeconds);
    state.counters["cpu_s"] = MedianOf(withFile.CpuSeconds);
    state.counters["cpu_without_file_s"] = MedianOf(without.CpuSeconds);
    state.counters["resident_bytes_per_point"] =
        (MedianOf(withFile.ResidentKb) - MedianOf(without.ResidentKb)) * 1024 / points;
}
BENCHMARK(BM_SavedSeriesFromTheCommandLineShown)
    ->Arg(1000000)
    ->Arg(10000000)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], StartWithArgument) == 0) {
        QApplication app(argc, argv);
        return StartWith(QApplication::arguments().mid(2));
    }
    return RunWidgetBenchmarksAtHome(argc, argv);
}
