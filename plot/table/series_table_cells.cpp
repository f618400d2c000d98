/*
 * Turns a row and column number into a caption, an X text or a series value, parses typed X texts
 * back to numbers and finds the row for an X. GetCellValue answers captions and X texts itself and
 * hands value columns to CellValueOf, which looks up the series' cell in the row and asks the
 * series for the value. Results are placed in the shared CurrentString and CurrentDouble and
 * returned as pointers to them, so the next call may overwrite what an earlier pointer shows.
 */
#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/locale_date_time.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/format/sysutils_format.h"
#include "core/series/serie.h"
#include "core/series/x_value_text.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/ui_services.h"
#include "plot/table/series_table.h"

#include <cmath>
#include <typeinfo>

TSerieObject *TSeriesTable::GetSeriesForColumn(int32_t ColumnNo) const
{
    if (ColumnNo <= 0 || ColumnNo >= GetNoOfColumns())
        return nullptr;
    return FColumns[static_cast<size_t>(ColumnNo)].Series;
}

const TTableRow *TSeriesTable::GetTableRow(int32_t RowNo) const
{
    // Row 0, the captions, has no TTableRow and gives nullptr like a row past the end. The pointer
    // leads into FTable, so it must not be kept across inserting or erasing rows.
    if (RowNo < 1 || RowNo > RowCount())
        return nullptr;
    return &FTable[static_cast<size_t>(RowNo - 1)];
}

int32_t TSeriesTable::GetNoOfColumnsForSeries(const TSerieObject *ASeries) const
{
    return ASeries ? ASeries->GetNoOfColumnsForSeries(FDetails) : 0;
}

TPointerDataType TSeriesTable::GetCellValueType(int32_t RowNo, int32_t ColumnNo) const
{
    if (ColumnNo < 0 || ColumnNo >= GetNoOfColumns())
        return pdtNoData;
    const TTableColumn &column = FColumns[static_cast<size_t>(ColumnNo)];
    // The type depends on the column alone. RowNo is not checked against the rows, and an empty
    // cell still gets its column's type; only GetCellValue tells that it is empty.
    if (RowNo == 0 || ColumnNo == 0 || column.Series == nullptr)
        return pdtString;
    switch (column.Series->GetCellValueType(column.ColumnNoInSeries)) {
    case cvtString:
        return pdtString;
    case cvtDouble:
        return pdtDouble;
    case cvtNoData:
        break;
    }
    return pdtNoData;
}

QString TSeriesTable::XText(double X, const FormatSettings &Settings) const
{
    return XValueText(X, FXFormat, FRelTimeUnitMajor, Settings);
}

double TSeriesTable::ParseX(const QString &Text) const
{
    switch (FXFormat) {
    case sac1900DateTime:
        // The X texts the table shows read back, month names and blank separators included.
        return LocaleStrToDateTime(Text, FFormatSettings, {.TimeAlone = true, .WrittenDates = true});
    case sacValue:
        return StrToFloat(Text, FFormatSettings);
    case sacOrdinal:
        return StrToInt(Text);
    case sacElapsedTime:
        break;
    }
    // A leading "-" negates the whole value, whatever the layout's fields allow.
    QString text = Text.trimmed();
    // "-1:30" is converted as "1:30" and the result negated. A lone "-" leaves an empty text,
    // which is refused below.
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    double value = 0;
    bool converted = false;
    try {
        converted = !text.isEmpty() && FQyvStrToDateTime->ConvertStringToDateTime(text, value);
    } catch (const EConvertError &) {
        converted = false;
    }
    if (!converted)
        throw Exception(QStringLiteral("Exception: Bad elapsed time"));
    return negative ? -value : value;
}

