/*
 * Converts numbers and booleans between definition text and values. The number functions share one
 * settings object, which decides the written form and is the first one tried on reading.
 */
#include "care/events/care_xml_values.h"

#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/text/xml_convert.h"
#include "platform/base/exception.h"

#include <optional>

namespace {

std::optional<FormatSettings> &PinnedSettings()
{
    static std::optional<FormatSettings> settings;
    return settings;
}

const FormatSettings &CommaSettings()
{
    static const FormatSettings settings = [] {
        FormatSettings s = TXmlConvert::XmlFormatSettings();
        s.DecimalSeparator = QLatin1Char(',');
        return s;
    }();
    return settings;
}

} // namespace

// The reference points into the shared optional, so it must not be used after
// ResetCareUserFormatSettings.
const FormatSettings &CareUserFormatSettings()
{
    std::optional<FormatSettings> &settings = PinnedSettings();
    if (!settings)
        settings = SystemFormatSettings();
    return *settings;
}

void SetCareUserFormatSettings(const FormatSettings &Settings) { PinnedSettings() = Settings; }

void ResetCareUserFormatSettings() { PinnedSettings().reset(); }

QString CareLocaleNumberToText(double Value) { return FloatToStr(Value, CareUserFormatSettings()); }

double CareTextToLocaleNumber(const QString &Text)
{
    double value = 0;
    // With a "," locale, "1,5" passes the first attempt and "1.5" the second; with a "." locale,
    // "1,5" gets through only on the third.
    if (TryStrToFloat(Text, value, CareUserFormatSettings()) ||
        TryStrToFloat(Text, value, TXmlConvert::XmlFormatSettings()) || TryStrToFloat(Text, value, CommaSettings()))
        return value;
    // Repeats the failed first attempt for the exception it raises.
    return StrToFloat(Text, CareUserFormatSettings());
}

bool CareTextToBoolean(const QString &Text)
{
    if (Text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (Text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // A negative number is true as well: "-1" gives true.
    int64_t number = 0;
    if (TryStrToInt64(Text, number))
        return number != 0;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
}

QString CareBooleanToText(bool Value) { return TXmlConvert::BooleanToXmlString(Value); }
