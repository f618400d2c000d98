#pragma once

#include "core/format/format_settings.h"

#include <QStringList>

// The lines of a text export being read, front to back, with the formats that apply to this one
// file (its own header may set them).
class TQyxLines
{
public:
    TQyxLines(QStringList lines, const FormatSettings &settings) : Settings(settings), FLines(std::move(lines)) {}

    bool AtEnd() const { return FNext >= FLines.size(); }
    // The next line; an empty one at the end, as reading past the end of a text file gives.
    QString Read() { return AtEnd() ? QString() : FLines[FNext++]; }
    // Skips empty lines up to the next non-empty one.
    void SkipEmpty()
    {
        while (!AtEnd() && FLines[FNext].isEmpty())
            ++FNext;
    }
    // Skips non-empty lines up to the next empty one.
    void SkipBlock()
    {
        while (!AtEnd() && !FLines[FNext].isEmpty())
            ++FNext;
    }

    FormatSettings Settings;

private:
    QStringList FLines;
    qsizetype FNext = 0;
};
