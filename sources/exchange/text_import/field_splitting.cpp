#include "sources/exchange/text_import/field_splitting.h"

namespace {

// The text inside a field enclosed in one pair of qualifiers, each doubled qualifier inside
// undoubled; blanks outside the pair are dropped. LeftOpen: the input ended inside the field,
// whose closing qualifier is then taken to stand at its end. False when the field is not so
// enclosed (it does not begin and end with a qualifier, or a lone one stands inside), and Text
// is left alone.
bool UnquoteField(QStringView Field, char16_t Qualifier, bool LeftOpen, QString &Text)
{
    while (!Field.isEmpty() && Field.front() == u' ')
        Field = Field.sliced(1);
    while (!LeftOpen && !Field.isEmpty() && Field.back() == u' ')
        Field.chop(1);
    if (Field.isEmpty() || Field.front() != Qualifier)
        return false;
    if (!LeftOpen && (Field.size() < 2 || Field.back() != Qualifier))
        return false;
    const QStringView inside = Field.sliced(1, Field.size() - (LeftOpen ? 1 : 2));
    QString unquoted;
    unquoted.reserve(inside.size());
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] == Qualifier) {
            if (i + 1 >= inside.size() || inside[i + 1] != Qualifier)
                return false;
            ++i;
        }
        unquoted.append(inside[i]);
    }
    Text = std::move(unquoted);
    return true;
}

} // namespace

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
        if (length == 0 && Splitting.TreatConsequtiveDelimitersAsOne)
            continue;
        QString field;
        if (!Splitting.UseTextQualifier ||
            !UnquoteField(QStringView(Line).sliced(start, length), qualifier, open, field))
            field = Line.mid(start, length);
        Fields.append(std::move(field));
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
