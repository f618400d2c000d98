/*
 * Drives a plot window inside the main window through the events around its plot: closing, marking
 * an interval, tool keys, the pop-up menu and the menu bar. Most checks compare state that
 * outlives or lies outside the window, such as the undo list, the current tool or the main menu,
 * so the starting state is read before the event and compared after it. Windows come from the
 * fixture's Window(), and a close takes full effect once the deferred deletes have been delivered.
 */
#include "plot_window_fixture.h"

#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/closed_plot_undo.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTextEdit>

namespace {

using PlotWindowEventsTest = PlotWindowFixture;

// The group number is read before the close. The records must carry that number, and the number
// must then be one higher, so that one undo step brings back the whole window and later actions do
// not join it.
TEST_F(PlotWindowEventsTest, ClosingLeavesOneGroupThatHoldsEverySeriesLastFirst)
{
    TPlotMDIChild *child = Window({});
    std::vector<TSerieObject *> series;
    for (const char *caption : {"A", "B", "C"})
        series.push_back(child->Plot->AttachNewSerieToNewYAxis(Line(QString::fromLatin1(caption), 0, 5)));
    const int32_t group = Main->DataRoad().UndoList().GetCurrentGroupNumber();
    const int32_t count = Main->DataRoad().UndoList().Count();
    const QPointer<TPlotMDIChild> window = child;
    EXPECT_TRUE(child->close());
    // Closing merely schedules the deletion. No event loop runs here, so the deferred delete is
    // delivered by hand; the QPointer turns null when the window is really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The series' records, then the window's own, newest and so undone first.
    ASSERT_EQ(Main->DataRoad().UndoList().Count(), count + 4);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto *record = dynamic_cast<TUndoDeleteSeries *>(Main->DataRoad().UndoList().Get(count + i));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Caption, QStringLiteral("Delete Series"));
        EXPECT_EQ(record->GroupIndex, group);
        // The record must hold the very object that was attached, not a copy, which is why the
        // plain pointers are kept from the start.
        EXPECT_EQ(record->GetSeries(), series[2 - i]);
        // Series leave from the end: C at index 2, B at 1, A at 0. Undone newest first, A goes
        // back to 0, then B to 1 and C to 2, so each index fits the plot at the moment it is used.
        EXPECT_EQ(record->IndexInPlot, 2 - i);
        // The window can no longer be asked for its handle. It was the last one made, so its
        // handle is one below the next to be given out.
        EXPECT_EQ(record->PlotUndoHandle, TPlotMDIChild::PeekNextPlotUndoHandle() - 1);
        EXPECT_EQ(record->YAxisReturn.YAxisNo, 2 - i);
    }
    const auto *frame = dynamic_cast<TUndoClosePlotWindow *>(Main->DataRoad().UndoList().Get(count + 3));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GroupIndex, group);
    EXPECT_EQ(frame->PlotUndoHandle, TPlotMDIChild::PeekNextPlotUndoHandle() - 1);
    EXPECT_EQ(frame->YAxes.size(), 3U);
    EXPECT_EQ(Main->DataRoad().UndoList().GetCurrentGroupNumber(), group + 1);
}

// PlotMarkPartOfPlot passes on whatever state the first plot has: with an interval selected it
// marks the second plot, and after DeSelect the same call takes that marking away.
TEST_F(PlotWindowEventsTest, AMarkingIsSharedWithTheOtherPlotWindows)
{
    TPlotMDIChild *first = Window({});
    first->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    TPlotMDIChild *second = Window({});
    second->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 0, 10));
    first->Plot->SelectInterval(46000.2, 46000.4);
    first->PlotMarkPartOfPlot();
    EXPECT_TRUE(second->Plot->GetPlotAreaHasBeenMarked());
    EXPECT_DOUBLE_EQ(second->Plot->GetFirstMarkedTime(), 46000.2);
    EXPECT_DOUBLE_EQ(second->Plot->GetLastMarkedTime(), 46000.4);
    first->Plot->DeSelect();
    first->PlotMarkPartOfPlot();
    EXPECT_FALSE(second->Plot->GetPlotAreaHasBeenMarked());
}

// The letters choose a tool while the editor is closed and leave the tool alone once it is open,
// where they are needed as text. Key_A stands for a key that chooses no tool and must leave
// ptSelect in both rounds.
TEST_F(PlotWindowEventsTest, ToolKeysWorkWhileTheEditorIsCollapsed)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), 0, 5));
    struct Case
    {
        Qt::Key Key;
        TPlotTools Tool;
    };
    const Case cases[] = {{Qt::Key_L, ptLine},   {Qt::Key_M, ptMoveX},       {Qt::Key_S, ptMoveY},
                          {Qt::Key_Z, ptZoomIn}, {Qt::Key_Space, ptPointer}, {Qt::Key_A, ptPointer}};
    for (const bool editorOpen : {false, true}) {
        // A size above zero for the first pane opens the editor. It stays open for the rest of the
        // second round.
        if (editorOpen)
            child->splitterEditor->setSizes({80, 300, 1});
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << c.Key << (editorOpen ? " editor open" : ""));
            // Setting the tool already in use switches back to the pointer, so ptSelect is set
            // only when it is not current. No key in the table leads to ptSelect, which makes an
            // unchanged tool easy to tell from a chosen one.
            if (Main->GetCurrentTool() != ptSelect)
                Main->SetCurrentTool(ptSelect);
            QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier, QKeySequence(c.Key).toString().toLower());
            QApplication::sendEvent(child->Plot, &press);
            EXPECT_EQ(Main->GetCurrentTool(), editorOpen || c.Key == Qt::Key_A ? ptSelect : c.Tool);
        }
    }
}

