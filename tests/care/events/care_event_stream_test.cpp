/*
 * Pins the byte layout of care events, care event sets and categorizations in both directions:
 * objects are saved with SaveToStream and compared with hand-laid folds, and ParseOne turns such
 * folds back into objects. A fold starts with a negative kind and a body length, both
 * little-endian 32-bit numbers, and its body is a run of items, each with number, size and data.
 * Care events use one item per field. Sets and categorizations are written as a single item 2041
 * holding an XML document, while the form with separate items and nested folds must stay readable.
 */
#include "care/events/categorization.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/events/value_care_events.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/text_category_visualizer.h"
#include "support/care/care_test_support.h"

namespace {

// Adds nothing to CareTest and serves to group these tests under a name of their own.
class CareEventStream : public CareTest
{};

// Items 2012 Description "D" and 2013 ShortName "S".
constexpr const char *kTexts = "DC 07 00 00 06 00 00 00 02 00 00 00 44 00 "
                               "DD 07 00 00 06 00 00 00 02 00 00 00 53 00 ";
// Item 2004 Value 1.5.
constexpr const char *kValue = "D4 07 00 00 08 00 00 00 00 00 00 00 00 00 F8 3F ";

// Takes a std::string because the tables join literals with kTexts and kValue. Those are plain
// char pointers, which + can't join to a literal, so each expression starts from a std::string.
// Both end in a space to keep the byte pairs apart after joining.
QByteArray Bytes(const std::string &hex) { return Hex(hex.c_str()); }

// One row of the table: how to build an event, and the bytes it must save as and load from. Make
// leaves Description and ShortName unset; the test sets them to "D" and "S", which is why kTexts
// stands in each Fold.
struct FoldCase
{
    const char *Name;
    // A function and not a finished event, since a vector filled from a braced list copies its
    // elements and a unique_ptr can't be copied. The concrete pointer a lambda returns converts to
    // the base pointer.
    std::function<std::unique_ptr<TAbstractCareEvent>()> Make;
    // Complete fold including its 8 byte header. The length at offset 4 counts the body alone:
    // three string items of 14 bytes give 42, hex 2A, for "simple".
    QByteArray Fold;
};

// A string item takes 14 bytes here: number, size 6, a byte count of 2 and one UTF-16 unit. A
// double takes 16 and a boolean 9. The custom value rows thus start at 28 + 16 + 9 = 53 (hex 35)
// and gain 16 for each limit in force: 69 (hex 45) with one, 85 (hex 55) with two. An item added
// to a row must also be added to its length.
std::vector<FoldCase> FoldCases()
{
    return {
        {"simple",
         [] {
             auto e = std::make_unique<TFixedSimpleCareEvent>();
             e->SetExportAs(QStringLiteral("E"));
             return e;
         },
         Bytes(std::string("FD FF FF FF 2A 00 00 00 ") + kTexts + "01 08 00 00 06 00 00 00 02 00 00 00 45 00")},
        {"fixed value",
         [] {
             auto e = std::make_unique<TFixedValueCareEvent>();
             e->SetValue(1.5);
             return e;
         },
         Bytes(std::string("FC FF FF FF 2C 00 00 00 ") + kTexts + kValue)},
        {"custom value without limits",
         [] {
             auto e = std::make_unique<TCustomValueCareEvent>();
             e->SetValue(1.5);
             // Covers the byte 01 in item 2011; the other custom value rows leave the flag unset
             // and expect 00.
             e->SetIntegers(true);
             e->SetMinValue(7); // not in force, so not stored
             return e;
         },
         Bytes(std::string("FB FF FF FF 35 00 00 00 ") + kTexts + kValue + "DB 07 00 00 01 00 00 00 01")},
        {"custom value with both limits",
         [] {
             auto e = std::make_unique<TCustomValueCareEvent>();
             e->SetValue(1.5);
             e->SetUseMinLimit(true);
             e->SetMinValue(0.5);
             e->SetUseMaxLimit(true);
             e->SetMaxValue(2);
             return e;
         },
         Bytes(std::string("FB FF FF FF 55 00 00 00 ") + kTexts + kValue + "DB 07 00 00 01 00 00 00 00 " +
               "0E 08 00 00 08 00 00 00 00 00 00 00 00 00 E0 3F " + "0F 08 00 00 08 00 00 00 00 00 00 00 00 00 00 40")},
        {"custom value with the upper limit",
         [] {
             auto e = std::make_unique<TCustomValueCareEvent>();
             e->SetValue(1.5);
             // The upper limit alone shows that the two limits are stored independently: item 2063
             // follows 2011 directly and 2062 is left out.
             e->SetUseMaxLimit(true);
             e->SetMaxValue(2);
             return e;
         },
         Bytes(std::string("FB FF FF FF 45 00 00 00 ") + kTexts + kValue + "DB 07 00 00 01 00 00 00 00 " +
               "0F 08 00 00 08 00 00 00 00 00 00 00 00 00 00 40")},
        {"text",
         [] {
             auto e = std::make_unique<TCustomTextCareEvent>();
             e->SetEvent(QStringLiteral("T"));
             return e;
         },
         Bytes(std::string("FE FF FF FF 2A 00 00 00 ") + kTexts + "D3 07 00 00 06 00 00 00 02 00 00 00 54 00")},
        {"timestamp",
         [] {
             auto e = std::make_unique<TCustomTimestampCareEvent>();
             // Stored as a plain double: 45000.5 is hex 40E5F91000000000, found in the fold with
             // its lowest byte first.
             e->SetTimestamp(45000.5);
             return e;
         },
         Bytes(std::string("E0 FF FF FF 2C 00 00 00 ") + kTexts + "D5 07 00 00 08 00 00 00 00 00 00 00 10 F9 E5 40")},
    };
}

// The fold of a categorization holding only item 2041 with the given document.
QByteArray CategorizationFold(const QString &document) { return Envelope(-6, StringItem(2041, document)); }

} // namespace

