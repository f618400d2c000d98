#include "core/environment/settings_paths.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/single_instance.h"
#include "platform/shell/autostart.h"
#include "sources/patients/automation/automation_names.h"
#include "support/file_bytes.h"
#include "support/instance_peers.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Only against a hang.
constexpr int ProgramTimeoutMs = 120000;

// The program itself in a settings sandbox, as a child of the test.
class ProgramChildTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!SessionBusAvailable())
            GTEST_SKIP() << "no session bus: the test waits for the child's main window over it";
        ASSERT_FALSE(IsInstanceRunning(QString::fromLatin1(IntensiveCareEditionName)));
    }
    void TearDown() override
    {
        if (Child.state() != QProcess::NotRunning) {
            Child.kill();
            Child.waitForFinished();
        }
    }

    // Starts the program and waits until its main window takes the messages of other programs
    // (before that they are dropped with a log line).
    bool StartAndWaitForTheMainWindow(const QStringList &Arguments = {})
    {
        Child.setProcessChannelMode(QProcess::SeparateChannels);
        Child.start(QStringLiteral(VOREL_JUXVOREL), Arguments);
        if (!Child.waitForStarted())
            return false;
        const QString edition = QString::fromLatin1(IntensiveCareEditionName);
        if (!ProcessEventsUntil([&] { return IsInstanceRunning(edition) || Child.state() == QProcess::NotRunning; },
                                ProgramTimeoutMs))
            return false;
        return ProcessEventsUntil(
                   [&] {
                       if (Child.state() == QProcess::NotRunning)
                           return true;
                       // Channel 0 names no channel: the window only refreshes its tree.
                       CallMainWindowFromAnotherProgram(edition, QStringLiteral("CollectingStarted"),
                                                        {QVariant(int(0))});
                       ProcessEventsUntil([] { return false; }, 300);
                       const QByteArray errors = Child.readAllStandardError();
                       Errors += errors;
                       return !errors.contains("came before the main window");
                   },
                   ProgramTimeoutMs) &&
               Child.state() == QProcess::Running;
    }

    SettingsSandbox Sandbox;
    QProcess Child;
    QByteArray Errors;
};

} // namespace

TEST_F(ProgramChildTest, SigtermClosesTheProgramWithoutAQuestionStoringItsSettingsAndComesNotBack)
{
    // A one-shot entry left from the last session has done its work once the program runs.
    const QString oneShot = AutostartFolder() + RunOnceEntryFileName(QString::fromLatin1(IntensiveCareEditionName));
    WriteFileBytes(oneShot, "[Desktop Entry]\nExec=/nowhere\n");
    ASSERT_TRUE(StartAndWaitForTheMainWindow()) << Errors.constData();
    EXPECT_FALSE(QFileInfo::exists(oneShot));
    const QString userRegistry = Sandbox.UserRegistryFile();
    QFile::remove(userRegistry);

    Child.terminate();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Child.state() == QProcess::NotRunning; }, ProgramTimeoutMs));
    Errors += Child.readAllStandardError();
    EXPECT_EQ(Child.exitStatus(), QProcess::NormalExit) << Errors.constData();
    EXPECT_EQ(Child.exitCode(), 0) << Errors.constData();
    // Stored at the close, with the program's general settings.
    ASSERT_TRUE(QFileInfo::exists(userRegistry));
    EXPECT_TRUE(ReadFileBytes(userRegistry).toLower().contains("\\general]"))
        << ReadFileBytes(userRegistry).constData();
    // A kill is no end of the session: the next login does not start the program.
    EXPECT_FALSE(QFileInfo::exists(oneShot));
}

// The import wizard holds a loop of its own: SIGTERM cancels it and the program still ends,
// with its settings stored.
TEST_F(ProgramChildTest, SigtermWithTheImportWizardOpenEndsTheProgramStoringItsSettings)
{
    const QString table = Sandbox.Path() + QStringLiteral("/values.csv");
    WriteFileBytes(table, "Time;Glucose\r\n1;4.5\r\n2;4.7\r\n");
    ASSERT_TRUE(StartAndWaitForTheMainWindow({table})) << Errors.constData();
    // No reader claims the table: after the start splash it goes to the wizard.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            Errors += Child.readAllStandardError();
            return Errors.contains("The import wizard is open") || Child.state() == QProcess::NotRunning;
        },
        ProgramTimeoutMs))
        << Errors.constData();
    ASSERT_EQ(Child.state(), QProcess::Running) << Errors.constData();
    const QString userRegistry = Sandbox.UserRegistryFile();
    QFile::remove(userRegistry);

    Child.terminate();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Child.state() == QProcess::NotRunning; }, ProgramTimeoutMs))
        << "the program still runs under its wizard";
    Errors += Child.readAllStandardError();
    EXPECT_EQ(Child.exitStatus(), QProcess::NormalExit) << Errors.constData();
    EXPECT_EQ(Child.exitCode(), 0) << Errors.constData();
    ASSERT_TRUE(QFileInfo::exists(userRegistry));
    EXPECT_TRUE(ReadFileBytes(userRegistry).toLower().contains("\\general]"));
    EXPECT_FALSE(
        QFileInfo::exists(AutostartFolder() + RunOnceEntryFileName(QString::fromLatin1(IntensiveCareEditionName))));
}

