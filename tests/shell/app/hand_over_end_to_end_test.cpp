/*
 * Runs the program inside the test process as the first instance and starts the built program as a
 * child process for the second, so that file names go from one process to the other. The function
 * given to RunProgramOnceItRuns works while the main window lives: it starts children, lets events
 * run until their files show, copies what the windows show into locals, queues the answer to the
 * quit question and closes the window. The checks come after the run, on those copies. One test
 * instead claims a name of its own and builds the main window by hand, for names sent before it
 * exists.
 */
#include "support/shell/program_fixture.h"

#include "core/environment/settings_paths.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/single_instance.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/app/program_main.h"
#include "shell/app/program_units.h"
#include "shell/app/start_splash.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/saved_files/save_it.h"
#include "sources/saved_files/saved_files_fixture.h"
#include "support/file_bytes.h"
#include "support/instance_peers.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Only against a hang: a child that hands over ends long before.
constexpr int ChildTimeoutMs = 60000;

class HandOverEndToEndTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The skip returns from here, so without a bus neither the base fixture is set up nor the
        // test's body run.
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus";
        ProgramTest::SetUp();
    }

    // The name matters to the checks: a plot window is captioned with it without its ending, so
    // "Handed Over.vrl" shows as "Handed Over: 1" in PlotCaptions.
    QString SavedPlot(const QString &Name)
    {
        const QString path = Folder.filePath(Name);
        WriteFileBytes(path, SavedPlotFile(0));
        return path;
    }

    // A member, so that each test has an empty folder of its own, removed with the fixture after
    // the body has ended.
    QTemporaryDir Folder;
};

// Each plot window as "caption: number of series", in the order of Children(), which the tests
// compare to see which file opened first. Windows of other kinds fail the cast and are passed
// over.
QStringList PlotCaptions(const TfrmMain &Main)
{
    QStringList captions;
    for (QMdiSubWindow *window : Main.Frame().Children())
        if (auto *plot = dynamic_cast<TPlotMDIChild *>(window))
            captions << plot->windowTitle() + QStringLiteral(": ") +
                            QString::number(plot->Plot->GetSeries().SerieCount());
    return captions;
}

// The texts of the rich-text windows with their files, "file: text".
QStringList RichTexts(const TfrmMain &Main)
{
    // The full file name goes in, not just the title, so that two files of the same name in
    // different folders can be told apart.
    QStringList texts;
    for (QMdiSubWindow *window : Main.Frame().Children())
        if (auto *rich = dynamic_cast<TRichEditMDIChild *>(window))
            texts << rich->FileName + QStringLiteral(": ") + rich->Editor->toPlainText();
    return texts;
}

// How a second start ended. The defaults stand for a failure, -1 and CrashExit, so a child that
// did not start or had to be killed cannot pass for one that ended with 0.
struct TChild
{
    int ExitCode = -1;
    QProcess::ExitStatus Status = QProcess::CrashExit;
    QByteArray Errors;
};

// The program itself, started as a second instance with Arguments (in WorkingFolder when one
// is given).
TChild RunSecondStart(const QStringList &Arguments, const QString &WorkingFolder = QString())
{
    QProcess child;
    // Without a folder the child takes over the working folder of this process.
    if (!WorkingFolder.isEmpty())
        child.setWorkingDirectory(WorkingFolder);
    child.start(QStringLiteral(VOREL_JUXVOREL), Arguments);
    TChild result;
    if (!child.waitForStarted())
        return result;
    // The first instance lives in this same process, so its events must go on being handled while
    // the child waits for its answer. A blocking waitForFinished would stop them.
    if (!ProcessEventsUntil([&] { return child.state() == QProcess::NotRunning; }, ChildTimeoutMs)) {
        child.kill();
        // Waits for the killed child to be gone before its QProcess is destroyed. The result
        // returned keeps its failing defaults.
        child.waitForFinished();
        return result;
    }
    result.ExitCode = child.exitCode();
    result.Status = child.exitStatus();
    result.Errors = child.readAllStandardError();
    return result;
}

