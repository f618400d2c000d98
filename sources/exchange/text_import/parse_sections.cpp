#include "sources/exchange/text_import/parse_sections.h"

#include "core/format/float_format.h"
#include "platform/base/exception.h"

TParseColumn::TParseColumn(const FormatSettings &Settings)
    : TParseSection(Settings.DecimalSeparator), FNumberSettings(Settings),
      FQyvStrToDateTime(std::make_unique<TQyvStrToDateTime>(Settings))
{
}

TParseColumn::~TParseColumn() = default;

void TParseColumn::SetFormatString(const QString &Value)
{
    TParseSection::SetFormatString(Value);
    FQyvStrToDateTime->SetFormatString(Value);
}

const FormatSettings &TParseColumn::NumberSettings() const
{
    FNumberSettings.DecimalSeparator = GetUsedDecimalSeparator();
    return FNumberSettings;
}

bool TParseColumn::GetValue(double &Value) const
{
    Value = 0;
    FTextLeft.clear();
    switch (GetDataFormat()) {
    case cdfTime:
        if (FIsSpecialDecimalTimeFormat) {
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
            return FQyvStrToDateTime->ConvertStringToDateTime(FClip, Value, FTextLeft);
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
    return cell + text + QStringLiteral(" does not fit the time format \"%1\"").arg(GetFormatString());
}
