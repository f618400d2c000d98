/*
 * Checks how category series are read from and written to the binary record format, byte for byte.
 * Records are put together from hex text and small definition documents, parsed into series and
 * examined, and in several tests saved again and compared with the expected bytes. Definitions
 * come ahead of the points, because a point is tied to a categorization while it is read.
 * Categorizations and sets belong to a pool, so the tests compare them by pointer, also between a
 * series and its copy. Besides plain files, the tests cover obsolete point groups, quick saves and
 * pasted object streams.
 */
#include "care/category_series/obsolete_category_points.h"
#include "category_series_fixture.h"
#include "core/series/serie_quick_save.h"
#include "core/series/serie_registry.h"
#include "plot/persist/qyv_stream_parser.h"
#include "support/raised_message.h"

#include <QBuffer>
#include <string>

namespace {

class CategorySeriesRecords : public CategorySeriesTest
{};

// For records joined at run time as std::string, since Hex is given a C string.
QByteArray Bytes(const std::string &hex) { return Hex(hex.c_str()); }

// The series items before the data set's: X axis tag 0 (12), colour $FF (16), no marker (19),
// line and automatic points (20).
constexpr const char *kSeriesItems = "0C 00 00 00 04 00 00 00 00 00 00 00 "
                                     "10 00 00 00 04 00 00 00 FF 00 00 00 "
                                     "13 00 00 00 01 00 00 00 00 "
                                     "14 00 00 00 01 00 00 00 12 ";
// The data set's formats (71 to 79: X date and ordinal, Y value, ordinal values not set) and
// both offsets 0 (17, 18); the caption comes before them.
constexpr const char *kFormatsAndOffsets = "47 00 00 00 01 00 00 00 01 48 00 00 00 01 00 00 00 00 "
                                           "49 00 00 00 01 00 00 00 01 4A 00 00 00 01 00 00 00 00 "
                                           "4B 00 00 00 01 00 00 00 00 4C 00 00 00 01 00 00 00 01 "
                                           "4D 00 00 00 01 00 00 00 00 4E 00 00 00 01 00 00 00 00 "
                                           "4F 00 00 00 01 00 00 00 00 "
                                           "11 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00 "
                                           "12 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00 ";
// Group 2044 holding a simple pick (2046) of event 0, and of event 1.
constexpr const char *kPick0 = "FC 07 00 00 0C 00 00 00 FE 07 00 00 04 00 00 00 00 00 00 00 ";
// A pick takes 20 bytes: 8 for the header of group 2044, 8 for that of item 2046 and 4 for the
// index. The enclosing lengths depend on it: group 2042 around one pick holds 20 (hex 14), and
// group 2043 holds 20 bytes of fields + 8 of header + 20 = 48 (hex 30). Numbers are stored with
// the low byte first.
constexpr const char *kPick1 = "FC 07 00 00 0C 00 00 00 FE 07 00 00 04 00 00 00 01 00 00 00 ";
// Two occurrence groups 2043: X 1.5, ordinal 1, event 0; X 2, ordinal 2, event 1.
const std::string kTwoOccurrences = std::string("FB 07 00 00 30 00 00 00 "
                                                "00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 00 01 00 00 00 "
                                                "FA 07 00 00 14 00 00 00 ") +
                                    kPick0 +
                                    "FB 07 00 00 30 00 00 00 "
                                    "00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00 02 00 00 00 "
                                    "FA 07 00 00 14 00 00 00 " +
                                    kPick1;

// The place of a name in the comma-separated list becomes the event's index: in "A,B" event 1 is
// B. Names go into the document unescaped, so they must not contain markup characters.
QString Items(const char *events)
{
    QString items;
    for (const QString &name : QString::fromLatin1(events).split(QLatin1Char(',')))
        items += QStringLiteral("<SimpleCareEvent><ShortName>%1</ShortName><Description>d</Description>"
                                "<ExportAs>x</ExportAs></SimpleCareEvent>")
                     .arg(name);
    return items;
}

// Gives the children without an element around them, because they are used in two ways: inside
// CareEventSet as part of a categorization, and directly under the root for a grouping set that
// stands alone.
QString SetChildren(const char *name, bool composite, bool orthogonal, const char *events)
{
    return QStringLiteral("<Name>%1</Name><Composite>%2</Composite><Orthogonal>%3</Orthogonal><Items>%4</Items>")
        .arg(QString::fromLatin1(name), composite ? QStringLiteral("true") : QStringLiteral("false"),
             orthogonal ? QStringLiteral("true") : QStringLiteral("false"), Items(events));
}

// A hand-written definition document of a categorization with the given sets.
QString Definition(const char *name, const QString &sets)
{
    // Name and sets are filled in by one arg call, so a percent sign in the first is not taken for
    // the place of the second.
    return QStringLiteral("<?xml version=\"1.0\"?><TCategory><CategoryName>%1</CategoryName>"
                          "<CategoryDescription>D</CategoryDescription><DataArray>false</DataArray>"
                          "<CareEventSets>%2</CareEventSets><Visualizers/><ExportNodeName>data</ExportNodeName>"
                          "</TCategory>")
        .arg(QString::fromLatin1(name), sets);
}

QString OneSet(const char *name, bool composite, bool orthogonal, const char *events)
{
    return QStringLiteral("<CareEventSet>") + SetChildren(name, composite, orthogonal, events) +
           QStringLiteral("</CareEventSet>");
}

// A categorization is an envelope of type -6 whose string item 2041 is the definition document. A
// set that stands alone uses type -7 with the same item.
QByteArray CategorizationFold(const QString &document) { return Envelope(-6, StringItem(2041, document)); }

// "C": one set of the simple events A and B.
const QString kCategoryC = Definition("C", OneSet("S", false, false, "A,B"));

// Puts the items in the order in which a series is saved: series items, definitions, caption,
// formats and offsets, points. The last parameter exists for a definition that comes too late.
QByteArray CategorySeriesContent(const QByteArray &beforePoints, const QByteArray &points,
                                 const QByteArray &afterPoints = {})
{
    return Hex(kSeriesItems) + beforePoints + StringItem(11, QStringLiteral("Sed")) + Hex(kFormatsAndOffsets) + points +
           afterPoints;
}

// Runs the record through the whole file parser. A faulty record surfaces as an exception from
// here, which the error tests catch with MessageOf.
template <typename T>
std::unique_ptr<T> ReadSeries(int32_t recordType, const QByteArray &content)
{
    return ParseOne<T>(PlainFile(Envelope(recordType, content)));
}

QByteArray WrittenSeries(TSerieObject &series)
{
    return Written(false, [&](TVeltWriter &w) { series.SaveToStream(w); });
}

// Gives the bytes of a definition as its own writer forms them. The expected records use these
// because the hand-written documents need not match the writer's text; the comparison then covers
// where the definition stands and everything around it.
QByteArray WrittenFold(TPersistIt &object)
{
    return Written(false, [&](TVeltWriter &w) { object.SaveToStream(w); });
}

// The index counts within the set, not through the whole categorization: Y in set T of C2 is 1,
// although two events of S come before it.
int32_t PickIndex(const TCareEventOccurrencePoint &point, int32_t setNo, size_t pickNo = 0)
{
    return point.GetCareEventSelections(setNo)->Picks().at(pickNo)->Index;
}

// The cast is to a reference, so a point of another type throws std::bad_cast and fails the test
// rather than giving a null pointer.
const TCareEventOccurrencePoint &Occurrence(const TSerieObject &series, int32_t index)
{
    return dynamic_cast<const TCareEventOccurrencePoint &>(*series.GetDataSet()->Get(index));
}

} // namespace

