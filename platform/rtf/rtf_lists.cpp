/*
 * Translates list styles between RTF numbers, the reader's own enum and Qt, and keeps the lists
 * and overrides read from the list tables. Each is gathered in a pending record that its Begin
 * call resets and its End call stores only if the needed ids were given, so the setters belong
 * between the two. StyleOf follows an override number to a list id and on to a level, and finds
 * only what has been stored by then.
 */
#include "platform/rtf/rtf_lists.h"

#include <algorithm>

QTextListFormat::Style QtListStyleOf(TRtfListStyle Style)
{
    switch (Style) {
    case TRtfListStyle::Decimal:
        return QTextListFormat::ListDecimal;
    case TRtfListStyle::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case TRtfListStyle::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case TRtfListStyle::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case TRtfListStyle::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    case TRtfListStyle::None:
    case TRtfListStyle::Bullet:
        break;
    }
    return QTextListFormat::ListDisc;
}

TRtfListStyle RtfListStyleOf(QTextListFormat::Style Style)
{
    switch (Style) {
    case QTextListFormat::ListDecimal:
        return TRtfListStyle::Decimal;
    case QTextListFormat::ListLowerAlpha:
        return TRtfListStyle::LowerLetter;
    case QTextListFormat::ListUpperAlpha:
        return TRtfListStyle::UpperLetter;
    case QTextListFormat::ListLowerRoman:
        return TRtfListStyle::LowerRoman;
    case QTextListFormat::ListUpperRoman:
        return TRtfListStyle::UpperRoman;
    // Circles and squares end here too, so going back through QtListStyleOf turns them into discs.
    default:
        return TRtfListStyle::Bullet;
    }
}

TRtfListStyle RtfListStyleOfLevelNumber(int Number)
{
    switch (Number) {
    case 0:
        return TRtfListStyle::Decimal;
    case 1:
        return TRtfListStyle::UpperRoman;
    case 2:
        return TRtfListStyle::LowerRoman;
    case 3:
        return TRtfListStyle::UpperLetter;
    case 4:
        return TRtfListStyle::LowerLetter;
    case 23:
    case 255: // no number: shown as a plain bullet list rather than lose the list
        return TRtfListStyle::Bullet;
    default: // ordinals, cardinals and the East Asian numbers
        return TRtfListStyle::Decimal;
    }
}

void TRtfListTables::SetLevelNumber(int Number)
{
    // Replaces the decimal default that BeginLevel pushed; with no level begun there is nothing to
    // set.
    if (!Pending.Levels.empty())
        Pending.Levels.back() = RtfListStyleOfLevelNumber(Number);
}

bool TRtfListTables::EndList()
{
    if (!Pending.Id)
        return false;
    // A later list with the same id replaces the earlier one.
    Lists[*Pending.Id] = std::move(Pending.Levels);
    return true;
}

bool TRtfListTables::EndOverride()
{
    if (!PendingOverride.List || !PendingOverride.Number)
        return false;
    Overrides[*PendingOverride.Number] = *PendingOverride.List;
    return true;
}

std::optional<TRtfListStyle> TRtfListTables::StyleOf(int Override, int Level) const
{
    const auto override = Overrides.find(Override);
    if (override == Overrides.end())
        return std::nullopt;
    const auto list = Lists.find(override->second);
    if (list == Lists.end())
        return std::nullopt;
    // Without this case the upper bound of the clamp below would be -1.
    if (list->second.empty())
        return TRtfListStyle::Bullet;
    // A level past the list's last takes the last one's style: level 5 of a one-level list reads
    // index 0.
    return list->second[static_cast<size_t>(std::clamp<int>(Level, 0, static_cast<int>(list->second.size()) - 1))];
}
