/*
 * Pins down the bytes of a series record in both directions: hand-written records are read into a
 * TSerie, and a saved TSerie is compared byte by byte or read back. An item is a four-byte id, a
 * four-byte length and its content, low byte first; a fold is an item whose content is more items.
 * Record wraps items into fold 4, Stream puts the file header with its version before it, and
 * ReadSeries runs the reader over the result. The hex strings hold ids in hex, while the remarks
 * beside them give decimal ones.
 */
#include "core/persist/velt_reader.h"
#include "core/points/infinite_points.h"
#include "core/series/help_line.h"
#include "core/series/serie.h"
#include "core/series/serie_registry.h"
#include "platform/base/ui_services.h"
#include "support/core/recording_subscriber.h"
#include "support/core/series_fixture.h"
#include "support/core/stream_bytes.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An unchecksummed stream of the given version: fold 1 holding the header text, then Body.
QByteArray Stream(const char *Version, const QByteArray &Body)
{
    // The lengths are fixed for a version of three characters: 2A is 42, a four-byte number, 35
    // characters of text and the version; 32 is 50, the same with the item's own eight bytes of id
    // and length. Another length of Version would shift where Body is taken to begin.
    return Hex("01 00 00 00 32 00 00 00 09 00 00 00 2A 00 00 00 01 00 00 00") +
           QByteArray("Qyv Zivazazaravaz Save File Header ") + QByteArray(Version) + Body;
}

// Reads the first record 4 of a stream into a plain series, as the owner of a series record does:
// the series gets every item of its fold. Created, if given, sees the series before its items.
std::unique_ptr<TSerie> ReadSeries(const QByteArray &Bytes, const std::function<void(TSerie &)> &Created = {})
{
    std::unique_ptr<TSerie> series;
    TVeltReader reader;
    reader.ReadStream(Bytes, [&](int32_t id, TVeltReader &r) {
        // Only the first record 4 makes a series. From then on each id goes to that series, and
        // what came before it is skipped.
        if (!series && id == 4) {
            series = std::make_unique<TSerie>(nullptr);
            if (Created)
                Created(*series);
            // Entering the fold instead of skipping it brings the record's items to this callback
            // one by one.
            r.FoldBegin(4);
            r.SetCurrentObject(series.get());
            return;
        }
        if (series)
            series->ReadItemFromStream(id, r);
        else
            r.SkipItem();
    });
    // Null when the stream holds no record 4, hence the ASSERT_TRUE in the tests before they use
    // the series.
    return series;
}

// Record 4 holding the given items (written out by hand below).
QByteArray Record(const QByteArray &Items)
{
    QByteArray length(4, 0);
    const auto n = static_cast<uint32_t>(Items.size());
    // Low byte first: 369 bytes become 71 01 00 00.
    for (int i = 0; i < 4; ++i)
        length[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return Hex("04 00 00 00") + length + Items;
}

// Item 20 holds the plot types as one byte of bits. In the records here, bit 0 is points, bit 1
// line, bit 4 automatic points and bit 5 step, so 03 is points and line.
const char *kPlotTypesPointsAndLine = "14 00 00 00 01 00 00 00 03 ";

} // namespace