bool TSeriesTable::CheckCellValue(int32_t Row, int32_t ColumnNo, const QString &NewCellValue) const
{
    // Captions and value columns pass unchecked; only column 0 has to parse.
    if (Row < 1 || ColumnNo != 0)
        return true;
    try {
        ParseX(NewCellValue);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

bool TSeriesTable::InterpolatedValue(const TSerieObject &Series, double X, double &Value) const
{
    TXYPoint *start = nullptr;
    TXYPoint *end = nullptr;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    Series.GetSurroundingPoints(X, start, end, startIndex, endIndex);
    // There is no extrapolation: an X before the first or after the last point stays without a
    // value.
    if (start == nullptr || end == nullptr)
        return false;
    const double x0 = Series.FilterXValueToPresentView(*start);
    const double y0 = Series.FilterYValueToPresentView(*start);
    const double x1 = Series.FilterXValueToPresentView(*end);
    const double y1 = Series.FilterYValueToPresentView(*end);
    // With shown points (2, 10) and (4, 20), X = 3 gives 10 + 10 * 1 / 2 = 15. Two points at the
    // same X would divide by zero, so the first one's Y is taken.
    Value = x1 == x0 ? y0 : y0 + (y1 - y0) * (X - x0) / (x1 - x0);
    return true;
}

const void *TSeriesTable::GetCellValue(int32_t RowNo, int32_t ColumnNo)
{
    if (ColumnNo < 0 || ColumnNo >= GetNoOfColumns())
        return nullptr;
    const TTableColumn &column = FColumns[static_cast<size_t>(ColumnNo)];
    if (RowNo == 0) {
        CurrentString = column.Series ? column.Series->GetCellCaption(column.ColumnNoInSeries) : XColumnCaption;
        return &CurrentString;
    }
    const TTableRow *row = GetTableRow(RowNo);
    if (row == nullptr)
        return nullptr;
    if (column.Series == nullptr) {
        CurrentString = XText(row->XValue, *FCellSettings);
        return &CurrentString;
    }
    return CellValueOf(row->XValue, row->PointsList(), ColumnNo);
}

const void *TSeriesTable::CellValueOf(double X, std::span<const TSinglePoint> Cells, int32_t ColumnNo)
{
    if (ColumnNo <= 0 || ColumnNo >= GetNoOfColumns())
        return nullptr;
    const TTableColumn &column = FColumns[static_cast<size_t>(ColumnNo)];
    const TSinglePoint *cell = FindCell(Cells, column.Series);
    if (cell == nullptr) {
        // Only the first value column is interpolated, and only for a plain TSerie: the typeid
        // comparison leaves out classes derived from it. InterpolatedValue writes straight into
        // CurrentDouble.
        if (FInterpolate && column.ColumnNoInSeries == 1 && typeid(*column.Series) == typeid(TSerie) &&
            InterpolatedValue(*column.Series, X, CurrentDouble))
            return &CurrentDouble;
        return nullptr;
    }
    TSerieObjectCellValueDataType type = cvtNoData;
    // A series that throws while giving its value makes the cell empty with a beep, so one bad
    // point does not stop the caller's pass over the table.
    try {
        type = column.Series->GetCellValue(*cell->TheXYPoint, column.ColumnNoInSeries, CurrentString, CurrentDouble);
    } catch (const std::exception &) {
        UIServices().Beep();
        return nullptr;
    }
    switch (type) {
    case cvtString:
        return &CurrentString;
    case cvtDouble:
        return &CurrentDouble;
    case cvtNoData:
        break;
    }
    return nullptr;
}

// Needs rows in ascending X. The result is a 1-based row number; it can be RowCount() + 1 for an X
// past the last row, and is 1 for an empty table, so callers must check it before indexing.
int32_t TSeriesTable::GetRowFromXValue(double SearchedXValue) const
{
    // Interpolation search; between rows the answer may be either neighbour.
    const double x = SearchedXValue;
    int32_t lo = 0;
    int32_t hi = RowCount() - 1;
    int32_t probe = 0;
    while (lo <= hi) {
        const double low = FTable[static_cast<size_t>(lo)].XValue;
        const double high = FTable[static_cast<size_t>(hi)].XValue;
        // Equal ends, including a range of one row, would divide by zero below. The answer is then
        // a row of the range, even when X lies beyond it.
        if (low == high)
            return x > high ? hi + 1 : lo + 1;
        // For rows at 0, 10, 20, 30 and x = 12 the estimate is 1.2, so index 1 is probed; 10 is
        // too small and lo becomes 2. The next estimate is again 1.2, which rounds to below lo,
        // and row 3 (X = 20) is returned. A NaN estimate fails the negated test that follows and
        // ends the search.
        const double estimate = (x - low) / (high - low) * (hi - lo) + lo;
        // Compared before rounding, so that a far value cannot overflow the index.
        if (!(estimate >= lo - 1.0))
            return lo + 1;
        if (estimate > hi + 1.0)
            return hi + 2;
        probe = static_cast<int32_t>(Round(estimate));
        if (probe < lo)
            return lo + 1;
        if (probe > hi)
            return hi + 2;
        const double probed = FTable[static_cast<size_t>(probe)].XValue;
        if (probed == x)
            return probe + 1;
        if (x > probed)
            lo = probe + 1;
        else
            hi = probe - 1;
    }
    return probe + 1;
}
