#pragma once

#include "platform/xml/xml_document.h"

#include <QString>
#include <cstdint>
#include <functional>

// The record that keeps a definition as its XML text in a stream.
constexpr int32_t idXmlDefinition = 2041;

// Definitions embedded in the record stream travel as the text of an XML document whose root
// element is "TCategory".
QString CareDefinitionToXmlText(const std::function<void(const TXmlNode &Root)> &WriteInto);
// Loads the text and hands its root element to ReadFrom.
void ReadCareDefinitionFromXmlText(const QString &Text, const std::function<void(const TXmlNode &Root)> &ReadFrom);
