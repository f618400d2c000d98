/*
 * Pins the binary form of adverse-event points, data sets and series against bytes written out by
 * hand. Reading starts from those bytes and not from the writer's output, so a mistake made alike
 * on both sides still shows. The first sample point has a grade that differs from its rounded raw
 * value, which reveals whether reading or copying carries the grade over or works it out anew. The
 * tests are plain ones and run without the fixture's registrations.
 */
#include "adverse_event_fixture.h"

#include "care/adverse_events/adverse_event_series.h"
#include "core/persist/velt_reader.h"
#include "core/points/infinite_points.h"
#include "support/core/point_streams.h"
#include "support/core/stream_bytes.h"

namespace {

// Doubles as stored, written out by hand.
constexpr const char *kOneAndHalf = "00 00 00 00 00 00 F8 3F";
// The low byte comes first: 2.0 is 40 followed by seven zero bytes when written high byte first,
// so here the 40 stands last.
constexpr const char *kTwo = "00 00 00 00 00 00 00 40";
constexpr const char *kTwoAndHalf = "00 00 00 00 00 00 04 40";
constexpr const char *kThree = "00 00 00 00 00 00 08 40";
constexpr const char *kQuarter = "00 00 00 00 00 00 D0 3F";
constexpr const char *kHalf = "00 00 00 00 00 00 E0 3F";
constexpr const char *kZero = "00 00 00 00 00 00 00 00";

// Converts part by part, so a part has to hold whole bytes; this lets the number constants stand
// between group headers.
QByteArray Join(std::initializer_list<const char *> Parts)
{
    QByteArray bytes;
    for (const char *part : Parts)
        bytes += Hex(part);
    return bytes;
}

// Group 87 of (1.5, 3, #7) with grade 1, and of (2.5, 2, #2) with grade 2.
QByteArray FirstPointGroup()
{
    // The header is the id, 57 hex or 87, and the length, 18 hex or 24: two doubles of 8 bytes and
    // two integers of 4. Rounding the raw 3 would not give grade 1, so a reader that recomputes is
    // caught.
    return Join({"57 00 00 00 18 00 00 00", kOneAndHalf, kThree, "07 00 00 00 01 00 00 00"});
}
QByteArray SecondPointGroup()
{
    return Join({"57 00 00 00 18 00 00 00", kTwoAndHalf, kTwo, "02 00 00 00 02 00 00 00"});
}

// The constructor sets a grade from Y, so the wanted grade has to be assigned after it.
std::unique_ptr<TAdverseEventPoint> Point(double X, double Y, int32_t Ordinal, int32_t Grade)
{
    auto point = std::make_unique<TAdverseEventPoint>(X, Y);
    point->OrdinalNo = Ordinal;
    point->ModifiedValue = Grade;
    return point;
}

// Reads Content as the items of a series' own record.
void ReadRecord(TSerieObject &Series, const QByteArray &Content)
{
    // The first callback with the record's own id opens the fold, so that the reader goes on to
    // the items inside. Ids after that go to the series, even one equal to the record's.
    bool entered = false;
    TVeltReader reader;
    EXPECT_TRUE(reader.ReadStream(PlainFile(Envelope(Series.RecordType(), Content)), [&](int32_t id, TVeltReader &r) {
        if (!entered && id == Series.RecordType()) {
            entered = true;
            r.FoldBegin(id);
        } else {
            Series.ReadItemFromStream(id, r);
        }
    }));
}

QString Spaced(const QByteArray &Bytes) { return QString::fromLatin1(Bytes.toHex(' ').toUpper()); }

} // namespace

TEST(AdverseEventPoint, IsGroup87OfXYOrdinalAndGrade)
{
    const auto point = Point(1.5, 3, 7, 1);
    EXPECT_EQ(Spaced(Written(false, [&](TVeltWriter &w) { point->SaveToStream(w); })), Spaced(FirstPointGroup()));

    TAdverseEventPoint read;
    TVeltReader reader;
    // The bare point reads its own group here, with no series or data set around it.
    ASSERT_TRUE(reader.ReadStream(PlainFile(FirstPointGroup()),
                                  [&](int32_t id, TVeltReader &r) { read.ReadItemFromStream(id, r); }));
    EXPECT_EQ(read.XValue, 1.5);
    EXPECT_EQ(read.YValue, 3);
    EXPECT_EQ(read.OrdinalNo, 7);
    EXPECT_EQ(read.ModifiedValue, 1);
}

