#pragma once

#include <QBuffer>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

namespace pugi {
class xml_node;
}
class TWholeFileSave;

// Writes XML forward, element by element, as UTF-8, keeping the names of the open elements.
// With PrettyPrint every line is indented by one tab per open element and ends with CR LF;
// without it the whole document is one line, line breaks in texts written as character references.
// Element and attribute names must be XML names; anything else raises Exception instead of
// writing a broken document.
class TSimpleXmlWriterAbstract
{
public:
    virtual ~TSimpleXmlWriterAbstract();

    bool GetPrettyPrint() const { return FPrettyPrint; }
    void SetPrettyPrint(bool value) { FPrettyPrint = value; }

    void WriteXmlHeader();
    void AppendChild(const QString &nodeName);
    // The start tag with one attribute; no line end follows, even with PrettyPrint.
    void AppendChildAndAttribute(const QString &nodeName, const QString &attrName, const QString &attrValue);
    // The whole element on one line.
    void AppendChildAndText(const QString &nodeName, const QString &text);
    // The child elements of aNode, recursively; attributes are not written.
    void AppendNode(const pugi::xml_node &aNode);
    void CloseLevel(const QString &nodeName);
    // Closes the outermost open element and with it every inner one.
    void CloseAllLevels();
    // Closes open elements up to and including the innermost one named nodeName.
    virtual void CloseLevelsTo(bool indent, const QString &nodeName);

    // "&", "<", ">", the double quote and the apostrophe as entities; characters that XML does not
    // allow are left out.
    static QString EscapeText(const QString &text);
    static bool IsValidXmlName(const QString &name);

protected:
    TSimpleXmlWriterAbstract() = default;

    // Where the bytes go, owned by the derived writer; nullptr once the writer is closed.
    QIODevice *fStream = nullptr;
    QStringList fNodeLevelList;

private:
    void Write(const QString &text);
    QString EscapedText(const QString &text) const;
    void WriteIndentation(qsizetype depth);
    void WriteLineEnd();

    bool FPrettyPrint = true;
};

// Writes into a file through a temporary file that replaces it once the last element is
// closed; a writer destroyed with elements still open leaves an existing file untouched.
// After the last element has been closed every further write raises "writer is closed".
class TSimpleXmlWriter : public TSimpleXmlWriterAbstract
{
public:
    // Starts the file with the UTF-8 byte-order mark; EInOutError when it cannot be created.
    explicit TSimpleXmlWriter(const QString &fullFileName);
    ~TSimpleXmlWriter() override;

    void CloseLevelsTo(bool indent, const QString &nodeName) override;

private:
    QString FFileName;
    std::unique_ptr<TWholeFileSave> FSave;
};

// Writes into memory, without byte-order mark.
class TSimpleXmlMemoryWriter : public TSimpleXmlWriterAbstract
{
public:
    TSimpleXmlMemoryWriter();

    const QBuffer &GettheStream() const { return FBuffer; }

private:
    QBuffer FBuffer;
};
