/*
 * Pins down the byte form of care event occurrences by writing objects, comparing the result with
 * bytes laid out by hand, and in many tests reading those bytes back. The nesting is point (2043
 * or 2056), then group 2042, then selections (2044 or 2045), then picks. A group opens with a
 * little-endian 4-byte id and a 4-byte length that leaves out this 8-byte header, so a longer
 * inner group changes the length of each group around it. Later tests wrap the same groups into a
 * list with its categorization and into a whole file, and the last one feeds in lengths that
 * contradict each other.
 */
#include "care/events/categorization.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/occurrences/care_event_file_info.h"
#include "care/occurrences/care_event_occurrences.h"
#include "support/care/care_test_support.h"
#include "support/raised_message.h"

namespace {

class OccurrenceRecords : public CareTest
{};

// Group 2044 holding group 2046 with Index 1.
constexpr const char *kSingleSimple1 = "FC 07 00 00 0C 00 00 00 FE 07 00 00 04 00 00 00 01 00 00 00 ";
// Group 2044 holding group 2046 with Index 0.
constexpr const char *kSingleSimple0 = "FC 07 00 00 0C 00 00 00 FE 07 00 00 04 00 00 00 00 00 00 00 ";
// Group 2043 of 48 bytes: X, Y 0 and OrdinalNo 0 raw, then group 2042 of 20 bytes.
constexpr const char *kPointAtZero = "FB 07 00 00 30 00 00 00 "
                                     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                     "FA 07 00 00 14 00 00 00 ";

// Hex takes a C string, while the tests join several pieces with std::string. The pieces end in a
// blank so that the last byte of one and the first byte of the next stay apart.
QByteArray Bytes(const std::string &hex) { return Hex(hex.c_str()); }

// Builds what the kSingleSimple constants spell out: Index 1 gives the 4-byte payload 01 00 00 00
// in group 2046. The selection takes over the pick, and the caller owns the selection.
std::unique_ptr<TCareEventSelection> SimpleSelection(int32_t index)
{
    auto pick = std::make_unique<TSimplePick>();
    pick->Index = index;
    auto selection = std::make_unique<TCareEventSelection>();
    selection->SetSelection(std::move(pick));
    return selection;
}

// Reads the one group of a file with the given reader step.
template <typename F>
void ReadGroupOf(const QByteArray &group, F read)
{
    // A fatal assertion needs a function returning void, which is why this step is apart from
    // ReadPoint. It ends this helper alone, so the calling test runs on and its own checks must
    // notice a point left unfilled. The group id is dropped here, so the caller has to choose the
    // matching reader step.
    ASSERT_TRUE(ReadFile(PlainFile(group), [&](int32_t, TVeltReader &r) { read(r); }));
}

std::unique_ptr<TCareEventOccurrencePoint> ReadPoint(const QByteArray &group)
{
    auto point = std::make_unique<TCareEventOccurrencePoint>();
    ReadGroupOf(group, [&](TVeltReader &r) { point->ReadGroupFromStream(r); });
    return point;
}

// A hand-written definition: one set of the simple events "A" and "B".
const QString kDefinition = QStringLiteral(
    "<?xml version=\"1.0\"?><TCategory><CategoryName>C</CategoryName><CategoryDescription>D</CategoryDescription>"
    "<DataArray>false</DataArray><CareEventSets><CareEventSet><Composite>false</Composite>"
    "<Orthogonal>false</Orthogonal><Items>"
    "<SimpleCareEvent><ShortName>A</ShortName><Description>a</Description><ExportAs>x</ExportAs></SimpleCareEvent>"
    "<SimpleCareEvent><ShortName>B</ShortName><Description>b</Description><ExportAs>y</ExportAs></SimpleCareEvent>"
    "</Items></CareEventSet></CareEventSets><Visualizers/><ExportNodeName>data</ExportNodeName></TCategory>");

} // namespace

