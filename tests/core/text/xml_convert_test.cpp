#include "core/text/xml_convert.h"

#include "platform/base/exception.h"
#include "support/process_time_zone.h"
#include "support/raised_message.h"

#include <QLocale>
#include <QTimeZone>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Before the epoch the day number is negative and the time of day counts away from zero.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    const TDateTime day = EncodeDate(y, mo, d);
    return day < 0 ? day - EncodeTime(h, mi, s, ms) : day + EncodeTime(h, mi, s, ms);
}

constexpr double kSecond = 1.0 / 86400;

struct FloatCase
{
    double Value;
    const char *Text;
};

TEST(TXmlConvert, FloatToXmlStringKeepsTheFewestDecimals)
{
    const FloatCase cases[] = {
        {0.0, "0"},
        {12.5, "12.5"},
        {1.25, "1.25"},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {3.0, "3"},
        {-7.0, "-7"},
        {2147483647.0, "2147483647"},
        {123456.789, "123456.8"}, // within a millionth after one decimal
        // Within a millionth of an integer: the integer, halves going to the even one.
        {1000000.5, "1000000"},
        {1000001.5, "1000002"},
        {-1000000.5, "-1000000"},
        {2147483646.5, "2147483646"},
        // Beyond the 32-bit range: the general form.
        {2147483648.0, "2147483648"},
        {1e10, "10000000000"},
        {-3e9, "-3000000000"},
        {1e20, "1E20"},
    };
    for (const FloatCase &c : cases)
        EXPECT_EQ(TXmlConvert::FloatToXmlString(c.Value), QString::fromUtf8(c.Text)) << c.Text;
}

TEST(TXmlConvert, FloatToXmlStringStopsWithinAMillionthOrAtTenDigits)
{
    // Decimals are added while the scaled value is more than a millionth (relative) from whole.
    EXPECT_EQ(TXmlConvert::FloatToXmlString(1.0 / 3), QStringLiteral("0.333333"));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(-2.0 / 3), QStringLiteral("-0.666667"));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(3.14159265358979), QStringLiteral("3.14159"));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(12.3456789012), QStringLiteral("12.34568"));
    // A small value never gets that close: the count stops at 10 digits (the leading 0 counted).
    EXPECT_EQ(TXmlConvert::FloatToXmlString(1.23456789e-5), QStringLiteral("0.0000123457"));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(-1.23456789e-5), QStringLiteral("-0.0000123457"));
}

TEST(TXmlConvert, TinyNumbersKeepTheirDigitsInTheExponentForm)
{
    // Fixed-point with ten digits would write 1e-300 as 0: a value that is cut to fewer than six
    // of its digits is written with an exponent; one whose fixed text is exact stays fixed.
    const FloatCase cases[] = {
        {1e-300, "1E-300"},
        {-1e-300, "-1E-300"},
        {1.23e-9, "1.23E-9"},
        {4.9406564584124654e-324, "4.94065645841247E-324"},
        {1.5e-5, "0.000015"},
        {1.5e-8, "0.000000015"},
        {1.23456789e-5, "0.0000123457"},
    };
    for (const FloatCase &c : cases)
        EXPECT_EQ(TXmlConvert::FloatToXmlString(c.Value), QString::fromUtf8(c.Text)) << c.Text;
}

TEST(TXmlConvert, NoNumbersAreWrittenAndReadAsXsDoubleSpellsThem)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TXmlConvert::FloatToXmlString(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(infinity), QStringLiteral("INF"));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(-infinity), QStringLiteral("-INF"));
    EXPECT_TRUE(std::isnan(TXmlConvert::XmlStringToFloat(QStringLiteral("NaN"))));
    EXPECT_EQ(TXmlConvert::XmlStringToFloat(QStringLiteral("INF")), infinity);
    EXPECT_EQ(TXmlConvert::XmlStringToFloat(QStringLiteral("-INF")), -infinity);
}

