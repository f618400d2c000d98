/*
 * Takes the mask converter through its course: SetFormatString classifies a mask and rewrites it
 * into an internal form, and a conversion then walks the text by that mask and yields a day
 * number, on request with the unread rest and a UTC offset. There are two roads, one raising
 * EConvertError on a malformed field and one answering false, and the tests hold them to the same
 * results. The clock is pinned because missing fields and two-digit years depend on the current
 * date. The closing tests cover the offset helpers and the one-call wrapper, which raises where
 * the converter would answer false.
 */
#include "core/format/qyv_str_to_date_time.h"
#include "date_time_at.h"

#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

namespace {

// Every conversion here runs on 15 June 2026, 10:00, so the two-digit-year window and the
// defaults for a missing year or month are known.
class QyvStrToDateTimeTest : public ::testing::Test
{
protected:
    // A day number counts whole days and carries the time as its fraction, so 10.0 / 24 is ten
    // o'clock.
    void SetUp() override { SetClock(std::make_unique<TFixedClock>(EncodeDate(2026, 6, 15) + 10.0 / 24)); }
    // This also covers a test that has put in a clock of its own, so no fixed date is carried over
    // into the next test.
    void TearDown() override { SetClock(nullptr); }

    // Returns what the raising road read, after checking that the other road reads exactly the
    // same. Each call builds a new converter, so no mask carries over. The expectations do not
    // stop the test: a conversion that fails and leaves the result alone returns -12345, which no
    // table here expects.
    double Convert(const QString &mask, const QString &text, const FormatSettings &settings = FormatSettings())
    {
        TQyvStrToDateTime converter(settings);
        converter.SetFormatString(mask);
        double result = -12345;
        EXPECT_TRUE(converter.ConvertStringToDateTime(text, result))
            << mask.toStdString() << " / " << text.toStdString();
        // The reader's road without exceptions reads the same.
        double tried = -12345;
        EXPECT_TRUE(converter.TryConvertStringToDateTime(text, tried))
            << mask.toStdString() << " / " << text.toStdString();
        EXPECT_EQ(tried, result) << mask.toStdString() << " / " << text.toStdString();
        return result;
    }
};

// In the internal form a token is its letter and the length of its run, and a literal is # and its
// character: "HH:mm" becomes H2, #:, m2.
struct MaskCase
{
    const char *Mask;
    TFormatMaskType Type;
    const char *Internal;
};

// Letter case tells M, the month, from m, the minute, while XX and xx both become x2. A run length
// stays one digit, so eleven x are written as x9 and x2. An invalid mask can still have an
// internal form, as "hhh:MM" does, so the type has to be asked for; a filled form proves nothing.
TEST(QyvStrToDateTimeMask, ClassifiesMasksAndBuildsTheInternalForm)
{
    const MaskCase cases[] = {
        {"yyyy-MM-ddTHH:mm:ss", fmtDateTime, "y4#-M2#-d2#TH2#:m2#:s2"},
        {"  hhh:mm:ss ", fmtRelativeTime, "h3#:m2#:s2"},
        {"HH:mm", fmtTime, "H2#:m2"},
        {"hh:mm t", fmtTime, "h2#:m2# t1"},
        {"dd", fmtDate, "d2"},
        {"ddMMMyyyy", fmtDate, "d2M3y4"}, // the month name is text between numbers
        {"dMMMMyyyy", fmtDate, "d1M4y4"},
        {"dd--MM", fmtDate, "d2#-M2"},          // a run of one literal is one literal
        {"##d#yyy MM", fmtDate, "#d#y# M2"},    // escaped letters are literals, their runs consumed
        {"xxxxxxxxxxxyyyy", fmtDate, "x9x2y4"}, // runs are cut after 9 characters
        {"XXdd", fmtDate, "x2d2"},
        {"ddd hh:mm", fmtInvalid, "d3# h2#:m2"},       // d takes 1 or 2
        {"yyyyy", fmtInvalid, ""},                     // five of a token letter empty the mask
        {"dd.MM.yy dd", fmtInvalid, "d2#.M2#.y2# d2"}, // d twice
        {"hhh:MM", fmtInvalid, "h3#:M2"},              // an elapsed time with a month
        {"dMyyyy", fmtInvalid, "d1M1y4"},              // two numbers without width or separator
        {"MMMt", fmtInvalid, "M3t1"},                  // two texts without separator
        {"yyy", fmtInvalid, "y3"},
        {"x-x", fmtInvalid, "x1#-x1"}, // nothing to read
        {"yyyy-MM-dd HH:mm:ssZ", fmtDateTime, "y4#-M2#-d2# H2#:m2#:s2Z1"},
        {"yyyy-MM-ddTHH:mm:ss#Z", fmtDateTime, "y4#-M2#-d2#TH2#:m2#:s2#Z"}, // an escaped Z is a literal
        {"HH:mmZ", fmtInvalid, "H2#:m2Z1"},                                 // an offset needs a date and a time
        {"yyyy-MM-ddZ", fmtInvalid, "y4#-M2#-d2Z1"},
        {"hhh:mmZ", fmtInvalid, "h3#:m2Z1"},
        {"yyyy-MM-dd HH:mmZZ", fmtInvalid, "y4#-M2#-d2# H2#:m2Z2"},
        {"yyyy-MM-dd HH:mmZ Z", fmtInvalid, "y4#-M2#-d2# H2#:m2Z1# Z1"},
        {"", fmtInvalid, ""},
    };
    for (const MaskCase &c : cases) {
        // The braces matter: converter(FormatSettings()) in round brackets would be parsed as the
        // declaration of a function.
        TQyvStrToDateTime converter{FormatSettings()};
        converter.SetFormatString(QString::fromUtf8(c.Mask));
        EXPECT_EQ(converter.GetFormatMaskType(), c.Type) << c.Mask;
        EXPECT_EQ(converter.GetInternalFormatString(), QString::fromUtf8(c.Internal)) << c.Mask;
        // The mask comes back as it was set, outer blanks included, although the internal form has
        // dropped them.
        EXPECT_EQ(converter.GetFormatString(), QString::fromUtf8(c.Mask));
    }
}

// One converter takes two masks in turn, so the second call must also clear the flags that the
// first one set.
TEST(QyvStrToDateTimeMask, ReportsWhichFieldsTheMaskHolds)
{
    TQyvStrToDateTime converter{FormatSettings()};
    converter.SetFormatString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    EXPECT_TRUE(converter.GetYearIsInFormat() && converter.GetMonthIsInFormat() && converter.GetDayIsInFormat());
    EXPECT_TRUE(converter.GetHourIsInFormat() && converter.GetMinuteIsInFormat() && converter.GetSecondIsInFormat());

    // The # in front of d, M and y makes them literals, so only hhh and mm are left as fields.
    converter.SetFormatString(QStringLiteral("#d#M#yhhh:mm"));
    EXPECT_FALSE(converter.GetYearIsInFormat() || converter.GetMonthIsInFormat() || converter.GetDayIsInFormat());
    EXPECT_TRUE(converter.GetHourIsInFormat() && converter.GetMinuteIsInFormat());
    EXPECT_FALSE(converter.GetSecondIsInFormat());
}

// AnswersFalseWhenNoDateCanBeRead uses this type too, but its loop never looks at Expected.
struct ConvertCase
{
    const char *Mask;
    const char *Text;
    TDateTime Expected;
};

// Three letters for hours or minutes make the value an elapsed time, whose leading field may run
// past the clock. In "d HH:mmm" the d then counts days instead of naming one: "2 01:90" is 2 days,
// 1 hour and 90 minutes, about 2.10417, not the 2nd of June.
TEST_F(QyvStrToDateTimeTest, ConvertsTextsByTheirMasks)
{
    // Fields that are not read come from the clock or take their lowest value. "dd" alone turns 17
    // into 17 June 2026, while "yyyy" alone gives 1 January and "MM/yyyy" the first of the month.
    // A time mask yields a bare fraction of a day without any date. In the row before the epoch,
    // 29 December 1899 is day -1 and 06:00 is a quarter, which together are written -1.25 and not
    // -0.75.
    const ConvertCase cases[] = {
        {"yyyy-MM-ddTHH:mm:ss", "2024-03-05T07:08:09", At(2024, 3, 5, 7, 8, 9)},
        {"yyyy-MM-ddTHH:mm:ss", "  2024-03-05T07:08:09  ", At(2024, 3, 5, 7, 8, 9)},
        {"hhh:mm:ss", "-26:30:00", -(26.5 / 24)},
        {"hhh:mm:ss", "123:00:30", 123.0 / 24 + 30.0 / 86400},
        {"hhh:mm", "-0:30", -(30.0 / 1440)}, // the sign counts even on a zero field
        {"d HH:mmm", "2 01:90", 2 + 1.0 / 24 + 90.0 / 1440},
        {"dd.MM.yyyy", "05/03/2024", At(2024, 3, 5)}, // a literal takes whatever stands there
        {"MM/yyyy", "03/2024", At(2024, 3, 1)},
        {"yyyy", "2024", At(2024, 1, 1)},
        {"dd", "17", At(2026, 6, 17)},
        {"HH:mm", "7:5", EncodeTime(7, 5, 0, 0)}, // fields end at the literal
        {"HH:mm:ss", "07:08", EncodeTime(7, 8, 0, 0)},
        {"HH:mm", "7:", EncodeTime(7, 0, 0, 0)},
        {"dd.MM.yy", "01.02.75", At(2075, 2, 1)},
        {"dd.MM.yy", "01.02.76", At(1976, 2, 1)},
        {"d.M.y", "1.2.5", At(2005, 2, 1)},
        {"hh:mm t", "12:30 A", EncodeTime(0, 30, 0, 0)},
        {"hh:mm t", "12:30 P", EncodeTime(12, 30, 0, 0)},
        {"hh:mm t", "03:15 P", EncodeTime(15, 15, 0, 0)},
        {"hh:mm tt", "11:00 PM", EncodeTime(23, 0, 0, 0)},
        {"ddMMMyyyy", "05Mar2024", At(2024, 3, 5)},
        {"dMMMyyyy", "5mar2024", At(2024, 3, 5)},
        {"d MMMM yyyy", "5 December 2024", At(2024, 12, 5)},
        {"xxxyyyy-MM-dd", "ID:2024-03-05", At(2024, 3, 5)},
        {"yyyy-MM-dd", "2024-03-05 and more", At(2024, 3, 5)},
        {"yyyy-MM-ddTHH:mm:ss", "2024-03", At(2024, 3, 1)}, // missing fields keep their defaults
        {"HH:mm", "", 0.0},                                 // a time of day defaults to midnight
        {"yyyy-MM-ddTHH:mm", "1899-12-29T06:00", -1.25},    // before the epoch the time counts forward
    };
    // The expected values are summed in another way than the converter's, so a few units in the
    // last place are allowed here, whereas Convert compares its two roads exactly.
    for (const ConvertCase &c : cases)
        EXPECT_DOUBLE_EQ(Convert(QString::fromUtf8(c.Mask), QString::fromUtf8(c.Text)), c.Expected)
            << c.Mask << " / " << c.Text;
}

// Text left over is no failure: the conversion still answers true and hands the rest back without
// its outer blanks. Trailing blanks alone therefore count as nothing, but a separator stays, as in
// ":15".
TEST_F(QyvStrToDateTimeTest, SaysWhatTextTheLastTokenLeaves)
{
    // The conversion ignores it; whoever reads a table must be able to tell the user.
    struct UnreadCase
    {
        const char *Mask;
        const char *Text;
        const char *Unread;
    };
    const UnreadCase cases[] = {
        {"yyyy-MM-dd", "2024-03-01 08:00:00", "08:00:00"},
        {"yyyy-MM-dd HH:mm:ss", "2024-03-01 08:00:00", ""},
        {"yyyy-MM-dd", "2024-03-01   ", ""},
        {"HH:mm", "07:30:15", ":15"},
        {"yyyy-MM-ddTHH:mm:ss", "2024-03", ""},
    };
    for (const UnreadCase &c : cases) {
        TQyvStrToDateTime converter(FormatSettings{});
        converter.SetFormatString(QString::fromLatin1(c.Mask));
        double value = 0;
        // Starting from a filled string shows that an empty rest is really written and not just
        // left as it was.
        QString unread = QStringLiteral("stale");
        EXPECT_TRUE(converter.ConvertStringToDateTime(QString::fromLatin1(c.Text), value, unread)) << c.Mask;
        EXPECT_EQ(unread, QString::fromLatin1(c.Unread)) << c.Mask << " / " << c.Text;
    }
}

// MMM looks in the short names and MMMM in the long ones, and "05MRZ2024" shows that case does not
// count. Both arrays start at 0, so March is index 2.
TEST_F(QyvStrToDateTimeTest, TakesMonthNamesAndMarkersFromItsSettings)
{
    FormatSettings german;
    german.ShortMonthNames[2] = QStringLiteral("Mrz");
    german.LongMonthNames[2] = QStringLiteral("März");
    german.TimeAMString = QStringLiteral("vorm.");
    german.TimePMString = QStringLiteral("nachm.");
    EXPECT_DOUBLE_EQ(Convert(QStringLiteral("dd. MMMM yyyy"), QStringLiteral("05. März 2024"), german), At(2024, 3, 5));
    EXPECT_DOUBLE_EQ(Convert(QStringLiteral("ddMMMyyyy"), QStringLiteral("05MRZ2024"), german), At(2024, 3, 5));
    EXPECT_DOUBLE_EQ(Convert(QStringLiteral("hh:mm tt"), QStringLiteral("03:15 nachm."), german),
                     EncodeTime(15, 15, 0, 0));
    // A single t is content with the first letter of a marker: n stands for "nachm.", so 03:15
    // becomes 15:15.
    EXPECT_DOUBLE_EQ(Convert(QStringLiteral("hh:mm t"), QStringLiteral("03:15 n"), german), EncodeTime(15, 15, 0, 0));
}

// The window starts 50 years before the current year and spans a hundred. From 2080 it runs from
// 2030 to 2129, so 29 falls into 2129 and 31 into 2031; from the fixture's 2026 it runs from 1976
// to 2075, which is why 75 and 76 part there.
TEST_F(QyvStrToDateTimeTest, TheTwoDigitYearWindowFollowsTheClock)
{
    SetClock(std::make_unique<TFixedClock>(EncodeDate(2080, 1, 1)));
    EXPECT_DOUBLE_EQ(Convert(QStringLiteral("yy"), QStringLiteral("29")), At(2129, 1, 1));
    EXPECT_DOUBLE_EQ(Convert(QStringLiteral("yy"), QStringLiteral("31")), At(2031, 1, 1));
    EXPECT_EQ(CurrentYear(), 2080);
    EXPECT_EQ(CurrentMonth(), 1);
}

// False without an exception has two causes: a mask classified as invalid, whatever the text, or a
// date mask with an empty or blank text. A pure time mask differs, since "HH:mm" reads an empty
// text as midnight.
TEST_F(QyvStrToDateTimeTest, AnswersFalseWhenNoDateCanBeRead)
{
    const ConvertCase cases[] = {
        {"yyyyy", "20240", 0},   // invalid mask
        {"dMyyyy", "152024", 0}, // invalid mask
        {"dd.MM.yyyy", "", 0},   // empty text: no date seen
        {"dd.MM.yyyy", "   ", 0}, {"yyyy-MM-ddTHH:mm:ss", "", 0},
    };
    for (const ConvertCase &c : cases) {
        TQyvStrToDateTime converter{FormatSettings()};
        converter.SetFormatString(QString::fromUtf8(c.Mask));
        // The same variable goes through both calls, so the final check catches a write by either
        // road.
        double result = 42;
        EXPECT_FALSE(converter.ConvertStringToDateTime(QString::fromUtf8(c.Text), result)) << c.Mask << " / " << c.Text;
        EXPECT_FALSE(converter.TryConvertStringToDateTime(QString::fromUtf8(c.Text), result))
            << c.Mask << " / " << c.Text;
        EXPECT_EQ(result, 42) << "the value is left alone";
    }
}

struct ErrorCase
{
    const char *Mask;
    const char *Text;
    const char *Message;
};

// An error names the field as it was cut from the text, '3x' and not the whole date. Fields that
// are numbers but out of range pass that step and fail when the date or time is encoded: month 13,
// 30 February, hour 24. "05.0" belongs to these, as its month is read as 0.
TEST_F(QyvStrToDateTimeTest, MalformedFieldsRaiseConversionErrors)
{
    const ErrorCase cases[] = {
        {"dd.MM.yyyy", "ab.03.2024", "'ab' is not a valid integer value"},
        {"dd.MM.yyyy", "05.3x.2024", "'3x' is not a valid integer value"},
        {"hhh:mm:ss", "1-2:00:00", "'1-2' is not a valid integer value"},
        {"dd.MM.yyyy", "05.0", "Invalid argument to date encode"}, // too short: month 0
        {"MM/yyyy", "13/2024", "Invalid argument to date encode"},
        {"dd.MM.yyyy", "30.02.2024", "Invalid argument to date encode"},
        {"HH:mm", "24:00", "Invalid argument to time encode"},
        {"ddMMMyyyy", "05Foo2024", "'Foo' is not a valid month name"}, // never silently January
    };
    for (const ErrorCase &c : cases) {
        TQyvStrToDateTime converter{FormatSettings()};
        converter.SetFormatString(QString::fromUtf8(c.Mask));
        double result = 0;
        // The exception is caught by hand because its message is compared as well. Getting past
        // the call is a failure even if the converter answered false.
        try {
            converter.ConvertStringToDateTime(QString::fromUtf8(c.Text), result);
            ADD_FAILURE() << "no error for " << c.Mask << " / " << c.Text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message)) << c.Mask << " / " << c.Text;
        }
        // The same text is simply no date on the road that does not raise.
        double tried = 42;
        // Starts as true so that only a real answer of false can satisfy the check below.
        bool converted = true;
        EXPECT_NO_THROW(converted = converter.TryConvertStringToDateTime(QString::fromUtf8(c.Text), tried))
            << c.Mask << " / " << c.Text;
        EXPECT_FALSE(converted) << c.Mask << " / " << c.Text;
        EXPECT_EQ(tried, 42) << c.Mask << " / " << c.Text;
    }
}

