// The plot window driven as a person drives it: mouse presses and key strokes delivered to the
// main window's screen window, which Qt routes to the widget under the mouse or with the focus,
// its pop-ups and its shortcuts.

#include "data_table_fixture.h"

#include "core/controls/qyv_table.h"
#include "plot/control/active_item.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/axis_up_down.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

namespace {

// The helpers form a chain. PixelOf finds a spot in the plot's own coordinates, OnScreen turns it
// into main window coordinates, and Press or Type delivers the event to Screen(). Press and Type
// first run Idle, so the actions have the state a person would meet at that moment. Mouse or key
// events sent with QTest directly skip that update.
class PlotWindowInputTest : public DataTableFixture
{
protected:
    void SetUp() override
    {
        DataTableFixture::SetUp();
        // Shortcuts and keyboard focus work in the active window, so a test may not start before
        // the main window is active. The base SetUp has to come first, because Main is used here.
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its menu open. An open pop-up takes
        // mouse and key input, so it is closed before the base class tears down.
        if (QWidget *popUp = QApplication::activePopupWidget())
            popUp->close();
        DataTableFixture::TearDown();
    }
    // Events sent to the QWindow take Qt's normal way: hit testing finds the widget under the
    // mouse, and keys pass the shortcuts before they reach the focus widget. Positions are
    // therefore relative to the main window, not to the plot.
    QWindow *Screen() const { return Main->windowHandle(); }
    // A plot window of two lines, active, its plot focused by a press on the plot's background.
    TPlotMDIChild *ActiveWindow()
    {
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(Line(QStringLiteral("A"), 0, 5));
        series.push_back(Line(QStringLiteral("B"), 2, 9));
        TPlotMDIChild *child = Window(std::move(series));
        Main->Frame().ActivateChild(child);
        // Events posted by the activation are handled here, before a test looks for pixels or
        // sends input.
        QApplication::processEvents();
        return child;
    }
    // A pixel of the plot where a press finds Object (a series or an axis).
    static std::optional<QPoint> PixelOf(TPlotMDIChild &Child, const TObject *Object)
    {
        TQyvObjectPlot &plot = *Child.Plot;
        // The scan goes row by row from the top left and ends at the first hit, so the result is
        // the topmost pixel of the object and, in that row, the leftmost. An object that no pixel
        // finds, for example one hidden behind others, gives nullopt, which callers assert on
        // before use.
        for (int y = 0; y < plot.height(); ++y)
            for (int x = 0; x < plot.width(); ++x) {
                const TActiveItem hit = plot.PlotHitTest({x, y});
                if (hit.ActiveObject == Object)
                    return QPoint(x, y);
            }
        return std::nullopt;
    }
    QPoint OnScreen(const TPlotMDIChild &Child, QPoint P) const { return Child.Plot->mapTo(Main.get(), P); }
    // Between two of a person's events the event loop waits, and the actions are updated.
    void Idle() const { Main->Frame().RunActionUpdates(); }
    // A click is a press and a release at the same place. At must be in main window coordinates,
    // as OnScreen gives them. The tests look for the pop-up right after a right click, so the menu
    // has to be open when the click returns.
    void Press(Qt::MouseButton Button, QPoint At)
    {
        Idle();
        QTest::mouseClick(Screen(), Button, Qt::NoModifier, At);
    }
    // Unlike Press, this also handles posted events afterwards, so effects that a key stroke
    // merely queues are in place when the test checks them.
    void Type(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        Idle();
        QTest::keyClick(Screen(), Key, Modifiers);
        QApplication::processEvents();
    }
    // The pop-up menu open now.
    static QMenu *OpenPopUp() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
    // The pop-up is a window of its own, so the click goes to the menu and not to Screen().
    // actionGeometry gives the entry's rectangle in the menu's coordinates. Entry has to be in
    // Menu, because the rectangle is empty otherwise and the click would miss.
    static void Choose(QMenu &Menu, QAction &Entry)
    {
        QTest::mouseClick(&Menu, Qt::LeftButton, Qt::NoModifier, Menu.actionGeometry(&Entry).center());
        QApplication::processEvents();
    }
    void UseTool(TPlotTools Tool) const
    {
        // Choosing the current tool again would return to the pointer.
        if (Main->GetCurrentTool() != Tool)
            Main->SetCurrentTool(Tool);
    }
    // Name has to be known to the frame, as the pointer is dereferenced here.
    QAction &Act(const char *Name) const { return *Main->Frame().Action(QString::fromLatin1(Name)); }
    // Gives the first series with this caption, or nullptr if there is none, which the tests use
    // as proof of a deletion. The pointer doesn't own the series, so look the series up again
    // after a deletion or an undo instead of keeping an earlier result.
    static TSerieObject *SeriesNamed(const TPlotMDIChild &Child, const QString &Caption)
    {
        for (int32_t i = 0; i < Child.Plot->GetSeries().SerieCount(); ++i)
            if (Child.Plot->GetSeries().Get(i)->GetCaption() == Caption)
                return Child.Plot->GetSeries().Get(i);
        return nullptr;
    }
};

} // namespace

