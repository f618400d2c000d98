#include "core/format/format_settings.h"

#include <QLocale>

namespace {

// The first character of a locale's separator text (Qt gives texts; the original a character).
QChar FirstChar(const QString &text, QChar fallback) { return text.isEmpty() ? fallback : text[0]; }

// The first character of a Qt pattern that is neither a letter nor quoted: the separator the
// locale writes between the fields.
QChar SeparatorOf(const QString &pattern, QChar fallback)
{
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// A Qt date or time pattern in the original's letters: minutes are "n", the month "m" (letters
// are read in either case), am/pm is "AMPM", the separators "/" and ":"; time-zone fields are
// dropped.
QString ConvertPattern(const QString &pattern, QChar dateSeparator, QChar timeSeparator)
{
    QString result;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            result += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        const QString letters(run, c);
        switch (c.unicode()) {
        case 'm':
            result += QString(run, QLatin1Char('n'));
            break;
        case 'M':
            result += QString(run, QLatin1Char('m'));
            break;
        case 'H':
            result += QString(run, QLatin1Char('h'));
            break;
        case 'A':
        case 'a':
            result += QStringLiteral("AMPM");
            // "AP" and "ap" are one field in Qt
            if (i + run < pattern.size() && pattern[i + run].toUpper() == QLatin1Char('P'))
                ++run;
            break;
        case 't':
            // no time-zone text; drop a blank written before it as well
            if (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
            break;
        default:
            if (c == dateSeparator && !c.isLetterOrNumber())
                result += QString(run, QLatin1Char('/'));
            else if (c == timeSeparator && !c.isLetterOrNumber())
                result += QString(run, QLatin1Char(':'));
            else
                result += letters;
            break;
        }
        i += run;
    }
    return result.trimmed();
}

} // namespace

FormatSettings SystemFormatSettings()
{
    const QLocale locale = QLocale::system();
    FormatSettings settings;
    settings.DecimalSeparator = FirstChar(locale.decimalPoint(), settings.DecimalSeparator);
    settings.ThousandSeparator = FirstChar(locale.groupSeparator(), settings.ThousandSeparator);
    // Qt knows no list separator; the one the desktop uses beside a decimal comma is ";".
    settings.ListSeparator = settings.DecimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');

    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longDate = locale.dateFormat(QLocale::LongFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);
    settings.DateSeparator = SeparatorOf(shortDate, settings.DateSeparator);
    settings.TimeSeparator = SeparatorOf(shortTime, settings.TimeSeparator);
    // The long forms' own separators (a "," after the weekday, a "." before the year) are text.
    settings.ShortDateFormat = ConvertPattern(shortDate, settings.DateSeparator, QChar());
    settings.LongDateFormat = ConvertPattern(longDate, QChar(), QChar());
    settings.ShortTimeFormat = ConvertPattern(shortTime, QChar(), settings.TimeSeparator);
    settings.LongTimeFormat = ConvertPattern(longTime, QChar(), settings.TimeSeparator);
    settings.TimeAMString = locale.amText();
    settings.TimePMString = locale.pmText();

    for (int month = 1; month <= 12; ++month) {
        settings.ShortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat);
        settings.LongMonthNames[month - 1] = locale.monthName(month, QLocale::LongFormat);
    }
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day; // Qt counts Monday = 1 … Sunday = 7
        settings.ShortDayNames[day] = locale.dayName(qtDay, QLocale::ShortFormat);
        settings.LongDayNames[day] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    return settings;
}
