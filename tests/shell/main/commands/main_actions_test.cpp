/*
 * Triggers the main window's actions and checks what they do to the plot windows: choosing a tool,
 * rescaling, tiling, cascading, minimising. The first fixture shows the main window so that focus,
 * visibility and geometry are real; the second builds on it and works the menus with mouse clicks.
 * Whether an action is enabled or ticked is settled by an update pass, so tests that call the
 * actions directly run RunActionUpdates between a change and the check on it. The menu tests make
 * no such call and go by what the opened menu shows. One further test counts the passes of the
 * updater itself.
 */
#include "core/axis/axis.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/actions/qyv_actions.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {

class MainActionsTest : public MainWindowTest
{
protected:
    // The window has to be on screen before a test starts: a hidden window's children can neither
    // take the focus nor count as visible. Processing the events once lets the show and layout
    // events arrive, so sizes read later are settled ones.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Main->show();
        QApplication::processEvents();
    }
    // Runs the event loop for Ms milliseconds.
    static void Spin(int Ms)
    {
        QEventLoop loop;
        // The timer is set before exec() but can fire only once the loop runs, so quit() cannot
        // come too early and be lost.
        QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Gives a plot window with something to scale and use tools on: one series on a Y axis of its
    // own, with the axes laid out afterwards. Tests that need just a window call CreateMDIChild
    // directly.
    TPlotMDIChild *PlotWindowWithSeries()
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
        child->Plot->ArrangeAllAxis();
        return child;
    }
};

} // namespace

// Choosing a tool changes three things that must agree: the main window's current tool, the tick
// on the actions and the plot's marking mode. The ticks are read after an update pass.
TEST_F(MainActionsTest, ToolActionsSetTheToolAndTickTheCurrentOne)
{
    TPlotMDIChild *child = PlotWindowWithSeries();
    QAction *zoomIn = Main->Frame().ActionList().ToolAction(ptZoomIn);
    QAction *pointer = Main->Frame().ActionList().ToolAction(ptPointer);
    EXPECT_EQ(zoomIn->text(), QStringLiteral("Zoom In"));
    zoomIn->trigger();
    Main->Frame().RunActionUpdates();
    EXPECT_EQ(Main->GetCurrentTool(), ptZoomIn);
    EXPECT_TRUE(zoomIn->isChecked());
    EXPECT_FALSE(pointer->isChecked());
    EXPECT_TRUE(child->Plot->GetEnableMarkRect());
    // Triggering the tool that is already current puts it down again: the tool goes back to the
    // pointer, and the tick moves with it.
    zoomIn->trigger();
    Main->Frame().RunActionUpdates();
    EXPECT_EQ(Main->GetCurrentTool(), ptPointer);
    EXPECT_TRUE(pointer->isChecked());
    EXPECT_FALSE(zoomIn->isChecked());
}

TEST_F(MainActionsTest, AutoScaleRescalesTheActivePlotWindow)
{
    TPlotMDIChild *child = PlotWindowWithSeries();
    Main->Frame().ActivateChild(child);
    Main->Frame().RunActionUpdates();
    // Qt ignores trigger() on a disabled action, so without this stop a disabled action would show
    // up below as a wrong scale.
    ASSERT_TRUE(Main->Frame().ActionList().actionViewAutoZoom->isEnabled());
    TAxis &x = *child->Plot->GetXAxis().Get(0);
    child->Plot->AutoZoom();
    // The automatic range is taken as the reference, then spoilt. With a start of 0 and an
    // interval of 12, the next lines leave 3 and 4, and the action has to bring back 0 and 12.
    const double start = x.GetStartValue();
    const double interval = x.GetInterval();
    // Shifted by hand with its automatic settings kept; the zooms that clear them are restored
    // through the axis-settings handler of the plot window.
    x.SetStartValue(start + interval / 4);
    x.SetInterval(interval / 3);
    Main->Frame().ActionList().actionViewAutoZoom->trigger();
    EXPECT_DOUBLE_EQ(x.GetStartValue(), start);
    EXPECT_DOUBLE_EQ(x.GetInterval(), interval);

    child->close();
    // processEvents() does not carry out deferred deletions, so they are sent explicitly here.
    // After this, child and x must not be used; the update pass then finds no plot window and
    // turns the action off.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(Main->Frame().ActionList().actionViewAutoZoom->isEnabled());
}