TEST(SerieRecord, PlainSeriesIsWrittenItemByItem)
{
    TSerie series(nullptr);
    // Three different bytes, so that a wrong byte order would show: the record holds 56 34 12 00.
    series.SetColor(0x123456);
    series.SetUseCustomColor(true);
    series.SetCaption("Ab");
    AddPoints(series, {{1.5, 2.0}, {2.5, 4.0}});
    THelpLine &line = series.AddHelpLine(std::make_unique<THelpLine>(&series));
    line.k = 0.5;
    line.m = 3.0;
    line.x0 = 2.0;
    line.start = 1.5;
    line.stop = 2.5;

    const QByteArray bytes = Written(false, [&](TVeltWriter &w) { series.SaveToStream(w); });
    // The lengths have to add up as well: the caption's 8 bytes are a four-byte count and two
    // characters of two bytes, the packed points' 44 are the element length and 2 * 20, and the
    // help line's 80 are five items of 16. Comparing hex text keeps a failure readable. Settings
    // left at their defaults are written too, so a changed default or a changed order of items
    // fails here.
    EXPECT_EQ(bytes.toHex(' ').toUpper(),
              Hex("04 00 00 00 71 01 00 00 "                               // fold 4, 369 bytes
                  "0C 00 00 00 04 00 00 00 00 00 00 00 "                   // X axis tag 0
                  "44 00 00 00 01 00 00 00 01 "                            // custom colour
                  "10 00 00 00 04 00 00 00 56 34 12 00 "                   // colour
                  "13 00 00 00 01 00 00 00 01 "                            // marker cube
                  "14 00 00 00 01 00 00 00 12 "                            // line + automatic points
                  "0B 00 00 00 08 00 00 00 02 00 00 00 41 00 62 00 "       // caption "Ab"
                  "47 00 00 00 01 00 00 00 01 48 00 00 00 01 00 00 00 00 " // X formats: date-time,
                  "49 00 00 00 01 00 00 00 01 4A 00 00 00 01 00 00 00 00 " // ordinal
                  "4B 00 00 00 01 00 00 00 00 4C 00 00 00 01 00 00 00 01 " // Y formats: value
                  "4D 00 00 00 01 00 00 00 00 4E 00 00 00 01 00 00 00 00 "
                  "4F 00 00 00 01 00 00 00 00 "                                  // ordinals not set
                  "11 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00 "             // offset X 0
                  "12 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00 "             // offset Y 0
                  "0E 00 00 00 2C 00 00 00 14 00 00 00 "                         // packed points of 20
                  "00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 40 01 00 00 00 " // (1.5, 2, #1)
                  "00 00 00 00 00 00 04 40 00 00 00 00 00 00 10 40 02 00 00 00 " // (2.5, 4, #2)
                  "0D 00 00 00 04 00 00 00 00 00 00 00 "                         // Y axis tag 0
                  "1F 00 00 00 01 00 00 00 00 "                                  // no index 100
                  "20 00 00 00 08 00 00 00 00 00 00 00 00 00 59 40 "             // index 100
                  "45 00 00 00 04 00 00 00 0A 00 00 00 "                         // moving average 10
                  "9F 00 00 00 50 00 00 00 "                                     // help line fold 159
                  "A0 00 00 00 08 00 00 00 00 00 00 00 00 00 E0 3F "             // k 0.5
                  "A1 00 00 00 08 00 00 00 00 00 00 00 00 00 08 40 "             // m 3
                  "A2 00 00 00 08 00 00 00 00 00 00 00 00 00 00 40 "             // x0 2
                  "A3 00 00 00 08 00 00 00 00 00 00 00 00 00 F8 3F "             // start 1.5
                  "A4 00 00 00 08 00 00 00 00 00 00 00 00 00 04 40")             // stop 2.5
                  .toHex(' ')
                  .toUpper());
}

