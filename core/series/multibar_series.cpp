/*
 * Draws, stores and tabulates points that each hold several values, stacked into one bar.
 * ForcePaint settles the left and right edge of a bar and PaintStack piles the parts up from the
 * zero line. The part count and the colour list change together, through SetPartCount or a copy,
 * so their lengths agree. A point's value list has a length of its own, so code that pairs it with
 * parts or columns checks against that length.
 */
#include "core/series/multibar_series.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/points/multivalue_point.h"
#include "core/points/plottable_point.h"
#include "core/series/serie_kind_helpers.h"
#include "platform/base/byte_order.h"
#include "platform/base/exception.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_geometry.h"

#include <algorithm>

TMultibarSeries::TMultibarSeries(TQyvDataSet *ADataSet) : TSerie(ADataSet) { PlotTypesSet = {ptypBar, ptypFilled}; }

std::unique_ptr<TSerieObject> TMultibarSeries::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TMultibarSeries>(ADataSet);
}

void TMultibarSeries::SetPartCount(int32_t Value)
{
    // Colours below the new count survive. Going from 3 parts to 1 and back to 3 leaves parts 1
    // and 2 at colour 0, because shrinking drops their entries.
    FPartCount = std::max(Value, 0);
    fColors.resize(static_cast<size_t>(FPartCount), 0);
}

TColor TMultibarSeries::GetColor(int32_t index) const
{
    if (index < 0 || index >= FPartCount)
        return GetColor();
    return fColors[static_cast<size_t>(index)];
}

void TMultibarSeries::SetColor(int32_t index, TColor color)
{
    if (index >= 0 && index < FPartCount)
        fColors[static_cast<size_t>(index)] = color;
}

QString TMultibarSeries::TrackText(double trackPosition) const
{
    TXYPoint *start = nullptr, *end = nullptr;
    int32_t startIndex = 0, endIndex = 0;
    GetSurroundingPoints(trackPosition, start, end, startIndex, endIndex);
    // The point that ends the interval is taken, because a full-width bar reaches back from its
    // point to the one before. The cast passes a null pointer on, so a position without such a
    // point gives an empty text.
    const auto *point = dynamic_cast<const TMultivaluePoint *>(end);
    if (point == nullptr)
        return {};
    const QString unit = GetDataSet()->GetUnitInDataSourceY();
    QString text;
    // Values 1.5 and 2 with the unit h give "1.50h 2.00h ", with a space after the last one too.
    for (const double value : point->Value)
        text += Format(QStringLiteral("%4.2f%s "), {value, unit}, GetFormatSettings());
    return text;
}

void TMultibarSeries::ForcePaint(TCanvas &Canvas, TColor AColor)
{
    TSerie::ForcePaint(Canvas, AColor);
    int32_t first = 0, last = -1;
    if (!PlotTypesSet.Contains(ptypBar) || GetUseYAxis() == nullptr || !VisibleRange(first, last))
        return;
    // The base call may have left another pen width behind, from index points or help lines, so it
    // is set again for the stacks.
    Canvas.Pen().Width = UsedLineWidth();
    const TQyvDataSet &dataSet = *GetDataSet();
    for (int32_t i = first; i <= last; ++i) {
        const TXYPoint &point = *dataSet.Get(i);
        if (!IsPlottable(point))
            continue;
        int32_t x = 0, y = 0;
        ValuesToXY(point.OrdinalNo, point.XValue, point.YValue, x, y);
        // Full-width bars meet without sharing a column: points at pixels 100 and 140 give the
        // second bar 101 to 141, and the next one starts at 141. Otherwise the bar is centred:
        // point size 4 at pixel 100 gives 92 to 109.
        if (FFullBarWidth)
            PaintStack(Canvas, point, PreviousBarX(i, x) + 1, x + 1, AColor);
        else
            PaintStack(Canvas, point, x - 2 * GetPointSize(), x + 2 * GetPointSize() + 1, AColor);
    }
}

