/*
 * Checks how an occurrence point turns its picks into cell text, hint text and export text, and
 * when it counts as valid. A categorization holds sets of care events and prepares a point with
 * one empty selection per set; a pick put into a selection refers to its event by Index within
 * that set. The point keeps a pointer to the categorization and looks the event up when a text is
 * asked for, so the categorization has to outlive the point. A small fake series stands in for the
 * owner, and number and date formats are passed in explicitly, which keeps the expected texts
 * independent of the machine's locale.
 */
#include "care/events/categorization.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/events/value_care_events.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "core/points/point_hint_owner.h"
#include "support/care/care_test_support.h"
#include "support/core/pinned_settings.h"
#include "support/raised_message.h"

namespace {

class OccurrenceTexts : public CareTest
{};

// A category series as far as the texts of its points ask.
class FakeCategorySeries : public TObject, public IPointHintOwner, public ICareEventSeriesOwner
{
public:
    QString Caption = QStringLiteral("Series");
    // Changes only the hint in these tests: when set, the category name starts the selection line.
    bool Orthogonal = false;
    QString GetCaption() const override { return Caption; }
    TSerieAxisCapabilities GetUsedPlotFormat() const override { return sacValue; }
    // Passes X through unchanged, so the time line of a hint shows the point's own value, as in
    // "at 1.5".
    double FilterXValueToPresentView(const TXYPoint &Point) const override { return Point.XValue; }
    bool IsOrthogonalSeries() const override { return Orthogonal; }
};

// The export name differs from the short name on purpose: "A" in a result comes from the short
// name, "exp-A" from ExportAs. Without a localized name being set, the texts show the short name.
std::unique_ptr<TFixedSimpleCareEvent> Simple(const char *shortName)
{
    auto e = std::make_unique<TFixedSimpleCareEvent>();
    e->SetShortName(QString::fromLatin1(shortName));
    e->SetExportAs(QStringLiteral("exp-") + QString::fromLatin1(shortName));
    return e;
}

// The composite flag decides what a prepared point gets for this set: a multi-selection when true,
// a single selection when false. The events are moved into the set, and an empty list gives a set
// with no items.
std::unique_ptr<TCareEventSet> SetOf(bool composite, std::vector<std::unique_ptr<TAbstractCareEvent>> events)
{
    auto set = std::make_unique<TCareEventSet>();
    set->SetComposite(composite);
    for (auto &e : events)
        set->AddItem(std::move(e));
    return set;
}

std::unique_ptr<TCategorization> CategorizationOf(std::unique_ptr<TAbstractCareEvent> event, bool composite = false)
{
    // A braced list would have to copy its elements, and unique_ptr cannot be copied, so the one
    // event is pushed into the vector.
    std::vector<std::unique_ptr<TAbstractCareEvent>> events;
    events.push_back(std::move(event));
    return std::make_unique<TCategorization>(SetOf(composite, std::move(events)));
}

std::unique_ptr<TCustomValueCareEvent> CustomValue(bool integers)
{
    auto e = std::make_unique<TCustomValueCareEvent>();
    e->SetIntegers(integers);
    return e;
}

// An entry of the categorization's one set, picking its first care event with the value set.
template <typename P, typename F>
std::unique_ptr<TCareEventOccurrencePoint> EntryWith(TCategorization &categorization, F fill)
{
    std::unique_ptr<TCareEventOccurrencePoint> point = categorization.PrepareCareEventOccurrence();
    auto pick = std::make_unique<P>();
    fill(*pick);
    // The cast to a reference throws std::bad_cast if the first set is composite, so this helper
    // suits single-selection sets only. The pick's Index stays 0, the first event, unless fill
    // changes it.
    dynamic_cast<TCareEventSelection &>(*point->GetCareEventSelections(0)).SetSelection(std::move(pick));
    return point;
}

} // namespace

TEST_F(OccurrenceTexts, PreparedEntryHasOneEmptySelectionPerSet)
{
    TCategorization categorization(SetOf(false, {}));
    categorization.AddCareEventSet(SetOf(true, {}));
    const auto point = categorization.PrepareCareEventOccurrence();
    EXPECT_EQ(point->Categorization, &categorization);
    EXPECT_EQ(point->XValue, 0);
    ASSERT_EQ(point->SelectionCount(), 2);
    EXPECT_NE(dynamic_cast<TCareEventSelection *>(point->GetCareEventSelections(0)), nullptr);
    EXPECT_NE(dynamic_cast<TCareEventMultiSelection *>(point->GetCareEventSelections(1)), nullptr);
    EXPECT_FALSE(point->GetSelectionIsValid()) << "nothing picked yet";
}

