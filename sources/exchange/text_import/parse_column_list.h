#pragma once

#include "core/series/serie_axis_capabilities.h"
#include "sources/exchange/text_import/parse_sections.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// A column whose times carry offsets from UTC: the clock they are shown on, that of the first
// row, and that row.
struct TTimeScaleNote
{
    int32_t Column = 0;
    int32_t Row = 0;
    QString Text;
    int32_t Minutes = 0;
};

// A column set to Time whose text was not read, and the first row where that happened.
struct TUnreadTimeColumn
{
    int32_t Column = 0;
    int32_t Row = 0;
    QString Text;
};

// The cells whose time format left text unread (the time of day after a date-only mask, say):
// the first of them and how many there were; Count 0 for none.
struct TTimeTextLeft
{
    int32_t Column = 0;
    int32_t Row = 0;
    QString Text;
    QString Left;
    int64_t Count = 0;
};

// The columns of a text table. Column k is the item at position k - 1 and has number k: columns
// are only ever added or removed at the end.
class TParseColumnList : public TParseSectionList<TParseColumn>
{
public:
    // 1-based numbers of the columns that give a line's X value; -1 for none. When they are
    // equal, that column holds the whole X; otherwise X is a date plus a time of day.
    int32_t GetXValueColumnIntegerPart() const { return FXValueColumnIntegerPart; }
    int32_t GetXValueColumnFractionPart() const { return FXValueColumnFractionPart; }

    // Records layout: the series built so far, in order of first appearance.
    std::vector<std::unique_ptr<TSerieObject>> ListWithSeries;

    // Whether the formats of the columns the input has define X in at most one way;
    // SerieAxisCapabilities gets {sacOrdinal} and the kind of X they define. When not, Problem
    // (when given) gets a sentence saying why.
    bool CheckXValueDefinition(TTheSerieAxisCapabilities &SerieAxisCapabilities, QString *Problem = nullptr) const;
    // Before an import: finds the X columns and, in the table layout, gives every value and
    // event-text column a new series; a column beyond those the input has takes no part.
    void Initialize(TFileLayout FileLayout);
    // How many fields the widest line of the input has, as the last preview found (the stored
    // formats may name more columns, from an earlier table); all columns count until a preview.
    void SetColumnsInInput(int32_t Value) { FColumnsInInput = Value; }
    int32_t ColumnsInInput() const { return std::min(Count(), FColumnsInInput); }
    // The last preview found no field at all (an empty file, say).
    bool InputHasNoField() const { return FColumnsInInput == 0; }
    // The line's fields are in the Clips. False when the X or a value could not be read; the
    // points that could be read are kept. A number in an X column that does not convert raises
    // EConvertError.
    bool InterpretLine(TFileLayout FileLayout, TCellDataFormat RowDataFormat, int32_t OrdinalNo);
    // Why the last line interpreted failed (its first cell that failed), empty when it did not.
    const QString &LineFailure() const { return FLineFailure; }
    void ClearClips();
    // After a line of Row was interpreted (LineFailed: it failed or raised): every column set to
    // Time with a mask whose text on the line was not read is noted once, at its first such
    // row. A column whose mask is missing or invalid gives no X at all, so its first non-blank
    // text is noted whether the line failed or not.
    // A time read by its mask that left text after the last token is counted, the first such
    // cell kept.
    void NoteUnreadTimes(int32_t Row, bool LineFailed);
    // The notes since the import began, in the order of the columns' first failures.
    const std::vector<TUnreadTimeColumn> &UnreadTimeColumns() const { return FUnreadTimes; }
    const TTimeTextLeft &TimeTextLeft() const { return FTimeTextLeft; }
    // The X columns whose times carry offsets, noted by NoteUnreadTimes at their first row.
    const std::vector<TTimeScaleNote> &TimeScales() const { return FTimeScales; }
    // Adds the points read to their series; after the import.
    void FlushPendingPoints();

private:
    // The kind of X the formats define, and X by the line's ordinal number all the same.
    void GiveXCapabilities(TSerieObject &Series) const;
    bool ReadColumnValue(int32_t ColumnNo, double &Value) const;
    bool GetXValue(int32_t OrdinalNo, double &X) const;
    void AddToRecord(const QString &RecordName, std::unique_ptr<TXYPoint> Point, bool IsEvent);
    // Notes the column as the line's first failure (Unreadable: its cell is no value; else it
    // has no series); false.
    bool Fail(const TParseColumn &Column, bool Unreadable = false) const;

    int32_t FXValueColumnIntegerPart = -1;
    int32_t FXValueColumnFractionPart = -1;
    int32_t FColumnsInInput = std::numeric_limits<int32_t>::max();
    // From the formats when the import began.
    TTheSerieAxisCapabilities FCapabilities{sacOrdinal};
    // Records layout: the position in ListWithSeries of each name, and the points read for each.
    QHash<QString, size_t> FRecordIndex;
    std::vector<std::vector<std::unique_ptr<TXYPoint>>> FRecordPoints;
    std::vector<TUnreadTimeColumn> FUnreadTimes;
    TTimeTextLeft FTimeTextLeft;
    std::vector<TTimeScaleNote> FTimeScales;
    // Written by the const reads of a line's cells.
    mutable QString FLineFailure;
};
