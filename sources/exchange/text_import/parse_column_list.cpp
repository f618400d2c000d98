/*
 * Turns the split lines of a text table into series of points. Initialize works out from the
 * column formats which columns give X and creates the table layout's series; InterpretLine then
 * reads one line from the columns' clips, X first, and buffers its points per column or, in the
 * records layout, per record name. NoteUnreadTimes looks at the same clips afterwards, so it has
 * to run before they are cleared or replaced. FlushPendingPoints ends the import by handing the
 * buffered points to their series. The reason for a failed line travels through FLineFailure,
 * which the reading methods share.
 */
#include "sources/exchange/text_import/parse_column_list.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/string_helpers.h"

#include <algorithm>

namespace {

// A cell of blanks is an empty cell, as fixed widths cut them out of aligned tables.
bool IsBlank(const QString &Clip)
{
    // Only the space character counts as blank, so a cell holding a tab is not empty; a clip of no
    // characters is.
    for (QChar c : Clip) {
        if (c != u' ')
            return false;
    }
    return true;
}

// A caption row's cell joins the series' name: one blank between the parts, none around them
// (a table written "Time, HR" gives "HR", not " HR").
QString WithCaptionPart(const QString &Caption, const QString &Clip)
{
    const QString part = Trim(Clip);
    // With one side empty the sum is simply the other side, so no blank is added. "Heart" and "
    // rate " take the path below and give "Heart rate".
    if (Caption.isEmpty() || part.isEmpty())
        return Caption + part;
    return Caption + QLatin1Char(' ') + part;
}

// The values index DateTimeComponentNames and the componentColumn array, and a loop runs from
// dtcYear to dtcSecond. A new component needs its name at the same position, and the array size
// and loop end must still cover it.
enum TDateTimeComponent : uint8_t { dtcYear, dtcMonth, dtcDay, dtcHour, dtcMinute, dtcSecond };
const char *const DateTimeComponentNames[] = {"year", "month", "day", "hour", "minute", "second"};

TSet<TDateTimeComponent> ComponentsOf(const TQyvStrToDateTime &Converter)
{
    TSet<TDateTimeComponent> components;
    const std::pair<bool, TDateTimeComponent> present[] = {
        {Converter.GetYearIsInFormat(), dtcYear},     {Converter.GetMonthIsInFormat(), dtcMonth},
        {Converter.GetDayIsInFormat(), dtcDay},       {Converter.GetHourIsInFormat(), dtcHour},
        {Converter.GetMinuteIsInFormat(), dtcMinute}, {Converter.GetSecondIsInFormat(), dtcSecond},
    };
    for (const auto &[isIn, component] : present) {
        if (isIn)
            components.Include(component);
    }
    return components;
}

// The points go to the series, and the room for their pointers is given back: left to the
// column, it would stay with the parser for as long as the wizard is open, a fifth of what the
// points themselves take.
void AppendPoints(TSerieObject &Series, std::vector<std::unique_ptr<TXYPoint>> &Points)
{
    if (!Points.empty())
        Series.GetDataSet()->AddPoints(std::move(Points));
    // Swapping with a temporary frees the capacity as well; clear() would destroy the elements but
    // keep the memory.
    std::vector<std::unique_ptr<TXYPoint>>().swap(Points);
}

} // namespace

