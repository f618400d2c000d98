/*
 * Cuts texts by one-based positions, where 0 means not found.
 */
#include "core/text/text_routines.h"

#include "platform/base/string_helpers.h"

#include <QCoreApplication>
#include <algorithm>

void SplitParenthesis(const QString &text, QString &before, QString &inside)
{
    // For "Glucose (mM)" open is 9 and close is 12, which gives "Glucose " and "mM".
    const qsizetype open = Pos(QStringLiteral("("), text);
    const qsizetype close = open > 0 ? Pos(QStringLiteral(")"), text, open + 1) : 0;
    if (close == 0) {
        before = text;
        inside.clear();
        return;
    }
    before = Copy(text, 1, open - 1);
    inside = Copy(text, open + 1, close - open - 1);
}

QString TruncateWithEllipsis(const QString &text, int limit)
{
    // With limit 10, a longer text keeps 7 characters before the dots.
    if (text.size() <= limit)
        return text;
    return Copy(text, 1, std::max(limit - 3, 0)) + QCoreApplication::translate("TruncateWithEllipsis", "...");
}