// The point's length of 48 is 20 raw bytes (two doubles and an int32), the 8-byte header of group
// 2042 and its 20 bytes of content. That content is one whole group 2044: 8 bytes of header, then
// 12 for the pick group with its Index.
TEST_F(OccurrenceRecords, SingleSelectionAndPointGroups)
{
    EXPECT_EQ(Written(false, [](TVeltWriter &w) { SimpleSelection(1)->SaveToStream(w); }), Bytes(kSingleSimple1));

    TCareEventOccurrencePoint point;
    point.AddSelection(SimpleSelection(1));
    const QByteArray group = Bytes(std::string(kPointAtZero) + kSingleSimple1);
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { point.SaveToStream(w); }), group);

    const auto read = ReadPoint(group);
    ASSERT_EQ(read->SelectionCount(), 1);
    const auto *single = dynamic_cast<TCareEventSelection *>(read->GetCareEventSelections(0));
    ASSERT_NE(single, nullptr);
    ASSERT_NE(dynamic_cast<TSimplePick *>(single->GetSelection()), nullptr);
    EXPECT_EQ(single->GetSelection()->Index, 1);
}

// A selection without a pick is still written, as a bare header of length 0, so the number and
// kinds of selections survive a round trip. The point's length is 20 raw bytes, 8 for the 2042
// header and two headers of 8, which makes 44 (2C).
TEST_F(OccurrenceRecords, SelectionsWithoutPicksReadBack)
{
    // A point holding an empty single selection and an empty multi-selection.
    const QByteArray group = Hex("FB 07 00 00 2C 00 00 00 "
                                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                 "FA 07 00 00 10 00 00 00 FC 07 00 00 00 00 00 00 FD 07 00 00 00 00 00 00");
    TCareEventOccurrencePoint point;
    point.AddSelection(std::make_unique<TCareEventSelection>());
    point.AddSelection(std::make_unique<TCareEventMultiSelection>());
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { point.SaveToStream(w); }), group);

    const auto read = ReadPoint(group);
    ASSERT_EQ(read->SelectionCount(), 2);
    EXPECT_EQ(dynamic_cast<TCareEventSelection &>(*read->GetCareEventSelections(0)).GetSelection(), nullptr);
    EXPECT_EQ(dynamic_cast<TCareEventMultiSelection &>(*read->GetCareEventSelections(1)).Count(), 0);
}

// The 44 bytes are 8 + 16 for the text pick and 8 + 12 for the value pick. The text payload is
// Index (4), body length (4) and a body of 8 bytes: four leading bytes, then two UTF-16
// characters. Those leading bytes are 02 00 00 00 for the one-letter "T" further down as well, so
// they are not a character count.
TEST_F(OccurrenceRecords, MultiSelectionWithTextAndValuePicks)
{
    // Group 2045 of 44 bytes: group 2047 (Index 0, the string body "ab"), group 2048 (Index 1,
    // Value 2.5 raw).
    const QByteArray group = Hex("FD 07 00 00 2C 00 00 00 "
                                 "FF 07 00 00 10 00 00 00 00 00 00 00 08 00 00 00 02 00 00 00 61 00 62 00 "
                                 "00 08 00 00 0C 00 00 00 01 00 00 00 00 00 00 00 00 00 04 40");
    TCareEventMultiSelection multi;
    auto text = std::make_unique<TCustomTextPick>();
    text->Text = QStringLiteral("ab");
    multi.Add(std::move(text));
    auto value = std::make_unique<TCustomValuePick>();
    value->Index = 1;
    value->Value = 2.5;
    multi.Add(std::move(value));
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { multi.SaveToStream(w); }), group);

    TCareEventMultiSelection read;
    // The group is read on its own here, with no group 2042 around it, hence kNoEnclosingEnd in
    // place of an outer end.
    ReadGroupOf(group, [&](TVeltReader &r) { read.ReadSelection(r, kNoEnclosingEnd); });
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(dynamic_cast<TCustomTextPick &>(*read.GetSelection(0)).Text, QStringLiteral("ab"));
    EXPECT_EQ(read.GetSelection(1)->Index, 1);
    EXPECT_EQ(dynamic_cast<TCustomValuePick &>(*read.GetSelection(1)).Value, 2.5);
}

