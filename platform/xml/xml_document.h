#pragma once

#include "platform/xml/xml_node.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace pugi {
class xml_document;
}

// An XML document held in memory: loaded from a file or a text, or built element by element,
// and saved with the declaration version "1.0" and encoding "UTF-8". Malformed input raises
// EXmlError with the parser's reason and the character offset.
class TXmlDocument
{
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument &) = delete;
    TXmlDocument &operator=(const TXmlDocument &) = delete;

    // How a file is held. Compact keeps an element's text in the element itself rather than in
    // a node of its own: a document of many short texts then takes about half the memory and
    // time to read, and its texts read the same, but cannot be changed (SetText raises).
    enum TLoadMode { lmEditable, lmCompact };

    // Replaces the content. The encoding comes from a byte-order mark or the declaration, UTF-8
    // when neither says; a file that cannot be read raises EXmlError naming it.
    void LoadFromFile(const QString &fileName, TLoadMode mode = lmEditable);
    void LoadFromBytes(const QByteArray &bytes);
    // The text is taken as it stands, whatever encoding its declaration names.
    void LoadFromXml(const QString &text);

    // The root element, or none in an empty document.
    TXmlNode DocumentElement() const;
    // Empties the document and gives it a new root element.
    TXmlNode CreateDocumentElement(const QString &nodeName);

    // Indented with tabs, lines ended by CR LF; the file is replaced only once it is complete.
    void SaveToFile(const QString &fileName) const;
    // The whole document on one line, declaration first.
    QString SaveToXml() const;

private:
    // The text of a file parsed in place: the document's names and texts point into it, so it
    // outlives the document.
    QByteArray FInPlaceText;
    std::unique_ptr<pugi::xml_document> FDocument;
};