// The offset is reported beside the value and never added to it: every row expects the same clock
// reading, whatever its offset. The minutes carry the sign of the whole, so -05:30 is -(5 * 60 +
// 30) = -330.
TEST_F(QyvStrToDateTimeTest, ZReadsTheOffsetFromUtcAndLeavesTheClockAsWritten)
{
    // Given is needed because 0 minutes is ambiguous: a text ending in Z has an offset of 0, and a
    // text without any offset also reports 0.
    struct OffsetCase
    {
        const char *Mask;
        const char *Text;
        double Clock;
        bool Given;
        int Minutes;
        const char *Unread;
    };
    const double clock = At(2024, 3, 31, 1, 59);
    const OffsetCase cases[] = {
        {"yyyy-MM-dd HH:mm:ssZ", "2024-03-31 01:59:00+01:00", clock, true, 60, ""},
        {"yyyy-MM-dd HH:mm:ssZ", "2024-03-31 01:59:00+0100", clock, true, 60, ""},
        {"yyyy-MM-dd HH:mm:ssZ", "2024-03-31 01:59:00+01", clock, true, 60, ""},
        {"yyyy-MM-dd HH:mm:ssZ", "2024-03-31 01:59:00-05:30", clock, true, -330, ""},
        {"yyyy-MM-ddTHH:mm:ssZ", "2024-03-31T01:59:00Z", clock, true, 0, ""},
        {"yyyy-MM-ddTHH:mm:ssZ", "2024-03-31T01:59:00z", clock, true, 0, ""},
        {"yyyy-MM-dd H:m:sZ", "2024-03-31 1:59:0+02:00", clock, true, 120, ""},
        // No offset in the text: none given, read as before.
        {"yyyy-MM-dd HH:mm:ssZ", "2024-03-31 01:59:00", clock, false, 0, ""},
        {"yyyy-MM-dd HH:mm:ssZ", "2024-03-31 01:59:00 local", clock, false, 0, "local"},
        // Text after the offset is left, as after any last token.
        {"yyyy-MM-dd HH:mm:ssZ", "2024-03-31 01:59:00+01:00 CET", clock, true, 60, "CET"},
        // A mask without Z leaves the offset unread, as it always did.
        {"yyyy-MM-dd HH:mm:ss", "2024-03-31 01:59:00+01:00", clock, false, 0, "+01:00"},
    };
    for (const OffsetCase &c : cases) {
        SCOPED_TRACE(std::string(c.Mask) + " / " + c.Text);
        TQyvStrToDateTime converter{FormatSettings()};
        converter.SetFormatString(QString::fromUtf8(c.Mask));
        // Looking at the last letter is enough for these masks only because none of them escapes
        // it; a mask ending in #Z also ends in Z but holds a literal.
        EXPECT_EQ(converter.GetUtcOffsetIsInFormat(), QString::fromUtf8(c.Mask).endsWith(u'Z'));
        double value = 0;
        QString unread;
        TUtcOffset offset;
        // An assertion and not an expectation, since the values checked below mean nothing after a
        // failed conversion.
        ASSERT_TRUE(converter.ConvertStringToDateTime(QString::fromUtf8(c.Text), value, unread, offset));
        // The tolerance of 1e-9 day is less than a tenth of a millisecond.
        EXPECT_NEAR(value, c.Clock, 1e-9);
        EXPECT_EQ(offset.Given, c.Given);
        EXPECT_EQ(offset.Minutes, c.Minutes);
        EXPECT_EQ(unread, QString::fromUtf8(c.Unread));
    }
    // What is no offset is no date: an error on the road that raises, false on the other.
    TQyvStrToDateTime converter{FormatSettings()};
    converter.SetFormatString(QStringLiteral("yyyy-MM-dd HH:mm:ssZ"));
    // Once a sign is there, a complete offset must follow: two digits for the hours, below 24, and
    // any minutes also with two digits, below 60. Without a sign, as with " local" in the table
    // above, the text is merely left unread.
    for (const char *text : {"2024-03-31 01:59:00+1:00", "2024-03-31 01:59:00+24:00", "2024-03-31 01:59:00+01:60",
                             "2024-03-31 01:59:00+01:0", "2024-03-31 01:59:00-"})
    {
        SCOPED_TRACE(text);
        double value = 0;
        QString unread;
        TUtcOffset offset;
        EXPECT_THROW(converter.ConvertStringToDateTime(QString::fromUtf8(text), value, unread, offset), EConvertError);
        EXPECT_FALSE(converter.TryConvertStringToDateTime(QString::fromUtf8(text), value));
    }
}

