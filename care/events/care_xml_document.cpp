/*
 * Each function builds a local document and hands the callback its root element; the callback does
 * all the mapping between fields and nodes.
 */
#include "care/events/care_xml_document.h"

QString CareDefinitionToXmlText(const std::function<void(const TXmlNode &Root)> &WriteInto)
{
    TXmlDocument document;
    WriteInto(document.CreateDocumentElement(QStringLiteral("TCategory")));
    return document.SaveToXml();
}

void ReadCareDefinitionFromXmlText(const QString &Text, const std::function<void(const TXmlNode &Root)> &ReadFrom)
{
    TXmlDocument document;
    document.LoadFromXml(Text);
    ReadFrom(document.DocumentElement());
}