TEST_F(CategorySeriesRecords, CategorySeriesWithItsCategorizationAndTwoOccurrences)
{
    // Serves both as input and as the expected output, so the points have to come back unchanged.
    const QByteArray points = Bytes(kTwoOccurrences);
    const auto series = ReadSeries<TCategorySeries>(-13, CategorySeriesContent(CategorizationFold(kCategoryC), points));
    ASSERT_NE(series, nullptr);
    TCategorization *category = series->GetCategory();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->GetCategoryName(), QStringLiteral("C"));
    // The series only refers to its categorization; the pool owns it.
    EXPECT_TRUE(category->GetOwnedByPool());
    EXPECT_EQ(series->GetCaption(), QStringLiteral("Sed"));
    EXPECT_EQ(series->GetColor(), TColor{0xFF});
    ASSERT_EQ(series->GetDataSet()->Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const TCareEventOccurrencePoint &point = Occurrence(*series, i);
        // The very object the series holds, not an equal one.
        EXPECT_EQ(point.Categorization, category);
        EXPECT_EQ(PickIndex(point, 0), i);
        EXPECT_EQ(point.OrdinalNo, i + 1);
    }
    EXPECT_EQ(series->GetDataSet()->Get(0)->XValue, 1.5);

    // Written back: the categorization as its own writer forms it, ahead of the points.
    EXPECT_EQ(WrittenSeries(*series).toHex(' '),
              Envelope(-13, CategorySeriesContent(WrittenFold(*category), points)).toHex(' '));
}

