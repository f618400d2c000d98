/*
 * Implements two kinds of analyzer sample: copying, hint text, and storage as the fields of a
 * point group. Saving collects fixed-size fields in a payload writer and flushes it before each
 * string, and reading takes the same fields in the same order, so both sides must change together.
 * Vial identities of TQyv600DataPoint live in zero-padded 6-byte arrays and become strings only on
 * request. Stored result states pass through AnalyseResultFromOrdinal, which keeps them inside the
 * table that the shared hint lines index.
 */
#include "core/points/analyzer_points.h"

#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/points/point_payload.h"
#include "platform/base/windows1252.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

namespace {

const QString kHintLineBreak = QStringLiteral("\r\n");

// The English text is the lookup key and is also what appears when no translation is found, so
// changing a literal detaches its translations.
QString TrAnalyzerPoints(const char *text) { return QCoreApplication::translate("AnalyzerPoints", text); }

QString IdToString(const std::array<char, 6> &id)
{
    // Without a zero in the array the search ends at id.end() and all 6 characters are taken.
    const auto end = std::find(id.begin(), id.end(), '\0');
    return Windows1252ToString(id.data(), end - id.begin());
}

void StringToId(const QString &text, std::array<char, 6> &id)
{
    // Cutting to 5 characters, one byte each in the code page, bounds the copy and leaves the last
    // byte zero. "ABCDEFG" is kept as "ABCDE".
    const QByteArray bytes = StringToWindows1252(text.left(5));
    id.fill('\0');
    std::memcpy(id.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

void FieldToId(const char *field, int size, std::array<char, 6> &id)
{
    id.fill('\0');
    // The size is tested before the byte is read, so a field that fills its whole width needs no
    // terminating zero.
    for (int i = 0; i < size && i < 5 && field[i] != '\0'; ++i)
        id[static_cast<size_t>(i)] = field[i];
}

// The lines both analyzer samples begin with: the state when it is not normal, Y and X.
QString ResultLines(TAnalyseResult result, double y, const QString &xText, const FormatSettings &settings)
{
    QString text;
    if (result != arNormal) {
        // Indexed by the enum value, so the order must follow TAnalyseResult. The empty first
        // entry stands for arNormal, which does not get here.
        static const char *const kStates[] = {"",
                                              "UNDER DETECTION LIMIT",
                                              "ABOVE LINEARITY INTERVAL",
                                              "BELOW REPORTABLE RANGE",
                                              "ABOVE REPORTABLE RANGE",
                                              "OUTSIDE REPORTABLE RANGE"};
        text += kHintLineBreak + TrAnalyzerPoints(kStates[result]) + kHintLineBreak + kHintLineBreak;
    }
    return text + QStringLiteral("Y = ") + FloatToStrF(y, ffGeneral, 4, 0, settings) + kHintLineBreak +
           QStringLiteral("X = ") + xText + kHintLineBreak;
}

} // namespace

TAnalyseResult AnalyseResultFromOrdinal(int32_t Value)
{
    // The range is checked on the 32-bit number, before the cast to the 8-bit enum could wrap it:
    // 257 would otherwise pass as state 1. Both 6 and -1 give arNormal.
    return Value >= arNormal && Value <= arOutsideReportableRange ? static_cast<TAnalyseResult>(Value) : arNormal;
}

std::unique_ptr<TXYPoint> TQyv600DataPoint::Create(double X, double Y) const
{
    // Only the coordinates are passed on; vial, state and time start at their defaults.
    return std::make_unique<TQyv600DataPoint>(X, Y);
}

QString TQyv600DataPoint::GetID() const { return IdToString(FID); }
void TQyv600DataPoint::SetID(const QString &Value) { StringToId(Value, FID); }
QString TQyv600DataPoint::GetUserVialNo() const { return IdToString(FUserVialNo); }
void TQyv600DataPoint::SetUserVialNo(const QString &Value) { StringToId(Value, FUserVialNo); }
void TQyv600DataPoint::SetIDField(const char *Field, int Size) { FieldToId(Field, Size, FID); }
void TQyv600DataPoint::SetUserVialNoField(const char *Field, int Size) { FieldToId(Field, Size, FUserVialNo); }

void TQyv600DataPoint::AssignTo(TPersistent &Dest) const
{
    // A destination of another class skips these fields, but the base assignment below still runs.
    if (auto *point = dynamic_cast<TQyv600DataPoint *>(&Dest)) {
        point->OriginalTimeStamp = OriginalTimeStamp;
        point->FUserVialNo = FUserVialNo;
        point->FID = FID;
        point->AnalyseResult = AnalyseResult;
    }
    TXYPoint::AssignTo(Dest);
}

QString TQyv600DataPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    const QString xText = GetXValueText(PointOwner, Settings);
    QString text = CaptionLine(PointOwner) + ResultLines(AnalyseResult, YValue, xText, Settings);
    const QString original = FormatDateTime(QStringLiteral("ddddd tt"), OriginalTimeStamp, Settings);
    // The texts are compared, not the numbers, so the original time appears only when the reader
    // would see a difference.
    if (xText != original)
        text += QStringLiteral(" ( ") + original + QStringLiteral(")") + kHintLineBreak;
    const QString userVialNo = GetUserVialNo();
    const QString id = GetID();
    text += TrAnalyzerPoints("Vial id = ") + userVialNo;
    if (userVialNo != id)
        text += QStringLiteral(" (") + id + QStringLiteral(")");
    return text;
}

void TQyv600DataPoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    // Flushed before the strings, which go straight to the writer and would otherwise land ahead
    // of these fields.
    payload.Add(XValue).Add(YValue).Add(OrdinalNo).Add(OriginalTimeStamp).Flush(VeltWriter);
    VeltWriter.AppendString(GetUserVialNo());
    VeltWriter.AppendString(GetID());
    // Widened to 32 bits, as the reader takes 4 bytes although the enum occupies one.
    payload.Add(static_cast<int32_t>(AnalyseResult)).Flush(VeltWriter);
}

