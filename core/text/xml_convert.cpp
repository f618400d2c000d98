#include "core/text/xml_convert.h"

#include "core/format/float_format.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/format/sysutils_format.h"
#include "core/format/time_routines.h"
#include "core/format/utc_offset.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"

#include <cmath>
#include <limits>

namespace {

// XML times are written rounded to the second: 0.499 s is added before the milliseconds go.
constexpr int64_t kHalfSecondMSecs = 499;
constexpr double kHalfSecond = kHalfSecondMSecs / MSecsPerDay;
// A value closer than this (relative) to an integer or to its decimal cut is taken as exact.
constexpr double kRelativeTolerance = 1e-6;
constexpr int kMaxSignificantDigits = 10;
// A fixed text that keeps fewer digits of the value than this gives way to the exponent form.
constexpr int kMinSignificantDigits = 6;

// xs:double's words for the values that are no numbers.
constexpr QLatin1String kXmlNotANumber("NaN");
constexpr QLatin1String kXmlInfinity("INF");
constexpr QLatin1String kXmlMinusInfinity("-INF");

double Frac(double value) { return value - std::trunc(value); }

} // namespace

const FormatSettings &TXmlConvert::XmlFormatSettings()
{
    static const FormatSettings settings = [] {
        FormatSettings s;
        s.DecimalSeparator = u'.';
        s.ThousandSeparator = QChar();
        return s;
    }();
    return settings;
}

QString TXmlConvert::BooleanToXmlString(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString TXmlConvert::DateTimeToXmlString(TDateTime dateTime)
{
    // Counted on a straight millisecond line: before the epoch the day number is negative but
    // its time still runs forward, so adding to the day number would step the wrong way.
    const TDateParts date = DecodeDate(dateTime);
    const TTimeParts time = DecodeTime(dateTime);
    const int64_t msecsPerDay = static_cast<int64_t>(MSecsPerDay);
    const auto dayNumber = static_cast<int64_t>(QDateToDateTime(QDate(date.Year, date.Month, date.Day)));
    const int64_t msecs = dayNumber * msecsPerDay + time.Hour * 3600000LL + time.Minute * 60000LL +
                          time.Second * 1000LL + time.MilliSecond + kHalfSecondMSecs;
    const int64_t day = msecs >= 0 ? msecs / msecsPerDay : -((-msecs + msecsPerDay - 1) / msecsPerDay);
    const int64_t msOfDay = msecs - day * msecsPerDay;
    const TDateParts d = DecodeDate(static_cast<double>(day));
    return Format(QStringLiteral("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d"),
                  {d.Year, d.Month, d.Day, msOfDay / 3600000, msOfDay / 60000 % 60, msOfDay / 1000 % 60},
                  XmlFormatSettings());
}

QString TXmlConvert::FloatToXmlString(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return kXmlNotANumber;
    if (std::isinf(value))
        return value > 0 ? QString(kXmlInfinity) : QString(kXmlMinusInfinity);
    const double magnitude = std::fabs(value);
    if (Frac(magnitude) / magnitude < kRelativeTolerance) {
        if (magnitude <= 2147483647.0)
            return IntToStr(Round(value));
        return FloatToStrInRange(value, XmlFormatSettings());
    }
    const int64_t integerPart = Round(magnitude);
    int precision = 1 + (integerPart == 0 ? 0 : static_cast<int>(QString::number(integerPart).size()));
    int decimals = 1;
    double x = magnitude * 10;
    while (Frac(x) / x >= kRelativeTolerance && precision < kMaxSignificantDigits) {
        x *= 10;
        ++precision;
        ++decimals;
    }
    // Cut at the digit limit, a tiny value keeps few of its digits or none (1e-300 would read
    // 0): the general form writes it with an exponent instead.
    const bool cut = Frac(x) / x >= kRelativeTolerance;
    const int leadingDigit = static_cast<int>(std::floor(std::log10(magnitude)));
    if (cut && decimals + leadingDigit + 1 < kMinSignificantDigits)
        return FloatToStrInRange(value, XmlFormatSettings());
    return FloatToStrF(value, ffFixed, precision, decimals, XmlFormatSettings());
}

QString TXmlConvert::TimeIntervalToXmlString(TDateTime timeInterval)
{
    const int64_t totalMSecs = Round((std::fabs(timeInterval) + kHalfSecond) * MSecsPerDay);
    const int64_t msecsPerDay = static_cast<int64_t>(MSecsPerDay);
    const int64_t days = totalMSecs / msecsPerDay;
    const int64_t secondOfDay = totalMSecs % msecsPerDay / 1000;

    QString result = timeInterval < 0 ? QStringLiteral("-P") : QStringLiteral("P");
    if (totalMSecs > msecsPerDay)
        result += IntToStr(days) + u'D';
    const int64_t hours = secondOfDay / 3600, minutes = secondOfDay / 60 % 60, seconds = secondOfDay % 60;
    if (hours != 0 || minutes != 0 || seconds != 0) {
        result += u'T';
        if (hours != 0)
            result += IntToStr(hours) + u'H';
        if (minutes != 0)
            result += IntToStr(minutes) + u'M';
        if (seconds != 0)
            result += IntToStr(seconds) + u'S';
    }
    return result;
}

bool TXmlConvert::XmlStringToBoolean(const QString &value)
{
    double number = 0;
    if (TryStrToFloat(value, number, XmlFormatSettings()))
        return number != 0;
    if (value.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(value));
}

double TXmlConvert::XmlStringToFloat(const QString &valueString)
{
    if (valueString == kXmlNotANumber)
        return std::numeric_limits<double>::quiet_NaN();
    if (valueString == kXmlInfinity)
        return std::numeric_limits<double>::infinity();
    if (valueString == kXmlMinusInfinity)
        return -std::numeric_limits<double>::infinity();
    return StrToFloat(valueString, XmlFormatSettings());
}

TDateTime TXmlConvert::XmlStringToDateTime(const QString &dateTimeString)
{
    const auto fail = [&dateTimeString]() {
        return EConvertError(QStringLiteral("Incorrect date-time: ") + dateTimeString);
    };
    TQyvStrToDateTime converter(XmlFormatSettings());
    converter.SetFormatString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    double result = 0;
    QString left;
    try {
        if (!converter.ConvertStringToDateTime(dateTimeString, result, left))
            throw fail();
    } catch (const EConvertError &) {
        throw fail();
    }
    // A fraction of a second is dropped, as it always was; an offset after it names the
    // instant, which is given on the local clock like every other time of the program.
    QStringView zone(left);
    if (zone.startsWith(u'.'))
        zone = zone.sliced(1);
    while (!zone.isEmpty() && zone.front().isDigit())
        zone = zone.sliced(1);
    int32_t minutes = 0;
    if (!zone.isEmpty() && ReadUtcOffset(zone, minutes))
        return UTCToLocalTime(result - minutes / MinsPerDay);
    return result;
}