TEST(SerieRecord, AClassWithoutRecordTypeRaisesBeforeWritingAnything)
{
    TSerieObject series(nullptr);
    QByteArray bytes;
    try {
        bytes = Written(false, [&](TVeltWriter &w) { series.SaveToStream(w); });
        // Reached only if saving did not raise; without it the test would pass in silence.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Exception:RecordType not implemented for this class. jhdsa783241");
    }
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(SerieRecord, PointsWithLineBeforeVersion14BecomeAutomaticPoints)
{
    struct Case
    {
        const char *Version;
        const char *PlotTypes;
        TPlotTypesSet Expected;
    };
    // The version decides, not the content: the same byte 03 is upgraded in 1.2 and 1.3 but kept
    // from 1.4 on. In 23 the pair comes with step (bits 0, 1 and 5) and is still upgraded, with
    // step kept.
    const Case cases[] = {
        {"1.3", kPlotTypesPointsAndLine, {ptypAutomaticPoints, ptypLine}},
        {"1.2", kPlotTypesPointsAndLine, {ptypAutomaticPoints, ptypLine}},
        {"1.4", kPlotTypesPointsAndLine, {ptypPoints, ptypLine}},
        {"2.0", kPlotTypesPointsAndLine, {ptypPoints, ptypLine}},
        // Only the pair is upgraded.
        {"1.3", "14 00 00 00 01 00 00 00 01 ", {ptypPoints}},
        {"1.3", "14 00 00 00 01 00 00 00 23 ", {ptypAutomaticPoints, ptypLine, ptypStep}},
    };
    for (const Case &c : cases) {
        const auto series = ReadSeries(Stream(c.Version, Record(Hex(c.PlotTypes))));
        ASSERT_TRUE(series) << c.Version;
        EXPECT_EQ(series->PlotTypesSet.Bits(), c.Expected.Bits()) << c.Version << " " << c.PlotTypes;
    }
}

// The item begins with the length of one element, and the points follow. Its length 24 is 36
// bytes: 4 for the element length and 2 * 16 for X and Y alone. With 20 bytes an element also
// carries its ordinal.
TEST(SerieRecord, PackedPointsNumberTheirOrdinalsWhenTheElementHasNone)
{
    // Element length 16: (1, 10) and (2, 20), numbered 1 and 2.
    const auto numbered = ReadSeries(Stream("2.0", Record(Hex("0E 00 00 00 24 00 00 00 10 00 00 00 "
                                                              "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 24 40 "
                                                              "00 00 00 00 00 00 00 40 00 00 00 00 00 00 34 40"))));
    ASSERT_EQ(numbered->GetDataSet()->Count(), 2);
    EXPECT_EQ(numbered->GetDataSet()->Get(0)->XValue, 1.0);
    EXPECT_EQ(numbered->GetDataSet()->Get(1)->YValue, 20.0);
    EXPECT_EQ(numbered->GetDataSet()->Get(0)->OrdinalNo, 1);
    EXPECT_EQ(numbered->GetDataSet()->Get(1)->OrdinalNo, 2);

    // Element length 20 keeps the stored ordinals 7 and 9.
    const auto stored =
        ReadSeries(Stream("2.0", Record(Hex("0E 00 00 00 2C 00 00 00 14 00 00 00 "
                                            "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 24 40 07 00 00 00 "
                                            "00 00 00 00 00 00 00 40 00 00 00 00 00 00 34 40 09 00 00 00"))));
    ASSERT_EQ(stored->GetDataSet()->Count(), 2);
    // 7 and 9 cannot come from counting the points, so they must have been read from the elements.
    EXPECT_EQ(stored->GetDataSet()->Get(0)->OrdinalNo, 7);
    EXPECT_EQ(stored->GetDataSet()->Get(1)->OrdinalNo, 9);
}

// The item's own length, 20 bytes, still tells where the next item starts, so the reader can drop
// the points without losing its place.
TEST(SerieRecord, PackedPointsOfAnUnreadableElementLengthArePassedOver)
{
    // Element length 8 holds neither X and Y; the colour after it is still read.
    const auto series = ReadSeries(Stream("2.0", Record(Hex("0E 00 00 00 14 00 00 00 08 00 00 00 "
                                                            "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 24 40 "
                                                            "10 00 00 00 04 00 00 00 FF 00 00 00"))));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->GetDataSet()->Count(), 0);
    EXPECT_EQ(series->GetColor(), 0xFFu);
}

TEST(SerieRecord, PointRecordsOfThePlainKindsAreReadAndOthersSkipped)
{
    const auto series = ReadSeries(
        Stream("2.0", Record(Hex(
                          // a standard-deviation point (21, 44 bytes): not a plain series' point
                          "15 00 00 00 2C 00 00 00 "
                          "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 24 40 01 00 00 00 "
                          "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 "
                          // a plain point (22): (2, 5, #2)
                          "16 00 00 00 14 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 14 40 02 00 00 00 "
                          // an infinite point (25): X 3, #3
                          "19 00 00 00 0C 00 00 00 00 00 00 00 00 00 08 40 03 00 00 00 "
                          // a record delimiter (85) at 2.5
                          "55 00 00 00 14 00 00 00 00 00 00 00 00 00 04 40 00 00 00 00 00 00 00 00 00 00 00 00 "
                          // marker triangle
                          "13 00 00 00 01 00 00 00 02"))));
    ASSERT_TRUE(series);
    const TQyvDataSet &dataSet = *series->GetDataSet();
    // The skipped record takes no place, so the plain point is at index 0. The delimiter is kept
    // among the control points and does not count here.
    ASSERT_EQ(dataSet.Count(), 2);
    EXPECT_EQ(dataSet.Get(0)->ClassName(), "TXYPoint");
    EXPECT_EQ(dataSet.Get(0)->YValue, 5.0);
    EXPECT_EQ(dataSet.Get(1)->ClassName(), "TInfinitePoint");
    ASSERT_EQ(dataSet.GetControlPoints().size(), 1u);
    EXPECT_EQ(dataSet.GetControlPoints()[0]->XValue, 2.5);
    EXPECT_EQ(series->GetPointMarker(), pmTriangle);
}

