#pragma once

#include "platform/rtf/rtf_lists.h"

#include <QByteArray>
#include <array>
#include <unordered_map>
#include <vector>

class QTextBlock;
class QTextList;

// Where a list item stands in a word processor's list tables: the \ls number of its list and
// its level (\ilvl), 0 the outermost.
struct TRtfListPlace
{
    int Override = 0;
    int Level = 0;
};

// The lists of a document as a word processor's RTF writes them. A list and the lists nested in
// it form one list of the tables, each at its own level, so that readers number the outer list
// on after a nested one and start a nested one anew under each outer item. A nested list whose
// marks differ from those of an earlier list at its level starts a list of its own.
class TRtfListTableWriter
{
public:
    // The place of Block, an item of a list; blocks are to be asked in document order.
    TRtfListPlace Place(const QTextBlock &Block);
    // The \listtable and \listoverridetable groups of the lists placed; empty without any.
    QByteArray Tables() const;

private:
    struct TFamily
    {
        std::array<TRtfListStyle, kRtfMaxListLevel + 1> Styles{};
        int LowestLevel = kRtfMaxListLevel + 1;
    };
    std::vector<TFamily> FFamilies;
    std::unordered_map<const QTextList *, int> FFamilyOf;
    int FCurrent = -1;
};
