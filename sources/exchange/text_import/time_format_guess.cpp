/*
 * Matches a text against the ISO date shape and builds the mask from the parts found; only the
 * shape counts, not whether the date exists.
 */
#include "sources/exchange/text_import/time_format_guess.h"

#include <QRegularExpression>

QString IsoTimeFormatOf(const QString &Text)
{
    static const QRegularExpression iso(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(?:([ T])\d{2}:\d{2}(:\d{2})?(Z|z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const QRegularExpressionMatch match = iso.match(Text.trimmed());
    if (!match.hasMatch())
        return {};
    QString mask = QStringLiteral("yyyy-MM-dd");
    // Group 1 is the separator, 2 the seconds, 3 the zone, so "2024-03-31T01:59Z" gives
    // "yyyy-MM-ddTHH:mmZ".
    if (match.hasCaptured(1)) {
        mask += match.captured(1) + QStringLiteral("HH:mm");
        if (match.hasCaptured(2))
            mask += QStringLiteral(":ss");
        if (match.hasCaptured(3))
            mask += u'Z';
    }
    return mask;
}