TEST_F(PlotWindowInputTest, ARightClickOnASelectedSeriesOffersItsEntriesAndTheyActOnIt)
{
    // The tree is another widget that could take the focus. It has to be visible for the later
    // check that it did not get the focus to mean anything.
    ASSERT_TRUE(Main->DataBrowser().TreeView1().isVisible());
    TPlotMDIChild *child = ActiveWindow();
    TSerieObject *a = SeriesNamed(*child, QStringLiteral("A"));
    const std::optional<QPoint> onA = PixelOf(*child, a);
    ASSERT_TRUE(onA);
    // The left click selects the series first, so that the right click at the same pixel meets an
    // existing selection.
    Press(Qt::LeftButton, OnScreen(*child, *onA));
    ASSERT_EQ(child->Plot->GetActiveSeriesList(), std::vector<TSerieObject *>{a});
    ASSERT_TRUE(child->Plot->hasFocus());

    Press(Qt::RightButton, OnScreen(*child, *onA));
    QMenu *popUp = OpenPopUp();
    ASSERT_EQ(popUp, child->popupmenuChild);
    EXPECT_TRUE(child->Plot->hasFocus());
    for (const char *name : {"actionPlotDeleteSeries", "actionPlotReload", "actionPlotSortSeries"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(popUp->actions().contains(&Act(name)));
        EXPECT_TRUE(Act(name).isVisible());
        EXPECT_TRUE(Act(name).isEnabled());
    }
    // Counted just before the command, so the comparison with records + 1 holds whatever the list
    // already contained.
    const int32_t records = Main->DataRoad().UndoList().Count();
    Choose(*popUp, Act("actionPlotDeleteSeries"));
    // The deleted series is looked up by its caption; the pointer a is not used again from here
    // on.
    EXPECT_EQ(SeriesNamed(*child, QStringLiteral("A")), nullptr);
    EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 1);
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), records + 1);
    EXPECT_TRUE(child->Plot->hasFocus());
    EXPECT_FALSE(Main->DataBrowser().TreeView1().hasFocus());

    // The focus stayed: the plot's own keys and the main window's shortcuts reach it.
    Type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 2);
    EXPECT_NE(SeriesNamed(*child, QStringLiteral("A")), nullptr);
    Type(Qt::Key_Right);
    // How many series are selected is checked, not which one: the arrow key has to leave exactly
    // one.
    EXPECT_EQ(child->Plot->GetActiveSeriesList().size(), 1U);
    EXPECT_TRUE(child->Plot->hasFocus());
}

