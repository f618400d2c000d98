/*
 * Implements the plain series point and three kinds that add little to it: hint text, stream
 * groups, copying and pool allocation. Public calls lead to virtual steps that a kind overrides:
 * GetHintText ends in DoGetHintText, SaveToStream wraps DoSaveToStream in a group of the kind's
 * record type, and ReadGroupFromStream runs DoReadFromStream inside the group. A kind with further
 * stored fields has to extend saving, reading and AssignTo together. The owner series, when there
 * is one, decides how X is written.
 */
#include "core/points/xy_point.h"

#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/format/time_routines.h"
#include "core/persist/velt_stream_parser.h"
#include "core/points/point_hint_owner.h"
#include "core/points/point_payload.h"
#include "core/points/point_pool.h"
#include "core/text/text_routines.h"
#include "platform/base/rounding.h"

#include <QCoreApplication>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
QString TrXyPoint(const char *text) { return QCoreApplication::translate("TXYPoint", text); }

} // namespace

#if defined(__SANITIZE_ADDRESS__)
void *TXYPoint::operator new(std::size_t Size) { return ::operator new(Size); }

void TXYPoint::operator delete(void *Block, std::size_t Size) noexcept { ::operator delete(Block, Size); }
#else
void *TXYPoint::operator new(std::size_t Size) { return TPointPool::AllocateObject(Size); }

// Must stay the counterpart of operator new above: a block from the pool goes back to the pool
// with its size, not to the global allocator.
void TXYPoint::operator delete(void *Block, std::size_t Size) noexcept { TPointPool::Deallocate(Block, Size); }
#endif

std::unique_ptr<TXYPoint> TXYPoint::Create(double X, double Y) const { return std::make_unique<TXYPoint>(X, Y); }

QString TXYPoint::GetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    return DoGetHintText(PointOwner, Settings);
}

TSerieAxisCapabilities TXYPoint::GetUsedAxisFormat(const TObject *PointOwner)
{
    const auto *owner = dynamic_cast<const IPointHintOwner *>(PointOwner);
    return owner ? owner->GetUsedPlotFormat() : sacOrdinal;
}

QString TXYPoint::GetXValueText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    const auto *owner = dynamic_cast<const IPointHintOwner *>(PointOwner);
    // Without a series nothing tells how X is meant, so the running number stands in.
    if (!owner)
        return QStringLiteral("#") + IntToStr(OrdinalNo);
    const double x = owner->FilterXValueToPresentView(*this);
    switch (owner->GetUsedPlotFormat()) {
    case sac1900DateTime:
        return FormatDateTime(QStringLiteral("ddddd tt"), x, Settings);
    case sacValue:
        return FloatToStr(x, Settings);
    case sacOrdinal:
        // The number comes from the filtered X, not from OrdinalNo, so it follows the owner's
        // present view: 4.0 reads #4.
        return QStringLiteral("#") + IntToStr(Round(x));
    case sacElapsedTime:
        return DurationToText(x);
    }
    return QString();
}

QString TXYPoint::CaptionLine(const TObject *PointOwner)
{
    const auto *owner = dynamic_cast<const IPointHintOwner *>(PointOwner);
    // The line break stays even without a series, so the hint then starts with an empty line.
    return (owner ? TruncateWithEllipsis(owner->GetCaption(), 40) : QString()) + kCRLF;
}

QString TXYPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    return CaptionLine(PointOwner) + TrXyPoint("Y = ") + FloatToStr(YValue, Settings) + kCRLF + TrXyPoint("X = ") +
           GetXValueText(PointOwner, Settings);
}

void TXYPoint::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.GroupBegin(RecordType());
    DoSaveToStream(VeltWriter);
    VeltWriter.GroupEnd();
}

void TXYPoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    payload.Add(XValue).Add(YValue).Add(OrdinalNo).Flush(VeltWriter);
}

void TXYPoint::DoReadFromStream(TVeltReader &VeltReader, int32_t)
{
    TPointPayloadReader payload(VeltReader, 20);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
}

void TXYPoint::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // The qualified call bypasses the kind's override: group 22 has the 20-byte plain layout, and
    // a kind with a longer layout would ask for more than that.
    if (id == 22)
        ReadGroup(VeltReader, [&](int32_t length) { TXYPoint::DoReadFromStream(VeltReader, length); });
    else
        TPersistIt::ReadItemFromStream(id, VeltReader);
}

void TXYPoint::ReadGroupFromStream(TVeltReader &VeltReader)
{
    ReadGroup(VeltReader, [&](int32_t length) { DoReadFromStream(VeltReader, length); });
}

void TXYPoint::ReadOwnOrPlainGroup(int32_t id, TVeltReader &VeltReader)
{
    // The fallback is qualified because an override of ReadItemFromStream that calls this method
    // would otherwise be entered again without end.
    if (id == RecordType())
        ReadGroupFromStream(VeltReader);
    else
        TXYPoint::ReadItemFromStream(id, VeltReader);
}

void TXYPoint::AssignTo(TPersistent &Dest) const
{
    auto *point = dynamic_cast<TXYPoint *>(&Dest);
    if (!point) {
        TPersistIt::AssignTo(Dest);
        return;
    }
    // The ordinal is copied, not derived again: a point with X 2.7 and ordinal 9 keeps the 9,
    // where the constructor would give 3.
    point->XValue = XValue;
    point->YValue = YValue;
    point->OrdinalNo = OrdinalNo;
}

std::unique_ptr<TXYPoint> TSpecialPoint::Create(double X, double Y) const
{
    return std::make_unique<TSpecialPoint>(X, Y);
}

std::unique_ptr<TXYPoint> TTargetedPoint::Create(double X, double Y) const
{
    return std::make_unique<TTargetedPoint>(X, Y);
}

void TTargetedPoint::AssignTo(TPersistent &Dest) const
{
    TXYPoint::AssignTo(Dest);
    if (auto *point = dynamic_cast<TTargetedPoint *>(&Dest))
        point->Target = Target;
}

std::unique_ptr<TXYPoint> TControlPoint::Create(double X, double Y) const
{
    return std::make_unique<TControlPoint>(X, Y);
}

void RegisterPointClasses() { TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TXYPoint>(0, 0)); }
