/*
 * Judges XML documents for tests and takes them apart again. XmlLintComplaint hands the bytes to
 * an xmllint process, while the two readers below walk them with QXmlStreamReader and stop without
 * a word at a parse error, so well-formedness is XmlLintComplaint's to tell. NonXmlTexts supplies
 * inputs, each paired with what must be left of it.
 */
#include "support/xml_check.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

QString XmlLintComplaint(const QByteArray &Document)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QStringLiteral("xmllint is not installed (scripts/install-deps installs libxml2-utils)");
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("-")});
    if (!lint.waitForStarted())
        return QStringLiteral("xmllint does not start");
    lint.write(Document);
    // The "-" makes xmllint read standard input to its end; with the channel left open it would
    // wait for more until the timeout.
    lint.closeWriteChannel();
    if (!lint.waitForFinished(60000))
        return QStringLiteral("xmllint does not finish");
    const QString said = QString::fromLocal8Bit(lint.readAllStandardError());
    // An empty result means well-formed, so a failed run that printed nothing still gets a text.
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return said.isEmpty() ? QStringLiteral("xmllint refused the document") : said;
    return QString();
}

QStringList XmlTextsOf(const QByteArray &Document)
{
    QStringList texts;
    QXmlStreamReader reader(Document);
    while (!reader.atEnd()) {
        reader.readNext();
        // Attributes come before the element's own text: <a b="1">x</a> gives "1", then "x".
        if (reader.isStartElement())
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                texts << attribute.value().toString();
        else if (reader.isCharacters() && !reader.isWhitespace())
            texts << reader.text().toString();
    }
    return texts;
}

QString XmlCharacterDataOf(const QByteArray &Document)
{
    QString data;
    QXmlStreamReader reader(Document);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters && !reader.isWhitespace())
            data += reader.text();
    return data;
}

const std::vector<NonXmlText> &NonXmlTexts()
{
    // The hex literals are split because an escape takes every hex digit after it: \x01B would be
    // one character. The zero needs the explicit length, 4 + 1 + 6 = 11.
    static const std::vector<NonXmlText> texts = {
        {"C0 controls",
         QStringLiteral("A\x01"
                        "B\x07"
                        "C\x1B"
                        "D\x1F"
                        "E"),
         QStringLiteral("ABCDE")},
        {"a zero character", QString::fromUtf16(u"zero\0inside", 11), QStringLiteral("zeroinside")},
        {"U+FFFE and U+FFFF", QString::fromUtf16(u"no\uFFFEnon\uFFFF-characters"), QStringLiteral("nonon-characters")},
        {"lone surrogates",
         QString(QChar(0xD800)) + QStringLiteral("high, low") + QChar(0xDC00) + QChar(0xDC01) + QChar(0xD801),
         QStringLiteral("high, low")},
        {"the characters XML allows stay", QString::fromUtf16(u"tab\there, \u00E9, \uFFFD, \U0001F600 & <b> \"'"),
         QString::fromUtf16(u"tab\there, \u00E9, \uFFFD, \U0001F600 & <b> \"'")},
        {"controls between markup characters", QStringLiteral("<\x02&\x03>"), QStringLiteral("<&>")},
    };
    return texts;
}
