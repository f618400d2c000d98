/*
 * Builds the care event occurrence editor on small in-memory category series and checks its
 * controls, its layout and the occurrence it edits. A test makes a series, hands it to the editor
 * with SetSeries, adds an existing point with SetPoint where it has one, and then calls
 * SetupDialog, which creates the group boxes and choice controls. Clicks and value changes on
 * those controls go into the point behind GetEditedPoint, and the point passed in stays as it was.
 * The display layout is shared between editors, so the fixture resets it around each test.
 */
#include "care/category_series/category_series_fixture.h"
#include "care/dialogs/care_event_occurrence_editor.h"
#include "care/events/value_care_events.h"
#include "care/input/care_display_layout.h"
#include "care/input/pool_choice_components.h"
#include "care/occurrences/care_event_picks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The reset runs on both sides of a test because an editor's constructor fills in the shared row
// height and one test overwrites it. Without it, a height of 40 left by that test would shift the
// rows of the next.
class OccurrenceEditorTest : public CategorySeriesTest
{
protected:
    void SetUp() override
    {
        CategorySeriesTest::SetUp();
        ResetCareDisplayLayout();
    }
    void TearDown() override
    {
        ResetCareDisplayLayout();
        CategorySeriesTest::TearDown();
    }

    // A series of a categorization of these sets.
    void MakeSeries(std::vector<std::unique_ptr<TCareEventSet>> sets)
    {
        auto category = Categorization(QStringLiteral("Drug"), std::move(sets));
        category->SetLocalizedCategoryDescription(QStringLiteral("Drugs given"));
        Series.AdoptCategory(std::move(category));
    }
    // Dereferences the adopted category, so MakeSeries has to run first.
    TCategorization &Category() const { return *Series.GetCategory(); }

    // The choice of care event k of set s.
    TPoolComponent_SimpleChoice *Choice(const TfrmCareEventOccurrenceEditor &editor, int32_t s, int32_t k) const
    {
        // The component stays owned by the editor. The returned pointer is good until the next
        // SetupDialog, which replaces the components.
        for (const std::unique_ptr<TAbstractPoolComponent> &control : editor.GetPoolComponents())
            if (control->GetCareEventSetNo() == s && control->GetCareEventItemNo() == k)
                return dynamic_cast<TPoolComponent_SimpleChoice *>(control.get());
        // Null when no control has this pair of numbers. A control that is no simple choice gives
        // null as well, through the cast above.
        return nullptr;
    }

    // Gives -1 when nothing is picked and also when the set holds a multiple selection, because
    // the cast to the single selection then fails.
    static int32_t PickedIndex(const TCareEventOccurrencePoint &point, int32_t s)
    {
        const auto *single = dynamic_cast<const TCareEventSelection *>(point.GetCareEventSelections(s));
        return single && single->GetSelection() ? single->GetSelection()->Index : -1;
    }

    // A fixture member outlives the editors, which are locals of the test bodies, so an editor
    // never holds a destroyed series here.
    TCategorySeries Series{nullptr};
};

TEST_F(OccurrenceEditorTest, ShowsThePickedEventAndChangesOnlyTheCopy)
{
    MakeSeries(SetList(SimpleSet(QStringLiteral("Drug"), {"A", "B", "C", "D"})));
    std::unique_ptr<TCareEventOccurrencePoint> point = Category().PrepareCareEventOccurrence();
    point->XValue = 46000.5;
    // Index 2 is "C", the third event of set 0.
    Pick(*point, 0, {2});

    TfrmCareEventOccurrenceEditor editor;
    editor.SetPoint(point.get());
    editor.SetSeries(&Series);
    editor.SetupDialog();

    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Drug"));
    EXPECT_EQ(editor.GetlblCategoryDescription()->text(), QStringLiteral("Drugs given"));
    ASSERT_EQ(editor.GetPoolComponents().size(), 4u);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(Choice(editor, 0, k)->GetChecked(), k == 2) << k;
        // A set that allows one pick gets radio buttons. The composite set in the next test gets
        // check boxes.
        EXPECT_TRUE(qobject_cast<QRadioButton *>(Choice(editor, 0, k)->GetSelectComponent())) << k;
    }

    // Picking "A" has to release "C" in the controls and replace index 2 by 0 in the edited copy.
    // The X value must come through the copying unchanged.
    Choice(editor, 0, 0)->GetSelectComponent()->click();
    EXPECT_FALSE(Choice(editor, 0, 2)->GetChecked());
    EXPECT_EQ(PickedIndex(*editor.GetEditedPoint(), 0), 0);
    EXPECT_DOUBLE_EQ(editor.GetEditedPoint()->XValue, 46000.5);
    EXPECT_TRUE(editor.GetEditedPoint()->GetSelectionIsValid());
    EXPECT_EQ(PickedIndex(*point, 0), 2) << "the edited point itself is left alone";
}

