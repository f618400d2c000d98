/*
 * Drives the input tree as a user would, with clicks on pooled controls and mouse releases on
 * painted buttons, and checks what reaches the engine's occurrence lists. Templates are loaded
 * first, then the tree takes the engine and builds its handlers, and expanding a handler lays out
 * the controls that a test can click. Handlers and engine share the same lists, so the tests
 * compare both sides after a step. Painting is observed through a counting handler, which needs a
 * shown and exposed window.
 */
#include "input_tree_fixture.h"

#include "care/input/display_handler_option_item.h"
#include "care/occurrences/care_event_picks.h"
#include "care/occurrences/care_event_selections.h"
#include "care/options/option_tree_root.h"

#include <QCoreApplication>
#include <QPalette>
#include <QWindow>

namespace {

class DataInputTree : public InputTreeTest
{
protected:
    // Reads the first set of the first occurrence, and gives null when the category has no list or
    // an empty one. The cast is unchecked, so call it just for categories whose first set takes a
    // single choice.
    const TAbstractPick *SinglePick(TCategorization *category) const
    {
        TCareEventOccurrences *list = Engine->GetExistingSelection(category);
        if (!list || list->Count() == 0)
            return nullptr;
        return static_cast<TCareEventSelection *>(list->GetItem(0)->GetCareEventSelections(0))->GetSelection();
    }

    // Shown and exposed, so that repaints paint at once.
    void ShowTree() const
    {
        Tree->show();
        // Exposure arrives through the event loop, so events are pumped for up to 50 rounds of at
        // most 20 ms, about one second, before the assertion gives up.
        for (int i = 0; i < 50 && !Tree->windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(Tree->windowHandle()->isExposed());
    }

    // A failed assertion here ends this helper but not the calling test, which goes on with its
    // next line.
    void Click(TPoolComponent_SimpleChoice *control) const
    {
        ASSERT_NE(control, nullptr);
        control->GetSelectComponent()->click();
    }
};

} // namespace

TEST_F(DataInputTree, PanelsTakeTheSetColoursAndControlsFlowIntoRows)
{
    // Four colours repeat by set index, so index 4 gets the colour of index 0 again.
    EXPECT_EQ(CareEventSetColour(0), RGBToColor(255, 228, 181));
    EXPECT_EQ(CareEventSetColour(4), CareEventSetColour(0));
    EXPECT_EQ(CareEventSetColour(3), RGBToColor(240, 230, 140));

    QString fiveSets;
    // Five sets are the fewest that show the colours wrapping round: the fifth panel must look
    // like the first.
    for (int i = 0; i < 5; ++i)
        fiveSets += SetXml(SimpleEvent(QStringLiteral("E%1").arg(i)));
    // The third caption has 30 characters, so its control is 30 × 7 + 22 = 232 wide, more than a
    // whole row offers.
    const QString wide = SetXml(SimpleEvent("AAAAAAAAAA") + SimpleEvent("BBBBBBBBBB") +
                                SimpleEvent(QString(30, QLatin1Char('C'))) + SimpleEvent("DDDDDDDDDD"));
    LoadTemplate(QStringLiteral("t"),
                 OptionXml(QStringLiteral("Five"), {}, fiveSets) + OptionXml(QStringLiteral("Wide"), {}, wide));
    Tree->SetCareInputEngine(Engine.get());
    Expand(Son(0));
    const std::vector<QPointer<QWidget>> &panels = ItemHandler(0)->GetPanels();
    ASSERT_EQ(panels.size(), 5u);
    EXPECT_EQ(panels[4]->palette().color(QPalette::Window), QColor(255, 228, 181));
    EXPECT_EQ(panels[1]->palette().color(QPalette::Window), QColor(255, 160, 122));

    // The limit is 200 - (5 + 5) - 10 = 180; each short control is 10 × 7 + 22 = 92 wide.
    CareDisplayLayout().MaxWidth = 200;
    // The limit must be lowered before this call, because expanding lays the controls out with the
    // width in force at that moment.
    Expand(Son(1));
    const TDisplayHandler_TOptionItem &handler = *ItemHandler(1);
    const int32_t r = 22;
    const struct
    {
        int32_t Item;
        int32_t Left;
        int32_t Top;
    } places[] = {{0, 5, 0}, {1, 5, r}, {2, 5, 2 * r}, {3, 5, 3 * r}};
    // Two short controls need at least 2 × 92 = 184, over the limit of 180, so each control gets a
    // row of its own and the tops are 0, 22, 44 and 66.
    for (const auto &place : places) {
        const TPoolComponent_SimpleChoice *control = Control(handler, 0, place.Item);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetLeft(), place.Left) << place.Item;
        EXPECT_EQ(control->GetTop(), place.Top) << place.Item;
    }
    EXPECT_GT(Control(handler, 0, 2)->GetWidth(), 180) << "the wide one still takes its empty row";
}

