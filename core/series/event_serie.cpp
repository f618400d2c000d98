/*
 * Keeps events as points whose text is read and edited as a table column, and loads them from two
 * stream layouts. Both readers take the raw numbers first and the text item after them, then hand
 * the point to AppendEvent, which sets the text and passes the point to the data set. What is not
 * specific to events, such as other record identifiers and other cell columns, goes to the base
 * class.
 */
#include "core/series/event_serie.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/points/event_point.h"
#include "core/series/serie_kind_helpers.h"
#include "platform/base/byte_order.h"

namespace {

// The embedded text item of an event: identifier 9 and a string body.
constexpr int32_t kEventTextItem = 9;

} // namespace

TEventSerie::TEventSerie(TQyvDataSet *ADataSet) : TNoYAxisSeries(ADataSet) { PlotTypesSet = {ptypAutomaticPoints}; }

std::unique_ptr<TSerieObject> TEventSerie::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TEventSerie>(ADataSet);
}

QString TEventSerie::TrackText(double trackPosition) const
{
    return Format(QStringLiteral(" Event %s"), {TNoYAxisSeries::TrackText(trackPosition)}, GetFormatSettings());
}

void TEventSerie::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 26:
        ReadEventGroup(VeltReader);
        break;
    case 15:
        ReadLegacyEvent(VeltReader);
        break;
    default:
        TNoYAxisSeries::ReadItemFromStream(id, VeltReader);
    }
}

void TEventSerie::ReadEventGroup(TVeltReader &VeltReader)
{
    const int32_t length = VeltReader.ReadRecordLength();
    VeltReader.GroupBegin(length);
    // The position is taken after GroupBegin, where the payload starts. The check below needs this
    // end so as not to read an identifier that belongs to the next record: a group of 12 bytes
    // leaves 0, less than the 4 of an identifier, and gives no point.
    const int64_t end = VeltReader.GetPosition() + length;
    char fields[12];
    VeltReader.ReadRawBuffer(fields, sizeof fields);
    // Only an event with its text item becomes a point; the rest of the group is skipped.
    if (end - VeltReader.GetPosition() >= 4 && VeltReader.ReadType() == kEventTextItem) {
        auto point = std::make_unique<TEventPoint>(ReadLittleEndian<double>(fields), 0);
        // The stored ordinal replaces the one from construction.
        point->OrdinalNo = ReadLittleEndian<int32_t>(fields + 8);
        AppendEvent(std::move(point), VeltReader.ReadString());
    }
    VeltReader.GroupEnd();
}

void TEventSerie::ReadLegacyEvent(TVeltReader &VeltReader)
{
    // Older files stored X, Y and the text item without a group around them.
    char fields[16];
    // The 16 bytes are X and Y; unlike group 26 they hold no ordinal, so the point keeps the one
    // it was constructed with.
    VeltReader.ReadRawBuffer(fields, sizeof fields);
    if (VeltReader.ReadType() != kEventTextItem)
        return;
    AppendEvent(std::make_unique<TEventPoint>(ReadLittleEndian<double>(fields), ReadLittleEndian<double>(fields + 8)),
                VeltReader.ReadString());
}

void TEventSerie::AppendEvent(std::unique_ptr<TEventPoint> Point, const QString &Text)
{
    // The text has to be set first: the move below gives the point to the data set and leaves
    // Point empty.
    Point->SetText(Text);
    GetDataSet()->AppendPoint(std::move(Point));
}

void TEventSerie::AssignTo(TPersistent &Dest) const
{
    TNoYAxisSeries::AssignTo(Dest);
    if (auto *series = dynamic_cast<TEventSerie *>(&Dest))
        series->FDrawVerticalLines = FDrawVerticalLines;
}

std::unique_ptr<TXYPoint> TEventSerie::DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    return NewPointOfKind<TEventPoint>(XValue, YValue, OrdinalValue);
}

TSerieObjectCellValueDataType TEventSerie::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                          double &doubleRes) const
{
    const auto *point = dynamic_cast<const TEventPoint *>(&aPoint);
    // Column 1 is the text; doubleRes is left untouched for it.
    if (columnNo != 1 || point == nullptr)
        return TNoYAxisSeries::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    stringRes = point->GetText();
    return cvtString;
}

void TEventSerie::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                 double newDoubleValue)
{
    auto *point = dynamic_cast<TEventPoint *>(&aPoint);
    if (columnNo == 1 && point != nullptr)
        point->SetText(newStringValue);
    else
        TNoYAxisSeries::DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
}
