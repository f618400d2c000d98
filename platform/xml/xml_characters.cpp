/*
 * Drops from a string the UTF-16 code units that XML 1.0 does not allow, judging surrogates by
 * their neighbours. A text with nothing to drop is returned unchanged, without building a new one.
 */
#include "platform/xml/xml_characters.h"

namespace {

// The code unit at Index is one XML 1.0 allows; a surrogate only together with its partner.
bool IsXmlCodeUnit(const QString &Text, qsizetype Index)
{
    const char16_t c = Text.at(Index).unicode();
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    if (QChar::isHighSurrogate(c))
        return Index + 1 < Text.size() && Text.at(Index + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return Index > 0 && Text.at(Index - 1).isHighSurrogate();
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

QString WithoutNonXmlCharacters(const QString &Text)
{
    qsizetype first = 0;
    while (first < Text.size() && IsXmlCodeUnit(Text, first))
        ++first;
    if (first == Text.size())
        return Text;
    QString kept = Text.left(first);
    // Neighbours are looked up in Text, not in kept, so a removal can not join two halves: in high
    // surrogate, U+0001, low surrogate all three are dropped.
    for (qsizetype i = first + 1; i < Text.size(); ++i)
        if (IsXmlCodeUnit(Text, i))
            kept += Text.at(i);
    return kept;
}