// Writes a saved series of Points points named Caption, as the program saves one.
void SaveSeriesFile(const QString &FileName, const QString &Caption, int Points)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    // X counts days, so the points lie 10 seconds apart (1/8640 of a day) and 20000 of them span
    // about 2.3 days. The values run from 0 to 96 and begin again.
    for (int i = 0; i < Points; ++i)
        dataSet.AppendPoint(std::make_unique<TXYPoint>(46000 + i / 8640.0, i % 97));
    dataSet.SetSilentCaption(Caption);
    dataSet.UpdateDataInformation(nullptr, nullptr);
    TSaveIt saveIt;
    saveIt.FileName = FileName;
    saveIt.FileType = ftSingleSerie;
    // A plain pointer: the series stays owned by serie, which must live until Save() is done.
    saveIt.SaveObject = serie.get();
    saveIt.Save();
}

// Each plot window's caption with the caption and points of each of its series.
QStringList ShownSeries(const TfrmMain &Main)
{
    QStringList shown;
    for (QMdiSubWindow *window : Main.Frame().Children()) {
        auto *plot = dynamic_cast<TPlotMDIChild *>(window);
        if (!plot)
            continue;
        QString text = plot->windowTitle() + QLatin1Char(':');
        // A window "Kept" with one series "Kept" of 20000 points reads "Kept: Kept 20000". The
        // number of points is what tells a file's old content from its new one.
        for (TSerieObject *serie : plot->Plot->GetSeries().Items())
            text += QStringLiteral(" %1 %2").arg(serie->GetCaption()).arg(serie->GetDataSet()->Count());
        shown << text;
    }
    return shown;
}

// Searches the top-level widgets, since the splash is made within the program's start and the test
// holds no pointer to it. A splash that exists but is hidden does not count.
bool StartSplashShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (dynamic_cast<TfrmStartSplash *>(widget) && widget->isVisible())
            return true;
    return false;
}

} // namespace

// The files named at the start are read while the splash waits, yet shown only after it, and as
// each file is when it opens: one rewritten meanwhile shows its new series. A second start's file
// still opens after them.
TEST_F(HandOverEndToEndTest, FilesNamedAtTheStartShowAfterTheSplashAsTheyAreThen)
{
    const QString kept = Folder.filePath(QStringLiteral("Kept.vrl"));
    const QString rewritten = Folder.filePath(QStringLiteral("Rewritten.vrl"));
    SaveSeriesFile(kept, QStringLiteral("Kept"), 20000);
    SaveSeriesFile(rewritten, QStringLiteral("Rewritten"), 20000);
    const QString handed = SavedPlot(QStringLiteral("Handed Over.vrl"));
    bool windowDuringSplash = false;
    bool rewrittenDuringSplash = false;
    QTimer watch;
    watch.setInterval(20);
    // RunProgramOnceItRuns comes back only when the program has ended, so this timer is the test's
    // way to look in while the splash is up. Ticks without a visible splash do nothing.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!StartSplashShown())
            return;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *main = dynamic_cast<TfrmMain *>(widget); main && !main->Frame().Children().isEmpty())
                windowDuringSplash = true;
        // The file is rewritten once, at the first tick that sees the splash. Later ticks only go
        // on looking for windows that open too early.
        if (rewrittenDuringSplash)
            return;
        // Time for the read made ahead to end first.
        QThread::msleep(200);
        // The same caption with 300 points instead of 20000: if the window showed what was read
        // ahead, it would still say 20000.
        SaveSeriesFile(rewritten, QStringLiteral("Rewritten"), 300);
        rewrittenDuringSplash = true;
    });
    watch.start();
    QStringList atStart;
    QStringList afterHandOver;
    TChild second;
    auto ui = std::make_unique<RecordingUIServices>();
    // Taken before the move, which leaves ui empty. The answers are queued and the texts read
    // through this pointer.
    RecordingUIServices *recorded = ui.get();

    EXPECT_EQ(RunProgramOnceItRuns({kept, rewritten}, std::move(ui),
                                   [&](TfrmMain &Main) {
                                       atStart = ShownSeries(Main);
                                       second = RunSecondStart({handed});
                                       // The end of the child does not say that its file is open
                                       // yet, so this waits for the third window, after the two
                                       // named at the start.
                                       ProcessEventsUntil([&] { return ShownSeries(Main).size() == 3; });
                                       afterHandOver = ShownSeries(Main);
                                       // Queued before the close, which asks its question at once
                                       // and needs the answer ready.
                                       recorded->QueueAnswer(mrYes);
                                       Main.close();
                                   }),
              0);

    // Without this the next check could pass for nothing: had the timer never seen the splash,
    // windowDuringSplash would be false too.
    EXPECT_TRUE(rewrittenDuringSplash);
    EXPECT_FALSE(windowDuringSplash) << "the files open after the splash";
    EXPECT_EQ(atStart, QStringList({"Kept: Kept 20000", "Rewritten: Rewritten 300"}));
    EXPECT_EQ(second.ExitCode, 0) << second.Errors.constData();
    // Stops the test here when the count is wrong, as the next check reads the third entry.
    ASSERT_EQ(afterHandOver.size(), 3);
    EXPECT_TRUE(afterHandOver[2].startsWith(QStringLiteral("Handed Over:"))) << afterHandOver[2].toStdString();
    // The quit question is the whole list, so no file was reported as unreadable or missing on the
    // way.
    EXPECT_EQ(recorded->Texts(), QStringList{QStringLiteral("Are You sure that You want to quit?")})
        << recorded->Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(HandOverEndToEndTest, ASecondStartHandsItsFileToTheRunningInstanceAndEnds)
{
    const QString plot = SavedPlot(QStringLiteral("Handed Over.vrl"));
    TChild withFile;
    TChild withoutFile;
    QStringList afterFile;
    QStringList afterNothing;
    bool nameHeld = false;
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();

    // This process is the first instance; once its loop runs, two more starts come.
    EXPECT_EQ(RunProgramOnceItRuns({}, std::move(ui),
                                   [&](TfrmMain &Main) {
                                       withFile = RunSecondStart({plot});
                                       ProcessEventsUntil([&] { return !PlotCaptions(Main).isEmpty(); });
                                       afterFile = PlotCaptions(Main);
                                       withoutFile = RunSecondStart({});
                                       // No window is expected, so there is no condition to wait
                                       // for. One round of events lets whatever the second start
                                       // set off take effect before the captions are read again.
                                       QCoreApplication::processEvents();
                                       afterNothing = PlotCaptions(Main);
                                       // Asked while the program still runs. The same question
                                       // after the run must give false.
                                       nameHeld = IsInstanceRunning(EditionName);
                                       // The close asks; Yes ends the program.
                                       recorded->QueueAnswer(mrYes);
                                       Main.close();
                                   }),
              0);

    EXPECT_EQ(withFile.Status, QProcess::NormalExit);
    EXPECT_EQ(withFile.ExitCode, 0) << withFile.Errors.constData();
    EXPECT_EQ(afterFile, QStringList{QStringLiteral("Handed Over: 1")});
    EXPECT_EQ(withoutFile.Status, QProcess::NormalExit);
    EXPECT_EQ(withoutFile.ExitCode, 0) << withoutFile.Errors.constData();
    EXPECT_EQ(afterNothing, afterFile) << "a start without files changes nothing";
    EXPECT_TRUE(nameHeld);
    EXPECT_EQ(recorded->Texts(), QStringList{QStringLiteral("Are You sure that You want to quit?")})
        << recorded->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(IsInstanceRunning(EditionName)) << "the name goes with the instance";
}

