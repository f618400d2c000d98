/*
 * Checks how care events, their sets and the categorization around them are read from XML and
 * written back. Text is parsed, the factory picks an event class from the element name, and
 * ReadItemFromXML_I fills the object, throwing when a required child is missing or a text can't be
 * converted; SavedXml gives the written form for comparison. Small builders supply a bare category
 * and set, so that a test spells out just the part it is about. Some number texts also depend on
 * the format settings in force, which a test has to set before it reads or writes.
 */
#include "care/events/categorization.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/events/value_care_events.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/text_category_visualizer.h"
#include "platform/xml/xml_error.h"
#include "support/care/care_test_support.h"

namespace {

class CareEventXml : public CareTest
{};

// A category around the given sets and visualizer, with only its required texts.
QString CategoryXml(const QString &sets, const QString &visualizers = QString())
{
    // Both texts go into one arg call, which fills %1 and %2 in a single pass, so a percent sign
    // with a digit in the inserted XML isn't taken for a place marker. Two chained calls would
    // scan the inserted sets again. Without a visualizer the Visualizers element is still there,
    // empty, because a category that lacks it can't be read.
    return QStringLiteral("<Category><CategoryName>N</CategoryName><CategoryDescription>D</CategoryDescription>"
                          "<DataArray>false</DataArray><CareEventSets>%1</CareEventSets>"
                          "<Visualizers>%2</Visualizers><ExportNodeName/></Category>")
        .arg(sets, visualizers);
}

// Builds a set with both flags false. Empty items leave an Items element without children, which
// is valid, whereas a set with no Items element fails the read. Results can be joined to give
// CategoryXml several sets.
QString SetXml(const QString &items)
{
    return QStringLiteral("<CareEventSet><Composite>false</Composite><Orthogonal>false</Orthogonal>"
                          "<Items>%1</Items></CareEventSet>")
        .arg(items);
}

// Reads into a fresh categorization without checking the root's name first. An exception from the
// read passes on to the caller, and the unique_ptr frees the partly filled object; the table of
// failing texts depends on this.
std::unique_ptr<TCategorization> ReadCategory(const QString &text)
{
    const TParsedXml xml = ParseXml(text);
    auto categorization = std::make_unique<TCategorization>();
    categorization->ReadItemFromXML_I(xml.Root);
    return categorization;
}

// Works in two steps: the factory chooses the class from the element name alone, then
// ReadItemFromXML_I fills the object from the same node. For an unknown element the factory's null
// is handed on, so a caller must check the result or know the kind.
std::unique_ptr<TAbstractCareEvent> ReadCareEvent(const QString &text)
{
    const TParsedXml xml = ParseXml(text);
    std::unique_ptr<TAbstractCareEvent> careEvent = TAbstractCareEvent::CareEventFactory(xml.Root);
    if (careEvent)
        careEvent->ReadItemFromXML_I(xml.Root);
    return careEvent;
}

// Differs on purpose from what is written back: spaces between elements, booleans as TRUE and 1, a
// Description ahead of its ShortName, localized names that are equal or empty, an unknown event
// kind and a Remark between the sets. The reading test shows that each is coped with, the writing
// test that each is normalised or dropped. Both share this text, so a change here touches the
// expectations of both.
const QString kFullCategory = QStringLiteral(
    "<Category Assembly=\"asm\">"
    "  <CategoryName>Sedation</CategoryName>"
    "  <CategoryDescription>Sedation record</CategoryDescription>"
    "  <LocalizedCategoryName>Sedering</LocalizedCategoryName>"
    "  <Group>ICU</Group>"
    "  <Group>Drugs</Group>"
    "  <DataArray>TRUE</DataArray>"
    "  <CareEventSets>"
    "    <CareEventSet>"
    "      <Name>Drug</Name>"
    "      <Composite>false</Composite>"
    "      <Orthogonal>1</Orthogonal>"
    "      <StoredUnit>mg</StoredUnit>"
    "      <Items>"
    "        <SimpleCareEvent><ShortName>P</ShortName><LocalizedShortName>P</LocalizedShortName>"
    "          <Description>Propofol</Description><LocalizedDescription>Propofoli</LocalizedDescription>"
    "          <ExportAs>prop</ExportAs></SimpleCareEvent>"
    "        <ValueCareEvent><Description>Dose</Description><ShortName>V</ShortName><Value>2.5</Value>"
    "          </ValueCareEvent>"
    "        <CustomValueCareEvent><ShortName>C</ShortName><Description>Custom</Description><Value>1.5</Value>"
    "          <Integers>false</Integers><Min>0.5</Min></CustomValueCareEvent>"
    "        <TextEvent><ShortName>T</ShortName><LocalizedShortName></LocalizedShortName>"
    "          <Description>Note</Description><Event>none</Event></TextEvent>"
    "        <TimeStampCareEvent><ShortName>S</ShortName><Description>Start</Description>"
    "          <Timestamp>45000.5</Timestamp></TimeStampCareEvent>"
    "        <UnknownCareEvent><ShortName>U</ShortName></UnknownCareEvent>"
    "      </Items>"
    "    </CareEventSet>"
    "    <Remark/>"
    "    <CareEventSet><Composite>true</Composite><Orthogonal>false</Orthogonal><Items/></CareEventSet>"
    "  </CareEventSets>"
    "  <Visualizers><TextVisualizer><Text>a</Text><Text/><Text>c</Text></TextVisualizer></Visualizers>"
    "  <ExportNodeName>sed</ExportNodeName>"
    "</Category>");

} // namespace