TEST(AdverseEventPoint, StartsWithTheRoundedRawGradeAndCopiesItsGrade)
{
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    for (const auto &[y, grade] : {std::pair{2.5, 2}, std::pair{3.5, 4}, std::pair{2.0, 2}, std::pair{0.0, 0}})
        EXPECT_EQ(TAdverseEventPoint(kDay0, y).ModifiedValue, grade) << y;
    const auto original = Point(1, 3, 1, 1);
    // The copy starts at 0, 0 and so at grade 0. The 1 must come from Assign, and from the stored
    // grade: rounding the copied Y would give 3.
    const std::unique_ptr<TXYPoint> copy = original->Create(0, 0);
    copy->Assign(*original);
    EXPECT_EQ(dynamic_cast<TAdverseEventPoint &>(*copy).ModifiedValue, 1);
    EXPECT_EQ(copy->YValue, 3);
}

TEST(AdverseEventDataSet, WritesItsDurationsAfterTheBaseItemsAndReadsThem)
{
    TQyvDataSetPtr dataSet(new TAdverseEventDataSet);
    auto &grades = dynamic_cast<TAdverseEventDataSet &>(*dataSet);
    grades.validityLimit = 0.25;
    grades.timeConstraint = 0.5;
    TQyvDataSetPtr plain(new TQyvDataSet);
    // An empty plain data set supplies the base items, so the test depends just on what the
    // derived class appends to them.
    const QByteArray base = Written(false, [&](TVeltWriter &w) { plain->SaveDataSetItems(w); });
    // F4 07 is id 2036 for the validity limit and F6 07 is id 2038 for the time constraint; both
    // hold a double of 8 bytes.
    const QByteArray items = Join({"F4 07 00 00 08 00 00 00", kQuarter, "F6 07 00 00 08 00 00 00", kHalf});
    EXPECT_EQ(Spaced(Written(false, [&](TVeltWriter &w) { grades.SaveDataSetItems(w); })), Spaced(base + items));

    TQyvDataSetPtr read(new TAdverseEventDataSet);
    TVeltReader reader;
    // The data set has to answer true for both ids, which is how it reports an item as its own.
    ASSERT_TRUE(reader.ReadStream(
        PlainFile(items), [&](int32_t id, TVeltReader &r) { EXPECT_TRUE(read->ReadDataSetItem(id, r)) << id; }));
    EXPECT_EQ(dynamic_cast<TAdverseEventDataSet &>(*read).validityLimit, 0.25);
    EXPECT_EQ(dynamic_cast<TAdverseEventDataSet &>(*read).timeConstraint, 0.5);

    // Copies take the durations along.
    TQyvDataSetPtr copy = grades.Create();
    copy->Assign(grades);
    EXPECT_EQ(dynamic_cast<TAdverseEventDataSet &>(*copy).timeConstraint, 0.5);
}

TEST(AdverseEventSeries, IsRecord81WithItsPointsAsGroups87)
{
    TAdverseEventSeries series(nullptr);
    series.SetColor(0x0000FF);
    series.SetCaption("Ab");
    auto &grades = dynamic_cast<TAdverseEventDataSet &>(*series.GetDataSet());
    grades.validityLimit = 0.25;
    grades.timeConstraint = 0.5;
    grades.AppendPoint(Point(1.5, 3, 7, 1));
    grades.AppendPoint(Point(2.5, 2, 2, 2));
    // The delimiter lies between the two points in X, yet as a control point it is written after
    // both of them.
    grades.AddControlPoint(std::make_unique<TRecordDelimiterPoint>(2.0, 0));

    // The length 27 01 is 127 hex, or 295, and leaves out the record's own 8-byte header. It is
    // made up of 171 bytes of series items, 64 for the two points, 28 for the delimiter and 32 for
    // the durations, so a new item changes the length as well.
    const QByteArray expected =
        Join({"51 00 00 00 27 01 00 00",                                             // fold 81, 295 bytes
              "0C 00 00 00 04 00 00 00 00 00 00 00",                                 // X axis tag 0
              "10 00 00 00 04 00 00 00 FF 00 00 00",                                 // colour red
              "13 00 00 00 01 00 00 00 00",                                          // no marker
              "14 00 00 00 01 00 00 00 12",                                          // line + automatic points
              "0B 00 00 00 08 00 00 00 02 00 00 00 41 00 62 00",                     // caption "Ab"
              "47 00 00 00 01 00 00 00 01 48 00 00 00 01 00 00 00 00",               // X formats: date-time,
              "49 00 00 00 01 00 00 00 01 4A 00 00 00 01 00 00 00 00",               // ordinal
              "4B 00 00 00 01 00 00 00 00 4C 00 00 00 01 00 00 00 01",               // Y formats: value
              "4D 00 00 00 01 00 00 00 00 4E 00 00 00 01 00 00 00 00",               //
              "4F 00 00 00 01 00 00 00 00",                                          // ordinals not set
              "11 00 00 00 08 00 00 00", kZero, "12 00 00 00 08 00 00 00", kZero}) + // offsets 0
        FirstPointGroup() +
        SecondPointGroup() +
        Join({"55 00 00 00 14 00 00 00", kTwo, kZero, "02 00 00 00", // delimiter at 2
              "F4 07 00 00 08 00 00 00", kQuarter, "F6 07 00 00 08 00 00 00", kHalf});
    EXPECT_EQ(Spaced(Written(false, [&](TVeltWriter &w) { series.SaveToStream(w); })), Spaced(expected));
}