TEST_F(CareEventStream, CareEventFoldsOfEachKind)
{
    for (const FoldCase &c : FoldCases()) {
        std::unique_ptr<TAbstractCareEvent> made = c.Make();
        made->SetDescription(QStringLiteral("D"));
        made->SetShortName(QStringLiteral("S"));
        // Must leave no trace in the bytes. After reading, the localized name therefore falls back
        // to the ShortName "S".
        made->SetLocalizedShortName(QStringLiteral("not stored"));
        // Both sides go through toHex so that a mismatch prints as readable byte pairs.
        EXPECT_EQ(Written(false, [&](TVeltWriter &w) { made->SaveToStream(w); }).toHex(' '), c.Fold.toHex(' '))
            << c.Name;

        const std::unique_ptr<TAbstractCareEvent> read = ParseOne<TAbstractCareEvent>(PlainFile(c.Fold));
        // ASSERT leaves the whole test, so a row that gives no event also keeps the later rows
        // from running, while a failed EXPECT lets the loop go on.
        ASSERT_NE(read, nullptr) << c.Name;
        EXPECT_EQ(read->ClassName(), made->ClassName()) << c.Name;
        // Has to hold although the localized names differ, and in the row without limits although
        // the lower limit is 7 on one side and 0 on the other. Neither a text that isn't stored
        // nor a limit not in force counts for equality.
        EXPECT_TRUE(read->Equals(*made)) << c.Name;
        EXPECT_EQ(read->GetLocalizedShortName(), QStringLiteral("S")) << c.Name;
        // Rows that aren't custom values give null here and skip the block. The read event is cast
        // to a reference instead, so a wrong class throws.
        if (const auto *custom = dynamic_cast<const TCustomValueCareEvent *>(made.get())) {
            const auto &back = dynamic_cast<const TCustomValueCareEvent &>(*read);
            EXPECT_EQ(back.GetUseMinLimit(), custom->GetUseMinLimit()) << c.Name;
            EXPECT_EQ(back.GetUseMaxLimit(), custom->GetUseMaxLimit()) << c.Name;
            // With the limit off, the 7 was never written and the reread event holds 0. The upper
            // limit needs no such choice, because no row sets it without putting it in force.
            EXPECT_EQ(back.GetMinValue(), custom->GetUseMinLimit() ? custom->GetMinValue() : 0) << c.Name;
            EXPECT_EQ(back.GetMaxValue(), custom->GetMaxValue()) << c.Name;
        }
    }
}

