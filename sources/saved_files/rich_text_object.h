#pragma once

#include "platform/base/tobject.h"

#include <QByteArray>
#include <QString>

// The rich-text comment of a saved plot: the bytes of its RTF document, as the file holds them.
class TRichTextObject : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TRichTextObject"); }

    const QString &GetFullFileName() const { return FFullFileName; }
    // A name that is not empty loads that file's bytes; raises EInOutError when it cannot.
    void SetFullFileName(const QString &Value);
    const QByteArray &GetRichTextCommentStream() const { return FRichTextCommentStream; }
    void SetRichTextCommentStream(const QByteArray &Value) { FRichTextCommentStream = Value; }
    // A text of as many UTF-16 elements as there are bytes, whose character data begins with the
    // bytes; the rest of the character data is zero.
    void GetAsString(QString &S) const;

protected:
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FFullFileName;
    QByteArray FRichTextCommentStream;
};