TEST_F(OccurrenceTexts, CellTextOfEachPickKind)
{
    const FakeCategorySeries series;
    struct Case
    {
        const char *Name;
        // Event and Pick are factories because the table is const and a unique_ptr in it could not
        // be moved out. Each call gives a new object that the loop can hand over.
        std::function<std::unique_ptr<TAbstractCareEvent>()> Event;
        std::function<std::unique_ptr<TAbstractPick>()> Pick;
        FormatSettings Settings;
        // Also serves as the expected validity: an empty text means the selection must be invalid.
        const char *Text;
    };
    const auto value = [](double v) {
        return [v] {
            auto p = std::make_unique<TCustomValuePick>();
            p->Value = v;
            return std::unique_ptr<TAbstractPick>(std::move(p));
        };
    };
    const auto text = [](const char *t) {
        return [t] {
            auto p = std::make_unique<TCustomTextPick>();
            p->Text = QString::fromLatin1(t);
            return std::unique_ptr<TAbstractPick>(std::move(p));
        };
    };
    const auto integers = [] { return std::unique_ptr<TAbstractCareEvent>(CustomValue(true)); };
    const auto fixed = [] { return std::unique_ptr<TAbstractCareEvent>(std::make_unique<TFixedValueCareEvent>()); };
    const auto textEvent = [] { return std::unique_ptr<TAbstractCareEvent>(std::make_unique<TCustomTextCareEvent>()); };
    const Case cases[] = {
        {"whole numbers, 2.5 to even", integers, value(2.5), Pinned(), "2"},
        {"whole numbers, 2.6", integers, value(2.6), Pinned(), "3"},
        {"whole numbers, 3.5 to even", integers, value(3.5), Pinned(), "4"},
        {"custom value without Integers", [] { return std::unique_ptr<TAbstractCareEvent>(CustomValue(false)); },
         value(2.5), Pinned(), "2.5"},
        {"fixed value under a comma locale", fixed, value(2.5), Pinned().Decimal(','), "2,5"},
        {"timestamp as ddddd tt",
         [] { return std::unique_ptr<TAbstractCareEvent>(std::make_unique<TCustomTimestampCareEvent>()); },
         [] {
             auto p = std::make_unique<TCustomTimeStampPick>();
             // The whole part counts days from 1899-12-30 and the fraction is the time of day:
             // 45000 is 2023-03-15 and 0.25 is 06:00. The slashes in the date pattern stand for
             // the date separator, here '-', which is why the text has dashes.
             p->Timestamp = 45000.25;
             return std::unique_ptr<TAbstractPick>(std::move(p));
         },
         Pinned().ShortDate("yyyy/mm/dd").DateSeparator('-').LongTime("hh:nn:ss").TimeSeparator(':'),
         "2023-03-15 06:00:00"},
        {"text between blanks", textEvent, text("  x  "), Pinned(), "x"},
        {"blank text is no entry", textEvent, text("   "), Pinned(), ""},
        {"simple pick shows the localized short name",
         [] {
             auto e = Simple("A");
             e->SetLocalizedShortName(QStringLiteral("Ä"));
             return std::unique_ptr<TAbstractCareEvent>(std::move(e));
         },
         [] { return std::unique_ptr<TAbstractPick>(std::make_unique<TSimplePick>()); }, Pinned(), "Ä"},
    };
    for (const Case &c : cases) {
        auto categorization = CategorizationOf(c.Event());
        std::unique_ptr<TCareEventOccurrencePoint> point = categorization->PrepareCareEventOccurrence();
        // The pick keeps Index 0, which matches the single event the categorization was built
        // with.
        dynamic_cast<TCareEventSelection &>(*point->GetCareEventSelections(0)).SetSelection(c.Pick());
        EXPECT_EQ(point->Value(0, &series, c.Settings), QString::fromUtf8(c.Text)) << c.Name;
        EXPECT_EQ(point->GetSelectionIsValid(), *c.Text != '\0') << c.Name;
        // Without an owner the text is empty even for a valid pick, so callers cannot read an
        // empty text as proof of an invalid selection.
        EXPECT_EQ(point->Value(0, nullptr, c.Settings), QString()) << c.Name << ": no owner, no text";
    }
}

