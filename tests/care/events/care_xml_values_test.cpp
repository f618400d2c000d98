/*
 * Checks how care values turn from XML text into numbers and booleans and back. A number is read
 * with the user's decimal separator, then with a point, then with a comma, but written with the
 * user's separator alone. These separators are shared settings, so the number tests set a locale
 * before they convert.
 */
#include "care/events/care_xml_values.h"
#include "platform/base/exception.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

FormatSettings Locale(QChar decimal, QChar thousand)
{
    FormatSettings settings;
    settings.DecimalSeparator = decimal;
    settings.ThousandSeparator = thousand;
    return settings;
}

class CareXmlValues : public ::testing::Test
{
protected:
    // The settings outlive a test, so a separator left behind would change what the next one
    // reads.
    void TearDown() override { ResetCareUserFormatSettings(); }
};

} // namespace

TEST_F(CareXmlValues, NumbersReadInTheLocaleThenThePointThenTheCommaForm)
{
    struct Case
    {
        QChar Decimal;
        const char *Text;
        double Value;
    };
    // With ';' as separator, "3,5" fails in the locale form and in the point form, and the comma
    // form then gives 3.5.
    const Case cases[] = {
        {u',', "1,5", 1.5},  {u',', "0.5", 0.5}, {u',', "-2", -2},   {u'.', "1,5", 1.5}, {u'.', "2.25", 2.25},
        {u'.', "1E3", 1000}, {u';', "3;5", 3.5}, {u';', "3,5", 3.5}, {u';', "3.5", 3.5},
    };
    for (const Case &c : cases) {
        SetCareUserFormatSettings(Locale(c.Decimal, QChar()));
        EXPECT_EQ(CareTextToLocaleNumber(QString::fromLatin1(c.Text)), c.Value) << c.Text;
    }
    // Here the point is the thousand separator, yet "1.5.5" must still throw and not be read as a
    // grouped number.
    SetCareUserFormatSettings(Locale(u',', u'.'));
    for (const char *bad : {"", "x", "1,5,5", "1.5.5", "1 5"})
        EXPECT_THROW(CareTextToLocaleNumber(QString::fromLatin1(bad)), EConvertError) << bad;
}

TEST_F(CareXmlValues, NumbersAreWrittenInTheLocaleForm)
{
    SetCareUserFormatSettings(Locale(u',', u'.'));
    EXPECT_EQ(CareLocaleNumberToText(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(CareLocaleNumberToText(45000.25), QStringLiteral("45000,25"));
    EXPECT_EQ(CareLocaleNumberToText(1234567), QStringLiteral("1234567")) << "no thousand separators";
    SetCareUserFormatSettings(Locale(u'.', u','));
    EXPECT_EQ(CareLocaleNumberToText(1.5), QStringLiteral("1.5"));
}

TEST_F(CareXmlValues, BooleanTexts)
{
    // Words match in either case; a whole number is true unless it is zero, so "-3" is true while
    // "0.0" throws.
    const std::pair<const char *, bool> cases[] = {{"true", true}, {"FALSE", false}, {"True", true},
                                                   {"0", false},   {"1", true},      {"-3", true}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(CareTextToBoolean(QString::fromLatin1(text)), value) << text;
    for (const char *bad : {"", "yes", "t", "truex", "1.5", "0.0"})
        EXPECT_THROW(CareTextToBoolean(QString::fromLatin1(bad)), EConvertError) << bad;
    EXPECT_EQ(CareBooleanToText(true), QStringLiteral("true"));
    EXPECT_EQ(CareBooleanToText(false), QStringLiteral("false"));
}