TEST_F(PlotWindowInputTest, ARightClickOnNothingGreysTheEntriesOfASelection)
{
    TPlotMDIChild *child = ActiveWindow();
    Type(Qt::Key_Escape);
    // The point two pixels in from the plot's top left corner serves as a place without a series.
    // The empty selection asserted below confirms that for this layout.
    Press(Qt::RightButton, OnScreen(*child, QPoint(2, 2)));
    QMenu *popUp = OpenPopUp();
    ASSERT_EQ(popUp, child->popupmenuChild);
    EXPECT_TRUE(child->Plot->GetActiveSeriesList().empty());
    for (const char *name : {"actionPlotDeleteSeries", "actionPlotReload", "actionPlotFastRescale"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Act(name).isEnabled());
    }
    EXPECT_TRUE(child->Plot->hasFocus());
}

TEST_F(PlotWindowInputTest, FastScaleOfASelectedAxisFromThePopUpAndFromCtrlR)
{
    // Both ways to the command start from a new window, so the controls shown in the first pass
    // cannot satisfy the checks of the second.
    for (const bool fromPopUp : {true, false}) {
        SCOPED_TRACE(fromPopUp ? "pop-up" : "Ctrl+R");
        TPlotMDIChild *child = ActiveWindow();
        TAxis &axis = YAxisOf(*child, 0);
        const std::optional<QPoint> onAxis = PixelOf(*child, &axis);
        ASSERT_TRUE(onAxis);
        Press(Qt::LeftButton, OnScreen(*child, *onAxis));
        ASSERT_EQ(child->Plot->GetActivePlotObjectsList().size(), 1U);
        ASSERT_EQ(child->Plot->GetActivePlotObjectsList().front()->ActiveObject, &axis);
        // The controls must start hidden, otherwise their being visible at the end would not show
        // that the command ran.
        ASSERT_FALSE(child->updownAxis->isVisible());
        if (fromPopUp) {
            Press(Qt::RightButton, OnScreen(*child, *onAxis));
            QMenu *popUp = OpenPopUp();
            ASSERT_EQ(popUp, child->popupmenuChild);
            // These are checked before the choice, because a click on a disabled entry triggers
            // nothing.
            for (const char *name : {"actionPlotFastRescale", "actionPlotAutoscaleAxis", "actionPlotShowAxisGrid"}) {
                SCOPED_TRACE(name);
                EXPECT_TRUE(Act(name).isVisible());
                EXPECT_TRUE(Act(name).isEnabled());
            }
            Choose(*popUp, Act("actionPlotFastRescale"));
        } else {
            Type(Qt::Key_R, Qt::ControlModifier);
        }
        EXPECT_TRUE(child->updownAxis->isVisible());
        EXPECT_TRUE(child->updownAxisOffset->isVisible());
        EXPECT_TRUE(child->Plot->hasFocus());
        child->close();
        // Events posted by the close are handled before the next pass opens its window.
        QApplication::processEvents();
    }
}