TEST_F(OccurrenceEditorTest, CompositeSetsTakeAndDropSinglePicks)
{
    // The last argument makes the set composite, so several of its events can be picked at once.
    MakeSeries(SetList(SimpleSet(QStringLiteral("Sites"), {"Arm", "Leg", "Neck"}, true)));
    std::unique_ptr<TCareEventOccurrencePoint> point = Category().PrepareCareEventOccurrence();
    Pick(*point, 0, {0, 2});

    TfrmCareEventOccurrenceEditor editor;
    editor.SetPoint(point.get());
    editor.SetSeries(&Series);
    editor.SetupDialog();
    ASSERT_TRUE(qobject_cast<QCheckBox *>(Choice(editor, 0, 0)->GetSelectComponent()));
    EXPECT_TRUE(Choice(editor, 0, 0)->GetChecked());
    EXPECT_FALSE(Choice(editor, 0, 1)->GetChecked());
    EXPECT_TRUE(Choice(editor, 0, 2)->GetChecked());

    // Starting from picks {0, 2}, the first click drops 0 and leaves {2}; the second adds 1 and
    // gives {2, 1}. The picks are therefore in the order they were made, not in index order, and
    // the checks below depend on that.
    Choice(editor, 0, 0)->GetSelectComponent()->click();
    Choice(editor, 0, 1)->GetSelectComponent()->click();
    const auto &multi =
        dynamic_cast<const TCareEventMultiSelection &>(*editor.GetEditedPoint()->GetCareEventSelections(0));
    ASSERT_EQ(multi.Count(), 2);
    EXPECT_EQ(multi.GetSelection(0)->Index, 2);
    EXPECT_EQ(multi.GetSelection(1)->Index, 1);
}

TEST_F(OccurrenceEditorTest, ANewOccurrenceStartsWithNothingPicked)
{
    MakeSeries(
        SetList(SimpleSet(QStringLiteral("Drug"), {"A", "B"}), SimpleSet(QStringLiteral("Route"), {"iv", "po"})));
    // No SetPoint here: SetupDialog then has to prepare a fresh point from the category of the
    // series.
    TfrmCareEventOccurrenceEditor editor;
    editor.SetSeries(&Series);
    editor.SetupDialog();
    for (const std::unique_ptr<TAbstractPoolComponent> &control : editor.GetPoolComponents())
        EXPECT_FALSE(control->GetChecked());
    ASSERT_NE(editor.GetEditedPoint(), nullptr);
    // Counts one selection per set, Drug and Route, although neither holds a pick. The point is
    // not valid in that state.
    EXPECT_EQ(editor.GetEditedPoint()->SelectionCount(), 2);
    EXPECT_EQ(editor.GetEditedPoint()->Categorization, &Category());
    EXPECT_FALSE(editor.GetEditedPoint()->GetSelectionIsValid());
}

TEST_F(OccurrenceEditorTest, EveryControlHasARowOfItsOwnFromRowOne)
{
    MakeSeries(SetList(SimpleSet(QStringLiteral("Drug"), {"A", "B", "C"}), SimpleSet(QStringLiteral("Route"), {"iv"})));
    TfrmCareEventOccurrenceEditor editor;
    editor.SetSeries(&Series);
    editor.SetupDialog();
    // Read after the editor is constructed, since the constructor is what sets the row height when
    // it is zero.
    const int32_t r = CareDisplayLayout().RowHeight;
    ASSERT_GT(r, 0);
    for (const std::unique_ptr<TAbstractPoolComponent> &control : editor.GetPoolComponents()) {
        // Rows are counted within each box: event 0 is at r and event 2 at 3 * r, and the single
        // event of Route starts again at r.
        EXPECT_EQ(control->GetTop(), (control->GetCareEventItemNo() + 1) * r);
        EXPECT_EQ(control->GetLeft(), 5);
        // The set number doubles as the index of the group box, so boxes must be kept in set
        // order.
        EXPECT_EQ(control->GetParent(), editor.GetGroupBoxes().at(static_cast<size_t>(control->GetCareEventSetNo())));
    }
    ASSERT_EQ(editor.GetGroupBoxes().size(), 2u);
    EXPECT_EQ(editor.GetGroupBoxes()[0]->title(), QStringLiteral("Drug"));
    // Each box is fitted to its controls, 10 beyond them.
    const QGroupBox &drug = *editor.GetGroupBoxes()[0];
    // The last control, event 2, starts at 3 * r. Its own height and the margin of 10 complete the
    // box.
    EXPECT_EQ(drug.height(), 3 * r + Choice(editor, 0, 2)->GetSelectComponent()->height() + 10);
}