// The start shows a message box for each named pipe it was given to open: SIGTERM cancels the
// one shown, and the next one too, and the program ends at once with its settings stored.
TEST_F(ProgramChildTest, SigtermWhileTheStartShowsAMessageEndsTheProgramWithoutWaitingForAnAnswer)
{
    QStringList pipes;
    for (const char *name : {"/first.vrl", "/second.vrl"}) {
        pipes << Sandbox.Path() + QString::fromLatin1(name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipes.back()).constData(), 0600), 0);
    }
    ASSERT_TRUE(StartAndWaitForTheMainWindow(pipes)) << Errors.constData();
    // The first box is up by now.
    ProcessEventsUntil([] { return false; }, 1500);
    const QString userRegistry = Sandbox.UserRegistryFile();
    QFile::remove(userRegistry);

    QElapsedTimer sinceSigterm;
    sinceSigterm.start();
    Child.terminate();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Child.state() == QProcess::NotRunning; }, ProgramTimeoutMs))
        << "the program waits for an answer";
    EXPECT_LT(sinceSigterm.elapsed(), 10000);
    Errors += Child.readAllStandardError();
    EXPECT_EQ(Child.exitStatus(), QProcess::NormalExit) << Errors.constData();
    EXPECT_EQ(Child.exitCode(), 0) << Errors.constData();
    ASSERT_TRUE(QFileInfo::exists(userRegistry));
    EXPECT_TRUE(ReadFileBytes(userRegistry).toLower().contains("\\general]"));
}

TEST_F(ProgramChildTest, TheProgramStartsWithoutTheWebEngineAndTheMediaBackEnd)
{
    ASSERT_TRUE(StartAndWaitForTheMainWindow()) << Errors.constData();
    const QByteArray maps = ReadFileBytes(QStringLiteral("/proc/%1/maps").arg(Child.processId()));
    ASSERT_TRUE(maps.contains("libQt6Widgets")) << "the program's own libraries are mapped";
    // Loaded with the first web or video window only.
    for (const char *library : {"libQt6WebEngineCore", "libQt6Multimedia", "libQt6Quick", "libnss3"})
        EXPECT_FALSE(maps.contains(library)) << library;
}

TEST_F(ProgramChildTest, SigtermWhileACollectProgramIsConnectedStoresTheSettingsAndRunsOn)
{
    ASSERT_TRUE(StartAndWaitForTheMainWindow()) << Errors.constData();
    // A program started inside this test process earlier may still hold the automation name; the
    // collector would then report to that one.
    const QDBusReply<uint> owner =
        QDBusConnection::sessionBus().interface()->servicePid(QString::fromLatin1(kAutomationBusName));
    if (owner.isValid() && owner.value() == uint(QCoreApplication::applicationPid()))
        GTEST_SKIP() << "the automation name is still held by an earlier test of this process";
    // The demo collect program reports itself to the program's automation server and feeds on.
    QProcess collector;
    collector.start(QStringLiteral(VOREL_DEMOCOLLECT),
                    {QStringLiteral("1"), QStringLiteral("0"), Sandbox.Path() + QStringLiteral("/Doe/"),
                     QStringLiteral("1"), QStringLiteral("19"), QStringLiteral("Doe"), QStringLiteral("M1"),
                     QStringLiteral("--no-window"), QStringLiteral("--interval"), QStringLiteral("200")});
    ASSERT_TRUE(collector.waitForStarted());
    // Its first calls have reached the server after a few rounds, even on a loaded machine.
    ProcessEventsUntil([] { return false; }, 5000);
    ASSERT_EQ(collector.state(), QProcess::Running) << collector.readAllStandardError().constData();
    const QString userRegistry = Sandbox.UserRegistryFile();
    QFile::remove(userRegistry);

    Child.terminate();
    EXPECT_TRUE(ProcessEventsUntil([&] { return QFileInfo::exists(userRegistry); }, ProgramTimeoutMs))
        << "the settings are stored at the session's end";
    ProcessEventsUntil([] { return false; }, 1000);
    EXPECT_EQ(Child.state(), QProcess::Running)
        << "the collection goes on; the collector said: " << collector.readAllStandardError().constData();
    EXPECT_TRUE(ReadFileBytes(userRegistry).toLower().contains("\\general]"));
    collector.kill();
    collector.waitForFinished();
}
