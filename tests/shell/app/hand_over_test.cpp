/*
 * Tests the sending side of the hand-over within one process. FakeInstance objects hold the
 * editions' names and record what reaches them, while HandOverToRunningInstance, or a whole run of
 * the program, plays the second start. A fake either answers or stays silent, which gives the
 * outcomes to tell apart: handed over, nobody there, and found but without an answer. The fakes
 * must hold their names before the start is made, and each table case makes its own.
 */
#include "support/shell/program_fixture.h"

#include "core/environment/settings_paths.h"
#include "platform/ipc/session_bus.h"
#include "shell/app/instance_hand_over.h"
#include "shell/app/program_main.h"
#include "shell/app/program_units.h"
#include "support/file_bytes.h"
#include "support/instance_peers.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The tests stand in for the editions' running instances under their real names; CTest runs
// them one at a time.
class HandOverTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus";
        ProgramTest::SetUp();
    }
};

// One fake instance of a table case: the name it holds, how it behaves and what must have reached
// it at the end.
struct TRunning
{
    const char *Edition;
    // When false, the fake holds its name, so it is found as running, but the hand-over gets no
    // answer from it.
    bool Answers;
    QStringList Expected; // what it receives
};

} // namespace

TEST_F(HandOverTest, TheFilesGoInOrderToTheFirstEditionFoundRunning)
{
    QTemporaryDir folder;
    const QStringList files = {folder.filePath(QStringLiteral("a.vrl")), folder.filePath(QStringLiteral("b.vrl"))};
    for (const QString &file : files)
        WriteFileBytes(file, "x");
    const struct
    {
        const char *Name;
        std::vector<TRunning> Running;
        QStringList Arguments;
        bool HandedOver;
        // Files an instance was found for but did not confirm. Empty when none runs, although
        // files were given, so "nobody there" differs from "no answer" while HandedOver is false
        // in both.
        QStringList NotHandedOver;
    } cases[] = {
        {"intensive-care edition runs", {{"JUXvorel", true, files}}, files, true, {}},
        {"no arguments", {{"JUXvorel", true, {}}}, {}, false, {}},
        {"none runs", {}, files, false, {}},
        {"both run: the laboratory edition only", {{"MUBvorel", true, files}, {"JUXvorel", true, {}}}, files, true, {}},
        // The intensive-care edition is not asked once the laboratory one was found.
        {"the laboratory edition runs but is silent",
         {{"MUBvorel", false, {}}, {"JUXvorel", true, {}}},
         files,
         false,
         files},
        {"its name is held but silent", {{"JUXvorel", false, {}}}, files, false, files},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // All fakes of a case are up before the hand-over and go at the end of the round, which
        // frees their names for the next case.
        std::vector<std::unique_ptr<FakeInstance>> running;
        for (const TRunning &r : c.Running) {
            running.push_back(std::make_unique<FakeInstance>(QString::fromLatin1(r.Edition), r.Answers));
            ASSERT_TRUE(running.back()->IsClaimed());
        }
        const THandOver result = HandOverToRunningInstance(c.Arguments);
        EXPECT_EQ(result.HandedOver, c.HandedOver);
        EXPECT_EQ(result.NotHandedOver, c.NotHandedOver);
        // Fakes that expect nothing are checked as well: with both editions running, the files
        // must reach "MUBvorel" and none may reach "JUXvorel".
        for (size_t i = 0; i < running.size(); ++i)
            EXPECT_EQ(running[i]->Received(), c.Running[i].Expected) << c.Running[i].Edition;
    }
}