TEST_F(HandOverEndToEndTest, NamesHandedOverBeforeTheMainWindowExistsOpenInOrderOnceItDoes)
{
    // The process id makes the name this run's own, such as "TestEarlyP4711" for process 4711, so
    // that neither a running program nor another test run holds it.
    const QString edition = QStringLiteral("TestEarlyP%1").arg(QCoreApplication::applicationPid());
    TInstanceClaim instance(edition);
    ASSERT_EQ(instance.Claim(), icrClaimed);
    const QStringList names = {SavedPlot(QStringLiteral("First.vrl")), SavedPlot(QStringLiteral("Second.vrl"))};
    // No handler is set yet, and still each of the two names gets its own empty answer: the names
    // are kept until someone takes them.
    EXPECT_EQ(HandOverFromAnotherProgram(edition, names), QStringList({"", ""}));

    auto main = std::make_unique<TfrmMain>();
    // Declared after main, which it refers to, and so destroyed before it.
    TfrmSerieCanvas history(*main);
    // Setting the handler is what lets the kept names through. They reach the window in the order
    // they were sent, as the captions below show.
    instance.SetOnFileName([&](const QString &FileName) { main->WMCopyData(FileName); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return PlotCaptions(*main).size() == 2; }));
    EXPECT_EQ(PlotCaptions(*main), QStringList({"First: 1", "Second: 1"}));

    // A name that is neither file nor folder opens nothing, and is said at once.
    const QString missing = Folder.filePath(QStringLiteral("missing.vrl"));
    // The answer is empty here too: it tells the sender that the name has arrived, not that it
    // could be opened. The message comes from the receiving side.
    EXPECT_EQ(HandOverFromAnotherProgram(edition, {missing}), QStringList({""}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !UI->Texts().isEmpty(); }));
    EXPECT_EQ(PlotCaptions(*main).size(), 2);
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Cannot open file \"%1\": no such file.").arg(missing)});
    // The handler refers to main, which is destroyed before instance, so it is taken off while
    // both still exist.
    instance.SetOnFileName(nullptr);
    main->ClearAll(true);
}

