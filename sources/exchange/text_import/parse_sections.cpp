/*
 * Converts one cell of an import column at a time into a double. SetClip supplies the text,
 * GetValue reads it as a decimal time, a masked time or a number, and FailureText then puts a
 * missing value into words. The first masked time read fixes the column's clock, and later ones
 * are moved to it until ResetTimeScale. These results sit in mutable fields, so the const GetValue
 * still changes the column.
 */
#include "sources/exchange/text_import/parse_sections.h"

#include "core/format/float_format.h"
#include "core/format/utc_offset.h"
#include "platform/base/exception.h"

TParseColumn::TParseColumn(const FormatSettings &Settings)
    : TParseSection(Settings.DecimalSeparator), FNumberSettings(Settings),
      FQyvStrToDateTime(std::make_unique<TQyvStrToDateTime>(Settings))
{
}

TParseColumn::~TParseColumn() = default;

void TParseColumn::SetFormatString(const QString &Value)
{
    // The mask is held twice: GetValue and FailureText test the base class copy for emptiness,
    // while the converter reads its own, so both must change together.
    TParseSection::SetFormatString(Value);
    FQyvStrToDateTime->SetFormatString(Value);
}

const FormatSettings &TParseColumn::NumberSettings() const
{
    // The separator can change through the base class, which does not know this copy, so it is
    // refreshed on each call.
    FNumberSettings.DecimalSeparator = GetUsedDecimalSeparator();
    return FNumberSettings;
}

bool TParseColumn::GetValue(double &Value) const
{
    Value = 0;
    FTextLeft.clear();
    FOffsetDiffers = false;
    switch (GetDataFormat()) {
    case cdfTime:
        if (FIsSpecialDecimalTimeFormat) {
            // 36 hours give 1.5 days and 90 minutes 0.0625; days need no division. An
            // EConvertError from here goes on to the caller, unlike one from the mask.
            Value = StrToFloat(FClip, NumberSettings());
            if (FDecimalTimeType == dtHours)
                Value /= 24;
            else if (FDecimalTimeType == dtMinutes)
                Value /= 1440;
            return true;
        }
        if (GetFormatString().isEmpty())
            return false;
        try {
            TUtcOffset offset;
            if (!FQyvStrToDateTime->ConvertStringToDateTime(FClip, Value, FTextLeft, offset))
                return false;
            return OnTimeScale(Value, offset);
        } catch (const EConvertError &) {
            // A time that does not fit the mask gives no X; the line is reported.
            Value = 0;
            return false;
        }
    case cdfXValue:
    case cdfYValue:
        Value = StrToFloat(FClip, NumberSettings());
        return true;
    default:
        return false;
    }
}

void TParseColumn::ResetTimeScale()
{
    FTimeScale = TUtcOffset();
    FTimeScaleText.clear();
    FTimeScaleSet = false;
    FOffsetDiffers = false;
}

bool TParseColumn::OnTimeScale(double &Value, const TUtcOffset &Offset) const
{
    // Reached only after the mask was read, so a cell that fails to convert does not set the
    // scale.
    if (!FTimeScaleSet) {
        FTimeScale = Offset;
        FTimeScaleText = FClip;
        FTimeScaleSet = true;
    }
    if (Offset.Given != FTimeScale.Given) {
        // Times with and without offsets share no clock: a guess would move them by hours.
        FOffsetDiffers = true;
        Value = 0;
        return false;
    }
    // With a first time at +60 minutes, 12:00 at +120 becomes 11:00.
    if (Offset.Given)
        Value = ClockAtUtcOffset(Value, Offset.Minutes, FTimeScale.Minutes);
    return true;
}

// Needs a preceding GetValue for the same Clip, because FOffsetDiffers describes that call. After
// the empty cell, the tests follow the order in which GetValue gives up.
QString TParseColumn::FailureText() const
{
    const QString cell = QStringLiteral("column %1: ").arg(GetNumber());
    if (FClip.trimmed().isEmpty())
        return cell + QStringLiteral("the cell is empty");
    const QString text = u'"' + FClip + u'"';
    const bool number = GetDataFormat() != cdfTime || FIsSpecialDecimalTimeFormat;
    if (number)
        return cell + text +
               QStringLiteral(" is no number with the decimal separator '%1'").arg(GetUsedDecimalSeparator());
    if (GetFormatString().isEmpty())
        return cell + text + QStringLiteral(" is a time, but the column has no time format");
    if (FOffsetDiffers)
        return cell + text +
               (FTimeScale.Given ? QStringLiteral(" has no offset from UTC, where the column's first time \"%1\" has "
                                                  "one")
                                 : QStringLiteral(" has an offset from UTC, where the column's first time \"%1\" has "
                                                  "none"))
                   .arg(FTimeScaleText);
    return cell + text + QStringLiteral(" does not fit the time format \"%1\"").arg(GetFormatString());
}
