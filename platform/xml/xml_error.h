#pragma once

#include "platform/base/exception.h"

// A document that cannot be read or written: malformed text, a file that cannot be opened.
class EXmlError : public Exception
{
public:
    using Exception::Exception;
};

// A required child element is missing: Message() names it, "Node \"CategoryName\" not found".
class EXmlNodeNotFound : public EXmlError
{
public:
    explicit EXmlNodeNotFound(const QString &nodeName)
        : EXmlError(QStringLiteral("Node \"%1\" not found").arg(nodeName)), FNodeName(nodeName)
    {
    }
    const QString &NodeName() const { return FNodeName; }

private:
    QString FNodeName;
};

// A text or file that holds no element at all (empty, or only a declaration and comments).
class EXmlNoDocumentElement : public EXmlError
{
public:
    using EXmlError::EXmlError;
};
