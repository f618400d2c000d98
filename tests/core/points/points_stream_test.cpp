/*
 * Checks the binary groups that points are saved as and read from, against bytes written by hand.
 * Small builder functions make one point of each stored kind; the table pairs each with its bytes
 * and with the text of its fields after reading, so writing and reading are tested independently.
 * Further tests feed in plain, older, shortened and damaged groups. The last ones read a whole
 * file through the stream parser, whose registry is shared, so the fixture clears it before and
 * after each test.
 */
#include "support/core/point_streams.h"

#include "core/persist/velt_stream_parser.h"
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/points/multivalue_point.h"
#include "core/points/std_dev_point.h"
#include "core/points/video_frame.h"
#include "core/points/xy_point.h"
#include "core/points/yy_point.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <map>

namespace {

// Groups written out by hand from the layouts: identifier, payload length, fields.
constexpr const char *kXY = "16 00 00 00 14 00 00 00 00 00 00 00 B0 94 E5 40 00 00 00 00 00 00 F4 BF 07 00 00 00";
// Identifier 25 with 12 bytes: X 2.5 and the ordinal 3. Y has no place in this layout.
constexpr const char *kInfinite = "19 00 00 00 0C 00 00 00 00 00 00 00 00 00 04 40 03 00 00 00";
constexpr const char *kUnderLimit =
    "1C 00 00 00 14 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 E0 3F 01 00 00 00";
// The 20 bytes of the plain layout (X, Y, ordinal) are followed by the date as a double, 28 in
// all.
constexpr const char *kYY = "18 00 00 00 1C 00 00 00 00 00 00 00 00 00 08 40 00 00 00 00 00 00 10 40 02 00 00 00 "
                            "00 00 00 00 08 7C E5 40";
// 44 bytes: the plain 20, two doubles for the deviation and the standard error, then the two
// counts 5 and 2 as 4-byte integers.
constexpr const char *kStdDev = "15 00 00 00 2C 00 00 00 00 00 00 00 00 00 24 40 00 00 00 00 00 00 16 40 0A 00 00 00 "
                                "00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 E8 3F 05 00 00 00 02 00 00 00";
// The ordinal is 0 because X 0.125 rounds to 0. The file number 3 follows it.
constexpr const char *kVideo =
    "E6 00 00 00 18 00 00 00 00 00 00 00 00 00 C0 3F 00 00 00 00 00 00 45 40 00 00 00 00 03 00 00 00";
// The payload of 34 bytes is X and the ordinal (12), then the text as a nested item with its own
// identifier 9 and length 14: four bytes and five UTF-16 characters. 12 + 8 + 14 = 34.
constexpr const char *kEvent = "1A 00 00 00 22 00 00 00 00 00 00 00 00 00 59 40 64 00 00 00 "
                               "09 00 00 00 0E 00 00 00 02 00 00 00 42 00 6F 00 6C 00 75 00 73 00";
// Unlike the event's text, the two strings carry a length but no identifier. The payload is 28
// bytes up to the time stamp, 4 + 12 for AB12, 4 + 14 for XYZ99 and 4 for the result, 66 in all.
constexpr const char *kQyv600 = "1B 00 00 00 42 00 00 00 00 00 00 00 A0 94 E5 40 00 00 00 00 00 00 0A 40 0C 00 00 00 "
                                "00 00 00 00 90 94 E5 40 0C 00 00 00 02 00 00 00 41 00 42 00 31 00 32 00 "
                                "0E 00 00 00 02 00 00 00 58 00 59 00 5A 00 39 00 39 00 02 00 00 00";
constexpr const char *kDelimiter =
    "55 00 00 00 14 00 00 00 00 00 00 00 00 00 14 40 00 00 00 00 00 00 00 00 05 00 00 00";
// The identifier is the signed number -29. After the plain 20 bytes come the count 3 and three
// doubles, 20 + 4 + 24 = 48.
constexpr const char *kMultivalue =
    "E3 FF FF FF 30 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 00 00 "
    "03 00 00 00 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 08 C0";
// 41 bytes: the plain 20, the result (4), the vial text with its length (4 + 8), one byte for
// Hidden and the attempt number (4).
constexpr const char *kPlexa = "A5 00 00 00 29 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 1D 40 02 00 00 00 "
                               "01 00 00 00 08 00 00 00 02 00 00 00 56 00 31 00 01 02 00 00 00";

std::unique_ptr<TXYPoint> Plain()
{
    auto p = std::make_unique<TXYPoint>(44197.5, -1.25);
    // Set apart from the 44198 that the constructor derives from X, so the stored ordinal is seen
    // to be written and read.
    p->OrdinalNo = 7;
    return p;
}
std::unique_ptr<TXYPoint> Infinite()
{
    auto p = std::make_unique<TInfinitePoint>(2.5, 9); // Y is not stored
    p->OrdinalNo = 3;
    return p;
}
std::unique_ptr<TXYPoint> UnderLimit() { return std::make_unique<TUnderDetectionLimitPoint>(1.0, 0.5); }
std::unique_ptr<TXYPoint> YY()
{
    auto p = std::make_unique<TYYPoint>(3.0, 4.0);
    p->OrdinalNo = 2;
    p->DateTime = 44000.25;
    return p;
}
std::unique_ptr<TXYPoint> StdDev()
{
    // The ordinal is left as derived from X, so 10 appears twice in the expected fields.
    auto p = std::make_unique<TStdDevPoint>(10, 5.5);
    p->StandardDev = 1.5;
    p->StandardErrorOfTheMean = 0.75;
    p->n = 5;
    p->OfWhichInterploated = 2;
    return p;
}
std::unique_ptr<TXYPoint> Video()
{
    auto p = std::make_unique<TVideoFrame>(0.125, 42);
    p->AVIFileNumber = 3;
    return p;
}
std::unique_ptr<TXYPoint> Event()
{
    // Y 7 is not stored for an event, so it reads back as 0.
    auto p = std::make_unique<TEventPoint>(100, 7);
    // The blanks are gone before saving: the expected bytes hold the five letters alone.
    p->SetText(QStringLiteral("  Bolus "));
    return p;
}
std::unique_ptr<TXYPoint> Qyv600()
{
    auto p = std::make_unique<TQyv600DataPoint>(44197.0, 3.25);
    p->OrdinalNo = 12;
    p->OriginalTimeStamp = 44196.5;
    p->SetUserVialNo(QStringLiteral("AB12"));
    p->SetID(QStringLiteral("XYZ99"));
    // This value is stored as 2, the last four bytes of the group.
    p->AnalyseResult = arOverLinearityInterval;
    return p;
}
std::unique_ptr<TXYPoint> Delimiter() { return std::make_unique<TRecordDelimiterPoint>(5, 0); }
std::unique_ptr<TXYPoint> Multivalue()
{
    auto p = std::make_unique<TMultivaluePoint>(1, 2);
    p->Value = {0.5, 1.5, -3};
    return p;
}
std::unique_ptr<TXYPoint> Plexa()
{
    auto p = std::make_unique<TPlexaDataPoint>(2, 7.25);
    p->AnalyseResult = arUnderDetectionLimit;
    p->VialID = QStringLiteral("V1");
    p->Hidden = true;
    p->AttemptNo = 2;
    return p;
}

// Seventeen significant digits tell any two different doubles apart, so comparing the texts is as
// strict as comparing the numbers.
QString N(double v) { return QString::number(v, 'g', 17); }

// Every field a kind stores, as one comparable text.
QString Fields(const TXYPoint &p)
{
    // The class name comes first, so a point of the wrong kind fails the comparison even when its
    // numbers agree.
    QStringList f{p.ClassName(), N(p.XValue), N(p.YValue), QString::number(p.OrdinalNo)};
    if (auto *q = dynamic_cast<const TYYPoint *>(&p))
        f << N(q->DateTime);
    if (auto *q = dynamic_cast<const TStdDevPoint *>(&p))
        f << N(q->StandardDev) << N(q->StandardErrorOfTheMean) << QString::number(q->n)
          << QString::number(q->OfWhichInterploated);
    if (auto *q = dynamic_cast<const TVideoFrame *>(&p))
        f << QString::number(q->AVIFileNumber);
    // The brackets make an empty text visible as [].
    if (auto *q = dynamic_cast<const TEventPoint *>(&p))
        f << QStringLiteral("[%1]").arg(q->GetText());
    if (auto *q = dynamic_cast<const TQyv600DataPoint *>(&p))
        f << N(q->OriginalTimeStamp) << q->GetUserVialNo() << q->GetID() << QString::number(q->AnalyseResult);
    if (auto *q = dynamic_cast<const TMultivaluePoint *>(&p))
        for (double v : q->Value)
            f << N(v);
    // An empty vial ID leaves two blanks in a row in the joined text.
    if (auto *q = dynamic_cast<const TPlexaDataPoint *>(&p))
        f << QString::number(q->AnalyseResult) << q->VialID << QString::number(q->Hidden)
          << QString::number(q->AttemptNo);
    return f.join(QLatin1Char(' '));
}

QByteArray Saved(TXYPoint &point)
{
    // The false leaves out the checksum, so the result can be compared with the bare group.
    return Written(false, [&](TVeltWriter &w) { point.SaveToStream(w); });
}

struct TKindCase
{
    const char *name;
    std::function<std::unique_ptr<TXYPoint>()> make;
    const char *bytes;
    // Kinds that take their own group through ReadItemFromStream; series read the others'
    // groups through ReadGroupFromStream.
    bool readsItsOwnRecord;
    // The Fields text expected after reading. It differs from the point made where a value is not
    // stored, as with the infinite point's Y, 9 when made and 0 when read.
    const char *readBack;
};

const TKindCase kKinds[] = {
    {"plain", Plain, kXY, true, "TXYPoint 44197.5 -1.25 7"},
    {"infinite", Infinite, kInfinite, true, "TInfinitePoint 2.5 0 3"},
    {"under detection limit", UnderLimit, kUnderLimit, true, "TUnderDetectionLimitPoint 1 0.5 1"},
    {"y versus y", YY, kYY, false, "TYYPoint 3 4 2 44000.25"},
    {"standard deviation", StdDev, kStdDev, false, "TStdDevPoint 10 5.5 10 1.5 0.75 5 2"},
    {"video frame", Video, kVideo, false, "TVideoFrame 0.125 42 0 3"},
    {"event", Event, kEvent, false, "TEventPoint 100 0 100 [Bolus]"},
    {"analyzer sample", Qyv600, kQyv600, false, "TQyv600DataPoint 44197 3.25 12 44196.5 AB12 XYZ99 2"},
    {"record delimiter", Delimiter, kDelimiter, true, "TRecordDelimiterPoint 5 0 5"},
    {"multi-value", Multivalue, kMultivalue, true, "TMultivaluePoint 1 2 1 0.5 1.5 -3"},
    {"bedside sample", Plexa, kPlexa, false, "TPlexaDataPoint 2 7.25 2 1 V1 1 2"},
};

// Reads the one group of the file into a fresh point of the kind.
std::unique_ptr<TXYPoint> ReadBack(const TKindCase &c, const QByteArray &group)
{
    // Starting from a blank point of the same kind keeps the values set by the builder from hiding
    // a field that was not read.
    std::unique_ptr<TXYPoint> read = c.make()->Create(0, 0);
    // An EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(ReadFile(PlainFile(group), [&](int32_t id, TVeltReader &r) {
        EXPECT_EQ(id, read->RecordType());
        if (c.readsItsOwnRecord)
            read->ReadItemFromStream(id, r);
        else
            read->ReadGroupFromStream(r);
    }));
    return read;
}

} // namespace