double TMultibarSeries::GetLeftmostDrawnX() const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    if (!FFullBarWidth || dataSet.Count() == 0 || GetUsedPlotFormat() != sac1900DateTime)
        return GetMinX();
    // PreviousBarX's width of the first bar: the gap to the next point, a day when alone.
    const double first = dataSet.Get(0)->XValue;
    const double width = dataSet.Count() > 1 ? dataSet.Get(1)->XValue - first : 1.0;
    // The edge is worked out in base X values and converted before the comparison. Points at 10.0
    // and 10.25 put it at 9.75; taking the smaller value means the result never lies right of
    // GetMinX.
    return std::min(GetMinX(), ConvertBaseXValueToUsedXValue(first - width));
}

int32_t TMultibarSeries::PreviousBarX(int32_t Index, int32_t x) const
{
    const TQyvDataSet &dataSet = *GetDataSet();
    int32_t previousX = 0, y = 0;
    if (Index > 0) {
        const TXYPoint &previous = *dataSet.Get(Index - 1);
        ValuesToXY(previous.OrdinalNo, previous.XValue, previous.YValue, previousX, y);
        return previousX;
    }
    if (dataSet.Count() > 1) {
        // The first bar is as wide as the gap to the next point.
        const TXYPoint &next = *dataSet.Get(1);
        int32_t nextX = 0;
        ValuesToXY(next.OrdinalNo, next.XValue, next.YValue, nextX, y);
        // The next point's distance is mirrored to the left: x at 100 and the next at 140 give 60.
        return 2 * x - nextX;
    }
    // A lone point has no gap to measure, so its bar is one X unit wide. The ordinal goes back by
    // one as well, which gives the bar a width on an ordinal axis too.
    const TXYPoint &only = *dataSet.Get(0);
    ValuesToXY(only.OrdinalNo - 1, only.XValue - 1, only.YValue, previousX, y);
    return previousX;
}

void TMultibarSeries::PaintStack(TCanvas &Canvas, const TXYPoint &Point, int32_t Left, int32_t Right,
                                 TColor AColor) const
{
    const auto *point = dynamic_cast<const TMultivaluePoint *>(&Point);
    if (point == nullptr)
        return;
    const bool filled = PlotTypesSet.Contains(ptypFilled);
    int32_t x = 0, previousTop = 0;
    // The stack starts at the pixel of value 0, and previousTop then carries the upper edge of one
    // part to the next as its lower edge.
    ValuesToXY(Point.OrdinalNo, Point.XValue, 0, x, previousTop);
    double sum = 0;
    // A point may hold more or fewer values than the series has parts; the shorter length keeps
    // both lists within bounds.
    const int32_t parts = std::min(FPartCount, static_cast<int32_t>(point->Value.size()));
    for (int32_t part = 0; part < parts; ++part) {
        const double value = point->Value[static_cast<size_t>(part)];
        // Such a part is neither drawn nor added. Values 2, 0 and 3 give bars from 0 to 2 and from
        // 2 to 5, and the last still has the colour of part 2.
        if (value <= 0)
            continue;
        sum += value;
        int32_t top = 0;
        ValuesToXY(Point.OrdinalNo, Point.XValue, sum, x, top);
        TRect bar{Left, std::min(top, previousTop), Right, std::max(top, previousTop)};
        // Moved on before the clip test, so that a part outside the clip rectangle still lifts the
        // one above it.
        previousTop = top;
        if (!IntersectRect(bar, bar, GetClipRectInLocalCoordinates()))
            continue;
        if (filled) {
            Canvas.Brush().Style = bsSolid;
            Canvas.Brush().Color = GetColor(part);
            Canvas.Pen().Color = AColor;
        } else {
            Canvas.Brush().Style = bsClear;
            Canvas.Pen().Color = GetColor(part);
        }
        Canvas.Rectangle(bar);
    }
    Canvas.Brush().Style = bsSolid;
}

void TMultibarSeries::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case -29: {
        auto point = std::make_unique<TMultivaluePoint>();
        point->ReadItemFromStream(id, VeltReader);
        GetDataSet()->AppendPoint(std::move(point));
        break;
    }
    case 2039:
        ReadParts(VeltReader);
        break;
    case 2040:
        FFullBarWidth = VeltReader.ReadBoolean();
        break;
    default:
        TSerie::ReadItemFromStream(id, VeltReader);
    }
}

