#pragma once

#include "platform/xml/xml_node.h"

// What every care definition stored as XML does: it reads itself from an element and adds its
// own element below a parent, writing itself into it.
class IXmlPersistIT
{
public:
    virtual ~IXmlPersistIT() = default;
    virtual void ReadItemFromXML_I(const TXmlNode &aNode) = 0;
    virtual void SaveToXml_I(const TXmlNode &aNode) const = 0;
};