// The order within the record matters. The definition still reaches the series, but the points
// were read before it and are not tied to it afterwards.
TEST_F(CategorySeriesRecords, CategorizationAfterThePointsLeavesThemWithout)
{
    const auto series = ReadSeries<TCategorySeries>(
        -13, CategorySeriesContent({}, Bytes(kTwoOccurrences), CategorizationFold(kCategoryC)));
    ASSERT_NE(series, nullptr);
    ASSERT_NE(series->GetCategory(), nullptr);
    ASSERT_EQ(series->GetDataSet()->Count(), 2);
    EXPECT_EQ(Occurrence(*series, 0).Categorization, nullptr);
    EXPECT_EQ(Occurrence(*series, 1).Categorization, nullptr);
}

namespace {

// The grouping set "S" (A, B; orthogonal), C1 with S alone, C2 with S and the composite set "T"
// (X, Y).
const QString kSetS = QStringLiteral("<?xml version=\"1.0\"?><TCategory>") + SetChildren("S", false, true, "A,B") +
                      QStringLiteral("</TCategory>");
// Set S is described with the same words here, in kSetS and in C2. The pool can then make one
// object of the three, which the test of the orthogonal series expects.
const QString kC1 = Definition("C1", OneSet("S", false, true, "A,B"));
// S is set 0 and T is set 1. With two sets this is the categorization that gives the series its
// two text rows.
const QString kC2 = Definition("C2", OneSet("S", false, true, "A,B") + OneSet("T", true, false, "X,Y"));
// Item 2070: SelectedIndex 1.
constexpr const char *kSelectedIndex1 = "16 08 00 00 04 00 00 00 01 00 00 00 ";

// Group 2056 of C1 (index 0 by item 2057): X 1.5, ordinal 1, event 1 of S.
std::string OrthogonalPointOfC1(const char *indexBytes)
{
    // The length 3C is 60: 20 bytes of fields, 8 + 20 for group 2042 with its pick, and 12 for
    // item 2057. The caller passes the index as four hex bytes, low byte first, so the lengths
    // hold for whatever index is given. The point of C2 counts likewise: 20 + 8 + 52 + 12 = 92, or
    // 5C.
    return std::string("08 08 00 00 3C 00 00 00 "
                       "00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 00 01 00 00 00 "
                       "FA 07 00 00 14 00 00 00 ") +
           kPick1 + "09 08 00 00 04 00 00 00 " + indexBytes + " ";
}
// Group 2056 of C2 (index 1): X 2, ordinal 2, event 0 of S, events 0 and 1 of T.
const std::string kOrthogonalPointOfC2 = std::string("08 08 00 00 5C 00 00 00 "
                                                     "00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00 02 00 00 00 "
                                                     "FA 07 00 00 34 00 00 00 ") +
                                         kPick0 +
                                         "FD 07 00 00 18 00 00 00 "
                                         "FE 07 00 00 04 00 00 00 00 00 00 00 FE 07 00 00 04 00 00 00 01 00 00 00 "
                                         "09 08 00 00 04 00 00 00 01 00 00 00 ";

// The same layout as for a category series, with the selected index between the definitions and
// the caption. Only the first point's index can be varied, which is enough to make it point
// outside the list.
QByteArray OrthogonalContent(const QByteArray &definitions, const std::string &firstPointIndex = "00 00 00 00")
{
    return Hex(kSeriesItems) + definitions + Hex(kSelectedIndex1) + StringItem(11, QStringLiteral("Orth")) +
           Hex(kFormatsAndOffsets) + Bytes(OrthogonalPointOfC1(firstPointIndex.c_str()) + kOrthogonalPointOfC2);
}

// The order gives the indexes that item 2057 refers to: C1 is 0 and C2 is 1. This constant is
// built at start-up from those above it, and constants of one file are initialised in the order
// they are defined, so it has to stay below them.
const QByteArray kHandWrittenDefinitions =
    Envelope(-7, StringItem(2041, kSetS)) + CategorizationFold(kC1) + CategorizationFold(kC2);

} // namespace

