/*
 * Reads, writes and describes three older kinds of category point, which store a single chosen
 * care event, a set of them, or free text. The first two share a raw layout of X, Y and ordinal
 * number followed by their choice, and each reader takes the fields in the order its writer adds
 * them. The hint texts need a TCategorySeries as owner, because names are looked up in the first
 * set of its categorization; with another owner the base class supplies the hint.
 */
#include "care/category_series/obsolete_category_points.h"

#include "care/category_series/category_series.h"
#include "care/events/categorization.h"
#include "care/occurrences/care_file_bounds.h"
#include "core/points/point_payload.h"
#include "core/text/text_routines.h"

#include <QCoreApplication>
#include <array>

namespace {

// These are free functions and not members of a translated class, so the translation context is
// named explicitly.
QString Tr(const char *text) { return QCoreApplication::translate("TCategorySeries", text); }

const QString kCRLF = QStringLiteral("\r\n");
// Two doubles of 8 bytes and one 4-byte integer: 8 + 8 + 4 = 20.
constexpr int32_t kPlainFields = 20;
// 256 possible events at 8 bits a byte make 32 bytes.
constexpr int32_t kSelectionSetBytes = 32;

const TCategorySeries *CategorySeriesOf(const TObject *PointOwner)
{
    return dynamic_cast<const TCategorySeries *>(PointOwner);
}

// The localized short name of care event index of the series' first set; empty where the
// series has no such event.
QString FirstSetName(const TCategorySeries &Series, int32_t index)
{
    // The index comes from a stored point and may not fit the present set, so it is checked
    // against both ends before the lookup.
    const TCategorization *category = Series.GetCategory();
    if (!category || category->CareEventSetCount() == 0 || index < 0 || index >= category->GetCareEventSet(0)->Count())
        return QString();
    return category->GetLocalizedCategoryItemName(0, index);
}

QString CutCaption(const TCategorySeries &Series) { return TruncateWithEllipsis(Series.GetCaption(), 40); }

// The order and widths here are the file layout; both readers that use kPlainFields depend on
// them.
void WritePlainFields(TPointPayloadWriter &Payload, const TXYPoint &Point)
{
    Payload.Add(Point.XValue).Add(Point.YValue).Add(Point.OrdinalNo);
}

} // namespace

std::unique_ptr<TXYPoint> TCareEventPointObsolete::Create(double X, double Y) const
{
    return std::make_unique<TCareEventPointObsolete>(X, Y);
}

QString TCareEventPointObsolete::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    const TCategorySeries *series = CategorySeriesOf(PointOwner);
    if (!series)
        return TTargetedPoint::DoGetHintText(PointOwner, Settings);
    return CutCaption(*series) + kCRLF + Tr("at ") + GetXValueText(PointOwner, Settings) + kCRLF +
           FirstSetName(*series, GetSelection());
}

void TCareEventPointObsolete::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    WritePlainFields(payload, *this);
    // The choice is written a second time as an integer, after the YValue that already carries it.
    payload.Add(GetSelection()).Flush(VeltWriter);
}

void TCareEventPointObsolete::DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength)
{
    // At least 24 bytes are needed, 20 plain and 4 for the selection; a longer record is accepted.
    if (RecordLength < kPlainFields + 4)
        RaiseCareFileError();
    TPointPayloadReader payload(VeltReader, kPlainFields + 4);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
    // Overwrites the YValue read above, so the stored integer decides: a YValue of 2.0 followed by
    // selection 3 leaves 3.
    SetSelection(payload.Take<int32_t>());
}

std::unique_ptr<TXYPoint> TCompositeCareEventPointObsolete::Create(double X, double Y) const
{
    return std::make_unique<TCompositeCareEventPointObsolete>(X, Y);
}

void TCompositeCareEventPointObsolete::AssignTo(TPersistent &Dest) const
{
    TTargetedPoint::AssignTo(Dest);
    // A destination of another kind still gets the base fields, but has no place for the set.
    if (auto *point = dynamic_cast<TCompositeCareEventPointObsolete *>(&Dest))
        point->Selection = Selection;
}

QString TCompositeCareEventPointObsolete::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    const TCategorySeries *series = CategorySeriesOf(PointOwner);
    if (!series)
        return TTargetedPoint::DoGetHintText(PointOwner, Settings);
    QString text = CutCaption(*series) + QLatin1Char(' ') + kCRLF + Tr("at ") + GetXValueText(PointOwner, Settings);
    // Events are listed in ascending index. One that the first set does not have still adds a
    // line, an empty one.
    for (size_t i = 0; i < Selection.size(); ++i)
        if (Selection.test(i))
            text += kCRLF + FirstSetName(*series, static_cast<int32_t>(i));
    return text;
}

void TCompositeCareEventPointObsolete::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    WritePlainFields(payload, *this);
    // The plain fields must be flushed before the set is appended, or the bytes would not follow
    // them in the record.
    payload.Flush(VeltWriter);
    std::array<char, kSelectionSetBytes> bytes{};
    // Event 10 goes to byte 10 / 8 = 1, bit 10 % 8 = 2, which adds 4 to that byte.
    for (size_t i = 0; i < Selection.size(); ++i)
        if (Selection.test(i))
            bytes[i / 8] = static_cast<char>(bytes[i / 8] | (1 << (i % 8)));
    VeltWriter.AppendSingleData(bytes.data(), kSelectionSetBytes);
}

void TCompositeCareEventPointObsolete::DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength)
{
    if (RecordLength < kPlainFields + kSelectionSetBytes)
        RaiseCareFileError();
    // Covers the 20 plain bytes only; the set is read straight from the stream afterwards.
    TPointPayloadReader payload(VeltReader, kPlainFields);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
    std::array<unsigned char, kSelectionSetBytes> bytes{};
    VeltReader.ReadRawBuffer(bytes.data(), kSelectionSetBytes);
    Selection.reset();
    for (size_t i = 0; i < Selection.size(); ++i)
        Selection.set(i, (bytes[i / 8] >> (i % 8)) & 1);
}

std::unique_ptr<TXYPoint> TCustomCategoryPointObsolete::Create(double X, double Y) const
{
    return std::make_unique<TCustomCategoryPointObsolete>(X, Y);
}

bool TCustomCategoryPointObsolete::ReadGroupWithText(TVeltReader &VeltReader)
{
    const int32_t length = VeltReader.ReadRecordLength();
    // Taken after the length has been read, so end is the position just behind the group's
    // content.
    const int64_t end = VeltReader.GetPosition() + length;
    VeltReader.GroupBegin(length);
    RequireCareBytes(VeltReader, end, 12);
    TPointPayloadReader payload(VeltReader, 12);
    XValue = payload.Take<double>();
    // This layout stores no Y, hence 12 bytes (8 + 4) and not 20.
    YValue = 0;
    OrdinalNo = payload.Take<int32_t>();
    bool hasText = false;
    // The size test comes first so that no item type is read past the group. A group of length 12
    // leaves 0 bytes and gives false.
    if (end - VeltReader.GetPosition() >= 4 && VeltReader.ReadType() == 9) {
        SetText(VeltReader.ReadString());
        hasText = true;
    }
    // Also steps over whatever follows the text, or what stands where it should.
    VeltReader.GroupEnd();
    return hasText;
}

QString TCustomCategoryPointObsolete::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    const TCategorySeries *series = CategorySeriesOf(PointOwner);
    if (!series)
        return TEventPoint::DoGetHintText(PointOwner, Settings);
    return CutCaption(*series) + QLatin1Char(' ') + kCRLF + Tr("at ") + GetXValueText(PointOwner, Settings) + GetText();
}
