#pragma once

#include "platform/base/tobject.h"

#include <QByteArray>
#include <QString>

// A rich-text comment held as the bytes of its RTF document, exactly as a file or a saved plot
// stores them; nothing here parses them.
class TRichTextObject : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TRichTextObject"); }

    const QString &GetFullFileName() const { return FFullFileName; }
    // A non-empty name loads that file's bytes into the comment; raises EInOutError ("Cannot
    // open file "<name>". <reason>") when it cannot be read, leaving the object as it was.
    void SetFullFileName(const QString &Value);
    const QByteArray &GetRichTextCommentStream() const { return FRichTextCommentStream; }
    void SetRichTextCommentStream(const QByteArray &Value) { FRichTextCommentStream = Value; }

    // The comment as the string that carries it between plot, file and printer: as many UTF-16
    // elements as the comment has bytes, whose character data begins with those bytes, the rest
    // zero.
    void GetAsString(QString &S) const;
    // The inverse: the comment becomes the first Length(S) bytes of S's character data.
    void SetFromString(const QString &S);

protected:
    // To a TRichTextObject: name and bytes.
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FFullFileName;
    QByteArray FRichTextCommentStream;
};
