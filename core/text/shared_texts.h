#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

// Texts that repeat within one read (the few vial or device IDs of an export), each made once and
// handed out as implicitly shared copies, so that a repetition costs no allocation of its own.
// At most MaxTexts distinct texts are kept: past that, a text is made afresh each time, so a file
// of all-different texts costs no more than without the table.
class TSharedTexts
{
public:
    static constexpr qsizetype MaxTexts = 4096;

    QString FromUtf8(QByteArrayView Utf8);
    qsizetype Count() const { return FTexts.size(); }

private:
    QHash<QByteArray, QString> FTexts;
};
