/*
 * Writes a date and time as text by walking a pattern of letters. The value is split into its
 * date, time and weekday parts once, in the formatter's constructor; Append then turns one
 * specifier after another into text and calls itself for specifiers that stand for a format from
 * the settings. FormatDateTime is the entry point, and the three short functions at the end call
 * it with fixed patterns. StartsWithIgnoringCase is shared with the translation for date edits,
 * which follows the same letter rules.
 */
#include "core/format/date_time_format.h"

#include <algorithm>

namespace {

class TDateTimeFormatter
{
public:
    // The settings are kept by reference and must outlive the formatter; FormatDateTime uses it
    // only within its own call.
    TDateTimeFormatter(TDateTime value, const FormatSettings &settings)
        : FDate(DecodeDate(value)), FTime(DecodeTime(value)), FDayOfWeek(DayOfWeek(value)), FSettings(settings)
    {
    }

    QString Result() const { return FText; }

    void Append(const QString &format, int level)
    {
        // Ends the recursion when settings formats name each other in a circle; what lies deeper
        // adds no text.
        if (level > kMaxNesting)
            return;
        QChar lastToken;
        qsizetype pos = 0;
        while (pos < format.size()) {
            const QChar starter = format[pos];
            QChar token = starter.toUpper();
            if (token >= QLatin1Char('A') && token <= QLatin1Char('Z')) {
                // The last letter seen decides, whatever separators or quoted text lie between: in
                // "hh:mm" the "mm" is minutes, in "dd/mm" the month. Another letter in between, as
                // in "h s m", makes it a month again.
                if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                    token = QLatin1Char('N');
                lastToken = token;
            }
            const int count = Count(format, pos, starter);
            switch (token.unicode()) {
            case 'Y':
                pos += count;
                // One or two letters give two digits, three or more give at least four: 2005
                // becomes "05" or "2005".
                AppendNumber(count <= 2 ? FDate.Year % 100 : FDate.Year, count <= 2 ? 2 : 4);
                break;
            case 'M':
                pos += count;
                if (count <= 2)
                    AppendNumber(FDate.Month, count);
                else
                    FText += Name(count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames, FDate.Month - 1);
                break;
            case 'D':
                pos += count;
                if (count <= 2)
                    AppendNumber(FDate.Day, count);
                else if (count <= 4)
                    FText += Name(count == 3 ? FSettings.ShortDayNames : FSettings.LongDayNames, FDayOfWeek - 1);
                else
                    Append(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, level + 1);
                break;
            case 'H':
                pos += count;
                // pos must already be past this hour's letters. Otherwise the search would meet
                // the same "h" first and answer false.
                AppendNumber(Uses12HourClock(format, pos) ? Hour12() : FTime.Hour, std::min(count, 2));
                break;
            case 'N':
                pos += count;
                AppendNumber(FTime.Minute, std::min(count, 2));
                break;
            case 'S':
                pos += count;
                AppendNumber(FTime.Second, std::min(count, 2));
                break;
            case 'Z':
                pos += count;
                // The digits are a minimum width: 7 milliseconds give "7" or "007", but 123 gives
                // "123" with a single "z" as well.
                AppendNumber(FTime.MilliSecond, count > 1 ? 3 : 1);
                break;
            case 'T':
                pos += count;
                Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
                break;
            case 'C':
                pos += count;
                Append(FSettings.ShortDateFormat, level + 1);
                // The blank belongs to the time part, so a value at exactly midnight ends with the
                // date and no trailing blank.
                if (FTime.Hour != 0 || FTime.Minute != 0 || FTime.Second != 0 || FTime.MilliSecond != 0) {
                    FText += QLatin1Char(' ');
                    Append(FSettings.LongTimeFormat, level + 1);
                }
                break;
            case 'A':
                pos = AmPm(format, pos);
                break;
            case '/':
                ++pos;
                if (!FSettings.DateSeparator.isNull())
                    FText += FSettings.DateSeparator;
                break;
            case ':':
                ++pos;
                if (!FSettings.TimeSeparator.isNull())
                    FText += FSettings.TimeSeparator;
                break;
            case '\'':
            case '"': {
                const qsizetype close = format.indexOf(starter, pos + 1);
                const qsizetype end = close < 0 ? format.size() : close;
                FText += format.mid(pos + 1, end - pos - 1);
                // An unclosed quote takes the rest of the pattern as text and ends the loop.
                pos = close < 0 ? end : close + 1;
                break;
            }
            default:
                // An unknown letter is copied one character at a time, in its original case, even
                // if it repeats.
                FText += starter;
                ++pos;
                break;
            }
        }
    }

private:
    // How many times the letter at pos repeats (any case); 1 for anything that is no letter.
    static int Count(const QString &format, qsizetype pos, QChar starter)
    {
        if (!starter.isLetter())
            return 1;
        qsizetype end = pos + 1;
        while (end < format.size() && format[end].toUpper() == starter.toUpper())
            ++end;
        return static_cast<int>(end - pos);
    }