TEST_F(PlotWindowInputTest, TheDeleteKeyDeletesWithAnUndoRecordThatCtrlZUndoes)
{
    // The values also appear as the trace number of a failure: 0 for the series, 1 for the
    // rectangle, 2 for nothing.
    enum TDeleteSelection { SelectedSeries, MarkingRectangle, NothingSelected };
    for (const TDeleteSelection selection : {SelectedSeries, MarkingRectangle, NothingSelected}) {
        SCOPED_TRACE(int(selection));
        // The tool belongs to the main window and outlives the child window, so each pass sets it
        // anew. The third pass thereby leaves the selection tool of the second.
        UseTool(selection == MarkingRectangle ? ptSelect : ptPointer);
        TPlotMDIChild *child = ActiveWindow();
        TSerieObject *a = SeriesNamed(*child, QStringLiteral("A"));
        TSerieObject *b = SeriesNamed(*child, QStringLiteral("B"));
        const int32_t pointsBefore = a->GetDataSet()->Count();
        const int32_t pointsOfBBefore = b->GetDataSet()->Count();
        if (selection == SelectedSeries) {
            const std::optional<QPoint> onA = PixelOf(*child, a);
            ASSERT_TRUE(onA);
            Press(Qt::LeftButton, OnScreen(*child, *onA));
            ASSERT_FALSE(child->Plot->GetActiveSeriesList().empty());
        } else if (selection == MarkingRectangle) {
            // Over the whole height from X 0.5 to 2.5: points 1 and 2 of A, point 2 of B.
            const TAxis &x = XAxisOf(*child);
            const TRect area = child->Plot->GetPlotArea().GetBoundsRect();
            // GetXValue turns an X value into a pixel column. The two pixels taken off at the top
            // and the bottom keep both corners inside the plot area.
            const QPoint from = OnScreen(*child, QPoint(x.GetXValue(0.5, 0), area.Top + 2));
            const QPoint to = OnScreen(*child, QPoint(x.GetXValue(2.5, 0), area.Bottom - 2));
            QTest::mousePress(Screen(), Qt::LeftButton, Qt::NoModifier, from);
            // The rectangle needs a drag, which a click cannot give. The short move of 10 pixels
            // puts the drag under way before the pointer jumps to the opposite corner.
            QTest::mouseMove(Screen(), from + QPoint(10, 10));
            QTest::mouseMove(Screen(), to);
            QTest::mouseRelease(Screen(), Qt::LeftButton, Qt::NoModifier, to);
            ASSERT_FALSE(child->Plot->GetAntRect().IsEmpty());
        } else {
            // The press on the background gives the plot the focus without selecting a series, so
            // the Delete key reaches a plot with nothing to delete.
            Press(Qt::LeftButton, OnScreen(*child, QPoint(2, 2)));
            ASSERT_TRUE(child->Plot->GetActiveSeriesList().empty());
        }
        ASSERT_TRUE(child->Plot->hasFocus());
        const int32_t records = Main->DataRoad().UndoList().Count();
        Type(Qt::Key_Delete);
        switch (selection) {
        case SelectedSeries:
            EXPECT_EQ(SeriesNamed(*child, QStringLiteral("A")), nullptr);
            EXPECT_EQ(Main->DataRoad().UndoList().Count(), records + 1);
            break;
        case MarkingRectangle:
            // The rectangle spans X 0.5 to 2.5. A has points at 1 and 2 in it and loses two; B has
            // just the one at 2 and loses one. Both series stay in the plot, so a and b remain
            // usable here.
            EXPECT_EQ(a->GetDataSet()->Count(), pointsBefore - 2);
            EXPECT_EQ(b->GetDataSet()->Count(), pointsOfBBefore - 1);
            // The number of records is left open for two changed series; at least one has to be
            // added. The single Ctrl+Z below must still restore the points of both.
            EXPECT_GT(Main->DataRoad().UndoList().Count(), records);
            break;
        case NothingSelected:
            EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 2);
            EXPECT_EQ(Main->DataRoad().UndoList().Count(), records);
            break;
        }
        // With nothing selected no record was added, so an undo here would have no deletion to
        // take back.
        if (selection != NothingSelected)
            Type(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_NE(SeriesNamed(*child, QStringLiteral("A")), nullptr);
        // A is looked up again, since in the first pass the series was deleted and brought back
        // and the old pointer may not refer to it. B was not removed in any pass, so its pointer
        // still holds.
        EXPECT_EQ(SeriesNamed(*child, QStringLiteral("A"))->GetDataSet()->Count(), pointsBefore);
        EXPECT_EQ(b->GetDataSet()->Count(), pointsOfBBefore);
        EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 2);
        child->close();
        QApplication::processEvents();
    }
}

