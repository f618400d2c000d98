/*
 * Checks how several kinds of series read and write the items of their own record, byte by byte.
 * The tests spell out bytes in hex; ReadSeriesRecord wraps them in an envelope of the series'
 * record type, enters that record once and hands each later item to the series'
 * ReadItemFromStream, which fills the data set the tests then look into. SeriesRecordBytes goes
 * the other way and returns what SaveToStream writes. A group is a four-byte little-endian id, a
 * four-byte length and that many bytes, so a changed payload needs a changed length in front of
 * it.
 */
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/points/multivalue_point.h"
#include "core/points/std_dev_point.h"
#include "core/points/video_frame.h"
#include "core/points/yy_point.h"
#include "core/series/event_serie.h"
#include "core/series/histogram_serie.h"
#include "core/series/multibar_series.h"
#include "core/series/plexa_data_series.h"
#include "core/series/qyv600_serie.h"
#include "core/series/std_sem_serie.h"
#include "core/series/video_serie.h"
#include "core/series/yy_serie.h"
#include "series_stream.h"
#include "support/raised_message.h"

#include <gtest/gtest.h>

namespace {

// The cast tells whether the record produced the kind of point the test expects. Callers assert
// the point count first, so that Index exists, and the reference leads into the data set, so the
// series has to outlive it.
template <typename P>
const P &PointAt(const TSerieObject &Series, int32_t Index)
{
    const auto *point = dynamic_cast<const P *>(Series.GetDataSet()->Get(Index));
    EXPECT_NE(point, nullptr);
    return *point;
}

TEST(SeriesKindRecords, StdSEMReadsItsPointGroupAndFlags)
{
    TStdSEMSerie series(nullptr);
    // Group 0x15 holds 0x2C = 44 bytes: X and Y (16), the ordinal (4), the two deviations (16) and
    // the two counts (8). The flags are items of their own and the reverse of what a new series
    // writes, so both getters show a change.
    const QByteArray content = Hex(std::string("15 00 00 00 2C 00 00 00 ")
                                       .append(kOne)
                                       .append(" ")
                                       .append(kTwo)
                                       .append(" 01 00 00 00 ")
                                       .append(kHalf)
                                       .append(" ")
                                       .append(kQuarter)
                                       .append(" 05 00 00 00 02 00 00 00")
                                       .c_str()) +
                               Hex("25 00 00 00 01 00 00 00 00 26 00 00 00 01 00 00 00 01");
    ASSERT_TRUE(ReadSeriesRecord(series, content));
    EXPECT_FALSE(series.GetShowSEM());
    EXPECT_TRUE(series.GetShowSD());
    ASSERT_EQ(series.GetDataSet()->Count(), 1);
    const auto &point = PointAt<TStdDevPoint>(series, 0);
    EXPECT_EQ(point.XValue, 1.0);
    EXPECT_EQ(point.YValue, 2.0);
    EXPECT_EQ(point.OrdinalNo, 1);
    EXPECT_EQ(point.StandardDev, 0.5);
    EXPECT_EQ(point.StandardErrorOfTheMean, 0.25);
    EXPECT_EQ(point.n, 5);
    EXPECT_EQ(point.OfWhichInterploated, 2);
}

TEST(SeriesKindRecords, StdSEMWritesShowSEMThenShowSDLast)
{
    TStdSEMSerie series(nullptr);
    // endsWith ties the two flags to the end of the record, whatever is written before them. A new
    // series has SEM on and SD off.
    EXPECT_TRUE(SeriesRecordBytes(series).endsWith(Hex("25 00 00 00 01 00 00 00 01 26 00 00 00 01 00 00 00 00")));
}

TEST(SeriesKindRecords, MultibarWritesPartsGroupThenFullBarWidth)
{
    TMultibarSeries series(nullptr);
    series.SetPartCount(2);
    series.SetColor(0, 0x0000FF);
    series.SetColor(1, 0x00FF00);
    series.SetFullBarWidth(true);
    // The parts group holds the count and four bytes per colour: 4 + 2 x 4 = 12. A colour is
    // stored low byte first, 0x0000FF as FF 00 00 00.
    EXPECT_TRUE(SeriesRecordBytes(series).endsWith(
        Hex("F7 07 00 00 0C 00 00 00 02 00 00 00 FF 00 00 00 00 FF 00 00 F8 07 00 00 01 00 00 00 01")));
}

TEST(SeriesKindRecords, MultibarReadsPartsFlagAndMultiValuePoints)
{
    TMultibarSeries series(nullptr);
    // The first two items are the bytes the writing test expects, so both directions are held to
    // one layout. The point's group has the id -29 and 40 bytes, which end in the value count 2
    // and two doubles.
    const QByteArray content =
        Hex("F7 07 00 00 0C 00 00 00 02 00 00 00 FF 00 00 00 00 FF 00 00 F8 07 00 00 01 00 00 00 01") +
        Hex(std::string("E3 FF FF FF 28 00 00 00 ")
                .append(kOne)
                .append(" 00 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 ")
                .append(kTwoAndHalf)
                .append(" ")
                .append(kHalf)
                .c_str());
    ASSERT_TRUE(ReadSeriesRecord(series, content));
    EXPECT_EQ(series.GetPartCount(), 2);
    EXPECT_EQ(series.GetColor(0), 0x0000FFu);
    EXPECT_EQ(series.GetColor(1), 0x00FF00u);
    EXPECT_TRUE(series.GetFullBarWidth());
    ASSERT_EQ(series.GetDataSet()->Count(), 1);
    EXPECT_EQ(PointAt<TMultivaluePoint>(series, 0).Value, (std::vector<double>{2.5, 0.5}));
}

// The part count comes from the file: it must fit in the bytes of its group.
TEST(SeriesKindRecords, MultibarPartCountBeyondItsGroupIsAnErrorInFile)
{
    // Each colour takes four bytes after the four of the count. A count of 3 would need 4 + 3 x 4
    // = 16 bytes where the group has 12, and 0x7FFFFFFF comes with a single colour. The last group
    // has length 0, so not even the count can be read.
    struct Case
    {
        const char *name;
        const char *group;
    } cases[] = {
        {"negative", "F7 07 00 00 04 00 00 00 FF FF FF FF"},
        {"one more than stored", "F7 07 00 00 0C 00 00 00 03 00 00 00 FF 00 00 00 00 FF 00 00"},
        {"huge", "F7 07 00 00 08 00 00 00 FF FF FF 7F 01 00 00 00"},
        {"no count at all", "F7 07 00 00 00 00 00 00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMultibarSeries series(nullptr);
        EXPECT_EQ(MessageOf([&] { ReadSeriesRecord(series, Hex(c.group)); }), QStringLiteral("Exception:Error in file"))
            << "no exception";
        // A refused count must not stay behind in the series.
        EXPECT_EQ(series.GetPartCount(), 0);
    }
    // Zero is a valid count: the group then holds the count alone.
    TMultibarSeries empty(nullptr);
    ASSERT_TRUE(ReadSeriesRecord(empty, Hex("F7 07 00 00 04 00 00 00 00 00 00 00")));
    EXPECT_EQ(empty.GetPartCount(), 0);
}

TEST(SeriesKindRecords, AnalyzerSampleGroup27)
{
    TQyv600Serie series(nullptr);
    // 0x36 = 54 bytes: 28 up to the time stamp, 12 and 10 for the texts and 4 for the result. The
    // length in front of a text covers four further bytes and the UTF-16 characters, hence 8 for
    // "V1" and 6 for "A".
    const QByteArray content = Hex(std::string("1B 00 00 00 36 00 00 00 ")
                                       .append(kOne)
                                       .append(" ")
                                       .append(kTwo)
                                       .append(" 07 00 00 00 ")
                                       .append(k45000)
                                       .append(" 08 00 00 00 02 00 00 00 56 00 31 00")
                                       .append(" 06 00 00 00 02 00 00 00 41 00")
                                       .append(" 01 00 00 00")
                                       .c_str());
    ASSERT_TRUE(ReadSeriesRecord(series, content));
    ASSERT_EQ(series.GetDataSet()->Count(), 1);
    const auto &point = PointAt<TQyv600DataPoint>(series, 0);
    EXPECT_EQ(point.OrdinalNo, 7);
    EXPECT_EQ(point.OriginalTimeStamp, 45000.0);
    EXPECT_EQ(point.GetUserVialNo(), QStringLiteral("V1"));
    EXPECT_EQ(point.GetID(), QStringLiteral("A"));
    EXPECT_EQ(point.AnalyseResult, arUnderDetectionLimit);
}

TEST(SeriesKindRecords, BedsideAnalyzerGroup165InBothLengths)
{
    TPlexaDataSeries series(nullptr);
    const std::string xyo = std::string(kOne) + " " + kTwo + " 03 00 00 00 ";
    // The group's length decides which fields are read. 0x18 = 24 bytes end after the result; 0x29
    // = 41 add the vial text (12), the hidden byte and the attempt number (4).
    const QByteArray content =
        Hex(("A5 00 00 00 18 00 00 00 " + xyo + "02 00 00 00").c_str()) +
        Hex(("A5 00 00 00 29 00 00 00 " + xyo + "00 00 00 00 08 00 00 00 02 00 00 00 42 00 37 00 01 03 00 00 00")
                .c_str());
    ASSERT_TRUE(ReadSeriesRecord(series, content));
    ASSERT_EQ(series.GetDataSet()->Count(), 2);
    const auto &old = PointAt<TPlexaDataPoint>(series, 0);
    EXPECT_EQ(old.AnalyseResult, arOverLinearityInterval);
    // Fields the short group lacks keep their empty values and take no bytes from the group behind
    // it.
    EXPECT_TRUE(old.VialID.isEmpty());
    EXPECT_FALSE(old.Hidden);
    EXPECT_EQ(old.AttemptNo, 0);
    const auto &full = PointAt<TPlexaDataPoint>(series, 1);
    EXPECT_EQ(full.VialID, QStringLiteral("B7"));
    EXPECT_TRUE(full.Hidden);
    EXPECT_EQ(full.AttemptNo, 3);
}

TEST(SeriesKindRecords, YVersusYGroup24)
{
    TYYSerie series(nullptr);
    // 0x1C = 28 bytes: two doubles, the ordinal and the time as a third double.
    const QByteArray content = Hex(std::string("18 00 00 00 1C 00 00 00 ")
                                       .append(kOne)
                                       .append(" ")
                                       .append(kTwo)
                                       .append(" 01 00 00 00 ")
                                       .append(k45000)
                                       .c_str());
    ASSERT_TRUE(ReadSeriesRecord(series, content));
    ASSERT_EQ(series.GetDataSet()->Count(), 1);
    EXPECT_EQ(PointAt<TYYPoint>(series, 0).DateTime, 45000.0);
    EXPECT_EQ(PointAt<TYYPoint>(series, 0).YValue, 2.0);
}

TEST(SeriesKindRecords, HistogramStepSizeIsItem67OfItsDataSet)
{
    THistogramSerie series(nullptr);
    ASSERT_TRUE(ReadSeriesRecord(series, Hex(std::string("43 00 00 00 08 00 00 00 ").append(kHalf).c_str())));
    EXPECT_EQ(series.GetYStepSize(), 0.5);

    const QByteArray written = SeriesRecordBytes(series);
    const QByteArray item67 = Hex(std::string("43 00 00 00 08 00 00 00 ").append(kHalf).c_str());
    ASSERT_TRUE(written.contains(item67));
    // After the data set's other items: its caption (11) comes before it.
    EXPECT_LT(written.indexOf(Hex("0B 00 00 00")), written.indexOf(item67));
}

TEST(SeriesKindRecords, VideoFrameGroup230)
{
    TVideoSerie series(nullptr);
    // 0xE6 is 230, and its 24 bytes end in the number of the AVI file.
    ASSERT_TRUE(ReadSeriesRecord(series, Hex(std::string("E6 00 00 00 18 00 00 00 ")
                                                 .append(kOne)
                                                 .append(" ")
                                                 .append(kFour)
                                                 .append(" 01 00 00 00 02 00 00 00")
                                                 .c_str())));
    ASSERT_EQ(series.GetDataSet()->Count(), 1);
    EXPECT_EQ(PointAt<TVideoFrame>(series, 0).YValue, 4.0);
    EXPECT_EQ(PointAt<TVideoFrame>(series, 0).AVIFileNumber, 2);
}

TEST(SeriesKindRecords, EventGroupWithoutTextItemAddsNothingAndReadingGoesOn)
{
    TEventSerie series(nullptr);
    const std::string head = std::string(kOne) + " 04 00 00 00 ";
    // In the first group id 10 stands where the text item 9 should, and the third ends after its
    // 12 bytes of head; neither gives a point. The complete group stands after a dropped one, so
    // the reader has to go on from the right place.
    const QByteArray content =
        Hex(("1A 00 00 00 14 00 00 00 " + head + "0A 00 00 00 47 00 6F 00").c_str()) +
        Hex(("1A 00 00 00 1C 00 00 00 " + head + "09 00 00 00 08 00 00 00 02 00 00 00 47 00 6F 00").c_str()) +
        Hex(("1A 00 00 00 0C 00 00 00 " + head).c_str());
    ASSERT_TRUE(ReadSeriesRecord(series, content));
    ASSERT_EQ(series.GetDataSet()->Count(), 1);
    const auto &point = PointAt<TEventPoint>(series, 0);
    EXPECT_EQ(point.XValue, 1.0);
    // The group stores no Y.
    EXPECT_EQ(point.YValue, 0.0);
    EXPECT_EQ(point.OrdinalNo, 4);
    EXPECT_EQ(point.GetText(), QStringLiteral("Go"));
}

// Older files stored an event as item 15 without a group: X, Y and the text item.
TEST(SeriesKindRecords, LegacyEventItem15)
{
    TEventSerie series(nullptr);
    // Item 15 has no length of its own: X and Y follow the id directly, then text item 9 with 4 +
    // 3 x 2 = 10 bytes. The second event is followed by id 11 instead of 9 and adds no point, yet
    // the read succeeds.
    const QByteArray content =
        Hex(std::string("0F 00 00 00 ")
                .append(kTwoAndHalf)
                .append(" ")
                .append(kFour)
                .append(" 09 00 00 00 0A 00 00 00 02 00 00 00 4F 00 6C 00 64 00")
                .c_str()) +
        Hex(std::string("0F 00 00 00 ").append(kOne).append(" ").append(kOne).append(" 0B 00 00 00").c_str());
    ASSERT_TRUE(ReadSeriesRecord(series, content));
    ASSERT_EQ(series.GetDataSet()->Count(), 1);
    const auto &point = PointAt<TEventPoint>(series, 0);
    EXPECT_EQ(point.XValue, 2.5);
    EXPECT_EQ(point.YValue, 4.0);
    // The item carries no ordinal, so this number is given while reading and not taken from the
    // bytes.
    EXPECT_EQ(point.OrdinalNo, 2);
    EXPECT_EQ(point.GetText(), QStringLiteral("Old"));
}

} // namespace