TEST_F(CategorySeriesRecords, OrthogonalSeriesWithItsDefinitionsAndPoints)
{
    const auto series = ReadSeries<TOrthogonalCategorySeries>(-37, OrthogonalContent(kHandWrittenDefinitions));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->GetCategorizations_ObjectList().size(), 2u);
    TCategorization *c1 = series->GetCategorization(0);
    TCategorization *c2 = series->GetCategorization(1);
    EXPECT_EQ(c1->GetCategoryName(), QStringLiteral("C1"));
    EXPECT_EQ(c2->GetCategoryName(), QStringLiteral("C2"));
    // Pooled: the grouping set is the very set both categorizations hold.
    ASSERT_NE(series->GetCareEventSet(), nullptr);
    EXPECT_TRUE(series->GetCareEventSet()->GetOwnedByPool());
    // Compared by pointer: three separate documents described S, yet there is one object.
    EXPECT_EQ(c1->GetCareEventSet(0), series->GetCareEventSet());
    EXPECT_EQ(c2->GetCareEventSet(0), series->GetCareEventSet());
    EXPECT_EQ(series->GetSelectedIndex(), 1);
    EXPECT_EQ(series->TextRows(), 2);

    ASSERT_EQ(series->GetDataSet()->Count(), 2);
    const auto &first = dynamic_cast<const TCareEventOccurrencePoint_WithCategorizationIndex &>(Occurrence(*series, 0));
    const auto &second =
        dynamic_cast<const TCareEventOccurrencePoint_WithCategorizationIndex &>(Occurrence(*series, 1));
    EXPECT_EQ(first.Categorization, c1);
    EXPECT_EQ(first.CategorizationIndexWithinSeries, 0);
    EXPECT_EQ(second.Categorization, c2);
    EXPECT_EQ(second.CategorizationIndexWithinSeries, 1);
    // Set 1 is T, where the point has two picks; the second of them is event 1.
    EXPECT_EQ(PickIndex(second, 1, 1), 1);

    // The expected order is the grouping set first, then the categorizations in list order, so
    // that a later read gives the points the same indexes.
    const QByteArray definitions = WrittenFold(*series->GetCareEventSet()) + WrittenFold(*c1) + WrittenFold(*c2);
    EXPECT_EQ(WrittenSeries(*series).toHex(' '), Envelope(-37, OrthogonalContent(definitions)).toHex(' '));
}

// The list has two entries, so 0 and 1 are valid. 5 lies beyond the end, and FF FF FF FF is -1,
// which a check of the upper end alone would let through.
TEST_F(CategorySeriesRecords, CategorizationIndexOutsideTheListIsAnError)
{
    EXPECT_EQ(MessageOf([] {
                  ReadSeries<TOrthogonalCategorySeries>(-37, OrthogonalContent(kHandWrittenDefinitions, "05 00 00 00"));
              }),
              QStringLiteral("Exception:Error in file"));
    EXPECT_EQ(MessageOf([] {
                  ReadSeries<TOrthogonalCategorySeries>(-37, OrthogonalContent(kHandWrittenDefinitions, "FF FF FF FF"));
              }),
              QStringLiteral("Exception:Error in file"));
}