// The payload is 12 bytes, the 4-byte Index and the 8-byte double. 45000.25 has an exact binary
// form, so the expected bytes involve no rounding. This test covers writing only.
TEST_F(OccurrenceRecords, TimestampPickGroup)
{
    // Group 2050: Index 2, Timestamp 45000.25 raw.
    const QByteArray group = Hex("02 08 00 00 0C 00 00 00 02 00 00 00 00 00 00 00 08 F9 E5 40");
    TCustomTimeStampPick pick;
    pick.Index = 2;
    pick.Timestamp = 45000.25;
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { pick.SaveToStream(w); }), group);
}

// The fold's 30 bytes (1E) are two string items: 8 + 6 for "T" and 8 + 8 for "P1", each body being
// four leading bytes plus two bytes per character. Assign then copies the record that was read, so
// the last checks fail if either reading or Assign loses a field.
TEST_F(OccurrenceRecords, FileInformationRecord)
{
    // Fold -33: item 2051 "T", item 2061 "P1".
    const QByteArray fold = Hex("DF FF FF FF 1E 00 00 00 "
                                "03 08 00 00 06 00 00 00 02 00 00 00 54 00 "
                                "0D 08 00 00 08 00 00 00 02 00 00 00 50 00 31 00");
    TCareEventFileInfo info;
    info.TreeDisplayName = QStringLiteral("T");
    info.PatientID = QStringLiteral("P1");
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { info.SaveToStream(w); }), fold);

    const auto read = ParseOne<TCareEventFileInfo>(PlainFile(fold));
    ASSERT_NE(read, nullptr);
    TCareEventFileInfo copy;
    copy.Assign(*read);
    EXPECT_EQ(copy.TreeDisplayName, QStringLiteral("T"));
    EXPECT_EQ(copy.PatientID, QStringLiteral("P1"));
}

TEST_F(OccurrenceRecords, ListOfTwoPointsAfterItsCategorization)
{
    // The categorization's XML travels as string item 2041 in fold -6, placed ahead of the points
    // in the list's fold. After reading, the last point's Categorization is the very object the
    // list hands out, not an equal copy.
    const QByteArray categorizationFold = Envelope(-6, StringItem(2041, kDefinition));
    // X 1.5, ordinal 2, event 0; X 2, ordinal 2, event 1.
    const QByteArray points = Bytes(std::string("FB 07 00 00 30 00 00 00 "
                                                "00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 00 02 00 00 00 "
                                                "FA 07 00 00 14 00 00 00 ") +
                                    kSingleSimple0 +
                                    "FB 07 00 00 30 00 00 00 "
                                    "00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00 02 00 00 00 "
                                    "FA 07 00 00 14 00 00 00 " +
                                    kSingleSimple1);
    const auto list = ParseOne<TCareEventOccurrences>(PlainFile(Envelope(-31, categorizationFold + points)));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    TCategorization *categorization = list->GetCategorization();
    ASSERT_NE(categorization, nullptr);
    EXPECT_EQ(categorization->GetCategoryName(), QStringLiteral("C"));
    // The arguments are set and item, both counted from 0, so (0, 1) is the second event of the
    // only set, "B". The last point's pick carries the same item index.
    EXPECT_EQ(categorization->GetCategoryItem(0, 1)->GetShortName(), QStringLiteral("B"));
    EXPECT_EQ(list->Last()->Categorization, categorization);
    EXPECT_EQ(list->First()->XValue, 1.5);
    EXPECT_EQ(list->Last()->XValue, 2.0);
    EXPECT_EQ(list->Last()->OrdinalNo, 2);
    EXPECT_TRUE(list->SelectionsAreValid());

    // Written back: the categorization as its writer forms it, then the same two groups.
    const QByteArray written = Written(false, [&](TVeltWriter &w) { list->SaveToStream(w); });
    // The hand-written XML need not match the writer's own spelling, so the expected bytes take
    // the categorization from its own writer. The point groups, in contrast, must come back byte
    // for byte.
    const QByteArray ownFold = Written(false, [&](TVeltWriter &w) { categorization->SaveToStream(w); });
    EXPECT_EQ(written, Envelope(-31, ownFold + points));
    // The returned collection is a temporary that ends with this statement, so the raw
    // categorization pointer is last used above it. Keep that order when adding checks.
    EXPECT_EQ(list->ReleaseReadCategorizations().size(), 1u);

    EXPECT_EQ(Written(false, [](TVeltWriter &w) { TCareEventOccurrences().SaveToStream(w); }),
              Hex("E1 FF FF FF 00 00 00 00"));
}

