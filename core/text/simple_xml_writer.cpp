/*
 * Turns calls into XML text that goes out at once through Write, as UTF-8, to the device behind
 * fStream. fNodeLevelList is the stack of open element names: a name is pushed after its start
 * tag, and CloseLevelsTo pops names while it writes their end tags. The stack's size is also the
 * indentation depth. In the file writer an emptied stack is the signal to commit, so the header
 * comes first and everything else must lie inside one outermost element.
 */
#include "core/text/simple_xml_writer.h"

#include "platform/base/exception.h"
#include "platform/base/whole_file_save.h"
#include "platform/xml/xml_characters.h"

#include <pugixml.hpp>

namespace {

bool IsNameStartChar(char32_t c)
{
    // These are the name start ranges of XML 1.0. The gaps are deliberate: 0xD7 and 0xF7, the
    // multiplication and division signs, fall between the Latin letters.
    return c == U':' || (c >= U'A' && c <= U'Z') || c == U'_' || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    // Digits, the hyphen and the full stop may follow but not begin a name: "a1" passes, "1a" is
    // refused.
    return IsNameStartChar(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

void CheckName(const QString &name)
{
    if (!TSimpleXmlWriterAbstract::IsValidXmlName(name))
        throw Exception(QStringLiteral("\"%1\" is not a valid XML name").arg(name));
}

// An element whose only child is text is written on one line.
bool HoldsOnlyText(const pugi::xml_node &node)
{
    // An element without children gives false and so gets separate start and end tags through
    // AppendChild. A CDATA section counts as text and comes out escaped.
    const pugi::xml_node child = node.first_child();
    return child && !child.next_sibling() && (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata);
}

} // namespace

TSimpleXmlWriterAbstract::~TSimpleXmlWriterAbstract() = default;

bool TSimpleXmlWriterAbstract::IsValidXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    bool first = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        // A surrogate pair is joined into one code point, because the name ranges reach beyond
        // 0xFFFF; a surrogate without its partner makes the name invalid.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c))
            return false;
        if (!(first ? IsNameStartChar(c) : IsNameChar(c)))
            return false;
        first = false;
    }
    return true;
}

QString TSimpleXmlWriterAbstract::EscapeText(const QString &text)
{
    QString result = WithoutNonXmlCharacters(text);
    // The ampersand has to go first: later it would hit the entities just inserted and turn "&lt;"
    // into "&amp;lt;".
    result.replace(u'&', QStringLiteral("&amp;"));
    result.replace(u'<', QStringLiteral("&lt;"));
    result.replace(u'>', QStringLiteral("&gt;"));
    result.replace(u'"', QStringLiteral("&quot;"));
    result.replace(u'\'', QStringLiteral("&apos;"));
    return result;
}

QString TSimpleXmlWriterAbstract::EscapedText(const QString &text) const
{
    QString result = EscapeText(text);
    // This follows EscapeText, which would otherwise turn "&#10;" into "&amp;#10;". References
    // also survive in attribute values, where an XML reader turns raw line breaks into spaces.
    if (!FPrettyPrint) {
        result.replace(u'\r', QStringLiteral("&#13;"));
        result.replace(u'\n', QStringLiteral("&#10;"));
    }
    return result;
}

void TSimpleXmlWriterAbstract::Write(const QString &text)
{
    if (!fStream)
        throw Exception(QStringLiteral("writer is closed"));
    fStream->write(text.toUtf8());
}

void TSimpleXmlWriterAbstract::WriteIndentation(qsizetype depth)
{
    if (FPrettyPrint)
        Write(QString(depth, u'\t'));
}

void TSimpleXmlWriterAbstract::WriteLineEnd()
{
    if (FPrettyPrint)
        Write(QStringLiteral("\r\n"));
}

void TSimpleXmlWriterAbstract::WriteXmlHeader()
{
    Write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    WriteLineEnd();
}

void TSimpleXmlWriterAbstract::AppendChild(const QString &nodeName)
{
    CheckName(nodeName);
    WriteIndentation(fNodeLevelList.size());
    Write(u'<' + nodeName + u'>');
    fNodeLevelList.append(nodeName);
    WriteLineEnd();
}