namespace {

// 2015: X 1, Y 0, ordinal 1, selection 1.
constexpr const char *kSingleChoice = "DF 07 00 00 18 00 00 00 "
                                      "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 ";
// 2016: X 2, Y 0, ordinal 2, then 32 bytes with bit 1 of byte 0 (event 1) and bit 0 of byte 1
// (event 8).
constexpr const char *kSeveralChoices = "E0 07 00 00 34 00 00 00 "
                                        "00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00 02 00 00 00 "
                                        "02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";
// 2017: X 3, ordinal 3, then text item 9 "note".
QByteArray TextPoint()
{
    // Unlike 2015 and 2016 this group has no Y: the ordinal follows X directly, which makes 12
    // bytes of fields before the text item.
    return Envelope(2017, Hex("00 00 00 00 00 00 08 40 03 00 00 00") + StringItem(9, QStringLiteral("note")));
}
// 2017 groups without their text: one that ends after the fields, one with item 10 instead.
constexpr const char *kTextlessPoints = "E1 07 00 00 0C 00 00 00 00 00 00 00 00 00 10 40 04 00 00 00 "
                                        "E1 07 00 00 14 00 00 00 00 00 00 00 00 00 14 40 05 00 00 00 "
                                        "0A 00 00 00 00 00 00 00 ";

} // namespace

TEST_F(CategorySeriesRecords, ObsoletePointGroupsAreReadAndKept)
{
    // The textless groups are left out here and added for reading alone, because they give no
    // points and so must not appear in the saved record.
    const QByteArray obsolete = Hex(kSingleChoice) + Hex(kSeveralChoices) + TextPoint();
    const auto series = ReadSeries<TCategorySeries>(
        -13, CategorySeriesContent(CategorizationFold(kCategoryC), obsolete + Hex(kTextlessPoints)));
    ASSERT_NE(series, nullptr);
    const TQyvDataSet &dataSet = *series->GetDataSet();
    ASSERT_EQ(dataSet.Count(), 3) << "the groups without text give no point";

    const auto *single = dynamic_cast<const TCareEventPointObsolete *>(dataSet.Get(0));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->XValue, 1.0);
    EXPECT_EQ(single->OrdinalNo, 1);
    EXPECT_EQ(single->GetSelection(), 1);

    const auto *several = dynamic_cast<const TCompositeCareEventPointObsolete *>(dataSet.Get(1));
    ASSERT_NE(several, nullptr);
    // Bit n of byte b stands for event 8 * b + n. The first two bytes, 02 and 01, thus give events
    // 1 and 8, and the 32 bytes have room for 256.
    EXPECT_EQ(several->Selection.count(), 2u);
    EXPECT_TRUE(several->Selection.test(1));
    EXPECT_TRUE(several->Selection.test(8));

    const auto *text = dynamic_cast<const TCustomCategoryPointObsolete *>(dataSet.Get(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QStringLiteral("note"));
    EXPECT_EQ(text->XValue, 3.0);

    // Saving keeps them in their own layouts; the single choice lives in Y, so Y is written as 1.
    const QByteArray kept = Hex("DF 07 00 00 18 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 F0 3F "
                                "01 00 00 00 01 00 00 00") +
                            Hex(kSeveralChoices) + TextPoint();
    EXPECT_EQ(WrittenSeries(*series).toHex(' '),
              Envelope(-13, CategorySeriesContent(WrittenFold(*series->GetCategory()), kept)).toHex(' '));

    // Their hints name the care events of the categorization's first set.
    series->SetUsedPlotFormat(sacValue);
    const FormatSettings settings;
    // Selection 1 is B, the second event of set S. The spacing differs between the three kinds and
    // is part of what is checked: here no space follows the caption.
    EXPECT_EQ(single->GetHintText(series.get(), settings), QStringLiteral("Sed\r\nat 1\r\nB"));
    // Events 1 and 8 are selected, but S has just two events. Event 8 has no name to show and adds
    // no line.
    EXPECT_EQ(several->GetHintText(series.get(), settings), QStringLiteral("Sed \r\nat 2\r\nB\r\n"));
    // The text follows the X value with no line break between them.
    EXPECT_EQ(text->GetHintText(series.get(), settings), QStringLiteral("Sed \r\nat 3note"));
}

