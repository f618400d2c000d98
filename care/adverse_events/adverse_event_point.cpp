/*
 * Keeps a point's grade after the endurance rule beside its raw Y value. The grade starts as Y
 * rounded, is overwritten from outside through the public field, and travels with the point
 * through copies and streams.
 */
#include "care/adverse_events/adverse_event_point.h"

#include "care/adverse_events/adverse_event_definition_text.h"
#include "care/adverse_events/adverse_event_series.h"
#include "core/points/point_payload.h"

TAdverseEventPoint::TAdverseEventPoint(double X, double Y) : TXYPoint(X, Y) { ResetModifiedValue(); }

std::unique_ptr<TXYPoint> TAdverseEventPoint::Create(double X, double Y) const
{
    return std::make_unique<TAdverseEventPoint>(X, Y);
}

void TAdverseEventPoint::ResetModifiedValue() { ModifiedValue = SafeRound(YValue); }

void TAdverseEventPoint::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    ReadOwnOrPlainGroup(id, VeltReader);
}

void TAdverseEventPoint::AssignTo(TPersistent &Dest) const
{
    // A destination of another point type takes only what TXYPoint copies.
    if (auto *point = dynamic_cast<TAdverseEventPoint *>(&Dest))
        point->ModifiedValue = ModifiedValue;
    TXYPoint::AssignTo(Dest);
}

QString TAdverseEventPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    QString text = TXYPoint::DoGetHintText(PointOwner, Settings);
    // The formulas belong to the series' data set, not to the point, so they are added only when
    // the owner is an adverse-event series.
    if (const auto *series = dynamic_cast<const TAdverseEventSeries *>(PointOwner))
        text += QStringLiteral("\r\n") + ShortDefinitionText(*series->GetDataSet());
    return text;
}

void TAdverseEventPoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    // Two doubles and two 32-bit integers make the 24 bytes that DoReadFromStream asks for; both
    // must keep the same fields in the same order.
    payload.Add(XValue).Add(YValue).Add(OrdinalNo).Add(ModifiedValue).Flush(VeltWriter);
}

void TAdverseEventPoint::DoReadFromStream(TVeltReader &VeltReader, int32_t)
{
    // The grade is read as stored: the endurance rule is not run again on reading.
    TPointPayloadReader payload(VeltReader, 24);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
    ModifiedValue = payload.Take<int32_t>();
}
