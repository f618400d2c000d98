/*
 * Copies, describes and stores a mean point with its deviation, standard error and counts. The
 * hint is built as a format string whose parts depend on what the owning series shows, then filled
 * from one fixed argument list. Saving and reading share a fixed 44-byte layout.
 */
#include "core/points/std_dev_point.h"

#include "core/format/sysutils_format.h"
#include "core/points/point_hint_owner.h"
#include "core/points/point_payload.h"

#include <QCoreApplication>

namespace {

QString TrStdDevPoint(const char *text) { return QCoreApplication::translate("TStdDevPoint", text); }

} // namespace

std::unique_ptr<TXYPoint> TStdDevPoint::Create(double X, double Y) const
{
    return std::make_unique<TStdDevPoint>(X, Y);
}

void TStdDevPoint::AssignTo(TPersistent &Dest) const
{
    if (auto *point = dynamic_cast<TStdDevPoint *>(&Dest)) {
        point->StandardDev = StandardDev;
        point->StandardErrorOfTheMean = StandardErrorOfTheMean;
        point->n = n;
        point->OfWhichInterploated = OfWhichInterploated;
    }
    TXYPoint::AssignTo(Dest);
}

QString TStdDevPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    if (!dynamic_cast<const IPointHintOwner *>(PointOwner))
        return TXYPoint::DoGetHintText(nullptr, Settings);
    // The number before each colon picks an argument from the list at the end, so parts can be
    // left out or translated in another order without touching that list.
    QString format = TrStdDevPoint("Y = %0:4.4g ");
    if (const auto *meanSerie = dynamic_cast<const IStdSEMPointHintOwner *>(PointOwner)) {
        // A spread of zero is left out even when the series asks for it.
        if (meanSerie->GetShowSEM() && StandardErrorOfTheMean > 0)
            format += TrStdDevPoint("+- %3:4.4g (SEM)");
        if (meanSerie->GetShowSD() && StandardDev > 0)
            format += TrStdDevPoint("+- %2:4.4g (SD)");
    }
    format += QStringLiteral("\r\n");
    // With n = 10 and 3 interpolated, the line reads "n = 7 + (3)".
    format += OfWhichInterploated <= 0 ? TrStdDevPoint("n = %4:d") : TrStdDevPoint("n = %4:d + (%5:d)");
    format += QStringLiteral("\r\n") + TrStdDevPoint("X = %1:s");
    // The measured count; the counts are the stored 32-bit numbers, so the difference is taken wide.
    const int64_t measured = int64_t{n} - OfWhichInterploated;
    return CaptionLine(PointOwner) + Format(format,
                                            {YValue, GetXValueText(PointOwner, Settings), StandardDev,
                                             StandardErrorOfTheMean, measured, OfWhichInterploated},
                                            Settings);
}

void TStdDevPoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    payload.Add(XValue)
        .Add(YValue)
        .Add(OrdinalNo)
        .Add(StandardDev)
        .Add(StandardErrorOfTheMean)
        .Add(n)
        .Add(OfWhichInterploated);
    payload.Flush(VeltWriter);
}

void TStdDevPoint::DoReadFromStream(TVeltReader &VeltReader, int32_t)
{
    // Three fields of 4 bytes and four of 8 make 44; the Take calls must follow the order of
    // DoSaveToStream.
    TPointPayloadReader payload(VeltReader, 44);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
    StandardDev = payload.Take<double>();
    StandardErrorOfTheMean = payload.Take<double>();
    n = payload.Take<int32_t>();
    OfWhichInterploated = payload.Take<int32_t>();
}