// Walks the columns once, keeping the first column number found for each kind of X, then checks
// that at most one kind is present. Several columns may share a kind when their masks complement
// each other: "yyyy-MM-dd" in column 1 and "HH:mm" in column 2 pass as one date and time.
bool TParseColumnList::CheckXValueDefinition(TTheSerieAxisCapabilities &SerieAxisCapabilities, QString *Problem) const
{
    // A line's ordinal number can always serve as X, so this one is there even when no column
    // defines X.
    SerieAxisCapabilities = {sacOrdinal};
    const auto fail = [Problem](const QString &Why) {
        if (Problem)
            *Problem = Why;
        return false;
    };
    // The first column of each kind of X: X-Value, date or time of day, elapsed time.
    int32_t xValue = 0;
    // Column numbers start at 1, so 0 means that none was found, here and in the counters and
    // array below.
    int32_t dateTime = 0;
    int32_t elapsed = 0;
    int32_t componentColumn[dtcSecond + 1] = {};
    for (int32_t i = 0; i < ColumnsInInput(); ++i) {
        const TParseColumn &column = *Items(i);
        const int32_t number = column.GetNumber();
        if (column.GetDataFormat() == cdfXValue) {
            if (xValue)
                return fail(QStringLiteral("Columns %1 and %2 are both set to X-Value; only one column can give the "
                                           "X value.")
                                .arg(xValue)
                                .arg(number));
            xValue = number;
        } else if (column.GetDataFormat() == cdfTime) {
            // A decimal time is a plain number of days, hours or minutes. It has no mask
            // components to compare, so the converter is not asked.
            if (column.GetIsSpecialDecimalTimeFormat()) {
                elapsed = elapsed ? elapsed : number;
                continue;
            }
            // Compares this mask with the parts already claimed by earlier columns. If column 1
            // has "yyyy-MM-dd" and column 3 "yyyy-MM-dd HH:mm", the year is met first and the
            // message names columns 1 and 3.
            const TSet<TDateTimeComponent> own = ComponentsOf(column.QyvStrToDateTime());
            for (int c = dtcYear; c <= dtcSecond; ++c) {
                if (!own.Contains(static_cast<TDateTimeComponent>(c)))
                    continue;
                if (componentColumn[c])
                    return fail(QStringLiteral("The time formats of columns %1 and %2 both hold the %3; each part of "
                                               "the time can come from one column only.")
                                    .arg(componentColumn[c])
                                    .arg(number)
                                    .arg(DateTimeComponentNames[c]));
                componentColumn[c] = number;
            }
            switch (column.QyvStrToDateTime().GetFormatMaskType()) {
            case fmtDate:
            case fmtTime:
            case fmtDateTime:
                dateTime = dateTime ? dateTime : number;
                break;
            case fmtRelativeTime:
                elapsed = elapsed ? elapsed : number;
                break;
            // An invalid mask defines no kind of X.
            case fmtInvalid:
                break;
            }
        }
    }
    if (dateTime)
        SerieAxisCapabilities.Include(sac1900DateTime);
    if (elapsed)
        SerieAxisCapabilities.Include(sacElapsedTime);
    if (xValue)
        SerieAxisCapabilities.Include(sacValue);
    // Two kinds of X: named by their first columns, in column order.
    std::pair<int32_t, const char *> kinds[] = {
        {dateTime, "a date or time"}, {elapsed, "an elapsed time"}, {xValue, "an X-Value"}};
    // Kinds that were not found have number 0 and sort to the front, where find_if skips them.
    // With elapsed time in column 2 and an X-Value in column 4, two entries remain from first on
    // and the message names 2, then 4. With no kind at all, first is the end and the check passes.
    std::sort(std::begin(kinds), std::end(kinds));
    const auto *first = std::find_if(std::begin(kinds), std::end(kinds), [](const auto &k) { return k.first != 0; });
    if (std::end(kinds) - first > 1)
        return fail(QStringLiteral("Column %1 gives %2 and column %3 %4; the X value can be of one kind only.")
                        .arg(first[0].first)
                        .arg(QLatin1StringView(first[0].second))
                        .arg(first[1].first)
                        .arg(QLatin1StringView(first[1].second)));
    return true;
}