TEST_F(MainActionsTest, TileVerticalGivesSideBySideHalvesAndMinimizeAllMinimisesEvery)
{
    TPlotMDIChild *a = Main->CreateMDIChild();
    TPlotMDIChild *b = Main->CreateMDIChild();
    Main->Frame().ActionList().actionWindowTileVertical->trigger();
    // Subwindows are placed inside the viewport, so its size is the measure for the tiles, not
    // that of the MDI area with its frame. Halves are whole-number divisions: a width of 801 gives
    // 400.
    const QSize area = Main->Frame().MDIArea().viewport()->size();
    EXPECT_EQ(a->geometry().height(), area.height());
    EXPECT_EQ(b->geometry().height(), area.height());
    EXPECT_EQ(a->geometry().width(), area.width() / 2);
    // Only the difference of the two positions is checked; which window gets which half is left
    // open.
    EXPECT_NE(a->geometry().left(), b->geometry().left());
    Main->Frame().ActionList().actionWindowTileHorizontal->trigger();
    EXPECT_EQ(a->geometry().width(), area.width());
    EXPECT_EQ(a->geometry().height(), area.height() / 2);
    EXPECT_NE(a->geometry().top(), b->geometry().top());
    Main->Frame().ActionList().actionWindowMinimizeAll->trigger();
    EXPECT_TRUE(a->isMinimized());
    EXPECT_TRUE(b->isMinimized());
}

// The platform's cascade shrank every window to its smallest size (about 260 x 400 px): each
// keeps three quarters of the work area, a title bar's step from the one behind it.
TEST_F(MainActionsTest, CascadeKeepsEveryWindowUsableWithEveryTitleBarInSight)
{
    // A fixed, roomy main window keeps three quarters of the work area well above a window's
    // smallest size. A work area of 1000 x 800, for example, asks for windows of 750 x 600.
    Main->resize(1200, 900);
    QApplication::processEvents();
    std::vector<TPlotMDIChild *> windows;
    for (int i = 0; i < 3; ++i)
        windows.push_back(Main->CreateMDIChild());
    // One window starts maximised, so the cascade also has to restore it before it can give it the
    // common size.
    windows[1]->showMaximized();
    Main->Frame().ActivateChild(windows[2]);
    Main->Frame().ActionList().actionWindowCascade->trigger();
    QApplication::processEvents();
    const QSize area = Main->Frame().MDIArea().viewport()->size();
    std::vector<int> tops;
    for (TPlotMDIChild *window : windows) {
        EXPECT_FALSE(window->isMaximized());
        EXPECT_EQ(window->size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(window->geometry()));
        tops.push_back(window->geometry().top());
    }
    // The order in which the windows are stacked is not fixed here. Sorting the tops first checks
    // just that no two are level, which would hide a title bar.
    std::sort(tops.begin(), tops.end());
    EXPECT_GT(tops[1], tops[0]);
    EXPECT_GT(tops[2], tops[1]);
    EXPECT_EQ(Main->Frame().MDIArea().activeSubWindow(), windows[2]) << "the active window stays in front";
}

