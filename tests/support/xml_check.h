#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// What xmllint, an XML parser of its own, says of the document: empty when it is well-formed,
// else its complaint.
QString XmlLintComplaint(const QByteArray &Document);

// Every element text and attribute value of a well-formed document, in document order, as an XML
// parser hands them on (line breaks written raw come back as line feeds).
QStringList XmlTextsOf(const QByteArray &Document);

// The element texts of a well-formed document joined, without the white space between elements.
QString XmlCharacterDataOf(const QByteArray &Document);

// Texts with characters XML 1.0 does not allow, and what of each stays once they are left out.
struct NonXmlText
{
    const char *What;
    QString Text;
    QString Kept;
};
const std::vector<NonXmlText> &NonXmlTexts();