// The length is the 48 bytes of the plain point layout plus 12 for item 2057 (8 of header, 4 of
// value), so 60 (3C). The index comes after group 2042, which means a reader must have consumed
// the selections exactly to find it.
TEST_F(OccurrenceRecords, OrthogonalPointWithItsCategorizationIndex)
{
    // Group 2056 of 60 bytes: the 2043 layout, then integer item 2057 with 3.
    const QByteArray group = Bytes(std::string("08 08 00 00 3C 00 00 00 "
                                               "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                               "FA 07 00 00 14 00 00 00 ") +
                                   kSingleSimple1 + "09 08 00 00 04 00 00 00 03 00 00 00");
    TCareEventOccurrencePoint_WithCategorizationIndex point;
    point.AddSelection(SimpleSelection(1));
    point.CategorizationIndexWithinSeries = 3;
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { point.SaveToStream(w); }), group);

    TCareEventOccurrencePoint_WithCategorizationIndex read;
    ReadGroupOf(group, [&](TVeltReader &r) { read.ReadGroupFromStream(r); });
    EXPECT_EQ(read.CategorizationIndexWithinSeries, 3);
    ASSERT_EQ(read.SelectionCount(), 1);
}

// The reader has to use the unknown entry's length to get past its content; otherwise AA BB CC DD
// would be taken for the next group id. Group 2042 grows to 32 bytes (20), 12 for the unknown
// entry and 20 for the selection, and the point to 60.
TEST_F(OccurrenceRecords, EntriesOtherThanSelectionsAreSteppedOver)
{
    // Inside group 2042: an unknown entry 2099 of 4 bytes, then the selection.
    const QByteArray group = Bytes(std::string("FB 07 00 00 3C 00 00 00 "
                                               "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                               "FA 07 00 00 20 00 00 00 33 08 00 00 04 00 00 00 AA BB CC DD ") +
                                   kSingleSimple1);
    const auto read = ReadPoint(group);
    ASSERT_EQ(read->SelectionCount(), 1);
    EXPECT_EQ(read->GetCareEventSelections(0)->Picks().front()->Index, 1);
}

// Inside a file a fold's length counts its closing sum byte too, so record -33 claims 31 (1F)
// where the bare fold above claims 30. The sum covers the 8-byte header as well: header 0x3FB plus
// content 0x107 is 0x502, and the low byte 02 closes the record.
TEST_F(OccurrenceRecords, CareDataFileWithoutLists)
{
    // Fold 1 with the header, record -1 with the tag, record -33; each fold ends with its byte
    // sum.
    const QByteArray file = Hex("01 00 00 00 A2 00 00 00") + Hex(kStarredHeader20) +
                            Hex("FF FF FF FF 3F 00 00 00 E3 07 00 00 36 00 00 00 02 00 00 00 "
                                "43 00 61 00 72 00 65 00 45 00 76 00 65 00 6E 00 74 00 44 00 61 00 74 00 61 00 "
                                "46 00 69 00 6C 00 65 00 4F 00 6E 00 63 00 65 00 4F 00 6E 00 6C 00 79 00 FB "
                                "DF FF FF FF 1F 00 00 00 03 08 00 00 06 00 00 00 02 00 00 00 54 00 "
                                "0D 08 00 00 08 00 00 00 02 00 00 00 50 00 31 00 02 "
                                "38");
    TCareEventFileInfo info;
    info.TreeDisplayName = QStringLiteral("T");
    info.PatientID = QStringLiteral("P1");
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    TVeltStreamParser parser;
    parser.TagString = QStringLiteral("CareEventDataFileOnceOnly");
    parser.SaveToStream(&buffer, {&info});
    EXPECT_EQ(written.toHex(' '), file.toHex(' '));

    // QBuffer wants a pointer to a QByteArray it may change, and the expected bytes are const, so
    // reading works on a copy.
    QByteArray copy = file;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    TVeltStreamParser reader;
    reader.OpenStream(&in, false);
    EXPECT_EQ(reader.TagString, QStringLiteral("CareEventDataFileOnceOnly"));
    ASSERT_EQ(reader.GetResultList().size(), 1u);
    EXPECT_NE(dynamic_cast<TCareEventFileInfo *>(reader.GetResultList().front().get()), nullptr);
}

// Each case breaks one length while the groups before it stay well-formed. In the text case the
// length 64 (40) covers the four leading bytes and 60 more, and 60 bytes do follow the groups, so
// an end-of-file check alone would miss it; the end of the pick group has to be the limit. In the
// last case 8 bytes are claimed where 12 - 8 = 4 are left.
TEST_F(OccurrenceRecords, DamagedGroupsGiveTheFileError)
{
    const QString error = QStringLiteral("Exception:Error in file");
    struct Case
    {
        const char *Name;
        QByteArray Group;
    };
    const Case cases[] = {
        // The point group claims 48 bytes; the file ends after 24.
        {"truncated point group", Bytes(std::string(kPointAtZero).substr(0, 8 * 3 + 24 * 3))},
        // Shorter than its three raw fields.
        {"point group shorter than its fields", Hex("FB 07 00 00 08 00 00 00 00 00 00 00 00 00 00 00")},
        // The text body claims 60 bytes inside a pick group of 12; the file goes on beyond it.
        {"oversized text length", Bytes(std::string("FB 07 00 00 38 00 00 00 "
                                                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                    "FA 07 00 00 1C 00 00 00 FC 07 00 00 14 00 00 00 "
                                                    "FF 07 00 00 0C 00 00 00 00 00 00 00 40 00 00 00 02 00 00 00")) +
                                      QByteArray(60, 'a')},
        // A multi-selection group longer than the 2042 group around it.
        {"multi-selection beyond its point",
         Bytes(std::string(kPointAtZero) + "FD 07 00 00 20 00 00 00 FE 07 00 00 04 00 00 00 01 00 00 00 "
                                           "00 00 00 00 00 00 00 00 00 00 00 00")},
        // A pick group longer than its single selection.
        {"pick beyond its selection",
         Bytes(std::string(kPointAtZero) + "FC 07 00 00 0C 00 00 00 FE 07 00 00 08 00 00 00 01 00 00 00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MessageOf([&] {
                      // The point is made afresh for each case, so nothing half-read carries over.
                      // The reader is driven directly, so that MessageOf receives the error text.
                      auto point = std::make_unique<TCareEventOccurrencePoint>();
                      TVeltReader reader;
                      reader.ReadStream(PlainFile(c.Group),
                                        [&](int32_t, TVeltReader &r) { point->ReadGroupFromStream(r); });
                  }),
                  error)
            << c.Name;
    // 2049 lies between the ids of the value pick (2048) and the timestamp pick (2050), yet no
    // pick belongs to it. The ids are therefore not a gapless range, and an unknown one raises
    // instead of giving null.
    EXPECT_EQ(MessageOf([] { TAbstractPick::Factory(2049); }), QStringLiteral("Error code av3n891389"));
}