TEST_F(CareEventStream, UnknownItemsInACareEventFoldAreSkipped)
{
    // Item 2457 (99 09) with 5 data bytes comes before the known ones, so a reader that didn't
    // step over it by its size would misread all that follows. The body is 8 + 5 + 42 = 55 bytes,
    // hex 37.
    const QByteArray fold = Bytes(std::string("FD FF FF FF 37 00 00 00 ") + "99 09 00 00 05 00 00 00 01 02 03 04 05 " +
                                  kTexts + "01 08 00 00 06 00 00 00 02 00 00 00 45 00");
    const std::unique_ptr<TFixedSimpleCareEvent> read = ParseOne<TFixedSimpleCareEvent>(PlainFile(fold));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetShortName(), QStringLiteral("S"));
    EXPECT_EQ(read->GetExportAs(), QStringLiteral("E"));
}

TEST_F(CareEventStream, OlderCategorizationFoldWithNestedSetAndVisualizer)
{
    // 2006 "D", 2007 "N", 2055 true, 2058 "L"; a set (-7: 2008 true, 2010 "u", 2052 true, 2053 "A",
    // 2054 "B", a value event) and a text visualizer (-12: 2014 "x", 2014 "y").
    const QByteArray valueEvent = Bytes(std::string("FC FF FF FF 2C 00 00 00 ") + kTexts + kValue);
    // The event's fold follows the set's own items inside the set's body, so both are joined
    // before the envelope goes around them.
    const QByteArray set = Envelope(-7, Hex("D8 07 00 00 01 00 00 00 01 "
                                            "DA 07 00 00 06 00 00 00 02 00 00 00 75 00 "
                                            "04 08 00 00 01 00 00 00 01 "
                                            "05 08 00 00 06 00 00 00 02 00 00 00 41 00 "
                                            "06 08 00 00 06 00 00 00 02 00 00 00 42 00") +
                                            valueEvent);
    // A repeated item 2014 adds a line to the text instead of replacing the one before. Two items
    // of 14 bytes give 28, hex 1C.
    const QByteArray visualizer = Hex("F4 FF FF FF 1C 00 00 00 "
                                      "DE 07 00 00 06 00 00 00 02 00 00 00 78 00 "
                                      "DE 07 00 00 06 00 00 00 02 00 00 00 79 00");
    // Description (2006) comes ahead of the name (2007) here, and the different letters would show
    // a mix-up of the two.
    const QByteArray fold = Envelope(-6, Hex("D6 07 00 00 06 00 00 00 02 00 00 00 44 00 "
                                             "D7 07 00 00 06 00 00 00 02 00 00 00 4E 00 "
                                             "07 08 00 00 01 00 00 00 01 "
                                             "0A 08 00 00 06 00 00 00 02 00 00 00 4C 00") +
                                             set + visualizer);

    const std::unique_ptr<TCategorization> c = ParseOne<TCategorization>(PlainFile(fold));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetCategoryDescription(), QStringLiteral("D"));
    EXPECT_EQ(c->GetCategoryName(), QStringLiteral("N"));
    EXPECT_EQ(c->GetLocalizedCategoryName(), QStringLiteral("L"));
    EXPECT_TRUE(c->GetDataArray());
    ASSERT_EQ(c->CareEventSetCount(), 1);
    const TCareEventSet &s = *c->GetCareEventSet(0);
    EXPECT_TRUE(s.GetComposite());
    EXPECT_EQ(s.GetStoredUnit(), QStringLiteral("u"));
    EXPECT_TRUE(s.GetOrthogonal_DisplayInTreeAsGroup());
    EXPECT_EQ(s.GetName(), QStringLiteral("A"));
    EXPECT_EQ(s.GetLocalizedName(), QStringLiteral("B"));
    ASSERT_EQ(s.Count(), 1);
    // A cast to a reference throws on another class, which fails the test without a null check.
    EXPECT_EQ(dynamic_cast<TFixedValueCareEvent &>(*s.GetItem(0)).GetValue(), 1.5);
    const auto *text = dynamic_cast<TTextCategoryVisualizer *>(c->GetCategoryVisualizer());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), (QStringList{"x", "y"}));
}