TEST_F(CareEventXml, ReadsEveryKindSetAndCategorization)
{
    const std::unique_ptr<TCategorization> c = ReadCategory(kFullCategory);
    EXPECT_EQ(c->GetCategoryAssembly(), QStringLiteral("asm"));
    EXPECT_EQ(c->GetCategoryName(), QStringLiteral("Sedation"));
    EXPECT_EQ(c->GetLocalizedCategoryName(), QStringLiteral("Sedering"));
    EXPECT_EQ(c->GetLocalizedCategoryDescription(), QStringLiteral("Sedation record")) << "falls back";
    EXPECT_EQ(c->GetCategoryGroup(), (QStringList{"ICU", "Drugs"}));
    EXPECT_TRUE(c->GetDataArray());
    EXPECT_EQ(c->GetExportNodeName(), QStringLiteral("sed"));
    ASSERT_EQ(c->CareEventSetCount(), 2) << "the element between the sets is not one";

    // Refers into the categorization, which owns the sets, so c has to stay alive while this is
    // used.
    const TCareEventSet &drugs = *c->GetCareEventSet(0);
    EXPECT_EQ(drugs.GetName(), QStringLiteral("Drug"));
    EXPECT_EQ(drugs.GetLocalizedName(), QStringLiteral("Drug"));
    EXPECT_EQ(drugs.GetExportNodeName(), QStringLiteral("Item")) << "none given";
    EXPECT_FALSE(drugs.GetComposite());
    // Given as "1", while DataArray above is "TRUE"; both spellings count as true.
    EXPECT_TRUE(drugs.GetOrthogonal_DisplayInTreeAsGroup());
    EXPECT_EQ(drugs.GetStoredUnit(), QStringLiteral("mg"));
    // Items has six elements and five become events. The unknown one is last, so the indexes 0 to
    // 4 below still match the places in the XML.
    ASSERT_EQ(drugs.Count(), 5) << "the unknown kind is skipped";
    // Counts events over all sets: 5 in the first and 0 in the second.
    EXPECT_EQ(c->TotalCount(), 5);

    const auto *simple = dynamic_cast<TFixedSimpleCareEvent *>(drugs.GetItem(0));
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->GetExportAs(), QStringLiteral("prop"));
    EXPECT_EQ(c->GetLocalizedCategoryItemDescription(0, 0), QStringLiteral("Propofoli"));
    const auto *value = dynamic_cast<TFixedValueCareEvent *>(drugs.GetItem(1));
    ASSERT_NE(value, nullptr);
    // The cast above would also succeed for a derived class, so the class name pins the exact
    // type.
    EXPECT_EQ(value->ClassName(), QStringLiteral("TFixedValueCareEvent"));
    EXPECT_EQ(value->GetShortName(), QStringLiteral("V")) << "children are found by name";
    EXPECT_EQ(value->GetValue(), 2.5);
    const auto *custom = dynamic_cast<TCustomValueCareEvent *>(drugs.GetItem(2));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetValue(), 1.5);
    EXPECT_FALSE(custom->GetIntegers());
    // No flag for the limits exists in the XML: a Min element by itself puts the lower limit in
    // force, and with no Max element the upper one stays off and reads as 0.
    EXPECT_TRUE(custom->GetUseMinLimit());
    EXPECT_EQ(custom->GetMinValue(), 0.5);
    EXPECT_FALSE(custom->GetUseMaxLimit());
    EXPECT_EQ(custom->GetMaxValue(), 0);
    const auto *text = dynamic_cast<TCustomTextCareEvent *>(drugs.GetItem(3));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetEvent(), QStringLiteral("none"));
    EXPECT_EQ(c->GetLocalizedCategoryItemName(0, 3), QStringLiteral("T")) << "an empty localized name falls back";
    const auto *timestamp = dynamic_cast<TCustomTimestampCareEvent *>(drugs.GetItem(4));
    ASSERT_NE(timestamp, nullptr);
    EXPECT_EQ(timestamp->GetTimestamp(), 45000.5);

    EXPECT_TRUE(c->GetCareEventSet(1)->GetComposite());
    const auto *visualizer = dynamic_cast<TTextCategoryVisualizer *>(c->GetCategoryVisualizer());
    ASSERT_NE(visualizer, nullptr);
    // The empty Text keeps its place as an empty string; dropping it would move "c" up to second
    // position.
    EXPECT_EQ(visualizer->GetText(), (QStringList{"a", "", "c"}));
}