void TSimpleXmlWriterAbstract::AppendChildAndAttribute(const QString &nodeName, const QString &attrName,
                                                       const QString &attrValue)
{
    CheckName(nodeName);
    CheckName(attrName);
    WriteIndentation(fNodeLevelList.size());
    Write(u'<' + nodeName + u' ' + attrName + QStringLiteral("=\"") + EscapedText(attrValue) + QStringLiteral("\">"));
    fNodeLevelList.append(nodeName);
}

void TSimpleXmlWriterAbstract::AppendChildAndText(const QString &nodeName, const QString &text)
{
    CheckName(nodeName);
    WriteIndentation(fNodeLevelList.size());
    Write(u'<' + nodeName + u'>' + EscapedText(text));
    fNodeLevelList.append(nodeName);
    // No indentation here, since it would become part of the text. The call is virtual: with no
    // other element open, it finishes the file in TSimpleXmlWriter.
    CloseLevelsTo(false, nodeName);
}

void TSimpleXmlWriterAbstract::AppendNode(const pugi::xml_node &aNode)
{
    // The given node itself is not written, only what is below it. Text that stands beside child
    // elements is skipped, as are comments.
    for (const pugi::xml_node &child : aNode.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString name = QString::fromUtf8(child.name());
        if (HoldsOnlyText(child)) {
            AppendChildAndText(name, QString::fromUtf8(child.first_child().value()));
        } else {
            AppendChild(name);
            AppendNode(child);
            CloseLevel(name);
        }
    }
}

void TSimpleXmlWriterAbstract::CloseLevel(const QString &nodeName) { CloseLevelsTo(true, nodeName); }

void TSimpleXmlWriterAbstract::CloseAllLevels()
{
    if (fNodeLevelList.isEmpty())
        return;
    const QString outermost = fNodeLevelList.first(); // a copy: closing pops the list's entry
    CloseLevel(outermost);
}

void TSimpleXmlWriterAbstract::CloseLevelsTo(bool indent, const QString &nodeName)
{
    if (!fStream)
        throw Exception(QStringLiteral("writer is closed"));
    // Checked before the first pop, so an unknown name neither writes an end tag nor changes the
    // stack.
    if (!fNodeLevelList.contains(nodeName))
        throw Exception(QStringLiteral("No such node to close! Error code: nrm1498xd46"));
    QString name;
    do {
        // Popping comes before indenting, so the end tag lines up with its start tag. With a, b
        // and c open, closing b writes the end tags of c and b and leaves a open.
        name = fNodeLevelList.takeLast();
        if (indent)
            WriteIndentation(fNodeLevelList.size());
        Write(QStringLiteral("</") + name + u'>');
        WriteLineEnd();
    } while (name != nodeName);
}

TSimpleXmlWriter::TSimpleXmlWriter(const QString &fullFileName)
    : FFileName(fullFileName), FSave(std::make_unique<TWholeFileSave>(fullFileName))
{
    if (!FSave->Open())
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fullFileName, FSave->ErrorString()));
    fStream = &FSave->Device();
    fStream->write("\xEF\xBB\xBF");
}

// Without commit the temporary file is removed and a file already there stays as it was.
TSimpleXmlWriter::~TSimpleXmlWriter() = default;

void TSimpleXmlWriter::CloseLevelsTo(bool indent, const QString &nodeName)
{
    TSimpleXmlWriterAbstract::CloseLevelsTo(indent, nodeName);
    if (!fNodeLevelList.isEmpty())
        return;
    // Reached only when the outermost element has just been closed, with its end tag already
    // written by the base method.
    const bool written = FSave->Commit();
    const QString error = FSave->ErrorString();
    // The error text is taken before FSave goes, and fStream is cleared before the raise, so that
    // a later write meets the closed check and not a destroyed device.
    fStream = nullptr;
    FSave.reset();
    if (!written)
        throw EInOutError(QStringLiteral("Could not write file \"%1\". %2").arg(FFileName, error));
}

TSimpleXmlMemoryWriter::TSimpleXmlMemoryWriter()
{
    FBuffer.open(QIODevice::WriteOnly);
    fStream = &FBuffer;
}
