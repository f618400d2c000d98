/*
 * Holds a rich-text comment as raw bytes, loaded from a named file or set directly, and passes
 * them on as bytes, as a text with two bytes packed into each element, or to another object.
 */
#include "sources/saved_files/rich_text_object.h"

#include "platform/base/exception.h"

#include <QFile>

// An empty name clears only the name; the bytes held stay.
void TRichTextObject::SetFullFileName(const QString &Value)
{
    FFullFileName = Value;
    if (Value.isEmpty())
        return;
    QFile file(Value);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(Value, file.errorString()));
    FRichTextCommentStream = file.readAll();
}

void TRichTextObject::GetAsString(QString &S) const
{
    // The bytes 0x41 0x42 give two elements, 0x4241 and 0.
    const qsizetype n = FRichTextCommentStream.size();
    S = QString(n, QChar(0));
    // The bytes fill the first half of the character data, two to an element, low byte first.
    for (qsizetype i = 0; i < n; ++i) {
        const auto byte = static_cast<uint8_t>(FRichTextCommentStream[i]);
        const qsizetype element = i / 2;
        const char16_t old = S[element].unicode();
        S[element] = QChar(i % 2 == 0 ? static_cast<char16_t>((old & 0xFF00) | byte)
                                      : static_cast<char16_t>((old & 0x00FF) | (byte << 8)));
    }
}

// Copies name and bytes without reading the file again; another type is left to the base class.
void TRichTextObject::AssignTo(TPersistent &Dest) const
{
    auto *dest = dynamic_cast<TRichTextObject *>(&Dest);
    if (!dest) {
        TPersistent::AssignTo(Dest);
        return;
    }
    dest->FFullFileName = FFullFileName;
    dest->FRichTextCommentStream = FRichTextCommentStream;
}
