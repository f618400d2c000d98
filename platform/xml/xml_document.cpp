#include "platform/xml/xml_document.h"

#include "platform/base/whole_file_save.h"
#include "platform/xml/xml_error.h"

#include <QFile>
#include <pugixml.hpp>
#include <sstream>

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

void CheckParsed(pugi::xml_document &document, const pugi::xml_parse_result &result)
{
    if (!result) {
        document.reset();
        const QString message = QStringLiteral("The XML text is malformed: %1 at character offset %2")
                                    .arg(QString::fromUtf8(result.description()))
                                    .arg(result.offset);
        if (result.status == pugi::status_no_document_element)
            throw EXmlNoDocumentElement(message);
        throw EXmlError(message);
    }
}

void Parse(pugi::xml_document &document, const QByteArray &bytes, pugi::xml_encoding encoding)
{
    CheckParsed(document, document.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, encoding));
}

// pugixml writes a CR of a text as it is, and a reader turns a CR and the line end after it into
// one LF: the CR goes as a character reference, which every reader keeps. pugixml itself writes
// no CR, and its attributes carry theirs as references already, so every CR left is text.
QByteArray WithCrEscaped(const std::string &text)
{
    QByteArray bytes = QByteArray::fromStdString(text);
    return bytes.replace("\r", "&#13;");
}

// pugixml writes LF alone; the files of this program end their lines with CR LF. Text read back
// turns CR LF into LF again, so no content changes.
QByteArray WithCrLf(const std::string &text) { return WithCrEscaped(text).replace("\n", "\r\n"); }

} // namespace

TXmlDocument::TXmlDocument() : FDocument(std::make_unique<pugi::xml_document>()) {}

TXmlDocument::~TXmlDocument() = default;

void TXmlDocument::LoadFromFile(const QString &fileName, TLoadMode mode)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EXmlError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // Parsed where it was read: a large file is then neither copied nor held twice.
    FDocument->reset();
    FInPlaceText = file.readAll();
    const unsigned options = mode == lmCompact ? pugi::parse_default | pugi::parse_embed_pcdata : pugi::parse_default;
    CheckParsed(*FDocument,
                FDocument->load_buffer_inplace(FInPlaceText.data(), FInPlaceText.size(), options, pugi::encoding_auto));
}

void TXmlDocument::LoadFromBytes(const QByteArray &bytes) { Parse(*FDocument, bytes, pugi::encoding_auto); }

void TXmlDocument::LoadFromXml(const QString &text) { Parse(*FDocument, text.toUtf8(), pugi::encoding_utf8); }

TXmlNode TXmlDocument::DocumentElement() const { return TXmlNode(FDocument->document_element().internal_object()); }

TXmlNode TXmlDocument::CreateDocumentElement(const QString &nodeName)
{
    FDocument->reset();
    return TXmlNode(FDocument->append_child(nodeName.toUtf8().constData()).internal_object());
}

void TXmlDocument::SaveToFile(const QString &fileName) const
{
    std::ostringstream text;
    text << kDeclaration << '\n';
    FDocument->save(text, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    if (const auto failure = SaveWholeFile(fileName, WithCrLf(text.str())))
        throw EXmlError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, *failure));
}

QString TXmlDocument::SaveToXml() const
{
    std::ostringstream text;
    text << kDeclaration;
    FDocument->save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromUtf8(WithCrEscaped(text.str()));
}
