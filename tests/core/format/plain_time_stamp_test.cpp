/*
 * Holds the quick reader of plain "yyyy-MM-ddTHH:mm:ss" texts to the mask-driven converter. Each
 * text goes through both the QStringView and the QByteArrayView overload of TryRead, and for the
 * accepted ones the two values must equal each other and what StrToDateTimeByFormat reads.
 */
#include "core/format/plain_time_stamp.h"

#include "core/format/format_settings.h"
#include "core/format/qyv_str_to_date_time.h"
#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

// What is read without the mask equals what the mask reads; everything else is left to the mask.
TEST(PlainTimeStamp, ReadsWhatTheMaskReadsAndLeavesTheRest)
{
    struct Case
    {
        const char *Text;
        bool Plain;
    };
    // The epoch is the lower edge: one second past 1899-12-30 is read, while noon of the day
    // before would be a negative day number and is refused.
    const Case cases[] = {
        {"2024-03-05T08:10:00", true},
        {"2000-02-29T23:59:59", true},
        {"1899-12-30T00:00:01", true},
        {"1899-12-29T12:00:00", false},
        {"2023-02-29T08:00:00", false},
        {"2024-13-01T08:00:00", false},
        {"2024-03-05T24:00:00", false},
        {"2024-03-05T08:60:00", false},
        {"2024-3-5T08:10:00", false},
        {" 2024-03-05T08:10:00", false},
        {"2024-03-05 08:10:00", false},
        {"2024-03-05T08:10:0x", false},
        {"", false},
    };
    for (const Case &c : cases) {
        TDateTime fromText = -1;
        TDateTime fromBytes = -1;
        EXPECT_EQ(PlainTimeStamp::TryRead(QStringView(QString::fromLatin1(c.Text)), fromText), c.Plain) << c.Text;
        EXPECT_EQ(PlainTimeStamp::TryRead(QByteArrayView(c.Text), fromBytes), c.Plain) << c.Text;
        // For a refused text only the answer counts; nothing is asserted about the value left
        // behind.
        if (!c.Plain)
            continue;
        EXPECT_EQ(fromText, fromBytes) << c.Text;
        EXPECT_EQ(fromText, StrToDateTimeByFormat(QString::fromLatin1(c.Text), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                                  FormatSettings()))
            << c.Text;
    }
}