// Both folders hold a file of the same name: the running instance opens the one of the folder
// the second start was started in, also when its name came split at its blank.
TEST_F(HandOverEndToEndTest, ASecondStartFromAnotherFolderOpensThatFoldersFile)
{
    const QString running = Folder.filePath(QStringLiteral("running"));
    const QString started = Folder.filePath(QStringLiteral("started"));
    QDir().mkpath(running);
    QDir().mkpath(started);
    WriteFileBytes(running + QStringLiteral("/Same Name.txt"), "the running instance's folder");
    WriteFileBytes(started + QStringLiteral("/Same Name.txt"), "the second start's folder");
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process. It is put back after the run, or later
    // tests would start in a folder that has been removed.
    ASSERT_TRUE(QDir::setCurrent(running));
    TChild child;
    QStringList opened;
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();

    EXPECT_EQ(
        RunProgramOnceItRuns({}, std::move(ui),
                             [&](TfrmMain &Main) {
                                 // Two arguments for one file: they have to be joined to "Same
                                 // Name.txt" and completed with the child's folder, not with that
                                 // of this process.
                                 child = RunSecondStart({QStringLiteral("Same"), QStringLiteral("Name.txt")}, started);
                                 ProcessEventsUntil([&] { return !RichTexts(Main).isEmpty(); });
                                 opened = RichTexts(Main);
                                 recorded->QueueAnswer(mrYes);
                                 Main.close();
                             }),
        0);
    QDir::setCurrent(before);

    EXPECT_EQ(child.Status, QProcess::NormalExit);
    EXPECT_EQ(child.ExitCode, 0) << child.Errors.constData();
    EXPECT_EQ(opened, QStringList{started + QStringLiteral("/Same Name.txt: the second start's folder")});
}

// A named pipe would hold the program, its bus answers with it, until something wrote to it;
// /dev/zero would fill its memory. On the command line and handed over, both are refused by
// name and the instance goes on taking files.
TEST_F(HandOverEndToEndTest, ANamedPipeOrADeviceIsRefusedAndTheInstanceAnswersOn)
{
    const QString pipe = Folder.filePath(QStringLiteral("pipe.vrl"));
    // encodeName turns the name into the bytes the file system uses, as the C function needs them.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = QStringLiteral("/dev/zero");
    const QString plot = SavedPlot(QStringLiteral("After.vrl"));
    TChild refused;
    TChild after;
    QStringList messages;
    QStringList captions;
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();

    EXPECT_EQ(RunProgramOnceItRuns({pipe, device}, std::move(ui),
                                   [&](TfrmMain &Main) {
                                       refused = RunSecondStart({pipe, device});
                                       // Four messages: two for the names on this program's own
                                       // command line and two for the same names handed over by
                                       // the child.
                                       ProcessEventsUntil([&] { return recorded->Texts().size() >= 4; });
                                       // Copied before the close, whose question would join the
                                       // list.
                                       messages = recorded->Texts();
                                       after = RunSecondStart({plot});
                                       ProcessEventsUntil([&] { return !PlotCaptions(Main).isEmpty(); });
                                       captions = PlotCaptions(Main);
                                       recorded->QueueAnswer(mrYes);
                                       Main.close();
                                   }),
              0);

    // The second start ends with 0 although nothing was opened: it has delivered its names, and
    // refusing them is up to the running instance.
    EXPECT_EQ(refused.ExitCode, 0) << refused.Errors.constData();
    const QStringList twice = {QStringLiteral("Cannot open \"%1\": it is not a file.").arg(pipe),
                               QStringLiteral("Cannot open \"%1\": it is not a file.").arg(device)};
    EXPECT_EQ(messages, twice + twice) << "at the start and handed over";
    EXPECT_EQ(after.ExitCode, 0) << after.Errors.constData();
    EXPECT_EQ(captions, QStringList{QStringLiteral("After: 1")});
}
