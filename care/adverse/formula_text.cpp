/*
 * Matches operator names in place and tests whether one bracket pair spans a whole text.
 */
#include "care/adverse/formula_text.h"

bool NameAt(const QString &text, qsizetype position, const QString &name)
{
    if (position < 0 || position + name.size() > text.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (text[position + i].toLower() != name[i])
            return false;
    return true;
}

bool OuterBracketsEnclose(const QString &text)
{
    if (!text.startsWith(QLatin1Char('(')))
        return false;
    // The first return to depth 0 closes the opening bracket: in "(a)+(b)" that is index 2, not
    // the last index 6, so the answer is false.
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return i == text.size() - 1;
    }
    return false;
}
