/*
 * These tests cover where the engine keeps the entries of a categorization and how it finds them
 * again. The fixture loads two templates, so root 0 offers "Sed" and root 1 offers "Pos", and the
 * tests take those categorizations through OfferedCategory and fill lists through GetSelection or
 * Enter. The cases go from making one list, through lookup by identity and by equality, to
 * clearing and to random filling, which adds a third root and a fixed clock.
 */
#include "care/events/fixed_simple_care_event.h"
#include "engine_fixture.h"

#include <cmath>
#include <numbers>

namespace {

// The tests address roots by load order, so the order of the two templates in SetUp fixes which
// index means which categorization.
class EngineSelections : public CareEngineTest
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the engine, the pool and the folders that LoadTemplate uses.
        CareEngineTest::SetUp();
        LoadTemplate(QStringLiteral("a.xml"), TemplateXml(QStringLiteral("a.vrl"), OptionXml(QStringLiteral("Sed"))));
        LoadTemplate(QStringLiteral("b.xml"), TemplateXml(QStringLiteral("b.vrl"), OptionXml(QStringLiteral("Pos"))));
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // missing root.
        ASSERT_EQ(Engine->TopRootCount(), 2);
    }
};

// A categorization of its own, equal to the template's "Sed" but not pooled.
std::unique_ptr<TCategorization> UnpooledSed()
{
    TParsedXml parsed = ParseXml(OptionXml(QStringLiteral("Sed")));
    auto category = std::make_unique<TCategorization>();
    // OptionXml wraps the definition in an "OptionItem", so only its "Category" child is read. The
    // engine and its pool take no part, which keeps this object apart from the pooled one.
    category->ReadItemFromXML_I(parsed.Root.ChildNode(QStringLiteral("Category")));
    return category;
}

} // namespace

// GetSelection finds a list or makes it. The first call puts a list with one empty entry into the
// offering root, and the second call must give back that list without adding another entry.
TEST_F(EngineSelections, GetSelectionMakesOneEmptyEntryForAnOfferedCategorizationOnce)
{
    TCategorization *pos = OfferedCategory(1, 0);
    TCareEventOccurrences *selection = Engine->GetSelection(pos);
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->Count(), 1);
    EXPECT_EQ(selection->First()->Categorization, pos);
    // OptionXml gives the categorization a single care event set, and an entry has one selection
    // per set.
    EXPECT_EQ(selection->First()->SelectionCount(), 1);
    EXPECT_FALSE(selection->First()->GetSelectionIsValid()) << "nothing picked yet";
    EXPECT_TRUE(selection->GetOwnsObjects());
    ASSERT_EQ(Engine->GetTopRoots(1)->SelectionCount(), 1);
    EXPECT_EQ(Engine->GetTopRoots(1)->GetSelection(0), selection) << "in the root that offers it";
    EXPECT_EQ(Engine->GetTopRoots(0)->SelectionCount(), 0);

    EXPECT_EQ(Engine->GetSelection(pos), selection) << "the same list again";
    EXPECT_EQ(selection->Count(), 1);
    EXPECT_EQ(Engine->GetTopRootForSelection(selection), Engine->GetTopRoots(1));

    // A categorization that is in no root has no place for a list, so the answer is null and
    // nothing is made.
    auto other = std::make_unique<TCategorization>();
    other->SetCategoryName(QStringLiteral("Other"));
    EXPECT_EQ(Engine->GetSelection(other.get()), nullptr) << "no root offers it";
    EXPECT_EQ(Engine->GetSelection(nullptr), nullptr);
    TCareEventOccurrences foreign;
    EXPECT_EQ(Engine->GetTopRootForSelection(&foreign), nullptr);
}

// Two lookups with different rules: GetTopRootForCat compares addresses, while
// GetExistingSelection compares definitions. The unpooled copy tells them apart, because it equals
// "Sed" but is another object.
TEST_F(EngineSelections, RootsAreFoundByIdentityListsByEquality)
{
    TCategorization *sed = OfferedCategory(0, 0);
    std::unique_ptr<TCategorization> copy = UnpooledSed();
    ASSERT_TRUE(copy->Equals(*sed));
    EXPECT_EQ(Engine->GetTopRootForCat(sed), Engine->GetTopRoots(0));
    EXPECT_EQ(Engine->GetTopRootForCat(copy.get()), nullptr) << "only the very object counts";
    // Looking for an existing list must not make one, so this comes before the first GetSelection.
    EXPECT_EQ(Engine->GetExistingSelection(sed), nullptr) << "nothing entered yet";

    TCareEventOccurrences *selection = Engine->GetSelection(sed);
    EXPECT_EQ(Engine->GetExistingSelection(copy.get()), selection) << "an equal definition finds the list";
    // The copy has no root of its own, yet it gets the list made for its equal, so no second list
    // appears for the same definition.
    EXPECT_EQ(Engine->GetSelection(copy.get()), selection);
    EXPECT_EQ(Engine->GetExistingSelection(nullptr), nullptr);
}

// One entry in each root makes sure that the clearing goes through every root and does not stop at
// the first.
TEST_F(EngineSelections, ClearAllSelectionsEmptiesRootsAndOtherSelections)
{
    Enter(OfferedCategory(0, 0), 1);
    Enter(OfferedCategory(1, 0), 2);
    Engine->ClearAllSelections();
    EXPECT_EQ(Engine->GetTopRoots(0)->SelectionCount(), 0);
    EXPECT_EQ(Engine->GetTopRoots(1)->SelectionCount(), 0);
    EXPECT_EQ(Engine->OtherSelectionCount(), 0);
    EXPECT_EQ(Engine->TopRootCount(), 2) << "the templates stay";
}