// The action's target is the plot that has the keyboard focus. An active plot window is not
// enough: with the focus in the browser tree the action is off and neither handler is called.
TEST_F(MainActionsTest, PlotActionsLiveOnlyThroughTheFocusedPlot)
{
    TPlotMDIChild *child = PlotWindowWithSeries();
    auto *action = new TQyvPlotAction(QStringLiteral("Sort Series"), Main.get());
    TQyvObjectPlot *executed = nullptr;
    int updates = 0;
    action->OnUpdatePlotTarget = [&](TQyvPlotAction *, TQyvObjectPlot *) { ++updates; };
    action->OnExecutePlotTarget = [&](TQyvPlotAction *, TQyvObjectPlot *Plot) { executed = Plot; };
    Main->Frame().ActionUpdater()->Add(action);
    Main->Frame().ActivateChild(child);

    Main->DataBrowser().TreeView1().setFocus();
    QApplication::processEvents();
    // Some platforms never activate the window, and then no widget gets the focus. The test is
    // skipped there, since its results would say nothing about the actions.
    if (!Main->DataBrowser().TreeView1().hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(updates, 0);
    // A disabled action swallows the trigger, so executed keeps its null.
    action->trigger();
    EXPECT_EQ(executed, nullptr);

    child->Plot->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(child->Plot->hasFocus());
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(action->isEnabled());
    // One pass with a plot in focus asks the update handler once; the earlier pass over the tree
    // added nothing to the count.
    EXPECT_EQ(updates, 1);
    action->trigger();
    EXPECT_EQ(executed, child->Plot);
}

// The action needs a current node, and the tree has to be visible. The handler in OnUpdateTarget
// is consulted just when a node is there.
TEST_F(MainActionsTest, TreeItemActionsNeedASelectedNodeInAVisibleTree)
{
    auto *action =
        new TTreeItemAction(QStringLiteral("Delete item"), Main.get(), *Main->DataBrowser().TreeViewAdapter());
    int refined = 0;
    action->OnUpdateTarget = [&](TTreeItemAction *) { ++refined; };
    Main->Frame().ActionUpdater()->Add(action);
    // The path gives the rebuilt tree a top-level item, which is made current further down.
    Main->AddBrowserPath(Sandbox.Path());
    Main->DataBrowser().RebuildTree();
    Main->DataBrowser().TreeView1().setFocus();
    QApplication::processEvents();
    if (!Main->DataBrowser().TreeView1().hasFocus())
        GTEST_SKIP() << "the platform gives no focus";

    Main->DataBrowser().TreeView1().setCurrentItem(nullptr);
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(action->isEnabled());
    Main->DataBrowser().TreeView1().setCurrentItem(Main->DataBrowser().TreeView1().topLevelItem(0));
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(action->isEnabled());
    // Two passes have run, but the one without a current item did not reach the handler, hence 1
    // and not 2.
    EXPECT_EQ(refined, 1);
    ASSERT_NE(action->TreeItem(), nullptr);
    EXPECT_EQ(TTreeWidgetAdapter::ItemOf(action->TreeItem()), Main->DataBrowser().TreeView1().topLevelItem(0));

    // Seen from elsewhere, or with the tree hidden, the action is off.
    EXPECT_FALSE(action->HandlesTarget(&Main->Frame().MDIArea()));
    EXPECT_FALSE(action->isEnabled());
    Main->DataBrowser().TreeView1().hide();
    // A hidden widget loses the focus, so a normal pass would no longer offer the tree as target.
    // Handing it over directly tests the visibility condition by itself.
    action->UpdateTarget(&Main->DataBrowser().TreeView1());
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(MainActionsTest, TheUpdaterRunsWhenTheLoopWaitsAndBeforeAMenuButNotTooOften)
{
    TActionUpdater &updater = *Main->Frame().ActionUpdater();
    Spin(150);
    const int32_t afterIdle = updater.GetPassCount();
    EXPECT_GE(afterIdle, 1);

    QMenu menu;
    updater.WatchMenu(&menu);
    // No event loop runs between this reading and the next, so the one extra pass can come only
    // from the menu's signal.
    const int32_t beforeMenu = updater.GetPassCount();
    emit menu.aboutToShow();
    EXPECT_EQ(updater.GetPassCount(), beforeMenu + 1);

    // A stream of events for 500 ms: at most one pass per 100 ms (and one more at the end).
    QTimer stream;
    // An interval of 0 fires again as soon as the loop has handled its pending events, which keeps
    // it from resting.
    stream.setInterval(0);
    int ticks = 0;
    QObject::connect(&stream, &QTimer::timeout, [&] { ++ticks; });
    const int32_t before = updater.GetPassCount();
    QElapsedTimer clock;
    clock.start();
    stream.start();
    Spin(500);
    stream.stop();
    const qint64 elapsed = clock.elapsed();
    // Shows that the stream really ran; without ticks the limit below would hold for no good
    // reason.
    EXPECT_GT(ticks, 20);
    // The limit uses the measured time, as a slow machine may overrun the 500 ms. With a pause of
    // 100 ms, 520 ms allow 520 / 100 + 1 = 6 passes.
    EXPECT_LE(updater.GetPassCount() - before, elapsed / TActionUpdater::MinimumPauseMs + 1);
}

namespace {

// The Window or Tools menu opened from the menu bar with a click, as a person does, and its
// entries that can be chosen, by caption; the menu stays open for a click on an entry.
class WindowMenuTest : public MainActionsTest
{
protected:
    // Finds the heading in the menu bar by its menu, not its caption, and clicks the middle of it.
    // A menu opened this way emits aboutToShow, which reading its actions directly would skip. The
    // caller has to close it or choose an entry.
    QMenu &OpenMenu(const char *Heading)
    {
        QMenu *menu = Main->Frame().Action(QString::fromLatin1(Heading))->menu();
        EXPECT_NE(menu, nullptr);
        QMenuBar &bar = *Main->menuBar();
        for (QAction *entry : bar.actions())
            if (entry->menu() == menu)
                QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(entry).center());
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible()) << Heading;
        return *menu;
    }
    QStringList EnabledEntries(const char *Heading)
    {
        QMenu &menu = OpenMenu(Heading);
        QStringList enabled;
        for (QAction *entry : menu.actions())
            if (entry->isVisible() && !entry->isSeparator() && entry->isEnabled() &&
                !entry->property("MdiChildEntry").toBool())
                enabled << entry->text();
        // An open menu would be closed, not opened, by the next click on its heading.
        menu.close();
        return enabled;
    }
    // Clicks the first entry whose caption matches exactly, which also closes the menu. It returns
    // at once, and a caption that is not found counts as a failure.
    void Choose(const char *Heading, const QString &Caption)
    {
        QMenu &menu = OpenMenu(Heading);
        for (QAction *entry : menu.actions())
            if (entry->text() == Caption) {
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << Caption.toStdString();
    }
};

} // namespace

TEST_F(WindowMenuTest, TheEntriesWaitForAWindowAndCascadeAndTileRestoreMinimisedOnes)
{
    // The expected entries in menu order; EnabledEntries leaves out the separators and the entries
    // that stand for open windows.
    const QStringList arrangements = {"Cascade",      "Tile Horizontal", "Tile Vertical",
                                      "Minimize All", "Arrange",         "Close"};
    // No window: nothing to arrange, close or use a tool on.
    EXPECT_TRUE(EnabledEntries("actionWindow").isEmpty()) << EnabledEntries("actionWindow").join('|').toStdString();
    EXPECT_TRUE(EnabledEntries("actionTools").isEmpty()) << EnabledEntries("actionTools").join('|').toStdString();

    // One window, minimised: every entry applies; Cascade brings it back in its place.
    TPlotMDIChild *a = PlotWindowWithSeries();
    Main->Frame().ActivateChild(a);
    Choose("actionWindow", QStringLiteral("Minimize All"));
    ASSERT_TRUE(a->isMinimized());
    EXPECT_EQ(EnabledEntries("actionWindow"), arrangements);
    EXPECT_EQ(EnabledEntries("actionTools").size(), 9);
    Choose("actionWindow", QStringLiteral("Cascade"));
    const QSize area = Main->Frame().MDIArea().viewport()->size();
    EXPECT_FALSE(a->isMinimized());
    EXPECT_EQ(a->size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));

    // Two windows, one minimised: each tile takes both, side by side or one above the other.
    TPlotMDIChild *b = PlotWindowWithSeries();
    // Minimised directly, since the menu's Minimize All would take the first window down too. The
    // second tiling swaps the roles, so each window is once the one to be restored.
    b->showMinimized();
    QApplication::processEvents();
    Choose("actionWindow", QStringLiteral("Tile Vertical"));
    EXPECT_FALSE(b->isMinimized());
    EXPECT_EQ(a->geometry().width(), area.width() / 2);
    EXPECT_EQ(b->geometry().width(), area.width() / 2);
    EXPECT_NE(a->geometry().left(), b->geometry().left());
    a->showMinimized();
    QApplication::processEvents();
    Choose("actionWindow", QStringLiteral("Tile Horizontal"));
    EXPECT_FALSE(a->isMinimized());
    EXPECT_EQ(a->geometry().height(), area.height() / 2);
    EXPECT_NE(a->geometry().top(), b->geometry().top());
    EXPECT_EQ(EnabledEntries("actionWindow"), arrangements);
}