// Depends on SetUp having put the row height back to zero, so that the first editor measures it.
TEST_F(OccurrenceEditorTest, TheRowHeightIsSetOnlyWhileItIsZero)
{
    TfrmCareEventOccurrenceEditor first;
    // A copy of the number, because the layout itself is overwritten below.
    const int32_t measured = CareDisplayLayout().RowHeight;
    EXPECT_GT(measured, 11);
    EXPECT_LT(measured, 30);
    // Any value other than zero counts as already set, so the second constructor must leave it
    // alone.
    CareDisplayLayout().RowHeight = 40;
    TfrmCareEventOccurrenceEditor second;
    EXPECT_EQ(CareDisplayLayout().RowHeight, 40);
}

// Both cases use three boxes and differ in the length of the event name, which decides the width
// of a box.
TEST_F(OccurrenceEditorTest, BoxesGoSideBySideUntilTheButtonsThenStack)
{
    struct Case
    {
        const char *Name;
        QString EventName;
        bool Stacked;
    };
    const Case cases[] = {
        {"narrow", QStringLiteral("A"), false},
        {"wide", QString(28, QLatin1Char('W')), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Kept in a local because the sets below are built from pointers into this array; a
        // temporary would be gone before they are read.
        const QByteArray name = c.EventName.toLatin1();
        // Declared before the editor, so it is destroyed after it at the end of each round.
        TCategorySeries series(nullptr);
        series.AdoptCategory(Categorization(QStringLiteral("Three sets"),
                                            SetList(SimpleSet(QStringLiteral("One"), {name.constData()}),
                                                    SimpleSet(QStringLiteral("Two"), {name.constData()}),
                                                    SimpleSet(QStringLiteral("Three"), {name.constData()}))));
        TfrmCareEventOccurrenceEditor editor;
        editor.SetSeries(&series);
        editor.SetupDialog();
        const auto &boxes = editor.GetGroupBoxes();
        ASSERT_EQ(boxes.size(), 3u);
        const int labelBottom = editor.GetlblCategoryDescription()->y() + editor.GetlblCategoryDescription()->height();
        EXPECT_EQ(boxes[0]->pos(), QPoint(5, labelBottom + 5));
        for (size_t i = 1; i < boxes.size(); ++i) {
            if (c.Stacked) {
                EXPECT_EQ(boxes[i]->x(), 5);
                // A lower bound, not an exact position: stacked boxes have to be at least 10
                // apart.
                EXPECT_GE(boxes[i]->y(), boxes[i - 1]->y() + boxes[i - 1]->height() + 10);
            } else {
                EXPECT_EQ(boxes[i]->y(), boxes[0]->y());
                EXPECT_EQ(boxes[i]->x(), boxes[i - 1]->x() + boxes[i - 1]->width() + 10);
            }
        }
        // Taken over all boxes, because in a row the last box need not be the lowest and in a
        // stack it need not be the widest.
        int rightmost = 0;
        int bottom = 0;
        for (const QPointer<QGroupBox> &box : boxes) {
            rightmost = std::max(rightmost, box->x() + box->width());
            bottom = std::max(bottom, box->y() + box->height());
        }
        const QPushButton &ok = *editor.GetbtnOK();
        EXPECT_EQ(ok.x(), rightmost + 5);
        EXPECT_EQ(editor.GetbtnCancel()->x(), ok.x());
        EXPECT_GT(editor.GetbtnCancel()->y(), ok.y() + ok.height());
        EXPECT_EQ(editor.width(), ok.x() + ok.width() + 10);
        // Whichever reaches lower decides the height. With boxes ending at 120 and Cancel at 90,
        // the dialog is 130 high.
        EXPECT_EQ(editor.height(), std::max(bottom, editor.GetbtnCancel()->y() + editor.GetbtnCancel()->height()) + 10);
    }
}

TEST_F(OccurrenceEditorTest, ACustomValueShowsItsDefaultAndChecksWhenEdited)
{
    // "none" takes index 0, so the custom event added below becomes index 1.
    auto set = SimpleSet(QStringLiteral("Dose"), {"none"});
    auto custom = std::make_unique<TCustomValueCareEvent>();
    custom->SetShortName(QStringLiteral("mg"));
    custom->SetValue(7.5);
    set->AddItem(std::move(custom));
    MakeSeries(SetList(std::move(set)));

    TfrmCareEventOccurrenceEditor editor;
    editor.SetSeries(&Series);
    editor.SetupDialog();
    // Choice hands out simple choices, so the custom choice must also be one for this cast to
    // succeed.
    auto *choice = dynamic_cast<TPoolComponent_CustomChoice *>(Choice(editor, 0, 1));
    ASSERT_NE(choice, nullptr);
    auto *edit = qobject_cast<QDoubleSpinBox *>(choice->GetCustomValueComponent());
    ASSERT_NE(edit, nullptr);
    // The default is on display while the event is still unpicked; showing it must not count as an
    // edit.
    EXPECT_DOUBLE_EQ(edit->value(), 7.5);
    EXPECT_FALSE(choice->GetChecked());

    // The spin box signals a change only when its value really differs, so the new value must not
    // be 7.5 again.
    edit->setValue(12.25);
    EXPECT_TRUE(choice->GetChecked());
    const auto &single = dynamic_cast<const TCareEventSelection &>(*editor.GetEditedPoint()->GetCareEventSelections(0));
    const auto *pick = dynamic_cast<const TCustomValuePick *>(single.GetSelection());
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Index, 1);
    EXPECT_DOUBLE_EQ(pick->Value, 12.25);
}

