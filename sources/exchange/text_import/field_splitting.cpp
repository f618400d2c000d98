#include "sources/exchange/text_import/field_splitting.h"

void SplitDelimitedLine(const QString &Line, const TDelimitedSplitting &Splitting, QStringList &Fields)
{
    Fields.clear();
    const QChar *text = Line.constData();
    const qsizetype size = Line.size();
    const char16_t qualifier = Splitting.UseTextQualifier ? Splitting.TextQualifier.unicode() : 0;
    qsizetype pos = 0;
    while (pos < size && Fields.size() < MaxFieldsPerLine) {
        const qsizetype start = pos;
        bool open = false;
        for (; pos < size; ++pos) {
            const char16_t c = text[pos].unicode();
            if (Splitting.UseTextQualifier && c == qualifier)
                open = !open;
            else if (!open && c < 256 && Splitting.Delimiters.test(c))
                break;
        }
        const qsizetype length = pos - start;
        if (pos < size)
            ++pos;
        if (length > 0 || !Splitting.TreatConsequtiveDelimitersAsOne)
            Fields.append(Line.mid(start, length));
    }
}

void SplitFixedWidthLine(const QString &Line, const std::vector<TFixedColumn> &Widths, QStringList &Fields)
{
    Fields.clear();
    const qsizetype size = Line.size();
    qsizetype pos = 0;
    for (const TFixedColumn &width : Widths) {
        if (pos >= size || Fields.size() >= MaxFieldsPerLine)
            return;
        Fields.append(Line.mid(pos, width.WidthInChars));
        pos += width.WidthInChars;
    }
    if (pos < size && Fields.size() < MaxFieldsPerLine)
        Fields.append(Line.mid(pos));
}
