#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

// A handle to one element of a TXmlDocument, or none. It is valid while its document lives and
// the element is in it; copying copies the handle, not the element. Reading never changes the
// document: a missing required child is an error, not a new element.
class TXmlNode
{
public:
    TXmlNode() = default;
    explicit TXmlNode(pugi::xml_node_struct *node) : FNode(node) {}

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    friend bool operator==(const TXmlNode &, const TXmlNode &) = default;

    // The name as written, with its prefix, and without it.
    QString NodeName() const;
    QString LocalName() const;
    // Whether the name as written is this UTF-8 name; no text is made.
    bool HasName(const char *utf8Name) const;

    // An element whose content is text alone (one or more text or CDATA parts, no elements);
    // an empty element is not one.
    bool IsTextElement() const;
    // The element's own text parts joined; child elements are left out. Empty for none.
    QString Text() const;
    // The same text as UTF-8. A text of one part is not copied: the bytes are the document's
    // and stay valid while the element does.
    QByteArray Utf8Text() const;
    // Every child element's name as written and its text as Utf8Text gives it, in document
    // order: one pass without a handle per child, for readers of long runs of small elements.
    // The name is the document's and stays valid while the element does.
    void ForEachChildText(const std::function<void(const char *Utf8Name, const QByteArray &Utf8Text)> &Take) const;
    // Replaces the content by the text.
    void SetText(const QString &text) const;

    // The first child element named nodeName; EXmlNodeNotFound naming it when there is none.
    TXmlNode ChildNode(const QString &nodeName) const;
    // The first child element named nodeName, or none.
    TXmlNode FindNode(const QString &nodeName) const;
    // The child elements in document order.
    std::vector<TXmlNode> ChildElements() const;
    TXmlNode FirstChildElement() const;
    TXmlNode NextSiblingElement() const;

    bool HasAttribute(const QString &attrName) const;
    // Empty when absent.
    QString GetAttribute(const QString &attrName) const;
    void SetAttribute(const QString &attrName, const QString &value) const;

    // Appends a child element and answers it.
    TXmlNode AddChild(const QString &nodeName) const;
    // Appends a child element holding the text.
    TXmlNode AddChildWithText(const QString &nodeName, const QString &text) const;
    // Inserts a child element before the child Before (appends it when Before is none).
    TXmlNode InsertChildBefore(const QString &nodeName, const TXmlNode &Before) const;

    pugi::xml_node_struct *Internal() const { return FNode; }

private:
    pugi::xml_node_struct *FNode = nullptr;
};