    // Whether an am/pm specifier follows before the next hour, outside quotes.
    static bool Uses12HourClock(const QString &format, qsizetype pos)
    {
        // Only the text of the current level is searched, so an am/pm specifier in an outer
        // pattern does not affect an hour inside a settings format. The first unquoted "a" settles
        // the answer: if it starts no specifier, the hour stays on the 24-hour clock.
        QChar quote;
        for (; pos < format.size(); ++pos) {
            const QChar c = format[pos];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
                return StartsWithIgnoringCase(format, pos, QLatin1StringView("am/pm")) ||
                       StartsWithIgnoringCase(format, pos, QLatin1StringView("a/p")) ||
                       StartsWithIgnoringCase(format, pos, QLatin1StringView("ampm"));
            } else if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
                return false;
            }
        }
        return false;
    }

    int Hour12() const
    {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (FTime.Hour == 0)
            return 12;
        return FTime.Hour > 12 ? FTime.Hour - 12 : FTime.Hour;
    }

    // "am/pm" and "a/p" copy their letters as the pattern writes them; "ampm" takes the settings'
    // texts; any other "a" stands for itself.
    qsizetype AmPm(const QString &format, qsizetype pos)
    {
        // Noon counts as pm. The return value is the position after the specifier, not its length:
        // at 15:00 "am/pm" adds the two letters found 3 places on and moves pos by 5.
        const bool pm = FTime.Hour >= 12;
        if (StartsWithIgnoringCase(format, pos, QLatin1StringView("am/pm"))) {
            FText += format.mid(pm ? pos + 3 : pos, 2);
            return pos + 5;
        }
        if (StartsWithIgnoringCase(format, pos, QLatin1StringView("a/p"))) {
            FText += format[pm ? pos + 2 : pos];
            return pos + 3;
        }
        if (StartsWithIgnoringCase(format, pos, QLatin1StringView("ampm"))) {
            FText += pm ? FSettings.TimePMString : FSettings.TimeAMString;
            return pos + 4;
        }
        FText += format[pos];
        return pos + 1;
    }

    void AppendNumber(int value, int digits)
    {
        // Padding adds zeros but cuts nothing off, so a value wider than digits is shown whole.
        FText += QString::number(value).rightJustified(digits, QLatin1Char('0'));
    }

    static QString Name(const QStringList &names, int index)
    {
        // A settings list with too few names gives an empty text instead of an access past its
        // end.
        return index >= 0 && index < names.size() ? names[index] : QString();
    }

    TDateParts FDate;
    TTimeParts FTime;
    int FDayOfWeek;
    const FormatSettings &FSettings;
    QString FText;
};

} // namespace

bool StartsWithIgnoringCase(const QString &Text, qsizetype Pos, QLatin1StringView Word)
{
    // Near the end of Text the piece taken is shorter than Word and compares unequal, so callers
    // need no length check.
    return Text.mid(Pos, Word.size()).compare(Word, Qt::CaseInsensitive) == 0;
}

QString FormatDateTime(const QString &format, TDateTime value, const FormatSettings &settings)
{
    TDateTimeFormatter formatter(value, settings);
    formatter.Append(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return formatter.Result();
}

QString DateToStr(TDateTime value, const FormatSettings &settings)
{
    // Five "d" lead to the settings' short date format, which is expanded at level 1 and may
    // itself name one more format.
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(TDateTime value, const FormatSettings &settings)
{
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value, const FormatSettings &settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}
