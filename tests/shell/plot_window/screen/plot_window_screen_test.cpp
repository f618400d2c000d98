// The plot window on a real (virtual) X screen: two series zoomed in, an axis selected with the
// arrow buttons shown on it. Runs under tests/support/run_on_screen; the pictures go to the build
// folder's screenshots/.

#include "care/dialogs/modal_runner.h"
#include "core/axis/axis.h"
#include "core/controls/qyv_table.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/pixel_count.h"
#include "support/plot/overlay_fixture.h"
#include "support/screen_capture.h"
#include "support/shell/main_window_fixture.h"
#include "support/x_screen.h"

#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>

namespace {

// The screen check stands before the base SetUp, so that a run without an X screen is skipped
// before a main window is built.
class PlotWindowScreenTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        MainWindowTest::SetUp();
    }
};

TEST_F(PlotWindowScreenTest, TwoSeriesZoomedInWithTheArrowsOnTheSelectedAxis)
{
    Main->resize(1100, 800);
    Main->show();
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->resize(700, 560);
    TSerieObject *a = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose Patient 12"), 2, 9));
    TSerieObject *b = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate Patient 12"), 8, 1));
    // The windows get their final sizes through events, so the screen must settle before the zoom
    // works with the plot's pixels.
    LetTheScreenSettleAndIdle();
    child->DoAutoZoom();
    // X values count days, so 46000.5 is noon of day 46000.
    child->DoZoomIn(46000.5);
    TAxis &y = *b->GetUseYAxis();
    // Only the axis is made active here, with no series beside it.
    child->Plot->AddActivePlotObjects(&y, nullptr);
    child->StartFastRescale();
    LetTheScreenSettleAndIdle();
    const QImage window = Screenshot(*child, QStringLiteral("plot_window_zoomed.png"));

    // The captions "Glucose Patient 12" and "Lactate Patient 12" have only "Patient 12" in common,
    // and that part becomes the title.
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Patient 12"));
    // The scroll-bar panel lies along the bottom of the plot.
    ASSERT_TRUE(child->panelXInterval->isVisible());
    // Both rectangles are taken in the window's coordinates, because edges of widgets with
    // different parents do not compare directly. QRect::bottom() is the last row inside, so a plot
    // from 0 with height 400 ends at 399 and the panel must begin at 400.
    const QRect plot = InWindow(*child, *child->Plot);
    const QRect panel = InWindow(*child, *child->panelXInterval);
    EXPECT_EQ(panel.top(), plot.bottom() + 1);
    EXPECT_EQ(panel.width(), plot.width());
    // The arrows stand at the ends of the selected axis.
    ASSERT_TRUE(child->updownAxis->isVisible());
    ASSERT_TRUE(child->updownAxisOffset->isVisible());
    // The axis gives its centre in the plot's pixels, so the arrows' positions are brought from
    // the window back to the plot.
    const QPoint plotAt = child->Plot->mapTo(child, QPoint(0, 0));
    const QPoint top = child->updownAxis->mapTo(child, QPoint(0, 0)) - plotAt;
    const QRect offset(child->updownAxisOffset->mapTo(child, QPoint(0, 0)) - plotAt, child->updownAxisOffset->size());
    // Y grows downwards, so the centre less half the length is the upper end. With centre 200 and
    // length 300 the upper arrows begin at 50 and the lower ones end at row 349, one short of 350.
    EXPECT_EQ(top.y(), y.GetCenterY() - y.GetLength() / 2);
    EXPECT_EQ(offset.bottom() + 1, y.GetCenterY() + y.GetLength() / 2);
    // The series of the selected axis shows in its colour; the other is greyed while it is selected.
    const TRect r = child->Plot->GetPlotArea().GetBoundsRect();
    // The picture is of the whole window, so the plot area is moved by the plot's place in it
    // before pixels are counted.
    const QRect area(child->Plot->mapTo(child, QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
    EXPECT_GT(PixelsOfColour(window, area, ToQColor(b->GetColor())), 20);
    // The picture above keeps the selected state. Both series show their colours only once nothing
    // is selected and the plot is drawn again, hence a second picture; the window keeps its size,
    // so the same area serves.
    child->Plot->ClearActivePlotObjects();
    child->Plot->Invalidate();
    LetTheScreenSettleAndIdle();
    const QImage unselected = Screenshot(*child, QStringLiteral("plot_window_unselected.png"));
    for (const TSerieObject *serie : {a, b})
        EXPECT_GT(PixelsOfColour(unselected, area, ToQColor(serie->GetColor())), 20)
            << serie->GetCaption().toStdString();
}

TEST_F(PlotWindowScreenTest, TheDataTableUnderTwoSeriesWithAMarkedInterval)
{
    Main->resize(1100, 800);
    Main->show();
    Main->SetCurrentTool(ptLine);
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->resize(760, 600);
    TSerieObject *a = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose Patient 12"), 2, 9));
    TSerieObject *b = child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate Patient 12"), 8, 1));
    // Only the second series is read-only, so its column alone has to turn grey.
    b->GetDataSet()->SetIsReadOnly(true);
    LetTheScreenSettleAndIdle();
    // The panes are the comment editor, the plot and the table from top to bottom; a height of 1
    // is a closed pane.
    child->splitterEditor->setSizes({1, 300, 260});
    LetTheScreenSettleAndIdle();
    // A QSplitter signals moves of its handles but not setSizes, so the window is told directly
    // that the table's pane has opened.
    child->DataTableVisibilityMaybeChanged();
    // The interval runs from 3:00 to 6:00 of the day. It must be selected before the marking,
    // which works on the selection.
    child->Plot->SelectInterval(46000 + 3 / 24.0, 46000 + 6 / 24.0);
    child->PlotMarkPartOfPlot();
    // Model indexes count from 0, so (3, 1) is the cell that cellArea(4, 2) looks at below.
    child->DataTable->selectionModel()->select(child->DataTable->Model().index(3, 1), QItemSelectionModel::Select);
    LetTheScreenSettleAndIdle();
    const QImage window = Screenshot(*child, QStringLiteral("plot_window_data_table.png"));

    TQyvTable &table = *child->DataTable;
    // The cells checked below are found from the marked rows, so the test stops here if nothing
    // was marked.
    ASSERT_GE(child->FirstMarkedRow, 1);
    const QPoint tableAt = table.viewport()->mapTo(child, QPoint(0, 0));
    // Row and Col count from 1. The cell is moved from the table's viewport into the window and
    // loses two pixels on each side, which keeps grid lines out of the count.
    const auto cellArea = [&](int Row, int Col) {
        return table.visualRect(table.Model().index(Row - 1, Col - 1)).translated(tableAt).adjusted(2, 2, -2, -2);
    };
    const auto headerArea = [&](int Col) {
        const QPoint at = table.horizontalHeader()->mapTo(child, QPoint(0, 0));
        return QRect(at.x() + table.horizontalHeader()->sectionViewportPosition(Col - 1), at.y(),
                     table.horizontalHeader()->sectionSize(Col - 1), table.horizontalHeader()->height());
    };
    // The marked rows in their colour, a selected marked cell too.
    const QRect marked = cellArea(child->FirstMarkedRow, 2);
    // The digits cover part of a cell, so more than half of it must have the colour: above 480
    // pixels for a cell of 60 by 16.
    EXPECT_GT(PixelsOfColour(window, marked, QColor(189, 189, 221)), marked.width() * marked.height() / 2);
    const QRect selected = cellArea(4, 2);
    EXPECT_GT(PixelsOfColour(window, selected, QColor(189, 189, 221)), selected.width() * selected.height() / 2);
    // The read-only series grey below the marking, the X column in its own colour.
    const QRect grey = cellArea(child->LastMarkedRow + 2, 3);
    // Two rows below the last marked one is clear of the marking. Column 1 is X, so the second
    // series stands in column 3.
    EXPECT_GT(PixelsOfColour(window, grey, QColor(0xC0, 0xC0, 0xC0)), grey.width() * grey.height() / 2);
    const QRect x = cellArea(child->LastMarkedRow + 2, 1);
    EXPECT_GT(PixelsOfColour(window, x, QColor(0xF0, 0xF0, 0xF0)), x.width() * x.height() / 2);
    // Each series' header text in its colour.
    for (const auto &[serie, col] : {std::pair{a, 2}, std::pair{b, 3}})
        EXPECT_GT(PixelsOfColour(window, headerArea(col), ToQColor(serie->GetColor())), 5)
            << serie->GetCaption().toStdString();
}

TEST_F(PlotWindowScreenTest, AnEventInThePlotAndABoldCommentAboveIt)
{
    Main->resize(1100, 800);
    Main->show();
    TPlotMDIChild *child = Main->CreateMDIChild();
    child->resize(700, 560);
    child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 2, 9));
    LetTheScreenSettleAndIdle();
    child->DoAutoZoom();
    // The runner answers a dialog in place of a person: it fills in the event's text and accepts.
    // It must be set before the click that opens the dialog.
    SetModalRunner([](QDialog &Dialog) {
        if (auto *event = dynamic_cast<TfrmAddEvent *>(&Dialog))
            event->GeteditEventText()->setText(QStringLiteral("Intubated"));
        return int(QDialog::Accepted);
    });
    Main->SetCurrentTool(ptEvents);
    const TRect r = child->Plot->GetPlotArea().GetBoundsRect();
    child->PlotEventToolClick((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    SetModalRunner(nullptr);
    // The comment editor opened, its text bold.
    QList<int> sizes = child->splitterEditor->sizes();
    // The plot gives up just what the editor gains, so the total stays the same and the splitter
    // has nothing to share out. From {1, 500, 1} the sizes become {80, 421, 1}.
    sizes[1] -= 80 - sizes[0];
    sizes[0] = 80;
    child->splitterEditor->setSizes(sizes);
    child->Editor->setHtml(QStringLiteral("<b>Shift report</b> and notes"));
    child->Plot->Invalidate();
    LetTheScreenSettleAndIdle();
    const QImage window = Screenshot(*child, QStringLiteral("plot_window_event_and_comment.png"));

    EXPECT_GT(child->Editor->height(), 60);
    EXPECT_LT(child->Editor->mapTo(child, QPoint(0, 0)).y(), child->Plot->mapTo(child, QPoint(0, 0)).y());
    // The event's marker stands in the event band above the plot area, in its series' colour
    // (its text is the plot's hint under the pointer).
    const TSerieObject *events = child->Plot->GetSeries().Get(1);
    // The click made a new series for the event, placed after Glucose at index 0.
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetCaption(), QStringLiteral("New Event Series"));
    // The band reaches from the plot's upper edge down to the top of the plot area, over the
    // area's full width.
    const QRect band(child->Plot->mapTo(child, QPoint(r.Left, 0)), QSize(r.Width(), r.Top));
    EXPECT_GT(PixelsOfColour(window, band, ToQColor(events->GetColor())), 3);
}

} // namespace