// The group lengths agree with the bytes that are there, so it is the reading of the fields that
// has to notice the shortage: 2015 has 20 bytes where 24 are needed, 2017 has 8 where 12 are
// needed. This differs from a 2017 group with complete fields and no text, which is dropped
// without an error.
TEST_F(CategorySeriesRecords, ShortObsoleteGroupsAreErrors)
{
    const char *const groups[] = {
        // 2016 with 12 of its 32 bytes (one element of two lines).
        ("E0 07 00 00 20 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00 02 00 00 00 "
         "00 00 00 00 00 00 00 00 00 00 00 00 "),
        // 2015 without its selection.
        "DF 07 00 00 14 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 00 01 00 00 00 ",
        // 2017 shorter than its fields.
        "E1 07 00 00 08 00 00 00 00 00 00 00 00 00 08 40 ",
    };
    for (const char *group : groups)
        EXPECT_EQ(MessageOf([&] { ReadSeries<TCategorySeries>(-13, CategorySeriesContent({}, Hex(group))); }),
                  QStringLiteral("Exception:Error in file"))
            << group;
}

// A quick save is an envelope of type -17. Item 2020 comes first and names the record type of the
// series inside: F3 FF FF FF is -13 and DB FF FF FF is -37. Definitions, caption, formats and
// points follow. The formats are nine items of 9 bytes, so the first 81 bytes keep them and cut
// off both offsets; the series items and the selected index are not written either.
TEST_F(CategorySeriesRecords, QuickSavesCarryTheirDefinitionsFirst)
{
    RegisterSerieQuickSave();
    // The quick-save items of a series without identity: caption "Q", formats as above.
    const QByteArray quickItems = StringItem(11, QStringLiteral("Q")) + QByteArray(Hex(kFormatsAndOffsets)).left(81);

    const auto category =
        ReadSeries<TCategorySeries>(-13, CategorySeriesContent(CategorizationFold(kCategoryC), Bytes(kTwoOccurrences)));
    const auto orthogonal = ReadSeries<TOrthogonalCategorySeries>(-37, OrthogonalContent(kHandWrittenDefinitions));
    ASSERT_NE(category, nullptr);
    ASSERT_NE(orthogonal, nullptr);
    // Both series get the same caption so that one set of expected items serves both cases.
    category->SetCaption(QStringLiteral("Q"));
    orthogonal->SetCaption(QStringLiteral("Q"));

    struct Case
    {
        TSerieObject *Series;
        QByteArray Expected;
    };
    // Taken from the series as read, in the order in which its full record writes them.
    const QByteArray orthogonalDefinitions = WrittenFold(*orthogonal->GetCareEventSet()) +
                                             WrittenFold(*orthogonal->GetCategorization(0)) +
                                             WrittenFold(*orthogonal->GetCategorization(1));
    const Case cases[] = {
        {category.get(),
         Envelope(-17, Hex("E4 07 00 00 04 00 00 00 F3 FF FF FF") + WrittenFold(*category->GetCategory()) + quickItems +
                           Bytes(kTwoOccurrences))},
        {orthogonal.get(),
         Envelope(-17, Hex("E4 07 00 00 04 00 00 00 DB FF FF FF") + orthogonalDefinitions + quickItems +
                           Bytes(OrthogonalPointOfC1("00 00 00 00") + kOrthogonalPointOfC2))},
    };
    for (const Case &c : cases) {
        TSerieObjectQuickSave wrapper;
        // The wrapper writes from a series that the unique_ptr above continues to own.
        wrapper.SetSeries(c.Series);
        const QByteArray written = Written(false, [&](TVeltWriter &w) { wrapper.SaveToStreamI(w); });
        EXPECT_EQ(written.toHex(' '), c.Expected.toHex(' ')) << c.Series->ClassName().toStdString();

        // Read back, the points find their categorizations again.
        const auto read = ParseOne<TSerieObjectQuickSave>(PlainFile(written));
        ASSERT_NE(read, nullptr);
        // Moves the series out of the wrapper that was read, so the test now owns it.
        const std::unique_ptr<TSerieObject> series = read->TakeSeries();
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->ClassName(), c.Series->ClassName());
        ASSERT_EQ(series->GetDataSet()->Count(), 2);
        // The original series is still alive, so its categorizations are still in the pool and the
        // copy's points must lead to the same objects. Equal names alone would not pass.
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(Occurrence(*series, i).Categorization, Occurrence(*c.Series, i).Categorization)
                << c.Series->ClassName().toStdString() << " point " << i;
    }
}