TEST_F(OccurrenceEditorTest, ASecondSetupLeavesNothingOfTheFirst)
{
    MakeSeries(SetList(SimpleSet(QStringLiteral("Drug"), {"A", "B", "C"}), SimpleSet(QStringLiteral("Route"), {"iv"})));
    TfrmCareEventOccurrenceEditor editor;
    editor.SetSeries(&Series);
    editor.SetupDialog();
    // A QPointer turns null when its object is destroyed, so the old widgets can be tested later
    // without touching freed memory.
    QPointer<QGroupBox> oldBox = editor.GetGroupBoxes()[0];
    QPointer<QAbstractButton> oldButton = Choice(editor, 0, 0)->GetSelectComponent();
    // Leaves a pick in the first edited point, which the second setup has to discard along with
    // that point.
    Choice(editor, 0, 1)->GetSelectComponent()->click();

    TCategorySeries other(nullptr);
    other.AdoptCategory(Categorization(QStringLiteral("Pos"), SetList(SimpleSet(QStringLiteral("Side"), {"L", "R"}))));
    std::unique_ptr<TCareEventOccurrencePoint> point = other.GetCategory()->PrepareCareEventOccurrence();
    Pick(*point, 0, {1});
    editor.SetSeries(&other);
    editor.SetPoint(point.get());
    editor.SetupDialog();

    // The old widgets must be gone by the time SetupDialog returns, not at some later turn of the
    // event loop.
    EXPECT_TRUE(oldBox.isNull());
    EXPECT_TRUE(oldButton.isNull());
    EXPECT_EQ(editor.GetGroupBoxes().size(), 1u);
    EXPECT_EQ(editor.GetPoolComponents().size(), 2u);
    // The search goes through all levels of children, so a leftover button from the first setup
    // would raise the count above four.
    EXPECT_EQ(editor.findChildren<QAbstractButton *>().size(), 2 + 2) << "two choices, OK and Cancel";
    EXPECT_EQ(editor.GetEditedPoint()->Categorization, other.GetCategory());
    EXPECT_EQ(PickedIndex(*editor.GetEditedPoint(), 0), 1);
    EXPECT_TRUE(Choice(editor, 0, 1)->GetChecked());
    // The second series was declared after the editor and is destroyed before it, so the editor
    // has to let go of it first.
    editor.SetSeries(nullptr);
}

} // namespace
