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

bool InsideSquareBrackets(const QString &text, qsizetype position)
{
    bool openBefore = false;
    for (qsizetype i = position; i >= 0; --i)
        if (text[i] == QLatin1Char('[') || text[i] == QLatin1Char(']')) {
            openBefore = text[i] == QLatin1Char('[');
            break;
        }
    if (!openBefore)
        return false;
    for (qsizetype i = position; i < text.size(); ++i)
        if (text[i] == QLatin1Char('[') || text[i] == QLatin1Char(']'))
            return text[i] == QLatin1Char(']');
    return false;
}

bool OuterBracketsEnclose(const QString &text)
{
    if (!text.startsWith(QLatin1Char('(')))
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return i == text.size() - 1;
    }
    return false;
}