TEST_F(HandOverTest, AStartThatEndsAtASilentInstanceNamesTheFilesItCouldNotHandOverOnce)
{
    FakeInstance silent(QStringLiteral("JUXvorel"), false);
    ASSERT_TRUE(silent.IsClaimed());
    // One name absolute, one relative to the working folder: both are named as absolute ones.
    QTemporaryDir folder;
    // The temporary folder may be reached through a link. With the links resolved, "b.vrl" made
    // absolute in the working folder gives the very text expected below.
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    WriteFileBytes(canonical + QStringLiteral("/a.vrl"), "x");
    WriteFileBytes(canonical + QStringLiteral("/b.vrl"), "x");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(canonical));
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();
    EXPECT_EQ(RunProgram({canonical + QStringLiteral("/a.vrl"), QStringLiteral("b.vrl")}, std::move(ui)), 0);
    QDir::setCurrent(before);
    // One arg() fills both places of %1. The whole list is compared, so the message must come once
    // and name both files.
    EXPECT_EQ(recorded->Texts(),
              QStringList{QStringLiteral("JUXvorel is already running but did not answer, so these files were not "
                                         "opened:\n%1/a.vrl\n%1/b.vrl")
                              .arg(canonical)});
    EXPECT_FALSE(AnyMainWindow());
}

// Without arguments HandOverToRunningInstance gives the same HandedOver and NotHandedOver as when
// none runs. This pins down that the start ends all the same, with 0.
TEST_F(HandOverTest, AStartWithoutFilesWhileAnInstanceRunsEndsSilentlyWithoutAWindow)
{
    FakeInstance running(QStringLiteral("JUXvorel"), true);
    ASSERT_TRUE(running.IsClaimed());
    auto ui = std::make_unique<RecordingUIServices>();
    RecordingUIServices *recorded = ui.get();
    EXPECT_EQ(RunProgram({}, std::move(ui)), 0);
    EXPECT_TRUE(recorded->Texts().isEmpty());
    EXPECT_TRUE(running.Received().isEmpty());
    EXPECT_FALSE(AnyMainWindow());
}

// The running instance has a working folder of its own: it gets whole names, absolute in the
// folder of the start that sent them. A name that names nothing goes in its place, for the
// running instance to report: none is dropped, and an absolute path begins a name of its own.
TEST_F(HandOverTest, ArgumentsGoAsWholeNamesMadeAbsoluteInTheSendersFolder)
{
    QTemporaryDir folder;
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    const auto in = [&](const char *Name) { return canonical + QLatin1Char('/') + QString::fromUtf8(Name); };
    WriteFileBytes(in("My Plot.vrl"), "x");
    // The folder has to exist before the file in it is written.
    QDir().mkpath(in("sub"));
    WriteFileBytes(in("sub/b.vrl"), "x");
    // In the first case "My" and the quoted "Plot.vrl" join, without the quotes, to the existing
    // "My Plot.vrl". "sub/b.vrl" exists by itself, and "no" and "such file", which match nothing,
    // go as the one name "no such file".
    const struct
    {
        const char *Name;
        QStringList Arguments;
        QStringList Received;
    } cases[] = {
        {"split, relative, quoted",
         {"My", "\"Plot.vrl\"", "sub/b.vrl", "no", "such file"},
         {in("My Plot.vrl"), in("sub/b.vrl"), in("no such file")}},
        {"a name of nothing before one that exists",
         {"missing.vrl", "sub/b.vrl"},
         {in("missing.vrl"), in("sub/b.vrl")}},
        {"a name of nothing between two",
         {"sub/b.vrl", "gone", "My Plot.vrl"},
         {in("sub/b.vrl"), in("gone"), in("My Plot.vrl")}},
        {"an absolute path after a part", {"My", in("sub/b.vrl")}, {in("My"), in("sub/b.vrl")}},
        {"two absolute names of nothing", {in("x"), in("y")}, {in("x"), in("y")}},
        {"an absolute part continued", {in("My"), "Plot.vrl"}, {in("My Plot.vrl")}},
    };
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(canonical));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fake for each case, so that Received() holds the names of this case alone.
        FakeInstance running(QStringLiteral("JUXvorel"), true);
        ASSERT_TRUE(running.IsClaimed());
        const THandOver result = HandOverToRunningInstance(c.Arguments);
        // True also where names match no file: whether a file exists has no part in the
        // hand-over's success.
        EXPECT_TRUE(result.HandedOver);
        EXPECT_EQ(running.Received(), c.Received);
    }
    QDir::setCurrent(before);
}
