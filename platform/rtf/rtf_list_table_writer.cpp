/*
 * Numbers the lists of a document for RTF's list tables and writes those tables. Place puts an
 * item's list into a family, which becomes one list of the tables, and Tables writes each family
 * under the number Place gave out, so the items have to be placed before Tables is called.
 * FCurrent remembers the family of the last item placed, which is why document order matters.
 */
#include "platform/rtf/rtf_list_table_writer.h"

#include <QTextBlock>
#include <QTextList>
#include <algorithm>

namespace {

// \levelnfc: how a level numbers its items.
int LevelNumber(TRtfListStyle Style)
{
    switch (Style) {
    case TRtfListStyle::UpperRoman:
        return 1;
    case TRtfListStyle::LowerRoman:
        return 2;
    case TRtfListStyle::UpperLetter:
        return 3;
    case TRtfListStyle::LowerLetter:
        return 4;
    case TRtfListStyle::Bullet:
        return 23;
    default:
        return 0;
    }
}

// A level of a list: its number (the level's own counter followed by a full stop) or a
// bullet (Windows-1252's), indented a half inch a level with the number hanging in front.
QByteArray LevelGroup(TRtfListStyle Style, int Level)
{
    const QByteArray number = QByteArray::number(LevelNumber(Style));
    QByteArray group = "{\\listlevel\\levelnfc" + number + "\\levelnfcn" + number +
                       "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
    // The text opens with its length: 1 for the bullet, 2 for the counter and its full stop. The
    // level number stands where the counter goes.
    if (Style == TRtfListStyle::Bullet)
        group += "{\\leveltext\\'01\\'95;}{\\levelnumbers;}";
    else
        group += "{\\leveltext\\'02\\'0" + QByteArray::number(Level) + ".;}{\\levelnumbers\\'01;}";
    // Level 1 gives 1440 twips, with the number starting at 1440 - 360 = 1080.
    const QByteArray indent = QByteArray::number(720 * (Level + 1));
    return group + "\\fi-360\\li" + indent + "\\lin" + indent + "}";
}

} // namespace

TRtfListPlace TRtfListTableWriter::Place(const QTextBlock &Block)
{
    const QTextList *list = Block.textList();
    const int level = std::clamp(list->format().indent() - 1, 0, kRtfMaxListLevel);
    if (const auto known = FFamilyOf.find(list); known != FFamilyOf.end()) {
        // Back at an outer item, its family is current again, so lists nested after it can join
        // it.
        FCurrent = known->second;
        return {FCurrent + 1, level};
    }
    const TRtfListStyle style = RtfListStyleOf(list->format().style());
    const auto joins = [&](const TFamily &Family) {
        const TRtfListStyle had = Family.Styles[static_cast<size_t>(level)];
        // An outer list has to be there already, so a new list at level 0 starts a family each
        // time. Under a numbered list at level 0, a lettered list at level 1 joins; a bulleted one
        // after it at level 1 does not.
        return Family.LowestLevel < level && (had == TRtfListStyle::None || had == style);
    };
    if (FCurrent < 0 || !joins(FFamilies[static_cast<size_t>(FCurrent)])) {
        FFamilies.emplace_back();
        FCurrent = static_cast<int>(FFamilies.size()) - 1;
    }
    TFamily &family = FFamilies[static_cast<size_t>(FCurrent)];
    family.Styles[static_cast<size_t>(level)] = style;
    family.LowestLevel = std::min(family.LowestLevel, level);
    FFamilyOf.emplace(list, FCurrent);
    return {FCurrent + 1, level};
}

QByteArray TRtfListTableWriter::Tables() const
{
    if (FFamilies.empty())
        return {};
    QByteArray lists = "{\\*\\listtable";
    QByteArray overrides = "{\\*\\listoverridetable";
    for (size_t i = 0; i < FFamilies.size(); ++i) {
        const QByteArray id = QByteArray::number(static_cast<qsizetype>(i + 1));
        lists += "{\\list\\listtemplateid" + id;
        for (int level = 0; level <= kRtfMaxListLevel; ++level) {
            const TRtfListStyle style = FFamilies[i].Styles[static_cast<size_t>(level)];
            // Levels without a list are written as decimal, so each list has all its levels.
            lists += LevelGroup(style == TRtfListStyle::None ? TRtfListStyle::Decimal : style, level);
        }
        lists += "{\\listname ;}\\listid" + id + "}";
        overrides += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}";
    }
    return lists + "}\n" + overrides + "}\n";
}
