/*
 * Converts "text|patterns" pairs into the filter string of Qt's dialogs. QtFileFilter walks the
 * split parts two at a time, cleans the text, expands the patterns and joins the results with
 * ";;".
 */
#include "shell/services/file_filter.h"

#include <QStringList>

namespace {

QString PatternsOfPair(const QString &Patterns)
{
    // "*.Txt; *.csv" becomes "*.Txt *.TXT *.txt *.csv *.CSV": a case variant equal to one already
    // listed is dropped.
    QStringList all;
    for (const QString &pattern : Patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        for (const QString &variant : {trimmed, trimmed.toUpper(), trimmed.toLower()})
            if (!variant.isEmpty() && !all.contains(variant))
                all << variant;
    }
    return all.join(QLatin1Char(' '));
}

// The text without a parenthesised list of patterns at its end.
QString TextWithoutPatterns(const QString &Text)
{
    const QString trimmed = Text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    // A parenthesis at position 0 is kept, or the text would end up empty.
    if (open > 0 && trimmed.endsWith(QLatin1Char(')')))
        return trimmed.left(open).trimmed();
    return trimmed;
}

} // namespace

QString QtFileFilter(const QString &Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList lines;
    // A last text without a patterns part is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = PatternsOfPair(parts[i + 1]);
        if (patterns.isEmpty())
            continue;
        // Both arguments go into one arg call, so a "%2" inside the text is not replaced.
        lines << QStringLiteral("%1 (%2)").arg(TextWithoutPatterns(parts[i]), patterns);
    }
    return lines.join(QStringLiteral(";;"));
}