// Puts the list back to the state before any line was read, so a second import with other formats
// takes nothing over from the first. It has to be called after the formats and the column count
// are set, since both decide what is created here.
void TParseColumnList::Initialize(TFileLayout FileLayout)
{
    FXValueColumnIntegerPart = -1;
    FXValueColumnFractionPart = -1;
    ListWithSeries.clear();
    FRecordIndex.clear();
    FRecordPoints.clear();
    FUnreadTimes.clear();
    FTimeTextLeft = TTimeTextLeft();
    FTimeScales.clear();
    // The scale comes from the first time read in the column, so one left from an earlier import
    // would hide this import's first row.
    for (const auto &column : *this)
        column->ResetTimeScale();
    // Has to come before the series are created below, as GiveXCapabilities hands FCapabilities to
    // them.
    CheckXValueDefinition(FCapabilities);

    for (int32_t i = 0; i < ColumnsInInput(); ++i) {
        const TParseColumn *column = Items(i);
        const int32_t k = column->GetNumber();
        if (column->GetDataFormat() == cdfXValue ||
            (column->GetDataFormat() == cdfTime && column->GetIsSpecialDecimalTimeFormat()))
        {
            // Equal numbers tell GetXValue that this one column holds the whole X.
            FXValueColumnIntegerPart = FXValueColumnFractionPart = k;
        } else if (column->GetDataFormat() == cdfTime) {
            const TFormatMaskType type = column->QyvStrToDateTime().GetFormatMaskType();
            if (type == fmtDateTime || type == fmtRelativeTime) {
                FXValueColumnIntegerPart = FXValueColumnFractionPart = k;
            } else if (type == fmtDate) {
                // A date gives the whole days and a time of day the fraction. The order of the
                // columns does not matter: the search stops as soon as both halves are known. With
                // only one of them in the table, the other stays -1.
                FXValueColumnIntegerPart = k;
                if (FXValueColumnFractionPart != -1)
                    break;
            } else if (type == fmtTime) {
                FXValueColumnFractionPart = k;
                if (FXValueColumnIntegerPart != -1)
                    break;
            }
        }
    }

    for (const auto &column : *this) {
        column->PendingPoints().clear();
        std::unique_ptr<TSerieObject> series;
        // A column the input lacks gives no series: its format is left from a wider table.
        const bool inInput = column->GetNumber() <= ColumnsInInput();
        // Only the table layout ties a series to a column. In the records layout the names are not
        // known until lines are read, so AddToRecord creates the series then.
        if (inInput && FileLayout == flTable && column->GetDataFormat() == cdfYValue)
            series = std::make_unique<TSerie>(nullptr);
        else if (inInput && FileLayout == flTable && column->GetDataFormat() == cdfTextValue)
            series = std::make_unique<TEventSerie>(nullptr);
        if (series)
            GiveXCapabilities(*series);
        // Set for a null pointer too, so a column whose format no longer gives a series does not
        // keep the one from before.
        column->SetSeries(std::move(series));
    }
}

void TParseColumnList::GiveXCapabilities(TSerieObject &Series) const
{
    Series.GetDataSet()->SetSupportedAxisFormats_X(FCapabilities);
    Series.GetDataSet()->SetOrdinalValuesHasBeenSet(true);
}

// Ends in one of three ways: true with the value, false with Value 0 and the reason in
// FLineFailure, or EConvertError passed on after the reason was stored.
bool TParseColumnList::ReadColumnValue(int32_t ColumnNo, double &Value) const
{
    Value = 0;
    // Also catches -1, the mark for a missing X column, which GetXValue passes when the table has
    // only a date or only a time of day.
    if (ColumnNo < 1 || ColumnNo > Count()) {
        FLineFailure = QStringLiteral("column %1: the line has no such column").arg(ColumnNo);
        return false;
    }
    const TParseColumn &column = *Items(ColumnNo - 1);
    try {
        if (column.GetValue(Value))
            return true;
    } catch (const EConvertError &) {
        FLineFailure = column.FailureText();
        throw;
    }
    // GetXValue adds the two halves without looking at each result, so a half that was not read
    // has to count as 0.
    Value = 0;
    FLineFailure = column.FailureText();
    return false;
}

// Uses the line's ordinal number when no column gives X, a single column when both numbers are
// equal, and otherwise the sum of date and time. A date read as 45292 and a time read as 0.5 give
// 45292.5, noon of that day.
bool TParseColumnList::GetXValue(int32_t OrdinalNo, double &X) const
{
    if (FXValueColumnIntegerPart == -1 && FXValueColumnFractionPart == -1) {
        X = OrdinalNo;
        return true;
    }
    if (FXValueColumnIntegerPart == FXValueColumnFractionPart)
        return ReadColumnValue(FXValueColumnIntegerPart, X);
    double date = 0;
    double time = 0;
    // The time is read first and its reason put aside, because both reads write to FLineFailure.
    // Clearing it in between keeps the time's reason from passing for the date's.
    const bool timeRead = ReadColumnValue(FXValueColumnFractionPart, time);
    const QString timeFailure = FLineFailure;
    FLineFailure.clear();
    const bool dateRead = ReadColumnValue(FXValueColumnIntegerPart, date);
    X = date + time;
    // A time of day alone would land on 30 December 1899: where the table has a date column,
    // its date must be read.
    const bool read = FXValueColumnIntegerPart == -1 ? timeRead : dateRead;
    // A reason left here after a successful read would stop Fail from recording the first cell
    // that really fails later on the line.
    FLineFailure = read ? QString() : FXValueColumnIntegerPart == -1 ? timeFailure : FLineFailure;
    return read;
}

