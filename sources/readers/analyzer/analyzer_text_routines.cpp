/*
 * Small text helpers that cut and trim header lines.
 */
#include "sources/readers/analyzer/analyzer_text_routines.h"

// Without a colon indexOf gives -1, so the cut starts at 0.
QString TextAfterColon(const QString &Text) { return TrimBlanks(Text.mid(Text.indexOf(u':') + 1)); }

QString TrimBlanks(const QString &Text)
{
    qsizetype first = 0;
    qsizetype last = Text.size();
    while (first < last && (Text[first] == u' ' || Text[first] == u'\t'))
        ++first;
    while (last > first && (Text[last - 1] == u' ' || Text[last - 1] == u'\t'))
        --last;
    return Text.mid(first, last - first);
}