TEST_F(CareEventStream, CategorizationFromItHandWrittenDocument)
{
    // Line breaks, indentation and a declaration without an encoding must not affect what is read.
    // The root is "TCategory", unlike the "Category" of standalone category XML.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\"?>\r\n"
                       "<TCategory Assembly=\"a\">\r\n"
                       "  <CategoryName>N</CategoryName>\r\n"
                       "  <CategoryDescription>D</CategoryDescription>\r\n"
                       "  <DataArray>false</DataArray>\r\n"
                       "  <CareEventSets>\r\n"
                       "    <CareEventSet><Composite>false</Composite><Orthogonal>false</Orthogonal>\r\n"
                       "      <Items><ValueCareEvent><ShortName>one</ShortName><Description>d</Description>"
                       "<Value>1</Value></ValueCareEvent></Items>\r\n"
                       "    </CareEventSet>\r\n"
                       "  </CareEventSets>\r\n"
                       "  <Visualizers><SymbolVisualizer/></Visualizers>\r\n"
                       "  <ExportNodeName>e</ExportNodeName>\r\n"
                       "</TCategory>\r\n");
    const std::unique_ptr<TCategorization> c = ParseOne<TCategorization>(PlainFile(CategorizationFold(document)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetCategoryAssembly(), QStringLiteral("a"));
    EXPECT_EQ(c->GetCategoryName(), QStringLiteral("N"));
    EXPECT_EQ(c->GetExportNodeName(), QStringLiteral("e"));
    // One value event in a set that is neither composite nor orthogonal, with DataArray false,
    // counts as a numeric series.
    EXPECT_TRUE(c->IsNumericSeries());
    EXPECT_EQ(c->GetCategoryItem(0, 0)->GetShortName(), QStringLiteral("one"));
    EXPECT_NE(dynamic_cast<TSymbolCategoryVisualizer *>(c->GetCategoryVisualizer()), nullptr);

    // Written back: one item 2041 whose document has the root "TCategory".
    const QString written = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TCategory Assembly=\"a\"><CategoryName>N</CategoryName>"
        "<CategoryDescription>D</CategoryDescription><DataArray>false</DataArray><CareEventSets><CareEventSet>"
        "<Composite>false</Composite><Orthogonal>false</Orthogonal><Items><ValueCareEvent><ShortName>one"
        "</ShortName><Description>d</Description><Value>1</Value></ValueCareEvent></Items></CareEventSet>"
        "</CareEventSets><Visualizers><SymbolVisualizer/></Visualizers><ExportNodeName>e</ExportNodeName>"
        "</TCategory>");
    // Saving normalises the document and doesn't keep its original text: the white space between
    // elements is gone and the declaration now names UTF-8. Items, lengths and text are compared
    // byte for byte.
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { c->SaveToStream(w); }), CategorizationFold(written));
}

TEST_F(CareEventStream, SetFoldHoldsItsDocument)
{
    TCareEventSet set;
    set.SetName(QStringLiteral("n"));
    auto text = std::make_unique<TCustomTextCareEvent>();
    text->SetShortName(QStringLiteral("t"));
    set.AddItem(std::move(text));
    // A set in a fold of its own also gets the root "TCategory", not the "CareEventSet" it has
    // inside a categorization. The event's unset Description and Event appear as empty elements,
    // while the set's unset localized name, export name and unit are left out.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TCategory><Name>n</Name><Composite>false</Composite>"
                       "<Orthogonal>false</Orthogonal><Items><TextEvent><ShortName>t</ShortName><Description/><Event/>"
                       "</TextEvent></Items></TCategory>");
    const QByteArray fold = Envelope(-7, StringItem(2041, document));
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { set.SaveToStream(w); }), fold);

    const std::unique_ptr<TCareEventSet> read = ParseOne<TCareEventSet>(PlainFile(fold));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), QStringLiteral("n"));
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(read->GetItem(0)->ClassName(), QStringLiteral("TCustomTextCareEvent"));
}

TEST_F(CareEventStream, MalformedEmbeddedDocumentIsAnErrorNotACrash)
{
    // The unclosed element isn't well formed, and for it just some message is required. The next
    // document is well formed but has no children, so there the exact text, naming the missing
    // element, is checked.
    EXPECT_FALSE(MessageOf([] { ParseFile(PlainFile(CategorizationFold(QStringLiteral("<TCategory>")))); }).isEmpty());
    EXPECT_EQ(MessageOf([] { ParseFile(PlainFile(CategorizationFold(QStringLiteral("<TCategory/>")))); }),
              QStringLiteral("Node \"CategoryName\" not found"));
}