// Reads X once for the whole line and then goes through the columns in order. A cell that fails
// makes the result false but does not end the loop, so the other cells still give their points.
bool TParseColumnList::InterpretLine(TFileLayout FileLayout, TCellDataFormat RowDataFormat, int32_t OrdinalNo)
{
    const bool captionRow = RowDataFormat == cdfCaption;
    FLineFailure.clear();
    double x = 0;
    // Without X no cell can be placed, so the whole line gives no point. A caption row holds
    // names, and no X is asked of it.
    if (!captionRow && !GetXValue(OrdinalNo, x))
        return false;

    bool result = true;
    QString recordName;
    // Points of a record wait here with a flag for event text, because a caption column may stand
    // to the right of the values and the name is complete only after the loop.
    std::vector<std::pair<std::unique_ptr<TXYPoint>, bool>> record;
    for (const auto &column : *this) {
        const QString &clip = column->GetClip();
        // A blank cell is a gap: it gives neither a point nor a failure.
        if (IsBlank(clip))
            continue;
        TSerieObject *series = column->GetSeries();
        // A column that first appeared after the import began has no series.
        const bool lacksSeries = FileLayout == flTable && !series;
        switch (column->GetDataFormat()) {
        case cdfYValue: {
            if (captionRow) {
                if (series)
                    series->SetCaption(WithCaptionPart(series->GetCaption(), clip));
                else if (lacksSeries)
                    result = Fail(*column);
                break;
            }
            double value = 0;
            bool read = false;
            try {
                read = column->GetValue(value);
            } catch (const EConvertError &) {
                // Caught here so that the remaining columns are still read; an EConvertError from
                // the X columns above does leave the method.
                read = false;
            }
            if (!read || lacksSeries) {
                // An unreadable cell takes precedence over a missing series when the reason is
                // chosen.
                result = Fail(*column, !read);
                break;
            }
            auto point = std::make_unique<TXYPoint>(x, value);
            point->OrdinalNo = OrdinalNo;
            if (FileLayout == flTable)
                column->PendingPoints().push_back(std::move(point));
            else
                record.emplace_back(std::move(point), false);
            break;
        }
        case cdfCaption:
            // Several caption columns make one name: "Heart" and "rate" collect as " Heart rate",
            // and the trim after the loop removes the leading blank.
            recordName += QLatin1Char(' ') + clip;
            break;
        case cdfTextValue: {
            if (lacksSeries) {
                result = Fail(*column);
                break;
            }
            if (FileLayout == flTable && captionRow) {
                series->SetCaption(WithCaptionPart(series->GetCaption(), clip));
                break;
            }
            // An event has text and no measured value, so its points all get the same Y of 1.0.
            auto point = std::make_unique<TEventPoint>(x, 1.0);
            point->SetText(clip);
            point->OrdinalNo = OrdinalNo;
            if (FileLayout == flTable)
                column->PendingPoints().push_back(std::move(point));
            else
                record.emplace_back(std::move(point), true);
            break;
        }
        default:
            // The X columns end up here; their cells were used before the loop.
            break;
        }
    }

    if (FileLayout == flRecords) {
        // Lines whose caption cells are all blank share the empty name and so go to one common
        // series.
        const QString name = Trim(recordName);
        for (auto &[point, isEvent] : record)
            AddToRecord(name, std::move(point), isEvent);
    }
    return result;
}