void TMultibarSeries::ReadParts(TVeltReader &VeltReader)
{
    const int32_t length = VeltReader.ReadRecordLength();
    VeltReader.GroupBegin(length);
    char field[4] = {};
    // A group shorter than four bytes leaves the field zeroed, and the length test below then
    // rejects it.
    if (length >= 4)
        VeltReader.ReadRawBuffer(field, 4);
    // A length of 12 has room for (12 - 4) / 4 = 2 colours, so a count of 3 raises. Dividing the
    // length, not multiplying the count, keeps a huge count from overflowing.
    const int32_t count = ReadLittleEndian<int32_t>(field);
    // The count comes from the file: it may not claim more colours than the group holds.
    if (length < 4 || count < 0 || count > (length - 4) / 4)
        throw Exception(QStringLiteral("Exception:Error in file"));
    // The list must have its size before the loop, since SetColor ignores an index outside it.
    SetPartCount(count);
    for (int32_t part = 0; part < count; ++part) {
        VeltReader.ReadRawBuffer(field, 4);
        SetColor(part, ReadLittleEndian<uint32_t>(field));
    }
    VeltReader.GroupEnd();
}

void TMultibarSeries::AssignTo(TPersistent &Dest) const
{
    TSerie::AssignTo(Dest);
    if (auto *series = dynamic_cast<TMultibarSeries *>(&Dest)) {
        series->FFullBarWidth = FFullBarWidth;
        series->FPartCount = FPartCount;
        series->fColors = fColors;
    }
}

void TMultibarSeries::DoSaveToStream(TVeltWriter &VeltWriter)
{
    TSerie::DoSaveToStream(VeltWriter);
    VeltWriter.GroupBegin(2039);
    // One field for the count and one per colour, four bytes each: 3 parts take 16 bytes.
    // ReadParts expects this layout.
    std::vector<char> fields(4 * (fColors.size() + 1));
    WriteLittleEndian(fields.data(), FPartCount);
    for (size_t part = 0; part < fColors.size(); ++part)
        WriteLittleEndian(fields.data() + 4 * (part + 1), fColors[part]);
    VeltWriter.AppendSingleData(fields.data(), static_cast<int32_t>(fields.size()));
    VeltWriter.GroupEnd();
    VeltWriter.WriteBoolean(2040, FFullBarWidth);
}

std::unique_ptr<TXYPoint> TMultibarSeries::DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    std::unique_ptr<TXYPoint> point = NewPointOfKind<TMultivaluePoint>(XValue, YValue, OrdinalValue);
    // DoSetCellValue skips columns past the end of a point's list, so a new point needs an entry
    // per part to be editable.
    static_cast<TMultivaluePoint &>(*point).Value.resize(static_cast<size_t>(FPartCount), 0);
    return point;
}

QString TMultibarSeries::DoGetCellCaption(int32_t columnNo) const
{
    return Format(QStringLiteral("%s [%d]"), {GetCaption(), columnNo}, GetFormatSettings());
}

TSerieObjectCellValueDataType TMultibarSeries::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo,
                                                              QString &stringRes, double &doubleRes) const
{
    const auto *point = dynamic_cast<const TMultivaluePoint *>(&aPoint);
    if (point == nullptr || columnNo < 1 || columnNo > static_cast<int32_t>(point->Value.size()))
        return TSerie::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    // Table columns count from 1 and values from 0: column 1 is the first part.
    doubleRes = point->Value[static_cast<size_t>(columnNo - 1)];
    return cvtDouble;
}

void TMultibarSeries::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                     double newDoubleValue)
{
    // The base gets the new value for value columns too; the part is stored in addition, not
    // instead.
    TSerie::DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
    auto *point = dynamic_cast<TMultivaluePoint *>(&aPoint);
    if (point != nullptr && columnNo >= 1 && columnNo <= static_cast<int32_t>(point->Value.size()))
        point->Value[static_cast<size_t>(columnNo - 1)] = newDoubleValue;
}