// A separator shows when the group right after it is visible and so is some group before it. For
// "10100" the second separator stands, between A and C; the first does not, because B is hidden,
// nor do the last two, because D and Properties are.
TEST_F(PlotWindowEventsTest, ThePopUpSeparatorsStandOnlyBetweenVisibleGroups)
{
    TPlotMDIChild *child = Window({});
    const std::vector<std::vector<const char *>> groups = {
        {"actionPlotDeletePoints", "actionPlotHidePoints", "actionPlotUnhidePoints", "actionPlotShowHiddenPoints",
         "actionPlotEditDataSet", "actionPlotEditComment", "actionPlotReload", "actionPlotNoOffset",
         "actionPlotShowAxisGrid", "actionPlotFastRescale", "actionPlotAutoscaleAxis", "actionPlotCopyScaleToAllAxis"},
        {"actionPlotDeleteSeries", "actionPlotAxisTimeScaleDays", "actionPlotAxisTimeScaleHours",
         "actionPlotAxisTimeScaleMinutes"},
        {"actionEditCopy", "actionEditPaste"},
        {"actionViewZoomOut", "actionViewZoomIn", "actionViewZoomInMarkedArea", "actionPlotNoSeparateCurves",
         "actionPlotSeparateCurves", "actionPlotSynchronizeAllScales"},
        {"actionFileProperties"},
    };
    struct Case
    {
        const char *Visible;    // groups A, B, C, D and Properties
        const char *Separators; // the four separators
    };
    const Case cases[] = {
        {"11111", "1111"}, {"00000", "0000"}, {"10001", "0001"}, {"01010", "0010"},
        {"00110", "0010"}, {"11000", "1000"}, {"00100", "0000"}, {"10100", "0100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Visible);
        // The actions of a group are switched together, so the table covers groups wholly shown or
        // wholly hidden.
        for (size_t g = 0; g < groups.size(); ++g)
            for (const char *name : groups[g])
                Main->Frame().Action(QString::fromLatin1(name))->setVisible(c.Visible[g] == '1');
        child->UpdatePopupSeparators();
        QString got;
        for (QAction *separator : child->PopupSeparators)
            got += separator->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(got.toStdString(), c.Separators);
    }
}

TEST_F(PlotWindowEventsTest, ThePlotWindowsMenusJoinTheMenuBarWhileItIsActive)
{
    const auto titles = [this] {
        QStringList list;
        for (const QAction *heading : Main->menuBar()->actions())
            list << heading->text().remove(QLatin1Char('&'));
        return list;
    };
    // Read before a plot window exists, this list is the state the bar must return to, both when
    // another window becomes active and when the plot window is gone.
    const QStringList own = titles();
    ASSERT_EQ(own,
              (QStringList{"File", "Edit", "View", "Explorer", "Tools", "Monitors", "Templates", "Window", "Help"}));

    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), 0, 5));
    Main->Frame().ActivateChild(child);
    EXPECT_EQ(titles(), (QStringList{"File", "Edit", "View", "Explorer", "Tools", "Plot", "Monitors", "Templates",
                                     "Window", "Help"}));
    // Both Edit menus bear the same title, so the list of titles cannot show that the window's own
    // menu has taken the place of the main one; the action itself is compared.
    EXPECT_EQ(Main->menuBar()->actions().at(1), child->MainMenuEdit->menuAction());
    QStringList edit;
    for (const QAction *entry : child->MainMenuEdit->actions())
        edit << entry->text();
    EXPECT_EQ(edit, (QStringList{"Undo", "Copy", "Paste", "Paste Wizard...", "Comment", "Spreadsheet", "Select All",
                                 "Select Interval", "Select All Series", "Delete Series"}));

    // A sub-window that holds no plot: activating it must take the Plot menu out again.
    auto *other = new QMdiSubWindow;
    other->setWidget(new QTextEdit);
    Main->Frame().MDIArea().addSubWindow(other);
    other->show();
    Main->Frame().ActivateChild(other);
    EXPECT_EQ(titles(), own);

    Main->Frame().ActivateChild(child);
    EXPECT_EQ(titles().at(5), QStringLiteral("Plot"));
    other->close();
    // Unlike before, the plot window is the active one when it closes, so its menus must leave the
    // bar through the closing itself.
    child->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(titles(), own);
}

} // namespace