// The fold is 32 bytes long, two items of 16. The moving average after it has to reach the series
// again, which fails if the line reads past its fold or the reader does not return to the series.
TEST(SerieRecord, HelpLineFoldGoesToTheLineAndTheSeriesReadsOnAfterIt)
{
    const auto series =
        ReadSeries(Stream("2.0", Record(Hex("1F 00 00 00 01 00 00 00 01 "                      // index 100 on
                                            "20 00 00 00 08 00 00 00 00 00 00 00 00 00 69 40 " // 200
                                            "9F 00 00 00 20 00 00 00 "                         // fold 159
                                            "A0 00 00 00 08 00 00 00 00 00 00 00 00 00 E0 3F " // k 0.5
                                            "A4 00 00 00 08 00 00 00 00 00 00 00 00 00 04 40 " // stop 2.5
                                            "45 00 00 00 04 00 00 00 05 00 00 00"))));         // MA 5
    ASSERT_TRUE(series);
    EXPECT_TRUE(series->GetUseIndex100());
    EXPECT_EQ(series->GetDataSet()->GetIndex100(), 200.0);
    ASSERT_EQ(series->GetHelpLines().size(), 1u);
    const THelpLine &line = *series->GetHelpLines()[0];
    EXPECT_EQ(line.GetOwner(), series.get());
    EXPECT_EQ(line.k, 0.5);
    EXPECT_EQ(line.stop, 2.5);
    // Not in the record, so it stays at 0.
    EXPECT_EQ(line.m, 0.0);
    EXPECT_EQ(series->GetMovingAverage(), 5);
}

TEST(SerieRecord, UserTextIsCollectedWhileReadingAndShownWithTheFileNameAfterwards)
{
    auto services = std::make_unique<RecordingUIServices>();
    // Kept because the unique_ptr is moved away on the next line. The pointer is good only until
    // the services are replaced at the end of the test.
    RecordingUIServices *recorder = services.get();
    SetUIServices(std::move(services));

    // "QYV!" with the text "Hi", then the colour: reading goes on past the text.
    const auto series = ReadSeries(Stream("2.0", Record(Hex("51 59 56 21 08 00 00 00 02 00 00 00 48 00 69 00 "
                                                            "10 00 00 00 04 00 00 00 07 00 00 00"))));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->GetColor(), 7u);
    // Reading only collects the text; nothing may be shown before ShowUserMessagesRead is called.
    EXPECT_TRUE(recorder->Entries.isEmpty());
    EXPECT_EQ(series->GetUserMessagesRead(), QStringList({"Hi"}));

    series->ShowUserMessagesRead("/data/plot.vrl");
    ASSERT_EQ(recorder->Entries.size(), 1);
    EXPECT_EQ(recorder->Entries[0].Text, "/data/plot.vrl\r\n\r\nHi");
    EXPECT_EQ(recorder->Entries[0].Type, mtInformation);
    // A second call adds no entry: texts that were shown once are not shown again.
    series->ShowUserMessagesRead("/data/plot.vrl");
    EXPECT_EQ(recorder->Entries.size(), 1);
    // The services are set for the whole program, so the recorder is taken out before other tests
    // run.
    SetUIServices(nullptr);
}