TEST_F(CareEventXml, WritesChildrenInOrderAndOnlyWhereTheyHoldSomething)
{
    // The writer sets the order and spelling, not the source: V gets its ShortName before its
    // Description, and TRUE and 1 become true. Left out are P's localized name, which equals its
    // ShortName, T's empty one, the unknown event and the Remark. The export name "Item" that the
    // first set reports is a fallback and isn't written either.
    const std::unique_ptr<TCategorization> c = ReadCategory(kFullCategory);
    EXPECT_EQ(SavedXml(*c),
              QStringLiteral(
                  "<Category Assembly=\"asm\"><CategoryName>Sedation</CategoryName>"
                  "<CategoryDescription>Sedation record</CategoryDescription>"
                  "<LocalizedCategoryName>Sedering</LocalizedCategoryName><Group>ICU</Group><Group>Drugs</Group>"
                  "<DataArray>true</DataArray><CareEventSets>"
                  "<CareEventSet><Name>Drug</Name><Composite>false</Composite><Orthogonal>true</Orthogonal>"
                  "<StoredUnit>mg</StoredUnit><Items>"
                  "<SimpleCareEvent><ShortName>P</ShortName><Description>Propofol</Description>"
                  "<LocalizedDescription>Propofoli</LocalizedDescription><ExportAs>prop</ExportAs></SimpleCareEvent>"
                  "<ValueCareEvent><ShortName>V</ShortName><Description>Dose</Description><Value>2.5</Value>"
                  "</ValueCareEvent>"
                  "<CustomValueCareEvent><ShortName>C</ShortName><Description>Custom</Description><Value>1.5</Value>"
                  "<Integers>false</Integers><Min>0.5</Min></CustomValueCareEvent>"
                  "<TextEvent><ShortName>T</ShortName><Description>Note</Description><Event>none</Event></TextEvent>"
                  "<TimeStampCareEvent><ShortName>S</ShortName><Description>Start</Description>"
                  "<Timestamp>45000.5</Timestamp></TimeStampCareEvent>"
                  "</Items></CareEventSet>"
                  "<CareEventSet><Composite>true</Composite><Orthogonal>false</Orthogonal><Items/></CareEventSet>"
                  "</CareEventSets>"
                  "<Visualizers><TextVisualizer><Text>a</Text><Text/><Text>c</Text></TextVisualizer></Visualizers>"
                  "<ExportNodeName>sed</ExportNodeName></Category>"));
}