TEST(TXmlConvert, NumbersIgnoreTheUsersLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(TXmlConvert::FloatToXmlString(1e20), QStringLiteral("1E20"));
    EXPECT_DOUBLE_EQ(TXmlConvert::XmlStringToFloat(QStringLiteral("1234.5")), 1234.5);
    QLocale::setDefault(saved);
}

TEST(TXmlConvert, DateTimeToXmlStringRoundsToTheSecond)
{
    EXPECT_EQ(TXmlConvert::DateTimeToXmlString(At(2024, 3, 5, 7, 8, 9)), QStringLiteral("2024-03-05T07:08:09"));
    EXPECT_EQ(TXmlConvert::DateTimeToXmlString(At(2024, 12, 31, 23, 59, 59, 600)),
              QStringLiteral("2025-01-01T00:00:00"));
    EXPECT_EQ(TXmlConvert::DateTimeToXmlString(At(2024, 3, 5, 7, 8, 9, 500)), QStringLiteral("2024-03-05T07:08:09"));
    EXPECT_EQ(TXmlConvert::DateTimeToXmlString(At(2024, 3, 5, 7, 8, 9, 600)), QStringLiteral("2024-03-05T07:08:10"));
    // Before the epoch the day number is negative; the rounding still goes forward in time.
    EXPECT_EQ(TXmlConvert::DateTimeToXmlString(At(5, 1, 2)), QStringLiteral("0005-01-02T00:00:00"));
    EXPECT_EQ(TXmlConvert::DateTimeToXmlString(At(1899, 12, 29, 23, 59, 59, 600)),
              QStringLiteral("1899-12-30T00:00:00"));
    EXPECT_EQ(TXmlConvert::DateTimeToXmlString(At(1899, 12, 29, 6, 0, 0, 400)), QStringLiteral("1899-12-29T06:00:00"));
}

TEST(TXmlConvert, TimeIntervalToXmlStringWritesDurations)
{
    const FloatCase cases[] = {
        {1.5, "P1DT12H"},
        {90.0 / 1440, "PT1H30M"},
        {-30 * kSecond, "-PT30S"},
        {1.0, "P1D"},
        {0.5, "PT12H"},
        {2 + (3 * 3600 + 4 * 60 + 5) * kSecond, "P2DT3H4M5S"},
        {59.6 * kSecond, "PT1M"},
        {0.4 * kSecond, "P"},
        {-0.4 * kSecond, "-P"},
        {0.0, "P"},
    };
    for (const FloatCase &c : cases)
        EXPECT_EQ(TXmlConvert::TimeIntervalToXmlString(c.Value), QString::fromUtf8(c.Text)) << c.Text;
}

TEST(TXmlConvert, ReadsItsOwnTextsBack)
{
    for (const double v : {12.5, -7.0, 1.0 / 3, 123456.789, 2147483648.0, 1e20, 0.1, 1e-300, -1.23e-9}) {
        const double back = TXmlConvert::XmlStringToFloat(TXmlConvert::FloatToXmlString(v));
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-6) << v;
    }
    const TDateTime t = At(2024, 3, 5, 7, 8, 9);
    EXPECT_DOUBLE_EQ(TXmlConvert::XmlStringToDateTime(TXmlConvert::DateTimeToXmlString(t)), t);
    EXPECT_TRUE(TXmlConvert::XmlStringToBoolean(TXmlConvert::BooleanToXmlString(true)));
    EXPECT_FALSE(TXmlConvert::XmlStringToBoolean(TXmlConvert::BooleanToXmlString(false)));
}

