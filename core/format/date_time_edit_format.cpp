/*
 * Translates a FormatDateTime pattern into the format language of Qt's date and time edits. The
 * builder walks the pattern once, sending fields straight to the output and collecting plain text
 * in a buffer that is written out, quoted, just before the next field or at the end. Patterns that
 * name a settings format are expanded by a recursive call into the same output. The letter rules
 * run parallel to those of TDateTimeFormatter, so a change to one usually concerns the other.
 */
#include "core/format/date_time_edit_format.h"
#include "core/format/date_time_format.h"

#include <algorithm>

namespace {

class TEditFormatBuilder
{
public:
    explicit TEditFormatBuilder(const FormatSettings &Settings) : FSettings(Settings) {}

    QString Result()
    {
        // Text after the last field is still waiting in the buffer; without this it would be lost.
        FlushLiteral();
        return FText;
    }

    void Append(const QString &Pattern, int Level)
    {
        // Levels 0 to 2 are expanded. The limit also ends the recursion when a short date format
        // contains "ddddd" and so names itself.
        if (Level > kMaxNesting)
            return;
        QChar lastLetter;
        qsizetype pos = 0;
        while (pos < Pattern.size()) {
            const QChar starter = Pattern[pos];
            QChar letter = starter.toUpper();
            qsizetype count = 1;
            if (starter.isLetter()) {
                while (pos + count < Pattern.size() && Pattern[pos + count].toUpper() == letter)
                    ++count;
                // "m" right after an hour stands for minutes.
                if (letter == QLatin1Char('M') && lastLetter == QLatin1Char('H'))
                    letter = QLatin1Char('N');
                // Remembers the translated letter, so in "h:m m" the first "m" becomes minutes and
                // the second, now following an N, a month. Separators and quoted text leave it
                // unchanged.
                lastLetter = letter;
            }
            switch (letter.unicode()) {
            case 'Y':
                AppendField(count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
                break;
            case 'M':
                // Qt tells months from minutes by case: capital M here, small m for the minutes
                // below. Runs longer than four are cut to the full month name.
                AppendField(QString(std::min<qsizetype>(count, 4), QLatin1Char('M')));
                break;
            case 'D':
                if (count <= 4)
                    AppendField(QString(count, QLatin1Char('d')));
                else
                    Append(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, Level + 1);
                break;
            case 'H':
                // Qt's small "h" turns to the 12-hour clock by itself when the format has an AM/PM
                // field, so no look-ahead is needed here.
                AppendField(QString(std::min<qsizetype>(count, 2), QLatin1Char('h')));
                break;
            case 'N':
                AppendField(QString(std::min<qsizetype>(count, 2), QLatin1Char('m')));
                break;
            case 'S':
                AppendField(QString(std::min<qsizetype>(count, 2), QLatin1Char('s')));
                break;
            case 'Z':
                AppendField(count > 1 ? QStringLiteral("zzz") : QStringLiteral("z"));
                break;
            case 'T':
                Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, Level + 1);
                break;
            case 'C':
                // The time is included even for midnight, unlike in FormatDateTime, because the
                // edit's format is fixed before its value is known.
                Append(FSettings.ShortDateFormat, Level + 1);
                AppendLiteral(QStringLiteral(" "));
                Append(FSettings.LongTimeFormat, Level + 1);
                break;
            case 'A':
                count = AmPm(Pattern, pos);
                break;
            case '/':
                AppendLiteral(FSettings.DateSeparator.isNull() ? QString() : QString(FSettings.DateSeparator));
                break;
            case ':':
                AppendLiteral(FSettings.TimeSeparator.isNull() ? QString() : QString(FSettings.TimeSeparator));
                break;
            case '\'':
            case '"': {
                const qsizetype close = Pattern.indexOf(starter, pos + 1);
                const qsizetype end = close < 0 ? Pattern.size() : close;
                AppendLiteral(Pattern.mid(pos + 1, end - pos - 1));
                // The length covers both quotes: "'at'" gives the text "at" and skips 4
                // characters. An unclosed quote runs to the end of the pattern.
                count = (close < 0 ? end : close + 1) - pos;
                break;
            }
            default:
                // Letters without a field of the edit are left out; other characters are text.
                if (!starter.isLetter())
                    AppendLiteral(QString(starter));
                break;
            }
            pos += count;
        }
    }

private:
    // The edit shows its locale's AM and PM texts, in upper or lower case as the pattern writes
    // the "a"; answers the length of the specifier.
    qsizetype AmPm(const QString &Pattern, qsizetype Pos)
    {
        for (const QLatin1StringView word :
             {QLatin1StringView("am/pm"), QLatin1StringView("a/p"), QLatin1StringView("ampm")})
            if (StartsWithIgnoringCase(Pattern, Pos, word)) {
                AppendField(Pattern[Pos] == QLatin1Char('a') ? QStringLiteral("ap") : QStringLiteral("AP"));
                return word.size();
            }
        return 1;
    }

    void AppendField(const QString &Field)
    {
        FlushLiteral();
        FText += Field;
    }

    void AppendLiteral(const QString &Text) { FLiteral += Text; }

    // The text between two fields in one pair of quotes, so that the edit reads no field in it;
    // a quote inside is written twice.
    void FlushLiteral()
    {
        if (FLiteral.isEmpty())
            return;
        // Collecting neighbouring pieces first matters, because two quoted pieces side by side,
        // 'a''b', would read as one text with a quote inside. With ":" as time separator, "'at'
        // hh:nn" comes out as 'at 'hh':'mm.
        FLiteral.replace(QLatin1Char('\''), QStringLiteral("''"));
        FText += QLatin1Char('\'') + FLiteral + QLatin1Char('\'');
        FLiteral.clear();
    }

    const FormatSettings &FSettings;
    QString FText;
    QString FLiteral;
};

} // namespace

QString DateTimeEditFormat(const QString &Pattern, const FormatSettings &Settings)
{
    TEditFormatBuilder builder(Settings);
    builder.Append(Pattern.isEmpty() ? QStringLiteral("c") : Pattern, 0);
    return builder.Result();
}