TEST_F(CareEventXml, LocalizedTextsOfASetAndACategorizationAreWrittenWhenSet)
{
    TCategorization c;
    c.SetCategoryName(QStringLiteral("N"));
    // The same text as the category name, yet it is written, since for a categorization it matters
    // that the localized name was set. Care events differ: they leave out a localized name equal
    // to the short one, as for P in kFullCategory.
    c.SetLocalizedCategoryName(QStringLiteral("N"));
    c.SetLocalizedCategoryDescription(QStringLiteral("L"));
    // An empty export name is replaced by "data", and that is what the saved XML holds.
    c.SetExportNodeName(QString());
    auto set = std::make_unique<TCareEventSet>();
    // The plain name stays unset, and the set then has no Name element at all. The category's
    // unset description is treated differently and is written as an empty element.
    set->SetLocalizedName(QStringLiteral("Ln"));
    set->SetExportNodeName(QStringLiteral("x"));
    // The categorization takes ownership and the local pointer is empty afterwards, so the set is
    // filled before this call.
    c.AddCareEventSet(std::move(set));
    // No visualizer was given to the categorization, and DefaultVisualizer is written for it.
    EXPECT_EQ(SavedXml(c), QStringLiteral("<Category><CategoryName>N</CategoryName><CategoryDescription/>"
                                          "<LocalizedCategoryName>N</LocalizedCategoryName>"
                                          "<LocalizedCategoryDescription>L</LocalizedCategoryDescription>"
                                          "<DataArray>false</DataArray><CareEventSets><CareEventSet>"
                                          "<LocalizedName>Ln</LocalizedName><ExportNodeName>x</ExportNodeName>"
                                          "<Composite>false</Composite><Orthogonal>false</Orthogonal><Items/>"
                                          "</CareEventSet></CareEventSets>"
                                          "<Visualizers><DefaultVisualizer/></Visualizers>"
                                          "<ExportNodeName>data</ExportNodeName></Category>"));
}

TEST_F(CareEventXml, ValueReadsInTheLocaleFormAndLimitsInTheXmlForm)
{
    // These settings are shared state used by reading and writing alike, so they must be in place
    // before the calls below. With a decimal comma, Value and Timestamp are written as 1,5 and
    // 45000,25, while Min keeps the point.
    SetCareUserFormatSettings(CommaLocale());
    const QString written = QStringLiteral("<CustomValueCareEvent><ShortName>C</ShortName><Description>D</Description>"
                                           "<Value>1,5</Value><Integers>true</Integers><Min>0.5</Min>"
                                           "</CustomValueCareEvent>");
    const std::unique_ptr<TAbstractCareEvent> read = ReadCareEvent(written);
    const auto *custom = dynamic_cast<TCustomValueCareEvent *>(read.get());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetValue(), 1.5);
    EXPECT_EQ(custom->GetMinValue(), 0.5);
    EXPECT_TRUE(custom->GetIntegers());
    EXPECT_EQ(SavedXml(*custom), written) << "Value holds the comma, Min the point";

    TCustomTimestampCareEvent timestamp;
    timestamp.SetTimestamp(45000.25);
    EXPECT_EQ(SavedXml(timestamp), QStringLiteral("<TimeStampCareEvent><ShortName/><Description/>"
                                                  "<Timestamp>45000,25</Timestamp></TimeStampCareEvent>"));

    // The same file on a machine with a decimal point.
    SetCareUserFormatSettings(FormatSettings());
    // The text still holds "1,5" though the settings now have a decimal point, and it must read as
    // 1.5, not fail or become 15. This lets a file written under one locale be opened under
    // another.
    const std::unique_ptr<TAbstractCareEvent> reread = ReadCareEvent(written);
    EXPECT_EQ(dynamic_cast<TCustomValueCareEvent &>(*reread).GetValue(), 1.5);
    EXPECT_EQ(dynamic_cast<TCustomValueCareEvent &>(*reread).GetMinValue(), 0.5);
    const std::unique_ptr<TAbstractCareEvent> time =
        ReadCareEvent(QStringLiteral("<TimeStampCareEvent><ShortName/><Description/><Timestamp>45000,25</Timestamp>"
                                     "</TimeStampCareEvent>"));
    EXPECT_EQ(dynamic_cast<TCustomTimestampCareEvent &>(*time).GetTimestamp(), 45000.25);
}

TEST_F(CareEventXml, OnlyTheFirstRunOfGroupsIsThePath)
{
    // CategoryDescription ends the run of groups: "a" and "b" form the path, and the later "c" is
    // ignored without an error. The "0" in DataArray is read as false.
    const std::unique_ptr<TCategorization> c = ReadCategory(
        QStringLiteral("<Category><CategoryName>N</CategoryName><Group>a</Group><Group>b</Group>"
                       "<CategoryDescription>D</CategoryDescription><Group>c</Group><DataArray>0</DataArray>"
                       "<CareEventSets/><Visualizers/><ExportNodeName>e</ExportNodeName></Category>"));
    EXPECT_EQ(c->GetCategoryGroup(), (QStringList{"a", "b"}));
    EXPECT_FALSE(c->GetDataArray());
}