TEST(TXmlConvert, TheLimitsOfTheDoubleAreWrittenInRangeAndReadBack)
{
    // Written out by hand: only where 15 digits rounded to nearest would pass the largest double
    // are the digits cut toward zero; the other texts are the general form as before.
    struct LimitCase
    {
        double Value;
        const char *Text;
        double Back;
    };
    const LimitCase cases[] = {
        {DBL_MAX, "1.79769313486231E308", 1.79769313486231e308},
        {-DBL_MAX, "-1.79769313486231E308", -1.79769313486231e308},
        {DBL_MIN, "2.2250738585072E-308", 2.2250738585072e-308},
        {1e308, "1E308", 1e308},
        {-1e308, "-1E308", -1e308},
        {1e-300, "1E-300", 1e-300},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = TXmlConvert::FloatToXmlString(c.Value);
        EXPECT_EQ(text, QString::fromLatin1(c.Text));
        double back = 0;
        ASSERT_NO_THROW(back = TXmlConvert::XmlStringToFloat(text));
        EXPECT_EQ(back, c.Back);
        EXPECT_LE(std::fabs(back - c.Value), std::fabs(c.Value) * 1e-14);
    }
}

TEST(TXmlConvert, ADateWithAnOffsetIsTheInstantItNamesOnTheLocalClock)
{
    const TProcessTimeZone zone("Europe/Stockholm");
    if (!QTimeZone(QByteArrayLiteral("Europe/Stockholm")).isValid())
        GTEST_SKIP() << "no time-zone data for Europe/Stockholm";
    struct ZoneCase
    {
        const char *Text;
        TDateTime Local;
    };
    const ZoneCase cases[] = {
        // Winter (UTC+01:00): one instant in three spellings.
        {"2024-01-15T09:00:00Z", At(2024, 1, 15, 10)},
        {"2024-01-15T10:00:00+01:00", At(2024, 1, 15, 10)},
        {"2024-01-15T04:00:00-0500", At(2024, 1, 15, 10)},
        {"2024-01-15T09:00:00.750Z", At(2024, 1, 15, 10)}, // the fraction dropped, as before
        // Summer (UTC+02:00), and the hour after the spring change.
        {"2024-07-15T08:00:00Z", At(2024, 7, 15, 10)},
        {"2024-03-31T01:59:00+01:00", At(2024, 3, 31, 1, 59)},
        {"2024-03-31T03:00:00+02:00", At(2024, 3, 31, 3)},
        {"2024-03-31T01:00:00Z", At(2024, 3, 31, 3)},
        // No offset: the clock as written, whatever the zone.
        {"2024-07-15T08:00:00", At(2024, 7, 15, 8)},
        {"2024-07-15T08:00:00 local", At(2024, 7, 15, 8)},
    };
    for (const ZoneCase &c : cases)
        EXPECT_NEAR(TXmlConvert::XmlStringToDateTime(QString::fromUtf8(c.Text)), c.Local, 1e-9) << c.Text;
}

TEST(TXmlConvert, XmlStringToBooleanTakesWordsAndNumbers)
{
    EXPECT_TRUE(TXmlConvert::XmlStringToBoolean(QStringLiteral("TRUE")));
    EXPECT_FALSE(TXmlConvert::XmlStringToBoolean(QStringLiteral("False")));
    EXPECT_FALSE(TXmlConvert::XmlStringToBoolean(QStringLiteral("0")));
    EXPECT_TRUE(TXmlConvert::XmlStringToBoolean(QStringLiteral("-2.5")));
    EXPECT_EQ(MessageOf<EConvertError>([&] { TXmlConvert::XmlStringToBoolean(QStringLiteral("yes")); }),
              QStringLiteral("'yes' is not a valid boolean value"));
}

TEST(TXmlConvert, BadTextsRaiseConversionErrors)
{
    EXPECT_EQ(MessageOf<EConvertError>([&] { TXmlConvert::XmlStringToFloat(QStringLiteral("1,5")); }),
              QStringLiteral("'1,5' is not a valid floating point value"));
    for (const char *text : {"2024-13-05T00:00:00", "2024-0x-05T00:00:00", "garbage", ""}) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { TXmlConvert::XmlStringToDateTime(QString::fromUtf8(text)); }),
                  QStringLiteral("Incorrect date-time: ") + QString::fromUtf8(text))
            << text;
    }
}

} // namespace