// Fills three roots at random and checks each pick against the range its kind allows. A fixed
// clock makes two runs comparable, so the same picks and values must come out twice.
TEST_F(EngineSelections, RandomEntriesFillEveryCategorizationAndFollowTheClock)
{
    const QString kinds = SetXml(
        QStringLiteral("<CustomValueCareEvent><ShortName>N</ShortName><Description>n</Description><Value>1</Value>"
                       "<Integers>true</Integers></CustomValueCareEvent>"));
    // The final true makes this set composite, so one entry may hold several different picks of
    // its four care events.
    const QString mixed = SetXml(
        QStringLiteral(
            "<ValueCareEvent><ShortName>F</ShortName><Description>f</Description><Value>2</Value></ValueCareEvent>"
            "<TextEvent><ShortName>T</ShortName><Description>t</Description><Event>x</Event></TextEvent>"
            "<TimeStampCareEvent><ShortName>W</ShortName><Description>w</Description><Timestamp>1</Timestamp>"
            "</TimeStampCareEvent>"
            "<SimpleCareEvent><ShortName>S</ShortName><Description>s</Description><ExportAs>s</ExportAs>"
            "</SimpleCareEvent>"),
        true);
    LoadTemplate(QStringLiteral("c.xml"),
                 TemplateXml(QStringLiteral("c.vrl"), OptionWithSetsXml(QStringLiteral("Mix"), kinds + mixed)));
    Enter(OfferedCategory(0, 0), 7); // cleared first
    // With this clock a random timestamp must lie from 46000.25 up to, but not including, about
    // 46006.533, which is the clock plus two pi.
    constexpr TDateTime kNow = 46000.25;
    SetClock(std::make_unique<TFixedClock>(kNow));

    // Checks the entries and also turns them into comparable texts. It uses EXPECT throughout
    // because the ASSERT macros return without a value and do not compile in a lambda that returns
    // a list.
    auto snapshot = [&] {
        QStringList texts;
        for (int32_t r = 0; r < Engine->TopRootCount(); ++r) {
            TOptionTreeRoot *root = Engine->GetTopRoots(r);
            // Each template here offers one categorization, so one list per root is right. More
            // would mean that an earlier run was not cleared.
            EXPECT_EQ(root->SelectionCount(), 1);
            for (int32_t i = 0; i < root->SelectionCount(); ++i) {
                TCareEventOccurrences *list = root->GetSelection(i);
                EXPECT_EQ(list->Count(), 1);
                EXPECT_TRUE(list->SelectionsAreValid());
                for (int32_t s = 0; s < list->First()->SelectionCount(); ++s)
                    for (const TAbstractPick *pick : list->First()->GetCareEventSelections(s)->Picks()) {
                        QString text = QString::number(pick->Index);
                        if (const auto *v = dynamic_cast<const TCustomValuePick *>(pick)) {
                            // Seventeen significant digits tell any two different doubles apart,
                            // so equal texts mean equal values. A pick of item 0 with the value 42
                            // becomes "0 v42".
                            text += QStringLiteral(" v") + QString::number(v->Value, 'g', 17);
                            const bool integral =
                                list->First()->Categorization->GetCategoryItem(s, pick->Index)->ClassName() ==
                                QStringLiteral("TCustomValueCareEvent");
                            // The only custom value event loaded here has Integers set, so its
                            // class name is enough to expect whole numbers from 0 to 200, both
                            // included. Other value picks stay below two pi, about 6.283.
                            if (integral) {
                                EXPECT_EQ(v->Value, std::round(v->Value));
                                EXPECT_TRUE(v->Value >= 0 && v->Value <= 200);
                            } else {
                                EXPECT_TRUE(v->Value >= 0 && v->Value < 2 * std::numbers::pi);
                            }
                        } else if (const auto *t = dynamic_cast<const TCustomTextPick *>(pick)) {
                            EXPECT_EQ(t->Text,
                                      QStringLiteral("Sample text added by "
                                                     "TCareInputEngine.Verification_AddRandomSelectionsForAll."));
                        } else if (const auto *w = dynamic_cast<const TCustomTimeStampPick *>(pick)) {
                            EXPECT_TRUE(w->Timestamp >= kNow && w->Timestamp < kNow + 2 * std::numbers::pi);
                            text += QStringLiteral(" w") + QString::number(w->Timestamp, 'g', 17);
                        }
                        texts << text;
                    }
            }
        }
        return texts;
    };
    Engine->Verification_AddRandomSelectionsForAll();
    const QStringList first = snapshot();
    // The second run must replace the first: the snapshot again accepts just one list per root
    // with one entry.
    Engine->Verification_AddRandomSelectionsForAll();
    EXPECT_EQ(snapshot(), first) << "the same clock gives the same entries";
    SetClock(nullptr);

    // Root 2 is the template loaded last, and selection 1 belongs to its second, composite set.
    TCareEventMultiSelection *multi = dynamic_cast<TCareEventMultiSelection *>(
        Engine->GetTopRoots(2)->GetSelection(0)->First()->GetCareEventSelections(1));
    ASSERT_NE(multi, nullptr);
    EXPECT_GE(multi->Count(), 1);
    EXPECT_LE(multi->Count(), 3);
    // Compares each pair of picks once, as k stays below i.
    for (int32_t i = 0; i < multi->Count(); ++i)
        for (int32_t k = 0; k < i; ++k)
            EXPECT_NE(multi->GetSelection(i)->Index, multi->GetSelection(k)->Index) << "the picks differ";
}