namespace {

// The objects of a pasted object stream, and whether its checksums held.
std::vector<std::unique_ptr<TObject>> Pasted(const QByteArray &stream, bool &checksumsCorrect)
{
    // QBuffer wants a pointer to an array it may change, hence the copy of the constant input. The
    // objects that are read belong to the returned list.
    QByteArray copy = stream;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::vector<std::unique_ptr<TObject>> result;
    checksumsCorrect = TQyvStreamParser().ReadObjects(result, &buffer);
    return result;
}

} // namespace

TEST_F(CategorySeriesRecords, PastedCategorySeriesComeAloneWithTheirDefinitionsAttached)
{
    const QByteArray series =
        Envelope(-13, CategorySeriesContent(CategorizationFold(kCategoryC), Bytes(kTwoOccurrences))) +
        Envelope(-37, OrthogonalContent(kHandWrittenDefinitions));
    bool checksumsCorrect = false;
    const std::vector<std::unique_ptr<TObject>> result = Pasted(PlainFile(Envelope(1000, series)), checksumsCorrect);
    EXPECT_TRUE(checksumsCorrect);
    // Two objects for two series: the four definitions in the stream, one in the first record and
    // three in the second, must not turn up as results of their own.
    ASSERT_EQ(result.size(), 2u);

    const auto *category = dynamic_cast<TCategorySeries *>(result[0].get());
    ASSERT_NE(category, nullptr);
    ASSERT_NE(category->GetCategory(), nullptr);
    EXPECT_EQ(category->GetCategory()->GetCategoryName(), QStringLiteral("C"));
    ASSERT_EQ(category->GetDataSet()->Count(), 2);
    EXPECT_EQ(Occurrence(*category, 0).Categorization, category->GetCategory());

    const auto *orthogonal = dynamic_cast<TOrthogonalCategorySeries *>(result[1].get());
    ASSERT_NE(orthogonal, nullptr);
    ASSERT_NE(orthogonal->GetCareEventSet(), nullptr);
    EXPECT_EQ(orthogonal->GetCareEventSet()->GetName(), QStringLiteral("S"));
    ASSERT_EQ(orthogonal->GetCategorizations_ObjectList().size(), 2u);
    EXPECT_EQ(orthogonal->GetCategorization(1)->GetCategoryName(), QStringLiteral("C2"));
    // The second point carries index 1, so it has to be tied to C2.
    EXPECT_EQ(Occurrence(*orthogonal, 1).Categorization, orthogonal->GetCategorization(1));

    // Through the copy's own checksummed stream the same comes back.
    QByteArray copied;
    QBuffer buffer(&copied);
    buffer.open(QIODevice::WriteOnly);
    // Only the first series is copied, and the list of results keeps its ownership.
    TQyvStreamParser().SaveSeries(true, {dynamic_cast<TSerieObject *>(result[0].get())}, &buffer);
    const std::vector<std::unique_ptr<TObject>> again = Pasted(copied, checksumsCorrect);
    EXPECT_TRUE(checksumsCorrect);
    ASSERT_EQ(again.size(), 1u);
    // The first paste is still held, so the categorization read from the copy is expected to be
    // the pooled object already in use.
    EXPECT_EQ(dynamic_cast<TCategorySeries &>(*again[0]).GetCategory(), category->GetCategory());
}

// The definition of C occurs twice, once by itself and once inside the record of type 4 ahead of
// its caption. The plain series must still be read in full, with the items that follow the
// definition.
TEST_F(CategorySeriesRecords, PastedDefinitionsNoCategorySeriesTakesAreFreed)
{
    RegisterSeriesClasses();
    // One inside a plain series, one outside any series; the sanitizers see any leak.
    const QByteArray stream = PlainFile(
        CategorizationFold(kCategoryC) +
        Envelope(1000, Envelope(4, CategorizationFold(kCategoryC) + StringItem(11, QStringLiteral("plain")))));
    bool checksumsCorrect = false;
    const std::vector<std::unique_ptr<TObject>> result = Pasted(stream, checksumsCorrect);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(dynamic_cast<TSerieObject &>(*result[0]).GetCaption(), QStringLiteral("plain"));
    // The plain series is still alive at this point, so an empty pool shows that it holds no
    // categorization and that neither definition was left behind.
    EXPECT_TRUE(Pool().GetCategories_ObjectList().empty());
}
