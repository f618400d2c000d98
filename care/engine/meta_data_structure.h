#pragma once

#include "platform/xml/xml_node.h"

#include <QString>

// The metadata of an input template: the name of its care data file in a patient's folder, the
// caption of that data in the data browser, and whether the data are once-only.
struct TMetaDataStructure
{
    QString LocalSaveFileName;
    QString TreeDisplayName;
    bool OnceOnlyData = false;
};

// Reads the required "MetaDataStructure" of a template's document element; a missing element
// raises the XML node-not-found error, a "OnceOnlyData" that is no XML boolean EConvertError.
TMetaDataStructure ReadMetaDataStructure(const TXmlNode &documentElement);
// Adds "MetaDataStructure" with its three children below the document element.
void WriteMetaDataStructure(const TXmlNode &documentElement, const TMetaDataStructure &metaData);

// True when a file of this name would not lie directly inside the folder it is joined to: a
// path separator, "..", "." or an absolute path. A template's save file name becomes a file in
// a patient's folder and must never lead the engine elsewhere. An empty name stays inside.
bool NameLeavesItsFolder(const QString &name);
