#pragma once

#include "core/format/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QString>

// Values as XML texts: culture-independent, "." as decimal separator, whatever the user's
// locale. Failures raise EConvertError.
class TXmlConvert
{
public:
    static QString BooleanToXmlString(bool value);
    // Rounded to the second: "2024-03-05T07:08:09".
    static QString DateTimeToXmlString(TDateTime dateTime);
    // The fewest decimals that give the value within a millionth, at most 10 significant digits;
    // a tiny value that would keep fewer than 6 of them in the general form with its exponent
    // ("1E-300"); no numbers as xs:double writes them: "NaN", "INF", "-INF".
    static QString FloatToXmlString(double value);
    // An ISO 8601 duration ("P1DT12H", "-PT30S").
    static QString TimeIntervalToXmlString(TDateTime timeInterval);

    static bool XmlStringToBoolean(const QString &value);
    // Also "NaN", "INF" and "-INF".
    static double XmlStringToFloat(const QString &valueString);
    static TDateTime XmlStringToDateTime(const QString &dateTimeString);

    // The settings of every number text above: "." and no thousand separators.
    static const FormatSettings &XmlFormatSettings();
};
