/*
 * Moves a template's metadata between its XML element and TMetaDataStructure, and judges whether a
 * file name would stay in the folder it is joined to. Reader and writer spell out the same element
 * names separately, so a name changed in one must change in the other.
 */
#include "care/engine/meta_data_structure.h"

#include "core/text/xml_convert.h"

#include <QDir>

TMetaDataStructure ReadMetaDataStructure(const TXmlNode &documentElement)
{
    const TXmlNode node = documentElement.ChildNode(QStringLiteral("MetaDataStructure"));
    TMetaDataStructure metaData;
    metaData.LocalSaveFileName = node.ChildNode(QStringLiteral("SaveFileName")).Text();
    metaData.TreeDisplayName = node.ChildNode(QStringLiteral("TreeDisplayName")).Text();
    // The only field that needs converting; a text that is no XML boolean raises here, before a
    // structure is handed out.
    metaData.OnceOnlyData = TXmlConvert::XmlStringToBoolean(node.ChildNode(QStringLiteral("OnceOnlyData")).Text());
    return metaData;
}

void WriteMetaDataStructure(const TXmlNode &documentElement, const TMetaDataStructure &metaData)
{
    const TXmlNode node = documentElement.AddChild(QStringLiteral("MetaDataStructure"));
    node.AddChildWithText(QStringLiteral("SaveFileName"), metaData.LocalSaveFileName);
    node.AddChildWithText(QStringLiteral("TreeDisplayName"), metaData.TreeDisplayName);
    node.AddChildWithText(QStringLiteral("OnceOnlyData"), TXmlConvert::BooleanToXmlString(metaData.OnceOnlyData));
}

// The two dots are looked for anywhere in the name, so "a..b.xml" counts as leaving, while
// "notes.xml" does not.
bool NameLeavesItsFolder(const QString &name)
{
    // Templates are written on Windows too, where the backslash separates folders.
    return name == QStringLiteral(".") || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QStringLiteral("..")) || QDir::isAbsolutePath(name);
}
