/*
 * Compares the interface that the running automation object reports through D-Bus introspection
 * with the one in the XML description file.
 */
#include "automation_fixture.h"
#include "support/dbus_description.h"

#include <QFile>

TEST_F(AutomationTest, TheRunningObjectDescribesItselfAsTheInterfaceDescription)
{
    QFile file(QStringLiteral(VOREL_DBUS_DESCRIPTIONS "/IVorel.IVeltrascanAutoObject.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string described = DescribedInterface(file.readAll(), kAutomationInterface);
    // Two empty extracts would compare equal, so the file's part must first prove to hold a known
    // method.
    ASSERT_NE(described.find("RemoteDataEntrySpec"), std::string::npos);

    BusClient client(ServerName());
    // BlockWithGui keeps events running during the wait, which the call needs because the object
    // answering it lives in this same process.
    const QDBusMessage reply = client.Connection().call(
        QDBusMessage::createMethodCall(ServerName(), QString::fromLatin1(kAutomationObjectPath),
                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                       QStringLiteral("Introspect")),
        QDBus::BlockWithGui);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(DescribedInterface(reply.arguments().value(0).toString().toUtf8(), kAutomationInterface), described);
}