TEST_F(DataInputTree, LaterRootsAddTheirOptionsToTheFirstRootsTopHandler)
{
    const QString set = SetXml(SimpleEvent("A") + SimpleEvent("B"));
    LoadTemplate(QStringLiteral("one"), OptionXml(QStringLiteral("First"), {}, set));
    LoadTemplate(QStringLiteral("two"),
                 OptionXml(QStringLiteral("Second"), {}, set) + OptionXml(QStringLiteral("Third"), {}, set));
    // The handler tree does not exist yet, so the category is reached through the second root's
    // own options.
    TCategorization *second =
        dynamic_cast<TOptionItem *>(Engine->GetTopRoots(1)->GetTopLevelOption()->GetOption(0))->GetCategory();
    // The list is fetched before the tree gets the engine, so building the handlers has to connect
    // a list that is already there.
    TCareEventOccurrences *entered = Engine->GetSelection(second);
    Tree->SetCareInputEngine(Engine.get());

    TAbstractDisplayHandler *top = Tree->GetTopDisplayHandler();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetOptionItem(), Engine->GetTopRoots(0)->GetTopLevelOption());
    // One son comes from the first root and two from the second; the second root's top option gets
    // no handler of its own among them.
    ASSERT_EQ(top->SonCount(), 3);
    EXPECT_EQ(top->GetSons(1)->GetOptionItem(), Engine->GetTopRoots(1)->GetTopLevelOption()->GetOption(0));
    EXPECT_EQ(top->GetSons(2)->GetOptionItem(), Engine->GetTopRoots(1)->GetTopLevelOption()->GetOption(1));
    EXPECT_EQ(top->GetSons(1)->GetSelections(), entered) << "the list found its categorization's handler";
    EXPECT_EQ(top->GetSons(0)->GetSelections(), nullptr);
    EXPECT_EQ(top->GetSons(2)->GetSelections(), nullptr);
}

// Covers the three ways a click becomes a pick: replacing the one pick of a single set, adding to
// or removing from a composite set, and carrying a typed value along.
TEST_F(DataInputTree, ChoicesMakePicksOnTheEnginesOccurrences)
{
    const QString single = SetXml(SimpleEvent("A") + SimpleEvent("B"));
    const QString composite = SetXml(SimpleEvent("X") + SimpleEvent("Y"), QString(), false, QString(), true);
    const QString custom = SetXml(SimpleEvent("None") + CustomValueEvent("Dose"));
    LoadTemplate(QStringLiteral("t"), OptionXml(QStringLiteral("Single"), {}, single) +
                                          OptionXml(QStringLiteral("Multi"), {}, composite) +
                                          OptionXml(QStringLiteral("Custom"), {}, custom));
    Tree->SetCareInputEngine(Engine.get());
    for (int32_t i = 0; i < 3; ++i)
        Expand(Son(i));

    Click(Control(*ItemHandler(0), 0, 0));
    ASSERT_NE(SinglePick(Category(0)), nullptr);
    EXPECT_EQ(SinglePick(Category(0))->Index, 0);
    Click(Control(*ItemHandler(0), 0, 1));
    EXPECT_EQ(SinglePick(Category(0))->Index, 1) << "a single set's pick is replaced";
    // The handler must hold the engine's own list, not a copy, or later picks would not show on
    // both sides.
    EXPECT_EQ(ItemHandler(0)->GetSelections(), Engine->GetExistingSelection(Category(0)));

    Click(Control(*ItemHandler(1), 0, 0));
    Click(Control(*ItemHandler(1), 0, 1));
    // The cast is unchecked and relies on the second option's set having been written as a
    // composite one.
    const auto *multi = static_cast<TCareEventMultiSelection *>(
        Engine->GetExistingSelection(Category(1))->GetItem(0)->GetCareEventSelections(0));
    ASSERT_EQ(multi->Count(), 2);
    // The third click unchecks X. Y keeps its index of 1 although it is now the first pick in the
    // selection.
    Click(Control(*ItemHandler(1), 0, 0));
    ASSERT_EQ(multi->Count(), 1) << "unchecking removes only that pick";
    EXPECT_EQ(multi->GetSelection(0)->Index, 1);

    auto *dose = dynamic_cast<TPoolComponent_CustomChoice *>(Control(*ItemHandler(2), 0, 1));
    ASSERT_NE(dose, nullptr);
    // The value is entered before the click, so the pick has to take 5.5 from the editor when it
    // is made.
    dose->SetCustomValueAsFloat(5.5);
    Click(dose);
    const auto *value = dynamic_cast<const TCustomValuePick *>(SinglePick(Category(2)));
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->Value, 5.5);
}

