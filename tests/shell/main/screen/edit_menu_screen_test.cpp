// What the user sees of the Edit actions on a real (virtual) X screen: a pasted text table in
// its new plot window, and the Edit menu naming the step Undo takes back. Runs under
// tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/axis/axis.h"
#include "platform/base/tcolor.h"
#include "platform/clipboard/clipboard.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/pixel_count.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace {

// Pastes a generated table through the Edit action and checks the resulting plot window, by
// counting pixels of the series' colour or by reading the Undo entry after a zoom. Both tests
// start from PastedWindow, which fills an in-memory clipboard, refreshes the actions and then
// triggers Paste. Clipboard and history are set up after the main window and released before the
// base tears it down.
class EditMenuScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
        // An in-memory clipboard keeps the test apart from the one of the X screen; it stays
        // installed until TearDown resets it.
        SetClipboard(std::make_unique<TMemoryClipboard>());
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Main->show();
        LetTheScreenSettle();
    }
    void TearDown() override
    {
        // The window is cleared while History still exists. Main is null after a skip, and
        // resetting an empty History does nothing.
        if (Main)
            Main->ClearAll(true);
        // History was built on a reference to the main window, so it goes before the window does.
        History.reset();
        SetClipboard(nullptr);
        MainWindowTest::TearDown();
    }
    QAction &Act(const char *Name) { return *Main->Frame().Action(QString::fromLatin1(Name)); }
    TPlotMDIChild *PastedWindow()
    {
        TClipboardContents contents;
        QString table = QStringLiteral("Time\tGlucose\r\n");
        // Times run from 0 to 47 and the values form a sawtooth: row 6 gives 5 + 6 * 0.5 = 8, row
        // 7 drops back to 5.
        for (int i = 0; i < 48; ++i)
            table += QStringLiteral("%1\t%2\r\n").arg(i).arg(5 + (i % 7) * 0.5);
        contents.SetText(table);
        contents.Place();
        // A disabled QAction ignores trigger(), so the action states are refreshed once the table
        // is on the clipboard and before Paste is triggered.
        Main->Frame().RunActionUpdates();
        Act("actionEditPaste").trigger();
        // value(0) gives null for an empty list and the cast passes null on, so a failed paste
        // reaches the caller as nullptr, which each test asserts against.
        auto *child = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().value(0));
        if (child) {
            child->showMaximized();
            Main->Frame().ActivateChild(child);
        }
        LetTheScreenSettle();
        return child;
    }

    std::unique_ptr<TfrmSerieCanvas> History;
};

} // namespace

TEST_F(EditMenuScreenTest, APastedTableShowsItsSeriesInTheNewWindow)
{
    TPlotMDIChild *child = PastedWindow();
    ASSERT_NE(child, nullptr);
    const QImage shot = Screenshot(*Main, QStringLiteral("edit_pasted_table.png"));
    // The plot is grabbed by itself, so that the axis points below can be used as pixel positions
    // in the image without an offset.
    const QImage plot = child->Plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor colour = ToQColor(child->Plot->GetSeries().Get(0)->GetColor());
    // Between the axes, clear of their lines, ticks and labels: only the series draws there.
    const TAxis &x = *child->Plot->GetXAxis().Get(0);
    const TAxis &y = *child->Plot->GetYAxis().Get(0);
    // Screen Y grows downwards, so an axis may start below its stop point; normalized() swaps such
    // edges. The 6 pixel margin turns an x axis from 50 to 650 into columns 56 to 644.
    const QRect inside = QRect(QPoint(x.StartPoint.X, y.StartPoint.Y), QPoint(x.StopPoint.X, y.StopPoint.Y))
                             .normalized()
                             .adjusted(6, 6, -6, -6);
    // Makes sure the count below is taken from a real area and not from a collapsed plot.
    ASSERT_GT(inside.width(), 100);
    EXPECT_GT(PixelsOfColour(plot, inside, colour), 200);
    EXPECT_FALSE(shot.isNull());
}

TEST_F(EditMenuScreenTest, TheEditMenuNamesTheZoomUndoTakesBack)
{
    TPlotMDIChild *child = PastedWindow();
    ASSERT_NE(child, nullptr);
    child->DoZoomIn(10);
    // The zoom is the latest step, after the paste; the updates must run again before the Undo
    // text is read.
    Main->Frame().RunActionUpdates();
    EXPECT_EQ(Act("actionEditUndo").text(), QStringLiteral("Undo Zoom"));
    QMenu *edit = nullptr;
    // The menu is found by the Undo action it contains, so the test does not depend on the
    // heading's text.
    for (QAction *heading : Main->menuBar()->actions())
        if (heading->menu() && heading->menu()->actions().contains(&Act("actionEditUndo")))
            edit = heading->menu();
    ASSERT_NE(edit, nullptr);
    edit->popup(Main->mapToGlobal(QPoint(60, 30)));
    LetTheScreenSettle();
    ASSERT_TRUE(edit->isVisible());
    for (QAction *action : edit->actions())
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(action->text()), edit->width()) << action->text().toStdString();
    EXPECT_FALSE(Screenshot(*edit, QStringLiteral("edit_menu_undo_zoom.png")).isNull());
    edit->close();
}
