/*
 * Extends the plain point with the time of its two values, in copies, stream groups and the hint.
 * The hint needs an owner that offers ancestor captions; it shows Y, then X, then the time, which
 * is written in the owner's axis format.
 */
#include "core/points/yy_point.h"

#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/time_routines.h"
#include "core/points/point_hint_owner.h"
#include "core/points/point_payload.h"
#include "core/text/text_routines.h"

std::unique_ptr<TXYPoint> TYYPoint::Create(double X, double Y) const { return std::make_unique<TYYPoint>(X, Y); }

void TYYPoint::AssignTo(TPersistent &Dest) const
{
    if (auto *point = dynamic_cast<TYYPoint *>(&Dest))
        point->DateTime = DateTime;
    TXYPoint::AssignTo(Dest);
}

QString TYYPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    const auto *owner = dynamic_cast<const IYYPointHintOwner *>(PointOwner);
    if (!owner)
        return QString();
    const QStringList ancestors = owner->GetAncestorCaptions();
    // Two captions are expected, the one for Y first and the one for X second; with another count
    // the plain letters serve as names.
    const bool named = ancestors.size() == 2;
    const QString yName = named ? TruncateWithEllipsis(ancestors.at(0), 40) : QStringLiteral("Y");
    const QString xName = named ? TruncateWithEllipsis(ancestors.at(1), 40) : QStringLiteral("X");
    QString when;
    // The axis format applies to DateTime here, since X is itself a measured value and is written
    // as a number.
    switch (GetUsedAxisFormat(PointOwner)) {
    case sac1900DateTime:
        when = FormatDateTime(QStringLiteral("ddddd tt"), DateTime, Settings);
        break;
    case sacValue:
    case sacOrdinal:
        when = FloatToStr(DateTime, Settings);
        break;
    case sacElapsedTime:
        when = DurationToText(DateTime);
        break;
    }
    return yName + QStringLiteral(" = ") + FloatToStr(YValue, Settings) + QStringLiteral("\r\n") + xName +
           QStringLiteral(" = ") + FloatToStr(XValue, Settings) + QStringLiteral("\r\n") + when;
}

void TYYPoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    payload.Add(XValue).Add(YValue).Add(OrdinalNo).Add(DateTime).Flush(VeltWriter);
}

void TYYPoint::DoReadFromStream(TVeltReader &VeltReader, int32_t)
{
    // 28 is 8 + 8 + 4 + 8: DateTime begins at byte 20, right behind the ordinal, with no padding.
    TPointPayloadReader payload(VeltReader, 28);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
    DateTime = payload.Take<double>();
}
