/*
 * Offers common axis intervals as texts and converts between text and days; the value is always
 * read from the text, so a new entry needs no second table.
 */
#include "shell/dialogs/quick_interval_list.h"

#include <cmath>

namespace {

constexpr double OneMillisecond = 1.0 / 86400000.0;

} // namespace

QStringList QuickIntervalTexts()
{
    return {QStringLiteral("15 min"), QStringLiteral("30 min"), QStringLiteral("1 h"),  QStringLiteral("2 h"),
            QStringLiteral("4 h"),    QStringLiteral("6 h"),    QStringLiteral("12 h"), QStringLiteral("24 h"),
            QStringLiteral("48 h"),   QStringLiteral("72 h")};
}

double QuickIntervalDays(const QString &Text)
{
    double digits = 0;
    // Characters other than digits are skipped: "15 min" gives 1, then 15, and 15 / 1440 is about
    // 0.0104 days.
    for (const QChar c : Text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = digits * 10 + (c.unicode() - '0');
    if (Text.contains(QLatin1String("min")))
        return digits / 1440;
    if (Text.contains(QLatin1Char('h')))
        return digits / 24;
    if (Text.contains(QLatin1String("day")))
        return digits;
    return 0;
}

int QuickIntervalIndexOf(const QStringList &Texts, double Days)
{
    int found = -1;
    // Compared with a tolerance because the fractions of a day are rounded; 0.25 days finds "6 h"
    // at index 5.
    for (int i = 0; i < Texts.size(); ++i)
        if (std::fabs(QuickIntervalDays(Texts[i]) - Days) < OneMillisecond)
            found = i;
    return found;
}
