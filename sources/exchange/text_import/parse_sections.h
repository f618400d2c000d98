#pragma once

#include "core/format/format_settings.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/series/serie_object.h"
#include "platform/base/tobject.h"
#include "sources/exchange/text_import/cell_data_format.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// What a column or a row of a text table is imported as. Number counts from 1.
class TParseSection : public TPersistent
{
public:
    explicit TParseSection(QChar SystemDecimalSeparator) : FUsedDecimalSeparator(SystemDecimalSeparator) {}
    QString ClassName() const override { return QStringLiteral("TParseSection"); }

    TCellDataFormat GetDataFormat() const { return FDataFormat; }
    void SetDataFormat(TCellDataFormat Value) { FDataFormat = Value; }
    const QString &GetFormatString() const { return FFormatString; }
    virtual void SetFormatString(const QString &Value) { FFormatString = Value; }
    int32_t GetNumber() const { return FNumber; }
    void SetNumber(int32_t Value) { FNumber = Value; }
    QChar GetUsedDecimalSeparator() const { return FUsedDecimalSeparator; }
    void SetUsedDecimalSeparator(QChar Value) { FUsedDecimalSeparator = Value; }

private:
    TCellDataFormat FDataFormat = cdfSkip;
    QString FFormatString;
    int32_t FNumber = 0;
    QChar FUsedDecimalSeparator;
};

// A row whose format differs from the default of its layout.
class TParseRow : public TParseSection
{
public:
    using TParseSection::TParseSection;
    QString ClassName() const override { return QStringLiteral("TParseRow"); }
};

class TParseColumn : public TParseSection
{
public:
    // Settings: the number and date settings of the import; the column keeps its own decimal
    // separator beside them.
    explicit TParseColumn(const FormatSettings &Settings);
    ~TParseColumn() override;
    QString ClassName() const override { return QStringLiteral("TParseColumn"); }

    // Also the mask of the column's converter.
    void SetFormatString(const QString &Value) override;
    TQyvStrToDateTime &QyvStrToDateTime() const { return *FQyvStrToDateTime; }

    TDecimalTimeTypes GetDecimalTimeType() const { return FDecimalTimeType; }
    void SetDecimalTimeType(TDecimalTimeTypes Value) { FDecimalTimeType = Value; }
    // A cdfTime column holding elapsed time as a decimal number in DecimalTimeType units.
    bool GetIsSpecialDecimalTimeFormat() const { return FIsSpecialDecimalTimeFormat; }
    void SetIsSpecialDecimalTimeFormat(bool Value) { FIsSpecialDecimalTimeFormat = Value; }

    // The column's text in the line being interpreted.
    const QString &GetClip() const { return FClip; }
    void SetClip(const QString &Value)
    {
        FClip = Value;
        FTextLeft.clear();
    }

    // The series this column fills during an import in the table layout; the import hands it
    // over at its end.
    TSerieObject *GetSeries() const { return FSeries.get(); }
    void SetSeries(std::unique_ptr<TSerieObject> Value) { FSeries = std::move(Value); }
    std::unique_ptr<TSerieObject> TakeSeries() { return std::move(FSeries); }

    // The number and date settings of this column's conversions: the import's, with this
    // column's decimal separator.
    const FormatSettings &NumberSettings() const;

    // The value of Clip by the column's format: a decimal time in days, a time by the mask, a
    // number with the column's decimal separator. False for the other formats and for a time
    // that does not fit the mask; a number that does not convert raises EConvertError.
    bool GetValue(double &Value) const;
    // What the mask left unread of Clip in the last conversion of a time by its mask (empty for
    // any other).
    const QString &GetTextLeft() const { return FTextLeft; }
    // Why Clip gave no value, for the user: the cell and what it was expected to be.
    QString FailureText() const;

    // The clock the column's times are given on: the offset from UTC of the first time read
    // since ResetTimeScale (none: the clock as written). Times with offsets are moved to that
    // clock, so a clock change neither adds nor repeats an hour; a time with an offset in a
    // column whose first time had none, or the reverse, gives no value.
    const TUtcOffset &GetTimeScale() const { return FTimeScale; }
    // The text of the column's first time read, which set the scale.
    const QString &GetTimeScaleText() const { return FTimeScaleText; }
    void ResetTimeScale();

    // The points read for Series, added to it in one go at the end of the import.
    std::vector<std::unique_ptr<TXYPoint>> &PendingPoints() { return FPendingPoints; }

private:
    // Puts a time read by the mask on the column's clock; false where its offset differs in kind.
    bool OnTimeScale(double &Value, const TUtcOffset &Offset) const;

    mutable FormatSettings FNumberSettings;
    std::unique_ptr<TQyvStrToDateTime> FQyvStrToDateTime;
    TDecimalTimeTypes FDecimalTimeType = dtDays;
    bool FIsSpecialDecimalTimeFormat = false;
    QString FClip;
    mutable QString FTextLeft;
    mutable TUtcOffset FTimeScale;
    mutable QString FTimeScaleText;
    mutable bool FTimeScaleSet = false;
    // The last time read had an offset where the scale has none, or the reverse.
    mutable bool FOffsetDiffers = false;
    std::unique_ptr<TSerieObject> FSeries;
    std::vector<std::unique_ptr<TXYPoint>> FPendingPoints;
};

// Owned sections in a row; positions count from 0.
template <class T>
class TParseSectionList
{
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    T *Items(int32_t Index) const { return FItems[static_cast<size_t>(Index)].get(); }
    T &Add(std::unique_ptr<T> Item) { return *FItems.emplace_back(std::move(Item)); }
    void Delete(int32_t Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }
    // By number, ascending.
    void Sort()
    {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [](const auto &a, const auto &b) { return a->GetNumber() < b->GetNumber(); });
    }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

using TParseRowList = TParseSectionList<TParseRow>;

// The width of one fixed-width column in characters.
struct TFixedColumn
{
    uint16_t WidthInChars = 0;
    bool operator==(const TFixedColumn &) const = default;
};