TEST(PointStreams, EveryKindIsWrittenAsItsGroupAndReadBack)
{
    for (const TKindCase &c : kKinds) {
        std::unique_ptr<TXYPoint> point = c.make();
        EXPECT_EQ(Saved(*point).toHex(' '), Hex(c.bytes).toHex(' ')) << c.name;
        // The reader gets the handwritten bytes, not the saved ones, so a mistake made alike in
        // writer and reader would still show.
        EXPECT_EQ(Fields(*ReadBack(c, Hex(c.bytes))), QString::fromUtf8(c.readBack)) << c.name;
    }
}

TEST(PointStreams, KindsWithoutOwnLayoutWriteThePlainGroup)
{
    // Same record type and layout as the plain point; the target is never stored.
    TTargetedPoint targeted(44197.5, -1.25);
    targeted.OrdinalNo = 7;
    // The bytes compared below have no room for this text, so a target written by mistake would
    // make the group longer.
    targeted.Target = QStringLiteral("Lactate");
    TSpecialPoint special(44197.5, -1.25);
    special.OrdinalNo = 7;
    TControlPoint control(44197.5, -1.25);
    control.OrdinalNo = 7;
    for (TXYPoint *p : std::initializer_list<TXYPoint *>{&targeted, &special, &control})
        EXPECT_EQ(Saved(*p).toHex(' '), Hex(kXY).toHex(' ')) << p->ClassName().toStdString();
}