// Follows one data array through adding an entry, removing the second and removing the last. Each
// click is aimed at a rectangle set by the layout, so the handler must be expanded before the
// first one.
TEST_F(DataInputTree, DataArrayAddsAndClearsEntries)
{
    LoadTemplate(QStringLiteral("t"),
                 OptionXml(QStringLiteral("Arr"), {}, SetXml(SimpleEvent("A") + SimpleEvent("B")), true));
    Tree->SetCareInputEngine(Engine.get());
    auto *handler = dynamic_cast<TDisplayHandler_TOptionItem_DataArray *>(Son(0));
    ASSERT_NE(handler, nullptr);
    Expand(handler);
    TOptionTreeRoot *root = Engine->GetTopRoots(0);
    ASSERT_EQ(root->SelectionCount(), 1);
    EXPECT_EQ(root->GetSelection(0)->Count(), 1) << "one entry shows before anything is entered";
    EXPECT_EQ(handler->GetPanels().size(), 1u);

    // The release goes to the tree itself, since the add button is a painted rectangle and not a
    // widget.
    TPoint add = Centre(handler->AddButtonRect);
    Tree->MouseUp(add.X, add.Y);
    ASSERT_EQ(root->SelectionCount(), 1);
    EXPECT_EQ(root->GetSelection(0)->Count(), 2);
    EXPECT_EQ(handler->GetPanels().size(), 2u);
    EXPECT_NE(Control(*handler, 0, 1, 1), nullptr) << "the controls of the new entry";

    // TopRemoveButtonRect belongs to the first entry. The button of the second lies one
    // EntrySectionHeight lower, so both vertical edges are shifted by that amount.
    const TPoint second =
        Centre({handler->TopRemoveButtonRect.Left, handler->TopRemoveButtonRect.Top + handler->EntrySectionHeight,
                handler->TopRemoveButtonRect.Right, handler->TopRemoveButtonRect.Bottom + handler->EntrySectionHeight});
    Tree->MouseUp(second.X, second.Y);
    ASSERT_EQ(root->SelectionCount(), 1);
    EXPECT_EQ(root->GetSelection(0)->Count(), 1);

    // A pick makes the remaining entry valid, so that the later check for invalid selections
    // proves that the old list is gone.
    Click(Control(*handler, 0, 0));
    ASSERT_TRUE(root->GetSelection(0)->SelectionsAreValid());
    const TPoint only = Centre(handler->TopRemoveButtonRect);
    Tree->MouseUp(only.X, only.Y);
    // The list went with its last entry; the next layout prepares a fresh, empty one.
    ASSERT_EQ(root->SelectionCount(), 1);
    EXPECT_FALSE(root->GetSelection(0)->SelectionsAreValid());
    EXPECT_EQ(root->GetSelection(0)->Count(), 1);
}