// The sign belongs to the whole offset, so -330 is split by its magnitude into 05:30 and does not
// become -06:30.
TEST(UtcOffset, NamesAndMovesClocks)
{
    EXPECT_EQ(UtcOffsetText(60), QStringLiteral("UTC+01:00"));
    EXPECT_EQ(UtcOffsetText(0), QStringLiteral("UTC+00:00"));
    EXPECT_EQ(UtcOffsetText(-330), QStringLiteral("UTC-05:30"));
    // 03:00 at +02:00 is 02:00 at +01:00.
    EXPECT_NEAR(ClockAtUtcOffset(At(2024, 3, 31, 3), 120, 60), At(2024, 3, 31, 2), 1e-9);
    // The clock moves by the target offset minus the source offset: 60 - (-60) is 120 minutes,
    // which takes 00:30 to 02:30.
    EXPECT_NEAR(ClockAtUtcOffset(At(2024, 3, 31, 0, 30), -60, 60), At(2024, 3, 31, 2, 30), 1e-9);
}

// The wrapper returns the value itself and has no way to answer false, so an invalid mask and an
// empty date both end in the same EConvertError.
TEST_F(QyvStrToDateTimeTest, StrToDateTimeByFormatRaisesCouldNotConvert)
{
    EXPECT_DOUBLE_EQ(StrToDateTimeByFormat(QStringLiteral("-26:30:00"), QStringLiteral("hhh:mm:ss"), FormatSettings()),
                     -(26.5 / 24));
    // std::pair deduces const char * from the literals whatever their length, which gives both
    // elements the one type that the braced list needs.
    for (const auto &textAndMask : {std::pair{"17", "yyyyy"}, std::pair{"", "dd"}}) {
        const char *text = textAndMask.first;
        const char *mask = textAndMask.second;
        EXPECT_EQ(MessageOf<EConvertError>([&] {
                      StrToDateTimeByFormat(QString::fromUtf8(text), QString::fromUtf8(mask), FormatSettings());
                  }),
                  QStringLiteral("Could not convert"))
            << mask;
    }
}

} // namespace
