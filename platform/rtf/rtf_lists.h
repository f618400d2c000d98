#pragma once

#include <QTextListFormat>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// How the items of a list are marked.
enum class TRtfListStyle : uint8_t { None, Bullet, Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman };

// Deeper levels than RTF's nine are read as the ninth.
inline constexpr int kRtfMaxListLevel = 8;

// The list a paragraph is an item of.
struct TRtfListItem
{
    TRtfListStyle Style = TRtfListStyle::None;
    uint8_t Level = 0; // 0 the outermost
    int Override = 0;  // the \ls number of the list tables' form; 0 in a rich edit's \pn form

    bool operator==(const TRtfListItem &) const = default;
};

QTextListFormat::Style QtListStyleOf(TRtfListStyle Style);
TRtfListStyle RtfListStyleOf(QTextListFormat::Style Style);
// The style of a list level's \levelnfc number.
TRtfListStyle RtfListStyleOfLevelNumber(int Number);

// The list tables of a word processor's RTF: \listtable's lists with their levels and
// \listoverridetable's \ls numbers that paragraphs name them by.
class TRtfListTables
{
public:
    // Reading a \list group.
    void BeginList() { Pending = {}; }
    void BeginLevel() { Pending.Levels.push_back(TRtfListStyle::Decimal); }
    void SetLevelNumber(int Number);
    void SetListId(int Id) { Pending.Id = Id; }
    // False when the list had no \listid.
    bool EndList();

    // Reading a \listoverride group.
    void BeginOverride() { PendingOverride = {}; }
    void SetOverrideList(int Id) { PendingOverride.List = Id; }
    void SetOverrideNumber(int Number) { PendingOverride.Number = Number; }
    // False when the override named no list or no number.
    bool EndOverride();

    // The style of level Level of the list that \ls Override names; none when it names nothing.
    std::optional<TRtfListStyle> StyleOf(int Override, int Level) const;

private:
    struct TList
    {
        std::optional<int> Id;
        std::vector<TRtfListStyle> Levels;
    };
    struct TOverride
    {
        std::optional<int> List;
        std::optional<int> Number;
    };
    TList Pending;
    TOverride PendingOverride;
    std::map<int, std::vector<TRtfListStyle>> Lists;
    std::map<int, int> Overrides;
};
