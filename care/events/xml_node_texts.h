#pragma once

#include "platform/xml/xml_node.h"

#include <QString>

// The small texts of the care-event and option definitions' XML.

// The text of the child element nodeName, or "" when there is none.
QString OptionalText(const TXmlNode &aNode, const QString &nodeName);

// A child element nodeName holding text, unless text is empty.
void AddUnlessEmpty(const TXmlNode &aNode, const QString &nodeName, const QString &text);

// A localized element is kept only where it says something the plain text does not.
void AddLocalized(const TXmlNode &aNode, const QString &nodeName, const QString &field, const QString &plain);