TEST(PointStreams, KindsReadingTheirOwnRecordAlsoTakeThePlainGroup)
{
    // A plain group given to an infinite point is read in the plain layout, Y included.
    TInfinitePoint infinite;
    TMultivaluePoint multi;
    // A plain group carries no list of values, so these two must still be there after reading.
    multi.Value = {1, 2};
    for (TXYPoint *p : std::initializer_list<TXYPoint *>{&infinite, &multi}) {
        ASSERT_TRUE(ReadFile(PlainFile(Hex(kXY)), [&](int32_t id, TVeltReader &r) { p->ReadItemFromStream(id, r); }));
        EXPECT_EQ(p->XValue, 44197.5);
        EXPECT_EQ(p->YValue, -1.25);
        EXPECT_EQ(p->OrdinalNo, 7);
    }
    EXPECT_EQ(multi.Value, (std::vector<double>{1, 2}));
}

TEST(PointStreams, GroupsAPointDoesNotReadAreSkippedWhole)
{
    // A standard-deviation group handed to a plain point, then a plain group: only the second
    // is taken.
    TXYPoint point;
    // The point is right only if all 44 payload bytes of the first group are passed over: stopping
    // short would make the reader take values for the next group's identifier.
    ASSERT_TRUE(ReadFile(PlainFile(Hex(kStdDev) + Hex(kXY)),
                         [&](int32_t id, TVeltReader &r) { point.ReadItemFromStream(id, r); }));
    EXPECT_EQ(Fields(point), "TXYPoint 44197.5 -1.25 7");
}