TEST(AdverseEventSeries, ReadingKeepsEveryGradeAsStored)
{
    // Grade 1 for a raw 3, which the endurance rule lowered before saving: it is not run again.
    TAdverseEventSeries series(nullptr);
    // Shorter than what the writer produces: axis, colour and format items are left out, and the
    // record still has to read.
    ReadRecord(series, Join({"0B 00 00 00 08 00 00 00 02 00 00 00 41 00 62 00"}) + FirstPointGroup() +
                           SecondPointGroup() +
                           Join({"55 00 00 00 14 00 00 00", kTwo, kZero, "02 00 00 00", "F4 07 00 00 08 00 00 00",
                                 kQuarter, "F6 07 00 00 08 00 00 00", kHalf}));

    const auto &grades = dynamic_cast<const TAdverseEventDataSet &>(*series.GetDataSet());
    EXPECT_EQ(series.GetCaption(), "Ab");
    // The delimiter does not count as a point; it is found among the control points below.
    ASSERT_EQ(grades.Count(), 2);
    const auto &first = dynamic_cast<const TAdverseEventPoint &>(*grades.Get(0));
    const auto &second = dynamic_cast<const TAdverseEventPoint &>(*grades.Get(1));
    EXPECT_EQ(first.YValue, 3);
    EXPECT_EQ(first.ModifiedValue, 1);
    EXPECT_EQ(second.ModifiedValue, 2);
    EXPECT_EQ(grades.GetControlPoints().size(), 1u);
    EXPECT_EQ(grades.validityLimit, 0.25);
    EXPECT_EQ(grades.timeConstraint, 0.5);
}

TEST(AdverseEventSeries, TakesOnlyAdverseEventDataSets)
{
    TQyvDataSetPtr plain(new TQyvDataSet);
    // A constructor that throws must not leave the data set with a user, or its count would be
    // wrong for later owners.
    EXPECT_EQ(MessageOf([&] { TAdverseEventSeries series(plain.get()); }), "Exception: Not a TAdverseEventDataSet!");
    EXPECT_EQ(plain->GetNoOfUsers(), 0);

    TAdverseEventSeries own(nullptr);
    EXPECT_NE(dynamic_cast<TAdverseEventDataSet *>(own.GetDataSet()), nullptr);
    // The index is the grade minus one: yellow for 1, orange for 2 and red for 3.
    EXPECT_EQ(own.LevelColor[0], RGBToColor(255, 255, 0));
    EXPECT_EQ(own.LevelColor[1], RGBToColor(255, 128, 0));
    EXPECT_EQ(own.LevelColor[2], RGBToColor(255, 0, 0));
}

TEST(AdverseEventSeries, AnEditedYSetsTheGradeAgain)
{
    TAdverseEventSeries series(nullptr);
    // Starts with grade 0 against a raw 3, a pair that rounding does not give. The edit goes to
    // column 1, the Y value, and its 2.5 rounds to the even 2.
    series.GetDataSet()->AppendPoint(Point(1, 3, 1, 0));
    TXYPoint &point = *series.GetDataSet()->Get(0);
    series.SetCellValue(point, 1, QString(), 2.5);
    ASSERT_EQ(point.YValue, 2.5);
    EXPECT_EQ(dynamic_cast<TAdverseEventPoint &>(point).ModifiedValue, 2);
}