TEST(SerieRecord, WrittenSeriesReadsBackWithItsDrawingStyleAndPoints)
{
    TSerie original(nullptr);
    original.SetColor(0x00AB00);
    original.SetPointMarker(pmDiamond);
    original.PlotTypesSet = {ptypStep, ptypFilled};
    original.SetMovingAverage(4);
    original.SetCaption("Lactate");
    AddPoints(original, {{1, 2}, {3, 4}});
    // A point of another kind after the plain ones: it has to come back as its own class and still
    // in third place.
    original.GetDataSet()->AppendPoint(std::make_unique<TInfinitePoint>(5.0, 0.0));

    const QByteArray record = Written(false, [&](TVeltWriter &w) { original.SaveToStream(w); });
    // SaveToStream has already written the id and length of fold 4, so the bytes go into Stream
    // without Record around them.
    const auto copy = ReadSeries(Stream("2.0", record));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCaption(), "Lactate");
    EXPECT_EQ(copy->GetColor(), 0x00AB00u);
    EXPECT_FALSE(copy->GetUseCustomColor());
    EXPECT_EQ(copy->GetPointMarker(), pmDiamond);
    EXPECT_EQ(copy->PlotTypesSet, original.PlotTypesSet);
    EXPECT_EQ(copy->GetMovingAverage(), 4);
    ASSERT_EQ(copy->GetDataSet()->Count(), 3);
    EXPECT_EQ(copy->GetDataSet()->Get(1)->XValue, 3.0);
    EXPECT_EQ(copy->GetDataSet()->Get(2)->ClassName(), "TInfinitePoint");
}

// A record of 10^4 packed points reaches the data set in one hand-over, told once, and leaves the
// points as reading them one by one did: in the file's order, also where X runs backwards.
TEST(SerieRecord, TenThousandPackedPointsArriveWithOneAnnouncementInTheFilesOrder)
{
    constexpr int32_t kCount = 10000;
    struct Case
    {
        const char *Name;
        std::function<double(int32_t)> X;
    };
    // In the last case X drops after every hundred points: i = 99 gives 46098.901 and i = 100
    // gives 45999.9. Sorting the points while reading would change their order there and in the
    // backwards case.
    const Case cases[] = {
        {"X forwards", [](int32_t i) { return 46000 + i / 8640.0; }},
        {"X backwards", [](int32_t i) { return 46000 - i / 8640.0; }},
        {"X back and forth", [](int32_t i) { return 46000 + (i % 100) - i / 1000.0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QByteArray elements = Le32(20);
        // The expected result, built from the same values with one AppendPoint for each point.
        TQyvDataSetPtr oneByOne(new TQyvDataSet);
        for (int32_t i = 0; i < kCount; ++i) {
            const double x = c.X(i);
            // Runs from -50.5 to 49.5 in a scattered order, and halves are exact in a double: i =
            // 3 gives 111 % 101 - 50.5 = -40.5.
            const double y = (i * 37) % 101 - 50.5;
            char element[20];
            std::memcpy(element, &x, 8); // the stored doubles are little-endian, as this machine's
            std::memcpy(element + 8, &y, 8);
            // Only the first 16 bytes of element are filled and used; the ordinal is appended
            // after them. It starts at 3, so points numbered from 1 while reading would not match.
            elements += QByteArray(element, 16) + Le32(i + 3);
            auto point = std::make_unique<TXYPoint>(x, y);
            point->OrdinalNo = i + 3;
            oneByOne->AppendPoint(std::move(point));
        }
        TRecordingSubscriber subscriber;
        // The subscription is made in the Created callback, before the first item is read, so no
        // announcement during reading is missed.
        const auto series = ReadSeries(Stream("2.0", Record(Envelope(14, elements))),
                                       [&](TSerie &created) { subscriber.Subscribe(*created.GetDataSet()); });
        ASSERT_TRUE(series);
        EXPECT_EQ(subscriber.Events, QStringList{"HasBeenUpdated"});
        const TQyvDataSet &read = *series->GetDataSet();
        ASSERT_EQ(read.Count(), kCount);
        for (int32_t i = 0; i < kCount; ++i) {
            const TXYPoint &got = *read.Get(i);
            const TXYPoint &want = *oneByOne->Get(i);
            // Compared with == because the doubles pass through as bytes and nothing may round
            // them. The ASSERT stops at the first wrong point instead of reporting thousands.
            ASSERT_TRUE(got.XValue == want.XValue && got.YValue == want.YValue && got.OrdinalNo == want.OrdinalNo)
                << "point " << i;
        }
        // Handing over all points at once must leave the same sorted state as adding them singly,
        // also where X is out of order.
        EXPECT_EQ(read.GetIsSorted(), oneByOne->GetIsSorted());
    }
}