TEST_F(CareEventXml, VisualizersWithoutAKnownChildGiveTheDefault)
{
    // An empty Visualizers element and one with an unknown child are both accepted and lead to the
    // default visualizer. Leaving out the element itself is an error instead.
    for (const QString &visualizers : {QString(), QStringLiteral("<FancyVisualizer/>")}) {
        const std::unique_ptr<TCategorization> c = ReadCategory(CategoryXml(QString(), visualizers));
        EXPECT_NE(dynamic_cast<TDefaultCategoryVisualizer *>(c->GetCategoryVisualizer()), nullptr)
            << visualizers.toStdString();
        EXPECT_EQ(c->GetExportNodeName(), QStringLiteral("data")) << "an empty export name";
    }
    // The Text child has no meaning for this kind: it neither fails the read nor turns the result
    // into a text visualizer.
    const std::unique_ptr<TCategorization> symbol =
        ReadCategory(CategoryXml(QString(), QStringLiteral("<SymbolVisualizer><Text>x</Text></SymbolVisualizer>")));
    EXPECT_NE(dynamic_cast<TSymbolCategoryVisualizer *>(symbol->GetCategoryVisualizer()), nullptr);
}

TEST_F(CareEventXml, ReadingAgainReplacesSetsAndVisualizer)
{
    // One object is read twice here, unlike in ReadCategory, which makes a new one for each call.
    // The first text brings two sets and a text visualizer, the second one set and no visualizer.
    // The count must end at 1, not 3, and the default must take the place of the text visualizer,
    // though the second text names none.
    TCategorization c;
    const TParsedXml first = ParseXml(CategoryXml(SetXml(QString()) + SetXml(QString()),
                                                  QStringLiteral("<TextVisualizer><Text>a</Text></TextVisualizer>")));
    c.ReadItemFromXML_I(first.Root);
    const TParsedXml second = ParseXml(CategoryXml(SetXml(QString())));
    c.ReadItemFromXML_I(second.Root);
    EXPECT_EQ(c.CareEventSetCount(), 1);
    EXPECT_NE(dynamic_cast<TDefaultCategoryVisualizer *>(c.GetCategoryVisualizer()), nullptr);
}

TEST_F(CareEventXml, MissingRequiredElementsAndBadTextsFailTheRead)
{
    // A valid event for the last row, so that the bad ImageNo is what makes that read fail.
    const QString simple = QStringLiteral("<SimpleCareEvent><ShortName>s</ShortName><Description>d</Description>"
                                          "<ExportAs>e</ExportAs></SimpleCareEvent>");
    // A category text with a single fault, and the element that the error must name. As each text
    // has just one fault, the order in which a reader looks up the children doesn't change the
    // expected name.
    struct Case
    {
        QString Text;
        QString Missing; // empty: a conversion error
    };
    // The first ten rows each leave out one required child. The others hold a text that can't be
    // converted: "1.5x" as a number, "1,5" in Max, "yes" as a boolean and "x" as an image number.
    // Max takes no comma, although Value does. In that row Integers is "1", a valid boolean, so
    // the failure comes from Max.
    const Case cases[] = {
        {QStringLiteral("<Category><CategoryName>N</CategoryName><CategoryDescription>D</CategoryDescription>"
                        "<CareEventSets/><Visualizers/><ExportNodeName/></Category>"),
         QStringLiteral("DataArray")},
        {QStringLiteral("<Category><CategoryName>N</CategoryName><CategoryDescription>D</CategoryDescription>"
                        "<DataArray>true</DataArray><CareEventSets/><ExportNodeName/></Category>"),
         QStringLiteral("Visualizers")},
        {CategoryXml(QStringLiteral("<CareEventSet><Orthogonal>false</Orthogonal><Items/></CareEventSet>")),
         QStringLiteral("Composite")},
        {CategoryXml(QStringLiteral("<CareEventSet><Composite>false</Composite><Orthogonal>false</Orthogonal>"
                                    "</CareEventSet>")),
         QStringLiteral("Items")},
        {CategoryXml(SetXml(QStringLiteral("<SimpleCareEvent><Description>d</Description><ExportAs>e</ExportAs>"
                                           "</SimpleCareEvent>"))),
         QStringLiteral("ShortName")},
        {CategoryXml(SetXml(QStringLiteral("<SimpleCareEvent><ShortName>s</ShortName><Description>d</Description>"
                                           "</SimpleCareEvent>"))),
         QStringLiteral("ExportAs")},
        {CategoryXml(SetXml(QStringLiteral("<ValueCareEvent><ShortName>s</ShortName><Description>d</Description>"
                                           "</ValueCareEvent>"))),
         QStringLiteral("Value")},
        {CategoryXml(SetXml(QStringLiteral("<CustomValueCareEvent><ShortName>s</ShortName><Description>d"
                                           "</Description><Value>1</Value></CustomValueCareEvent>"))),
         QStringLiteral("Integers")},
        {CategoryXml(SetXml(QStringLiteral("<TextEvent><ShortName>s</ShortName><Description>d</Description>"
                                           "</TextEvent>"))),
         QStringLiteral("Event")},
        {CategoryXml(SetXml(QStringLiteral("<TimeStampCareEvent><ShortName>s</ShortName><Description>d"
                                           "</Description></TimeStampCareEvent>"))),
         QStringLiteral("Timestamp")},
        {CategoryXml(SetXml(QStringLiteral("<ValueCareEvent><ShortName>s</ShortName><Description>d</Description>"
                                           "<Value>1.5x</Value></ValueCareEvent>"))),
         QString()},
        {CategoryXml(SetXml(QStringLiteral("<CustomValueCareEvent><ShortName>s</ShortName><Description>d"
                                           "</Description><Value>1</Value><Integers>1</Integers><Max>1,5</Max>"
                                           "</CustomValueCareEvent>"))),
         QString()},
        {CategoryXml(QStringLiteral("<CareEventSet><Composite>yes</Composite><Orthogonal>false</Orthogonal>"
                                    "<Items/></CareEventSet>")),
         QString()},
        {CategoryXml(SetXml(simple), QStringLiteral("<ImageVisualizer><ImageNo>x</ImageNo></ImageVisualizer>")),
         QString()},
    };
    for (const Case &c : cases) {
        // A missing node must carry the name given in the row, and a conversion error fits just
        // the rows where that name is empty. A missing node in one of those rows fails too, since
        // its name would have to be empty. An exception of another type isn't caught here and ends
        // the test, leaving the later rows unread.
        try {
            ReadCategory(c.Text);
            // Reached when the read succeeds, because an exception jumps over it; without it, a
            // faulty text that is accepted would pass unnoticed.
            ADD_FAILURE() << c.Text.toStdString();
        } catch (const EXmlNodeNotFound &e) {
            EXPECT_EQ(e.NodeName(), c.Missing) << c.Text.toStdString();
            EXPECT_TRUE(e.Message().contains(c.Missing));
        } catch (const EConvertError &e) {
            EXPECT_TRUE(c.Missing.isEmpty()) << c.Text.toStdString();
        }
    }
}

