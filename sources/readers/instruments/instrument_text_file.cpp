/*
 * Reads an instrument's text file into lines and offers helpers to walk through them and to parse
 * whole numbers from them.
 */
#include "sources/readers/instruments/instrument_text_file.h"

#include "core/environment/regular_files.h"
#include "core/text/text_file_decoding.h"
#include "platform/base/exception.h"

#include <QFile>

QStringList ReadInstrumentTextLines(const QString &FullFileName)
{
    QFile file(FullFileName);
    if (!OpenRegularFileForReading(file))
        throw EInOutError(IsSpecialFile(FullFileName)
                              ? NotAFileText(FullFileName)
                              : QStringLiteral("Cannot open file \"%1\". %2").arg(FullFileName, file.errorString()));
    return SplitTextLines(DecodeTextFileBytes(file.readAll()));
}

bool TTextLineCursor::SkipPast(const QString &Text)
{
    // The matching line is consumed too, so the next Read gives the line after it. Without a match
    // the cursor ends at Eof.
    while (!Eof())
        if (FLines[FNext++].contains(Text))
            return true;
    return false;
}

bool TryParseDecimalDigits(QStringView Text, int &Value)
{
    // Nine digits give at most 999999999, which fits a 32-bit int.
    if (Text.isEmpty() || Text.size() > 9)
        return false;
    Value = 0;
    for (const QChar c : Text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // "407" builds up as 4, 40, 407. After a false return Value may hold a partial number:
        // "12x" leaves 12.
        Value = Value * 10 + (c.unicode() - '0');
    }
    return true;
}
