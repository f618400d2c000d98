/*
 * Builds an HTML table from tabbed text in two passes over the lines. The first finds the widest
 * row, the second writes the rows, because a rule has to know how many columns it spans.
 */
#include "shell/services/tabbed_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

bool IsRule(const QString &Line)
{
    // all_of is true for an empty range, so without the first test an empty line would become a
    // rule.
    return !Line.isEmpty() && std::all_of(Line.cbegin(), Line.cend(), [](QChar c) { return c == u'-'; });
}

} // namespace

QString TabbedTextAsHtmlTable(const QString &Text)
{
    // "\r\n" comes first in the pattern so that the pair counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    static const QRegularExpression tabRun(QStringLiteral("\t+"));
    QStringList lines = Text.split(lineBreak);
    // The break that ends the last line starts no row of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // "A\tB\t\tC" counts as 3 columns, since the double tab is one step.
    qsizetype columns = 1;
    for (const QString &line : lines)
        columns = std::max(columns, line.split(tabRun).size());

    QString html = QStringLiteral("<table cellspacing=\"10\" cellpadding=\"0\">");
    for (const QString &line : lines) {
        html += QStringLiteral("<tr>");
        if (IsRule(line.trimmed())) {
            html += QStringLiteral("<td colspan=\"%1\"><hr/></td>").arg(columns);
        } else {
            // A line that starts with a tab yields an empty first cell, which keeps its other
            // cells in their columns. Escaping makes "<" in a message show as a character.
            for (const QString &cell : line.split(tabRun))
                html += QStringLiteral("<td style=\"white-space:pre\">") + cell.trimmed().toHtmlEscaped() +
                        QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}
