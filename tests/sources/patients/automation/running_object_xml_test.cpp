#include "automation_fixture.h"

#include <QFile>
#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

// An element with its attributes sorted and its element children in order, so that two
// descriptions compare equal when only attribute order and layout differ.
std::string Canonical(const pugi::xml_node &Node)
{
    std::vector<std::string> attributes;
    for (const pugi::xml_attribute &attribute : Node.attributes())
        attributes.push_back(std::string(attribute.name()) + "=" + attribute.value());
    std::sort(attributes.begin(), attributes.end());
    std::string text = std::string("<") + Node.name();
    for (const std::string &attribute : attributes)
        text += " " + attribute;
    text += ">";
    for (const pugi::xml_node &child : Node.children())
        if (child.type() == pugi::node_element)
            text += Canonical(child);
    return text + "</" + Node.name() + ">";
}

std::string InterfaceOf(const QByteArray &Xml)
{
    pugi::xml_document document;
    if (!document.load_buffer(Xml.constData(), static_cast<size_t>(Xml.size())))
        return "unreadable";
    return Canonical(document.child("node").find_child_by_attribute("interface", "name", kAutomationInterface));
}

} // namespace

TEST_F(AutomationTest, TheRunningObjectDescribesItselfAsTheInterfaceDescription)
{
    QFile file(QStringLiteral(VOREL_DBUS_DESCRIPTIONS "/IVorel.IVeltrascanAutoObject.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string described = InterfaceOf(file.readAll());
    ASSERT_NE(described.find("RemoteDataEntrySpec"), std::string::npos);

    BusClient client(ServerName());
    const QDBusMessage reply = client.Connection().call(
        QDBusMessage::createMethodCall(ServerName(), QString::fromLatin1(kAutomationObjectPath),
                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                       QStringLiteral("Introspect")),
        QDBus::BlockWithGui);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(InterfaceOf(reply.arguments().value(0).toString().toUtf8()), described);
}
