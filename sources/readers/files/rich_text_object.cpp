/*
 * Holds a comment as raw bytes that come from a file, a string or another object. GetAsString and
 * SetFromString are a pair: both count one string element per byte, so they must change together.
 */
#include "sources/readers/files/rich_text_object.h"

#include "core/environment/regular_files.h"
#include "platform/base/exception.h"

#include <QFile>
#include <cstring>

void TRichTextObject::SetFullFileName(const QString &Value)
{
    if (!Value.isEmpty()) {
        QFile file(Value);
        if (!OpenRegularFileForReading(file))
            throw EInOutError(IsSpecialFile(Value)
                                  ? NotAFileText(Value)
                                  : QStringLiteral("Cannot open file \"%1\". %2").arg(Value, file.errorString()));
        // Read into a local first, so a failed read leaves both the old bytes and the old name.
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(Value, file.errorString()));
        FRichTextCommentStream = std::move(bytes);
    }
    // An empty name skips the loading and clears only the name; the bytes stay.
    FFullFileName = Value;
}

void TRichTextObject::GetAsString(QString &S) const
{
    // Five bytes give five elements, which occupy ten bytes: the comment fills the first five and
    // the rest stay zero.
    S = QString(FRichTextCommentStream.size(), QChar(0));
    if (!FRichTextCommentStream.isEmpty())
        std::memcpy(S.data(), FRichTextCommentStream.constData(), static_cast<size_t>(FRichTextCommentStream.size()));
}

void TRichTextObject::SetFromString(const QString &S)
{
    // S.size() counts elements but is used as the byte count, which is the length GetAsString
    // started from.
    FRichTextCommentStream = QByteArray(reinterpret_cast<const char *>(S.constData()), S.size());
}

void TRichTextObject::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TRichTextObject *>(&Dest)) {
        dest->FFullFileName = FFullFileName;
        dest->FRichTextCommentStream = FRichTextCommentStream;
        return;
    }
    TPersistent::AssignTo(Dest);
}