TEST_F(PlotWindowInputTest, KeysGoIntoTheCellEditorAndThePlotKeepsTheMainWindowsShortcuts)
{
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(Through(QStringLiteral("A"), {1, 2, 3}));
    series.push_back(Through(QStringLiteral("B"), {1, 2, 4}));
    TPlotMDIChild *child = OpenTable(std::move(series));
    Main->Frame().ActivateChild(child);
    QApplication::processEvents();
    // None of the tool keys tried in this test leads to this tool. A key stroke that slipped past
    // the editor to the tool keys would therefore show as a changed tool.
    UseTool(ptZoomOut);

    // A double click opens the cell's editor; typed characters go into it.
    TQyvTable &table = *child->DataTable;
    const QRect cell = table.visualRect(GridIndex(*child, 2, 2));
    // The rectangle is empty when the cell is scrolled out of view, and there would be nothing to
    // click.
    ASSERT_FALSE(cell.isEmpty());
    // visualRect is relative to the table's viewport, not to the table with its headers, so the
    // mapping starts from the viewport.
    const QPoint onCell = table.viewport()->mapTo(Main.get(), cell.center());
    QTest::mouseClick(Screen(), Qt::LeftButton, Qt::NoModifier, onCell);
    QTest::mouseDClick(Screen(), Qt::LeftButton, Qt::NoModifier, onCell);
    QApplication::processEvents();
    // The editor is found through the focus, which shows at once that a line edit opened and that
    // key strokes will go to it.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // L, M, S, Z and Space are tool keys while the plot has the focus, so these are the strokes
    // most likely to be taken from the editor.
    const std::pair<Qt::Key, QString> typed[] = {{Qt::Key_L, "l"}, {Qt::Key_M, "m"},     {Qt::Key_S, "s"},
                                                 {Qt::Key_Z, "z"}, {Qt::Key_Space, " "}, {Qt::Key_A, "a"}};
    QString expected;
    for (const auto &[key, text] : typed) {
        SCOPED_TRACE(text.toStdString());
        Type(key);
        expected += text;
        // The whole text is compared after each stroke, so a lost or doubled character is reported
        // at the key that caused it.
        EXPECT_EQ(editor->text(), expected);
        EXPECT_EQ(Main->GetCurrentTool(), ptZoomOut);
    }
    // Another window in front and back again: the editor keeps the keys.
    {
        // The block limits the life of the second window: it is gone before the next key is typed.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }
    Type(Qt::Key_B);
    // The same editor pointer is used as before the switch, so the editor has to stay open while
    // another window is active.
    EXPECT_EQ(editor->text(), expected + QStringLiteral("b"));
    EXPECT_EQ(Main->GetCurrentTool(), ptZoomOut);
    Type(Qt::Key_Escape);
    // Escape leaves the editor first. The pointer tool then makes the next press a plain click on
    // the plot and not a zoom.
    UseTool(ptPointer);

    // With the plot focused the tool keys switch tools and the shortcuts run their commands.
    Press(Qt::LeftButton, OnScreen(*child, QPoint(2, 2)));
    ASSERT_TRUE(child->Plot->hasFocus());
    struct TToolKey
    {
        Qt::Key Key;
        TPlotTools Tool;
    };
    // The order matters. No key asks for the tool that is already current, since that would return
    // to the pointer, and Space comes last so that the shortcuts below start from ptPointer.
    for (const TToolKey &c : {TToolKey{Qt::Key_L, ptLine}, TToolKey{Qt::Key_M, ptMoveX}, TToolKey{Qt::Key_S, ptMoveY},
                              TToolKey{Qt::Key_Z, ptZoomIn}, TToolKey{Qt::Key_Space, ptPointer}})
    {
        SCOPED_TRACE(c.Key);
        Type(c.Key);
        EXPECT_EQ(Main->GetCurrentTool(), c.Tool);
    }
    struct TShortcut
    {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char *Action;
    };
    // A command that opens a dialog finds it closed again.
    QTimer closer;
    // A modal dialog runs its own event loop inside Type, so the test cannot go on until something
    // closes the dialog. The timer also fires in that loop. Each tick closes one dialog, and a
    // further one goes at the next tick.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    const TShortcut shortcuts[] = {{Qt::Key_O, Qt::ControlModifier, "actionFileOpen"},
                                   {Qt::Key_S, Qt::ControlModifier, "actionFileSave"},
                                   {Qt::Key_P, Qt::ControlModifier, "actionFilePrint"},
                                   {Qt::Key_A, Qt::ControlModifier, "actionPlotSelectAll"},
                                   {Qt::Key_Q, Qt::ControlModifier, "actionPlotSortSeries"},
                                   {Qt::Key_F7, Qt::NoModifier, "actionViewZoomIn"}};
    for (const TShortcut &c : shortcuts) {
        SCOPED_TRACE(c.Action);
        // The spy counts signals for this one stroke. A count of 0 would mean that the shortcut
        // did not reach the action, and 2 that it ran twice.
        QSignalSpy triggered(&Act(c.Action), &QAction::triggered);
        Type(c.Key, c.Modifiers);
        EXPECT_EQ(triggered.count(), 1);
        // Ctrl+S must not also act as the plain S, which would switch to ptMoveY.
        EXPECT_EQ(Main->GetCurrentTool(), ptPointer);
        // A dialog may have taken the activation, and the next shortcut needs the main window
        // active again.
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }
}

