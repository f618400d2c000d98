#pragma once

#include "platform/base/tobject.h"

#include <QString>

// The text of a once-only summary as the data browser hands it on: the characters appended so
// far, exactly.
class TRichTextWrapper : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TRichTextWrapper"); }

    void Append(const QString &s) { FRichText += s; }
    QString GetAsString() const { return FRichText; }
    QString ToString() const { return FRichText; }

protected:
    // Appends this text to another wrapper's.
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FRichText;
};