// The payload is 24 bytes: the plain 20 and the result 3. The fields it lacks must be reset, not
// kept, so "old", true and 4 become empty, 0 and 0.
TEST(PointStreams, OlderBedsideGroupOfTwentyFourBytes)
{
    TPlexaDataPoint point;
    point.VialID = QStringLiteral("old");
    point.Hidden = true;
    point.AttemptNo = 4;
    const QByteArray group = Hex("A5 00 00 00 18 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 1D 40 "
                                 "02 00 00 00 03 00 00 00");
    ASSERT_TRUE(ReadFile(PlainFile(group), [&](int32_t, TVeltReader &r) { point.ReadGroupFromStream(r); }));
    EXPECT_EQ(Fields(point), "TPlexaDataPoint 2 7.25 2 3  0 0");
}

TEST(PointStreams, EventGroupWithoutItsTextItem)
{
    TEventPoint point;
    // The payload of 12 bytes ends after the ordinal, so reading has to clear this earlier text.
    point.SetText(QStringLiteral("before"));
    const QByteArray group = Hex("1A 00 00 00 0C 00 00 00 00 00 00 00 00 00 59 40 64 00 00 00");
    ASSERT_TRUE(ReadFile(PlainFile(group), [&](int32_t, TVeltReader &r) { point.ReadGroupFromStream(r); }));
    EXPECT_EQ(Fields(point), "TEventPoint 100 0 100 []");
}

TEST(PointStreams, DamagedGroupsRaiseTheReadError)
{
    struct TCase
    {
        const char *name;
        const char *group;
    };
    // In the first case the payload is 32 bytes: 24 go to the plain fields and the count, which
    // leaves 8 where five values need 40. The second case stores the count as -1. The last one
    // promises 20 bytes and has 8.
    const TCase cases[] = {
        // Count 5 but room for one value; the plain group after it must not be read as values.
        {"multi-value count beyond its group",
         "E3 FF FF FF 20 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 00 00 05 00 00 00 "
         "00 00 00 00 00 00 E0 3F "
         "16 00 00 00 14 00 00 00 00 00 00 00 B0 94 E5 40 00 00 00 00 00 00 F4 BF 07 00 00 00"},
        {"multi-value negative count",
         "E3 FF FF FF 18 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 00 00 FF FF FF FF"},
        // Twelve bytes for a twenty-byte layout: the fields would run into the next group.
        {"plain group too short",
         "16 00 00 00 0C 00 00 00 00 00 00 00 B0 94 E5 40 00 00 00 00 "
         "16 00 00 00 14 00 00 00 00 00 00 00 B0 94 E5 40 00 00 00 00 00 00 F4 BF 07 00 00 00"},
        {"plain group beyond the end of the stream", "16 00 00 00 14 00 00 00 00 00 00 00 B0 94 E5 40"},
    };
    for (const TCase &c : cases) {
        // This kind takes both its own group and the plain one through ReadItemFromStream, so one
        // type serves all the cases.
        TMultivaluePoint point;
        // The expected text joins the exception's class and its message, so a more specific
        // exception class would fail too.
        EXPECT_EQ(MessageOf([&] {
                      ReadFile(PlainFile(Hex(c.group)),
                               [&](int32_t id, TVeltReader &r) { point.ReadItemFromStream(id, r); });
                  }),
                  "Exception:Error in file")
            << c.name;
    }
}

