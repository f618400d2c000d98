/*
 * Turns the bytes of a text file into a string, choosing the encoding from the bytes alone, and
 * cuts text into lines.
 */
#include "core/text/text_file_decoding.h"

#include "platform/base/windows1252.h"

#include <QStringDecoder>

QString DecodeTextFileBytes(const QByteArray &Bytes)
{
    static const QByteArray Utf8Mark("\xEF\xBB\xBF");
    if (Bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(Bytes.constData() + Utf8Mark.size(), Bytes.size() - Utf8Mark.size());
    // Stateless makes a sequence cut off at the end an error, instead of holding it back for
    // further input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(Bytes);
    return utf8.hasError() ? Windows1252ToString(Bytes) : text;
}

QStringList SplitTextLines(const QString &Text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(Text.mid(start, i - start));
        // CR LF is one break: without this skip it would add an empty line.
        if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < Text.size())
        lines.append(Text.mid(start));
    return lines;
}