TEST_F(DataInputTree, ClearSelectionRemovesTheListAndRepaintsOnlyItsBox)
{
    const QString set = SetXml(SimpleEvent("A") + SimpleEvent("B"));
    LoadTemplate(QStringLiteral("t"),
                 OptionXml(QStringLiteral("Plain"), {}, set) + OptionXml(QStringLiteral("Other"), {}, set));
    Tree->SetCareInputEngine(Engine.get());
    // The top handler takes ownership of the counting handler, and the raw pointer kept here stays
    // usable as long as the tree keeps its sons.
    auto counting = std::make_unique<CountingHandler>(Tree.get());
    CountingHandler *other = counting.get();
    Tree->GetTopDisplayHandler()->AddSon(std::move(counting));
    ShowTree();
    Expand(Son(0));
    ASSERT_GT(other->Paintings, 0) << "the whole tree painted after the layout";
    TDisplayHandler_TOptionItem &handler = *ItemHandler(0);

    // Nothing is entered yet, so the same spot acts as part of the caption row and the click
    // collapses the box.
    const TPoint clear = Centre(handler.ClearButtonRect);
    Tree->MouseUp(clear.X, clear.Y);
    EXPECT_EQ(Son(0)->GetCollapsed(), true) << "no button before valid data: the top row collapses";
    Expand(Son(0));

    Click(Control(handler, 0, 1));
    TOptionTreeRoot *root = Engine->GetTopRoots(0);
    ASSERT_EQ(root->SelectionCount(), 1);
    // The count is taken after the choice was clicked, so paintings caused by that click do not
    // spoil the comparison below.
    const int paintings = other->Paintings;
    // The centre is worked out again, as the box was collapsed and laid out anew since the first
    // click.
    const TPoint shown = Centre(handler.ClearButtonRect);
    Tree->MouseUp(shown.X, shown.Y);
    EXPECT_EQ(root->SelectionCount(), 0);
    EXPECT_EQ(handler.GetSelections(), nullptr);
    EXPECT_FALSE(Control(handler, 0, 1)->GetChecked());
    EXPECT_EQ(other->Paintings, paintings) << "only the cleared box was painted again";
}

// Updates nest: painting stays off until the outermost EndUpdate, which then paints exactly once.
TEST_F(DataInputTree, PaintsNothingWhileUpdating)
{
    LoadTemplate(QStringLiteral("t"), OptionXml(QStringLiteral("Plain"), {}, SetXml(SimpleEvent("A"))));
    Tree->SetCareInputEngine(Engine.get());
    auto counting = std::make_unique<CountingHandler>(Tree.get());
    CountingHandler *handler = counting.get();
    Tree->GetTopDisplayHandler()->AddSon(std::move(counting));
    Tree->resize(300, 200);
    ShowTree();
    // Forces a painting at once, so the count compared below starts from a tree that is known to
    // paint.
    Tree->repaint();
    const int before = handler->Paintings;
    ASSERT_GT(before, 0);

    Tree->BeginUpdate();
    Tree->BeginUpdate();
    Tree->repaint();
    EXPECT_EQ(handler->Paintings, before);
    Tree->EndUpdate();
    EXPECT_EQ(handler->Paintings, before) << "still updating";
    Tree->EndUpdate();
    EXPECT_EQ(handler->Paintings, before + 1) << "painted at once";
    // One EndUpdate too many must leave the count at 0. If it fell to -1, the next BeginUpdate
    // would give 0 and painting would not be held back.
    Tree->EndUpdate();
    EXPECT_EQ(Tree->GetUpdateCount(), 0);
    Tree->BeginUpdate();
    EXPECT_EQ(Tree->GetUpdateCount(), 1);
    Tree->EndUpdate();
}

TEST_F(DataInputTree, ForgetsAnEngineThatGoes)
{
    LoadTemplate(QStringLiteral("t"), OptionXml(QStringLiteral("Plain"), {}, SetXml(SimpleEvent("A"))));
    Tree->SetCareInputEngine(Engine.get());
    Expand(Son(0));
    // The engine goes while the tree still lives, the reverse of the order in TearDown, so the
    // tree has to drop its handlers along with it.
    Engine.reset();
    EXPECT_EQ(Tree->GetCareInputEngine(), nullptr);
    EXPECT_EQ(Tree->GetTopDisplayHandler(), nullptr);
    // A mouse release without any handlers must simply do nothing.
    Tree->MouseUp(10, 10);
}
