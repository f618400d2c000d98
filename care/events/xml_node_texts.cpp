/*
 * Reads and writes optional child texts, leaving out elements that would add nothing.
 */
#include "care/events/xml_node_texts.h"

QString OptionalText(const TXmlNode &aNode, const QString &nodeName)
{
    const TXmlNode child = aNode.FindNode(nodeName);
    return child ? child.Text() : QString();
}

void AddUnlessEmpty(const TXmlNode &aNode, const QString &nodeName, const QString &text)
{
    if (!text.isEmpty())
        aNode.AddChildWithText(nodeName, text);
}

void AddLocalized(const TXmlNode &aNode, const QString &nodeName, const QString &field, const QString &plain)
{
    // With plain "Pain", a field "Pain" adds no element but "Schmerz" does.
    if (!field.isEmpty() && field != plain)
        aNode.AddChildWithText(nodeName, field);
}