TEST_F(CareEventXml, FactoryMatchesElementNamesExactly)
{
    // An empty class name stands for no match. The prefixed element matches because its local name
    // counts and not the prefix, the lower-case one fails because case matters, and Category is no
    // care event. The elements have no children, so the factory must decide by name and leave the
    // required children to the later read.
    const std::pair<const char *, const char *> cases[] = {
        {"<TextEvent/>", "TCustomTextCareEvent"},
        {"<SimpleCareEvent/>", "TFixedSimpleCareEvent"},
        {"<ValueCareEvent/>", "TFixedValueCareEvent"},
        {"<CustomValueCareEvent/>", "TCustomValueCareEvent"},
        {"<TimeStampCareEvent/>", "TCustomTimestampCareEvent"},
        {"<x:ValueCareEvent xmlns:x=\"u\"/>", "TFixedValueCareEvent"},
        {"<valuecareevent/>", ""},
        {"<Category/>", ""},
    };
    for (const auto &[text, className] : cases) {
        const TParsedXml xml = ParseXml(QString::fromLatin1(text));
        const std::unique_ptr<TAbstractCareEvent> careEvent = TAbstractCareEvent::CareEventFactory(xml.Root);
        // For a null event the left side is a null QString, which compares equal to the empty
        // string made from "", so matches and misses share one check.
        EXPECT_EQ(careEvent ? careEvent->ClassName() : QString(), QString::fromLatin1(className)) << text;
    }
    // A default node stands for no element at all and must give null as well, not an exception.
    EXPECT_EQ(TAbstractCareEvent::CareEventFactory(TXmlNode()), nullptr);
    // The temporary from ParseXml lives until the end of the full expression, so its Root can be
    // used during the call. The next check shows that "TCategory", the root used in documents
    // inside folds, isn't accepted by IsMatch.
    EXPECT_TRUE(TCategorization::IsMatch(ParseXml(QStringLiteral("<Category/>")).Root));
    EXPECT_FALSE(TCategorization::IsMatch(ParseXml(QStringLiteral("<TCategory/>")).Root));
}