// Cell text joins the picks' names with a currency sign between blanks, whereas the hint of the
// same kind of selection uses a plain blank.
TEST_F(OccurrenceTexts, MultiSelectionJoinsItsPicks)
{
    const FakeCategorySeries series;
    std::vector<std::unique_ptr<TAbstractCareEvent>> events;
    events.push_back(Simple("A"));
    events.push_back(Simple("B"));
    TCategorization categorization(SetOf(true, std::move(events)));
    const auto point = categorization.PrepareCareEventOccurrence();
    auto &multi = dynamic_cast<TCareEventMultiSelection &>(*point->GetCareEventSelections(0));
    EXPECT_FALSE(multi.SelectionIsValid()) << "an empty multi-selection is invalid";
    for (int32_t i : {0, 1})
        multi.Add(TAbstractPick::PickFactory(*categorization.GetCategoryItem(0, i), i));
    EXPECT_EQ(point->Value(0, &series, Pinned()), QStringLiteral("A \u00A4 B"));

    // IsSelected also resets the output pointer: it starts null, receives the pick on a hit, and
    // goes back to null on a miss instead of keeping the earlier pick. Index and position are the
    // same in this selection, so the test does not tell which of them is matched.
    const TAbstractPick *found = nullptr;
    EXPECT_TRUE(multi.IsSelected(1, found));
    EXPECT_EQ(found, multi.GetSelection(1));
    EXPECT_FALSE(multi.IsSelected(2, found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(OccurrenceTexts, InvalidSelectionShowsNothingInAnySet)
{
    const FakeCategorySeries series;
    TCategorization categorization(SetOf(false, {}));
    categorization.GetCareEventSet(0)->AddItem(Simple("A"));
    categorization.AddCareEventSet(SetOf(false, {}));
    categorization.GetCareEventSet(1)->AddItem(Simple("B"));
    const auto point = categorization.PrepareCareEventOccurrence();
    dynamic_cast<TCareEventSelection &>(*point->GetCareEventSelections(0))
        .SetSelection(std::make_unique<TSimplePick>());
    // Set 1 has no pick, so the whole point is invalid.
    EXPECT_FALSE(point->GetSelectionIsValid());
    // Set 0 has a valid pick of "A", yet its cell is empty too, because Value checks the whole
    // point and not just the set asked for.
    EXPECT_EQ(point->Value(0, &series, Pinned()), QString());
    EXPECT_EQ(point->Value(1, &series, Pinned()), QString());
}

TEST_F(OccurrenceTexts, ValuePickLimitsHoldOnlyWhereThePickWasMade)
{
    auto event = CustomValue(false);
    event->SetUseMinLimit(true);
    event->SetMinValue(0);
    event->SetUseMaxLimit(true);
    event->SetMaxValue(10);
    event->SetValue(12);
    // PickFactory copies the event's value 12 and both limits into the pick, so validity is judged
    // without going back to the event.
    const std::unique_ptr<TAbstractPick> pick = TAbstractPick::PickFactory(*event, 0);
    EXPECT_FALSE(pick->IsValid()) << "12 lies above 10";
    EXPECT_TRUE(pick->Clone()->IsValid()) << "a clone carries no limits";
    dynamic_cast<TCustomValuePick &>(*pick).Value = 10;
    EXPECT_TRUE(pick->IsValid()) << "the upper limit itself is allowed";
    dynamic_cast<TCustomValuePick &>(*pick).Value = -0.5;
    EXPECT_FALSE(pick->IsValid());

    // Read back from its group, the pick accepts any value too.
    dynamic_cast<TCustomValuePick &>(*pick).Value = 12;
    // The group carries just the Index and the value, so the limits are lost on saving. The same
    // value 12 that the limited pick would refuse is valid once read back.
    const QByteArray group = Written(false, [&](TVeltWriter &w) { pick->SaveToStream(w); });
    std::unique_ptr<TAbstractPick> read;
    ASSERT_TRUE(ReadFile(PlainFile(group), [&](int32_t id, TVeltReader &r) {
        // The group id from the stream chooses the pick class, and ReadItemFromStream then fills
        // the object. The order matters, since the reading method belongs to the class that was
        // chosen.
        read = TAbstractPick::Factory(id);
        read->ReadItemFromStream(r);
    }));
    EXPECT_TRUE(read->IsValid());
    EXPECT_EQ(dynamic_cast<TCustomValuePick &>(*read).Value, 12);
}

TEST_F(OccurrenceTexts, PickFactoryTakesTheEventsDefaults)
{
    auto text = std::make_unique<TCustomTextCareEvent>();
    text->SetEvent(QStringLiteral("default"));
    auto stamp = std::make_unique<TCustomTimestampCareEvent>();
    stamp->SetTimestamp(44000.5);
    auto fixed = std::make_unique<TFixedValueCareEvent>();
    fixed->SetValue(7);
    // The pick is a temporary that lives until the end of the full statement, which covers the
    // comparison. Keeping the reference for a later line would leave it dangling.
    EXPECT_EQ(dynamic_cast<TCustomTextPick &>(*TAbstractPick::PickFactory(*text, 3)).Text, QStringLiteral("default"));
    // The index comes from the argument alone; this event is in no set at all.
    EXPECT_EQ(TAbstractPick::PickFactory(*text, 3)->Index, 3);
    EXPECT_EQ(dynamic_cast<TCustomTimeStampPick &>(*TAbstractPick::PickFactory(*stamp, 0)).Timestamp, 44000.5);
    EXPECT_EQ(dynamic_cast<TCustomValuePick &>(*TAbstractPick::PickFactory(*fixed, 0)).Value, 7);
    EXPECT_NE(dynamic_cast<TSimplePick *>(TAbstractPick::PickFactory(*Simple("A"), 0).get()), nullptr);
}

TEST_F(OccurrenceTexts, HintHasCaptionTimeAndSelections)
{
    FakeCategorySeries series;
    series.Caption = QString(45, QLatin1Char('c'));
    std::vector<std::unique_ptr<TAbstractCareEvent>> events;
    events.push_back(Simple("A"));
    events.push_back(Simple("B"));
    TCategorization categorization(SetOf(false, {}));
    categorization.GetCareEventSet(0)->AddItem(Simple("S"));
    categorization.AddCareEventSet(SetOf(true, std::move(events)));
    categorization.SetCategoryName(QStringLiteral("Cat"));
    auto point = categorization.PrepareCareEventOccurrence();
    point->XValue = 1.5;
    dynamic_cast<TCareEventSelection &>(*point->GetCareEventSelections(0))
        .SetSelection(std::make_unique<TSimplePick>());
    auto &multi = dynamic_cast<TCareEventMultiSelection &>(*point->GetCareEventSelections(1));
    for (int32_t i : {0, 1})
        multi.Add(TAbstractPick::PickFactory(*categorization.GetCategoryItem(1, i), i));

    // The caption of 45 characters is cut to 37 plus three dots, 40 in all.
    const QString caption = QString(37, QLatin1Char('c')) + QStringLiteral("...");
    // The selection line is the category name, if shown, followed by a blank and a name for each
    // pick. Without the category name the line therefore begins with a blank.
    EXPECT_EQ(point->GetHintText(&series, Pinned()), caption + QStringLiteral("\r\nat 1.5\r\n S A B"));
    series.Orthogonal = true;
    EXPECT_EQ(point->GetHintText(&series, Pinned()), caption + QStringLiteral("\r\nat 1.5\r\nCat S A B"));

    // Removing from the back keeps the position of the pick still to go. With the multi-selection
    // empty the whole point is invalid, so "S" and the category name vanish as well, while the
    // line break before them remains.
    multi.Delete(1);
    multi.Delete(0);
    EXPECT_EQ(point->GetHintText(&series, Pinned()), caption + QStringLiteral("\r\nat 1.5\r\n"))
        << "invalid selections show no selection text";
    EXPECT_EQ(point->GetHintText(nullptr, Pinned()), QStringLiteral("\r\nY = 0\r\nX = #0"))
        << "outside a category series the ordinary hint";
}

TEST_F(OccurrenceTexts, AssignToSharesTheCategorizationAndCopiesSelections)
{
    auto categorization = CategorizationOf(CustomValue(false));
    auto source = EntryWith<TCustomValuePick>(*categorization, [](TCustomValuePick &p) { p.Value = 1; });
    source->XValue = 3;
    TCareEventOccurrencePoint_WithCategorizationIndex copy;
    // The source is a plain point and the target the variant with a categorization index, so
    // Assign has to work across the two types.
    copy.Assign(*source);
    EXPECT_EQ(copy.Categorization, categorization.get());
    EXPECT_EQ(copy.XValue, 3);
    auto *copiedPick = dynamic_cast<TCustomValuePick *>(
        dynamic_cast<TCareEventSelection &>(*copy.GetCareEventSelections(0)).GetSelection());
    const auto *sourcePick = dynamic_cast<TCustomValuePick *>(
        dynamic_cast<TCareEventSelection &>(*source->GetCareEventSelections(0)).GetSelection());
    ASSERT_NE(copiedPick, nullptr);
    ASSERT_NE(copiedPick, sourcePick);
    // Changing the copy's pick and finding the source still at 1 shows that the picks are separate
    // objects. The categorization is shared by pointer instead and must outlive both points.
    copiedPick->Value = 2;
    EXPECT_EQ(sourcePick->Value, 1);

    copy.CategorizationIndexWithinSeries = 4;
    TCareEventOccurrencePoint_WithCategorizationIndex second;
    second.Assign(copy);
    EXPECT_EQ(second.CategorizationIndexWithinSeries, 4);
    // Assigning to the bare base type has to work as well; X is the field checked here.
    TXYPoint plain;
    plain.Assign(copy);
    EXPECT_EQ(plain.XValue, 3);
}

TEST_F(OccurrenceTexts, ExportTextOfAPick)
{
    std::vector<std::unique_ptr<TAbstractCareEvent>> events;
    events.push_back(std::make_unique<TFixedValueCareEvent>());
    events.push_back(Simple("A"));
    const auto set = SetOf(false, std::move(events));
    const TXmlNode none;
    TSimplePick simple;
    // Index 0 leads to the fixed value event, which a simple pick cannot supply with a value, so
    // the mismatch raises an error naming both classes. With Index 1 the same pick meets event "A"
    // and exports its ExportAs text.
    EXPECT_EQ(MessageOf([&] { set->GetXmlNodeValue(none, simple); }),
              QStringLiteral("Error code: kacuy981a aPick.ClassName = TSimplePick  "
                             "anAbstractCareEvent.ClassName = TFixedValueCareEvent"));
    TCustomValuePick value;
    value.Value = 12.5;
    EXPECT_EQ(set->GetXmlNodeValue(none, value), QStringLiteral("12.5"));
    simple.Index = 1;
    EXPECT_EQ(set->GetXmlNodeValue(none, simple), QStringLiteral("exp-A"));
}

TEST_F(OccurrenceTexts, PickOutsideItsSetNamesNoCareEvent)
{
    const FakeCategorySeries series;
    auto categorization = CategorizationOf(Simple("A"));
    // The set holds one event, so Index 5 points past its end. Cell and hint tolerate this: the
    // cell is empty, and the hint's last line keeps just the blank that would precede the name.
    auto point = EntryWith<TSimplePick>(*categorization, [](TSimplePick &p) { p.Index = 5; });
    EXPECT_TRUE(point->GetSelectionIsValid()) << "validity does not look at the set";
    EXPECT_EQ(point->Value(0, &series, Pinned()), QString());
    EXPECT_EQ(point->GetHintText(&series, Pinned()), QStringLiteral("Series\r\nat 0\r\n "));
    TSimplePick far;
    far.Index = -1;
    // Export is stricter than the display texts: an index that finds no event raises the mismatch
    // error, with the event's class name left blank. Index -1 takes the same path, so negative
    // values are covered too.
    EXPECT_EQ(MessageOf([&] { categorization->GetCareEventSet(0)->GetXmlNodeValue(TXmlNode(), far); }),
              QStringLiteral("Error code: kacuy981a aPick.ClassName = TSimplePick  anAbstractCareEvent.ClassName = "));
}