namespace {

// A record holding points, standing for the series that own them: it creates the point of
// each group's kind and lets it read the group.
class TPointHolder : public TPersistIt
{
public:
    QString ClassName() const override { return QStringLiteral("TPointHolder"); }
    // In the file below this identifier appears as the bytes 18 FC FF FF.
    int32_t RecordType() const override { return -1000; }
    std::unique_ptr<TObject> CreateEmptyObject() const override { return std::make_unique<TPointHolder>(); }
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override
    {
        // The builders serve here only to name the kind for each identifier, since the point kept
        // is a blank one made by Create.
        static const std::map<int32_t, std::function<std::unique_ptr<TXYPoint>()>> kinds = {
            {22, Plain}, {25, Infinite}, {28, UnderLimit}, {24, YY},          {21, StdDev}, {230, Video},
            {26, Event}, {27, Qyv600},   {85, Delimiter},  {-29, Multivalue}, {165, Plexa}};
        const auto kind = kinds.find(id);
        if (kind == kinds.end()) {
            // Identifiers outside the map, such as item 500 in the test below, go to the base
            // class and add no point.
            TPersistIt::ReadItemFromStream(id, VeltReader);
            return;
        }
        Points.push_back(kind->second()->Create(0, 0));
        // The identifier has already chosen the kind, so the group is read directly, without the
        // check that ReadItemFromStream makes.
        Points.back()->ReadGroupFromStream(VeltReader);
    }
    std::vector<std::unique_ptr<TXYPoint>> Points;
};

class PointFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registrations outlive a single test, so each one starts from an empty registry and adds
        // the point classes and the holder afresh.
        TVeltStreamParser::ClearRegistry();
        RegisterPointClasses();
        TVeltStreamParser::RegisterStreamParserObject(std::make_unique<TPointHolder>());
    }
    void TearDown() override { TVeltStreamParser::ClearRegistry(); }
};

} // namespace

// The fold's length of 260 is the sum of its groups, 28 + 52 + 56 + 12 + 42 + 49 + 20 = 259, and
// one checksum byte, 7A. Changing any group constant used here means working out the lengths and
// both checksums again.
TEST_F(PointFiles, MixtureOfKindsReadThroughTheParser)
{
    // A checksummed file: fold -1000 holding a plain, a standard-deviation and a multi-value
    // point, an unknown item 500, an event, a bedside and an infinite point; after it, at the
    // top level, a multi-value group (no object: -29 is not registered) and a delimiter group.
    const QByteArray file = Hex("01 00 00 00 94 01 00 00") + Hex(kStarredHeader20) + Hex("18 FC FF FF 04 01 00 00") +
                            Hex(kXY) + Hex(kStdDev) + Hex(kMultivalue) + Hex("F4 01 00 00 04 00 00 00 4D 00 00 00") +
                            Hex(kEvent) + Hex(kPlexa) + Hex(kInfinite) + Hex("7A") + Hex(kMultivalue) +
                            Hex(kDelimiter) + Hex("88");
    // QBuffer works on an array it does not own, so this copy has to outlive it.
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TVeltStreamParser parser;
    parser.OpenStream(&buffer, false);
    // The holder is the single result: the two groups after its fold leave no object behind.
    ASSERT_EQ(parser.GetResultList().size(), 1u);
    auto *holder = dynamic_cast<TPointHolder *>(parser.GetResultList().front().get());
    ASSERT_NE(holder, nullptr);
    QStringList read;
    for (const auto &p : holder->Points)
        read << Fields(*p);
    // The points come in file order, and item 500 between the third and the fourth leaves no gap.
    EXPECT_EQ(read, (QStringList{"TXYPoint 44197.5 -1.25 7", "TStdDevPoint 10 5.5 10 1.5 0.75 5 2",
                                 "TMultivaluePoint 1 2 1 0.5 1.5 -3", "TEventPoint 100 0 100 [Bolus]",
                                 "TPlexaDataPoint 2 7.25 2 1 V1 1 2", "TInfinitePoint 2.5 0 3"}));

    // The checksums written by hand hold: the reader agrees.
    TVeltReader reader;
    EXPECT_TRUE(reader.ReadStream(file, [](int32_t, TVeltReader &r) { r.SkipItem(); }));
}

TEST_F(PointFiles, PointPrototypeMakesNoObjects)
{
    RegisterPointClasses(); // a second call changes nothing
    // Neither identifier gives an object on its own, while the holder's -1000 does, which shows
    // that the registry is filled.
    EXPECT_EQ(TVeltStreamParser::CreateObjectFromID(22), nullptr);
    EXPECT_EQ(TVeltStreamParser::CreateObjectFromID(-29), nullptr);
    EXPECT_NE(TVeltStreamParser::CreateObjectFromID(-1000), nullptr);
}
