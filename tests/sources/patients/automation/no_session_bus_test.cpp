/*
 * Checks that registering the automation factory without a session bus gives one warning and
 * leaves the program usable. A single test plays two parts: the parent starts its own executable
 * again with an environment that leads to no bus, and an environment variable tells the child to
 * run the real checks. The parent then judges the child by its exit state and output.
 */
#include "platform/ipc/session_bus.h"
#include "sources/patients/automation/automation_server.h"
#include "sources/patients/collect_program_messenger.h"
#include "sources/patients/patient_manager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A Qt message handler is a plain function without context, so Capture and the test share the
// texts through this static list.
QStringList &Warnings()
{
    static QStringList warnings;
    return warnings;
}

void Capture(QtMsgType Type, const QMessageLogContext &, const QString &Message)
{
    if (Type == QtWarningMsg)
        Warnings() << Message;
}

} // namespace

// The child half runs in a process without a session bus; the parent half starts it.
TEST(AutomationWithoutSessionBus, RegistrationLogsOnceAndTheProgramGoesOn)
{
    // The child is started with a filter for this same test, so without this branch it would start
    // yet another child.
    if (qEnvironmentVariableIsSet("VOREL_AUTOMATION_NO_BUS_CHILD")) {
        const QtMessageHandler previous = qInstallMessageHandler(Capture);
        RegisterAutomationFactory(true);
        EXPECT_FALSE(SessionBusAvailable());
        // The reset makes the second registration a real new attempt; the count of one below
        // therefore holds for the process, not for each attempt.
        ResetAutomationFactory();
        RegisterAutomationFactory(true);
        EXPECT_FALSE(BusNameHasOwner(QStringLiteral("org.freedesktop.DBus")));
        qInstallMessageHandler(previous);
        EXPECT_EQ(Warnings().filter("No session bus").size(), 1) << Warnings().join("\n").toStdString();
        EXPECT_EQ(GetAutomationServer(), nullptr);
        EXPECT_EQ(AutomationClientCount(), 0);
        // The rest of the program goes on: channels work, messages to programs go to the log.
        TPatientManager manager;
        EXPECT_TRUE(manager.ClaimChannel(1, QStringLiteral(":1.5")));
        manager.SendStopMessage(1);
        return;
    }
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the address a bus could still be found through the runtime directory or started
    // through the display, so those ways are closed too, with an empty directory as runtime.
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("VOREL_AUTOMATION_NO_BUS_CHILD", "1");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=AutomationWithoutSessionBus.RegistrationLogsOnceAndTheProgramGoesOn"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // By default a filter that matches nothing also exits with 0, so the output must show that one
    // test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}