TEST_F(PlotWindowInputTest, WithTheHistoryWindowInFrontThePlotWindowsActionsActOnTheLastActivePlotWindow)
{
    TPlotMDIChild *child = ActiveWindow();
    // The window is built on Main and owned by the test body, so it is destroyed before the
    // fixture's TearDown runs.
    const auto history = std::make_unique<TfrmSerieCanvas>(*Main);
    history->show();
    history->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(history.get()));
    // This is the condition under test: the actions must find the plot window although the main
    // window is not the active one.
    ASSERT_FALSE(Main->isActiveWindow());
    Main->Frame().RunActionUpdates();
    for (const char *name : {"actionPlotCalculate", "actionViewZoomIn", "actionViewZoomOut", "actionViewAutoZoom",
                             "actionHistogram", "actionPlotSelectAll", "actionFileSave", "actionFilePrint"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Act(name).isVisible());
        EXPECT_TRUE(Act(name).isEnabled());
    }

    // The tool bar's Auto Scale, clicked while the history window stays in front.
    child->DoZoomIn(XAxisOf(*child).GetAxisMin() + 1);
    // The zoom has to switch autoscaling off first, or the check after the click would pass
    // without the button doing anything.
    ASSERT_FALSE(XAxisOf(*child).IsAutoscaled(false));
    QWidget *autoScale = Main->Frame().toolbarJUX()->widgetForAction(&Act("actionViewAutoZoom"));
    // widgetForAction gives null when the action is not on this tool bar.
    ASSERT_NE(autoScale, nullptr);
    // The click goes straight to the button and not through Screen(), and nothing activates the
    // main window beforehand.
    QTest::mouseClick(autoScale, Qt::LeftButton);
    EXPECT_TRUE(XAxisOf(*child).IsAutoscaled(false));

    // Calculate drops down its menu; Histogram makes a window from the plot's series.
    QToolButton *calculate = nullptr;
    for (QToolButton *button : Main->Frame().toolbarJUX()->findChildren<QToolButton *>())
        if (button->defaultAction() == &Act("actionPlotCalculate"))
            calculate = button;
    ASSERT_NE(calculate, nullptr);
    const qsizetype windows = Main->Frame().Children().size();
    bool chosen = false;
    // The timer is set before the click because a tool button's menu can run its own event loop,
    // in which case the click returns when the menu has closed. The lambda then runs while the
    // menu is open and makes the choice from inside.
    QTimer::singleShot(0, Main.get(), [this, &chosen] {
        if (QMenu *menu = OpenPopUp(); menu && menu->actions().contains(&Act("actionHistogram"))) {
            chosen = true;
            Choose(*menu, Act("actionHistogram"));
        }
    });
    // Four pixels from the left edge keeps the click on the button's main part, clear of a
    // drop-down arrow at the right.
    QTest::mouseClick(calculate, Qt::LeftButton, Qt::NoModifier, QPoint(4, calculate->height() / 2));
    QApplication::processEvents();
    // Tells a menu that did not open, or lacked the entry, from a Histogram command that made no
    // window.
    EXPECT_TRUE(chosen);
    EXPECT_EQ(Main->Frame().Children().size(), windows + 1);
    Main->ClearAll(true);
}
