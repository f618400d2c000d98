#pragma once

#include "core/browse/browse_item_list.h"

#include <QString>
#include <QStringList>
#include <memory>

// The lines of an instrument's text file, decoded as UTF-8 when its bytes are valid UTF-8, else
// as Windows-1252. A file that cannot be opened raises EInOutError.
QStringList ReadInstrumentTextLines(const QString &FullFileName);

// Lines read one after the other; reading past the last line gives an empty line.
class TTextLineCursor
{
public:
    explicit TTextLineCursor(QStringList Lines) : FLines(std::move(Lines)) {}
    bool Eof() const { return FNext >= FLines.size(); }
    QString Read() { return Eof() ? QString() : FLines[FNext++]; }
    // Reads up to and including the first line that contains Text; false at the end of the lines.
    bool SkipPast(const QString &Text);

private:
    QStringList FLines;
    qsizetype FNext = 0;
};

// A decimal integer of digits only (at most nine, so it cannot overflow).
bool TryParseDecimalDigits(QStringView Text, int &Value);
