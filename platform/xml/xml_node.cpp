/*
 * Reads and changes XML elements through TXmlNode, a handle on a pugixml node: the methods act on
 * the document's own tree, so even const ones such as SetText change it. Walks over elements go
 * through FirstElementFrom, which steps over everything else, and texts go through TextOf, which
 * handles both ways a document holds them. Names are compared as UTF-8 bytes, prefix included.
 * SetText and SetAttribute filter their values through WithoutNonXmlCharacters.
 */
#include "platform/xml/xml_node.h"

#include "platform/xml/xml_characters.h"
#include "platform/xml/xml_error.h"

#include <QByteArray>
#include <cstring>
#include <pugixml.hpp>

namespace {

pugi::xml_node Node(pugi::xml_node_struct *node) { return pugi::xml_node(node); }

QString FromUtf8(const char *text) { return QString::fromUtf8(text); }

bool IsTextPart(const pugi::xml_node &node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// The text a compact document keeps in the element itself (see TXmlDocument::TLoadMode); an
// element of an editable document has none.
const char *EmbeddedText(const pugi::xml_node &element) { return element.value(); }

// The type alone tells the end (node_null) from an element: one call into the parser a step.
pugi::xml_node FirstElementFrom(pugi::xml_node node)
{
    // The node passed in is itself a candidate, so callers hand over a first child or a next
    // sibling, not the element they stand on.
    for (pugi::xml_node_type type = node.type(); type != pugi::node_element; type = node.type()) {
        if (type == pugi::node_null)
            return {};
        node = node.next_sibling();
    }
    return node;
}

// See TXmlNode::Utf8Text.
QByteArray TextOf(const pugi::xml_node &node)
{
    // value() gives an empty string, not null, when there is none, so the first character is
    // enough to test.
    const char *embedded = EmbeddedText(node);
    pugi::xml_node part = node.first_child();
    // The common case first: a compact element holding its one text part itself.
    if (*embedded && part.empty())
        return QByteArray::fromRawData(embedded, static_cast<qsizetype>(std::strlen(embedded)));
    while (part && !IsTextPart(part))
        part = part.next_sibling();
    if (!part && !*embedded)
        return {};
    // next answers whether there is a second piece of text. Embedded text counts as the first
    // piece, so part is then already the second; otherwise the search goes on behind part.
    pugi::xml_node next = part;
    if (!*embedded) {
        next = part.next_sibling();
        while (next && !IsTextPart(next))
            next = next.next_sibling();
    }
    if (!next) {
        // One piece is returned without a copy: the bytes point into the document and hold only
        // while it lives and the text is unchanged.
        const char *only = *embedded ? embedded : part.value();
        return QByteArray::fromRawData(only, static_cast<qsizetype>(std::strlen(only)));
    }
    // Several pieces are joined into a copy: "one<b/>two" gives "onetwo". Text inside child
    // elements is not included.
    QByteArray text(embedded);
    for (; part; part = part.next_sibling())
        if (IsTextPart(part))
            text += part.value();
    return text;
}

// Looks at direct children only and returns the first match in document order, or a null node.
pugi::xml_node FindElement(pugi::xml_node_struct *parent, const QString &nodeName)
{
    const QByteArray name = nodeName.toUtf8();
    for (pugi::xml_node child = FirstElementFrom(Node(parent).first_child()); child;
         child = FirstElementFrom(child.next_sibling()))
        if (std::strcmp(child.name(), name.constData()) == 0)
            return child;
    return {};
}

} // namespace

QString TXmlNode::NodeName() const { return FromUtf8(Node(FNode).name()); }

QString TXmlNode::LocalName() const
{
    const QString name = NodeName();
    // Without a colon indexOf() gives -1, so mid(0) returns the whole name; "a:item" gives 1, and
    // mid(2) returns "item".
    return name.mid(name.indexOf(QLatin1Char(':')) + 1);
}

bool TXmlNode::IsTextElement() const
{
    const pugi::xml_node node = Node(FNode);
    // An element with no content at all is not a text element.
    if (!node.first_child() && !*EmbeddedText(node))
        return false;
    for (const pugi::xml_node &child : node.children())
        if (!IsTextPart(child))
            return false;
    return true;
}

bool TXmlNode::HasName(const char *utf8Name) const { return std::strcmp(Node(FNode).name(), utf8Name) == 0; }

// fromUtf8() makes a copy, so this string may outlive the document, unlike the bytes of
// Utf8Text().
QString TXmlNode::Text() const { return QString::fromUtf8(Utf8Text()); }

QByteArray TXmlNode::Utf8Text() const { return TextOf(Node(FNode)); }

// The name, and often the text, passed to Take point into the document; Take must make a deep copy
// of what it wants to keep beyond it.
void TXmlNode::ForEachChildText(const std::function<void(const char *, const QByteArray &)> &Take) const
{
    for (pugi::xml_node child = FirstElementFrom(Node(FNode).first_child()); child;
         child = FirstElementFrom(child.next_sibling()))
        Take(child.name(), TextOf(child));
}

void TXmlNode::SetText(const QString &text) const
{
    pugi::xml_node node = Node(FNode);
    // Embedded text is not a child, so the removal below would leave it, and TextOf would return
    // the old and the new text joined.
    if (*EmbeddedText(node))
        throw EXmlError(
            QStringLiteral("The text of element %1 cannot be changed: its document was read compact.").arg(NodeName()));
    // Every child goes, elements included, and handles to them become invalid. When the new text
    // is empty after filtering, the element is left without children.
    while (node.first_child())
        node.remove_child(node.first_child());
    // What XML does not allow is left out, so the saved document stays readable.
    if (const QString kept = WithoutNonXmlCharacters(text); !kept.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(kept.toUtf8().constData());
}

TXmlNode TXmlNode::ChildNode(const QString &nodeName) const
{
    // Here a missing child is an error that names it; FindNode returns a null handle for the same
    // case.
    const pugi::xml_node child = FindElement(FNode, nodeName);
    if (!child)
        throw EXmlNodeNotFound(nodeName);
    return TXmlNode(child.internal_object());
}

TXmlNode TXmlNode::FindNode(const QString &nodeName) const
{
    return TXmlNode(FindElement(FNode, nodeName).internal_object());
}

std::vector<TXmlNode> TXmlNode::ChildElements() const
{
    std::vector<TXmlNode> elements;
    for (TXmlNode child = FirstChildElement(); child; child = child.NextSiblingElement())
        elements.push_back(child);
    return elements;
}

TXmlNode TXmlNode::FirstChildElement() const
{
    return TXmlNode(FirstElementFrom(Node(FNode).first_child()).internal_object());
}

TXmlNode TXmlNode::NextSiblingElement() const
{
    return TXmlNode(FirstElementFrom(Node(FNode).next_sibling()).internal_object());
}

bool TXmlNode::HasAttribute(const QString &attrName) const
{
    return static_cast<bool>(Node(FNode).attribute(attrName.toUtf8().constData()));
}

QString TXmlNode::GetAttribute(const QString &attrName) const
{
    // A missing attribute and an empty one both give an empty string; HasAttribute tells them
    // apart.
    return FromUtf8(Node(FNode).attribute(attrName.toUtf8().constData()).value());
}

void TXmlNode::SetAttribute(const QString &attrName, const QString &value) const
{
    pugi::xml_node node = Node(FNode);
    const QByteArray name = attrName.toUtf8();
    pugi::xml_attribute attribute = node.attribute(name.constData());
    // An existing attribute is overwritten where it stands, so a name does not appear twice.
    if (!attribute)
        attribute = node.append_attribute(name.constData());
    attribute.set_value(WithoutNonXmlCharacters(value).toUtf8().constData());
}

TXmlNode TXmlNode::AddChild(const QString &nodeName) const
{
    return TXmlNode(Node(FNode).append_child(nodeName.toUtf8().constData()).internal_object());
}

TXmlNode TXmlNode::AddChildWithText(const QString &nodeName, const QString &text) const
{
    const TXmlNode child = AddChild(nodeName);
    child.SetText(text);
    return child;
}

TXmlNode TXmlNode::InsertChildBefore(const QString &nodeName, const TXmlNode &Before) const
{
    // With no element to stand before, the new one goes to the end, so the result of a search that
    // found nothing can be passed as it is.
    if (Before.IsNull())
        return AddChild(nodeName);
    const QByteArray name = nodeName.toUtf8();
    // Before must be a direct child of this element; otherwise pugixml inserts nothing and the
    // handle returned is null.
    return TXmlNode(Node(FNode).insert_child_before(name.constData(), Node(Before.FNode)).internal_object());
}