bool TParseColumnList::Fail(const TParseColumn &Column, bool Unreadable) const
{
    // Only the first failure of a line is kept; InterpretLine empties the text at the start of the
    // next one.
    if (FLineFailure.isEmpty())
        FLineFailure = Unreadable ? Column.FailureText()
                                  : QStringLiteral("column %1: the preview showed no such column, so it takes no part")
                                        .arg(Column.GetNumber());
    return false;
}

// Looks the name up in FRecordIndex and creates the series on its first appearance. The index is a
// position valid in both ListWithSeries and FRecordPoints, so the two must grow together.
void TParseColumnList::AddToRecord(const QString &RecordName, std::unique_ptr<TXYPoint> Point, bool IsEvent)
{
    auto found = FRecordIndex.constFind(RecordName);
    if (found == FRecordIndex.constEnd()) {
        std::unique_ptr<TSerieObject> series;
        if (IsEvent)
            series = std::make_unique<TEventSerie>(nullptr);
        else
            series = std::make_unique<TSerie>(nullptr);
        series->SetCaption(RecordName);
        // The same X as a table of these columns gives: elapsed hours show as hours.
        GiveXCapabilities(*series);
        ListWithSeries.push_back(std::move(series));
        FRecordPoints.emplace_back();
        // Taken after the push_back, so size() - 1 is the position of the new series.
        found = FRecordIndex.insert(RecordName, ListWithSeries.size() - 1);
    }
    FRecordPoints[*found].push_back(std::move(Point));
}

// Relies on the clips and the X columns being those of the line just interpreted. Each column set
// to Time passes through three separate checks: text left unread, the clock of its offsets, and
// times not read.
void TParseColumnList::NoteUnreadTimes(int32_t Row, bool LineFailed)
{
    for (const auto &column : *this) {
        if (column->GetDataFormat() != cdfTime || column->GetIsSpecialDecimalTimeFormat() || IsBlank(column->GetClip()))
            continue;
        const int32_t number = column->GetNumber();
        const bool givesX = number == FXValueColumnIntegerPart || number == FXValueColumnFractionPart;
        if (givesX && !LineFailed && !column->GetTextLeft().isEmpty()) {
            // One counter serves all columns. The first cell replaces the whole note and sets the
            // count to 1; later cells only raise it, so the column, row and texts remain those of
            // the first.
            if (FTimeTextLeft.Count++ == 0)
                FTimeTextLeft = {number, Row, column->GetClip(), column->GetTextLeft(), 1};
        }
        // The scale is set by the column's first time read, which is on this row when it is new.
        if (givesX && column->GetTimeScale().Given &&
            std::none_of(FTimeScales.begin(), FTimeScales.end(),
                         [number](const TTimeScaleNote &Note) { return Note.Column == number; }))
            FTimeScales.push_back({number, Row, column->GetTimeScaleText(), column->GetTimeScale().Minutes});
        // Comes after the two checks above, since a column already noted as unread can still have
        // later cells to count.
        if (std::any_of(FUnreadTimes.begin(), FUnreadTimes.end(),
                        [number](const TUnreadTimeColumn &Note) { return Note.Column == number; }))
            continue;
        double value = 0;
        // Read again only on a failed line: the lines that went through read their times.
        if (!givesX || (LineFailed && !column->GetValue(value)))
            FUnreadTimes.push_back({number, Row, column->GetClip()});
    }
}

void TParseColumnList::ClearClips()
{
    // An empty clip is skipped as blank, so a shorter line does not take up fields left by the
    // line before.
    for (const auto &column : *this)
        column->SetClip(QString());
}

// Has to run once after each Initialize: it empties FRecordPoints but leaves the series in
// ListWithSeries for the caller, so the positions no longer match until Initialize clears both.
void TParseColumnList::FlushPendingPoints()
{
    for (const auto &column : *this) {
        if (column->GetSeries())
            AppendPoints(*column->GetSeries(), column->PendingPoints());
        // Also drops points of a column without a series, which AppendPoints was not called for.
        column->PendingPoints().clear();
    }
    for (size_t i = 0; i < ListWithSeries.size(); ++i)
        AppendPoints(*ListWithSeries[i], FRecordPoints[i]);
    FRecordPoints.clear();
    FRecordIndex.clear();
}
