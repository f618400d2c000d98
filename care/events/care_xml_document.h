#pragma once

#include "platform/xml/xml_document.h"

#include <QString>
#include <functional>

// Definitions embedded in the record stream travel as the text of an XML document whose root
// element is "TCategory".
QString CareDefinitionToXmlText(const std::function<void(const TXmlNode &Root)> &WriteInto);
// Loads the text and hands its root element to ReadFrom.
void ReadCareDefinitionFromXmlText(const QString &Text, const std::function<void(const TXmlNode &Root)> &ReadFrom);