void TQyv600DataPoint::DoReadFromStream(TVeltReader &VeltReader, int32_t)
{
    {
        // 28 bytes are X, Y and the time stamp at 8 each plus the 4-byte ordinal number.
        TPointPayloadReader payload(VeltReader, 28);
        XValue = payload.Take<double>();
        YValue = payload.Take<double>();
        OrdinalNo = payload.Take<int32_t>();
        OriginalTimeStamp = payload.Take<double>();
    }
    // The user vial number comes first, as it is saved; swapping the two calls would exchange the
    // identities unnoticed.
    SetUserVialNo(VeltReader.ReadString());
    SetID(VeltReader.ReadString());
    TPointPayloadReader payload(VeltReader, 4);
    AnalyseResult = AnalyseResultFromOrdinal(payload.Take<int32_t>());
}

std::unique_ptr<TXYPoint> TPlexaDataPoint::Create(double X, double Y) const
{
    return std::make_unique<TPlexaDataPoint>(X, Y);
}

void TPlexaDataPoint::AssignTo(TPersistent &Dest) const
{
    if (auto *point = dynamic_cast<TPlexaDataPoint *>(&Dest)) {
        point->AnalyseResult = AnalyseResult;
        point->VialID = VialID;
        point->Hidden = Hidden;
        point->AttemptNo = AttemptNo;
    }
    TXYPoint::AssignTo(Dest);
}

QString TPlexaDataPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    QString text =
        CaptionLine(PointOwner) + ResultLines(AnalyseResult, YValue, GetXValueText(PointOwner, Settings), Settings);
    if (!VialID.isEmpty())
        text += Format(TrAnalyzerPoints("Vial ID: %0:s"), {VialID}, Settings) + kHintLineBreak;
    // The first attempt gets no line, nor does 0, the value left by a group of the short form.
    if (AttemptNo > 1)
        text += Format(TrAnalyzerPoints("Attempt no: %0:d"), {AttemptNo}, Settings) + kHintLineBreak;
    if (Hidden)
        text += TrAnalyzerPoints("Point was hidden in machine.") + kHintLineBreak;
    return text;
}

void TPlexaDataPoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    payload.Add(XValue).Add(YValue).Add(OrdinalNo).Add(static_cast<int32_t>(AnalyseResult)).Flush(VeltWriter);
    VeltWriter.AppendString(VialID);
    payload.Add(static_cast<uint8_t>(Hidden ? 1 : 0)).Add(AttemptNo).Flush(VeltWriter);
}

void TPlexaDataPoint::DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength)
{
    {
        // 24 bytes are X and Y at 8 each, then ordinal number and state at 4 each.
        TPointPayloadReader payload(VeltReader, 24);
        XValue = payload.Take<double>();
        YValue = payload.Take<double>();
        OrdinalNo = payload.Take<int32_t>();
        AnalyseResult = AnalyseResultFromOrdinal(payload.Take<int32_t>());
    }
    // Reset before the early return, so that a point read again from a short group does not keep
    // its former values.
    VialID.clear();
    Hidden = false;
    AttemptNo = 0;
    if (RecordLength <= 24)
        return;
    VialID = VeltReader.ReadString();
    // 5 bytes: one for the hidden flag and four for the attempt number.
    TPointPayloadReader payload(VeltReader, 5);
    Hidden = payload.Take<uint8_t>() != 0;
    AttemptNo = payload.Take<int32_t>();
}
