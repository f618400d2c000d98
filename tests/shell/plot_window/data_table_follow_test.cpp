// The data table follows the plot's track line and marked area; the plot follows the table's
// active row.

#include "data_table_fixture.h"
#include "platform/base/tcolor.h"

#include <QItemSelectionModel>
#include <QScrollBar>

namespace {

// Links the plot and its table in both directions: moving the track line or marking an interval
// scrolls the table, and a new active row moves the track line. The series has a point at each
// whole X from 1 to 200, so a row's grid number equals its X. The tests drive one side and read
// the other, and also check that a change does not echo back to where it began.
class DataTableFollowTest : public DataTableFixture
{
protected:
    // One series with a point at every X from 1 to 200.
    TPlotMDIChild &Long()
    {
        std::vector<double> xs;
        for (int i = 1; i <= 200; ++i)
            xs.push_back(i);
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(Through(QStringLiteral("Glucose"), xs));
        // The line tool is active from the start; with it a new active row would move the track
        // line, which makes the check against an echo meaningful.
        Main->SetCurrentTool(ptLine);
        return *OpenTable(std::move(series));
    }
};

TEST_F(DataTableFollowTest, TheTrackLinesRowStandsInTheMiddleWithoutATimeLineComingBack)
{
    TPlotMDIChild &child = Long();
    // A known position that must still be there after the table has moved its active row.
    child.Plot->FTimeTrackLinePos = -1;
    child.Plot->OnMoveTrackLine(child.Plot, 120, 0);
    EXPECT_EQ(child.DataTable->currentIndex().row() + 1, 120);
    const int visible = child.DataTable->viewport()->height() / 21;
    // The scroll value counts from 0, so adding 1 gives the top grid row. With 10 visible rows,
    // row 120 has (10 - 1) / 2 = 4 rows above it and the top row is 116.
    EXPECT_EQ(child.DataTable->verticalScrollBar()->value() + 1, 120 - (visible - 1) / 2);
    EXPECT_FALSE(child.SkipPlotTableSyncronization);
    EXPECT_EQ(child.Plot->FTimeTrackLinePos, -1);

    // Row 2 cannot stand in the middle, so scrolling stops at the top.
    child.Plot->OnMoveTrackLine(child.Plot, 2, 0);
    EXPECT_EQ(child.DataTable->verticalScrollBar()->value(), 0);
}

TEST_F(DataTableFollowTest, TheMarkedRowsFollowTheMarkedInterval)
{
    TPlotMDIChild &child = Long();
    struct Case
    {
        double First, Last;
        int32_t FirstRow, LastRow;
    };
    // Only rows whose X lies within the interval are marked: 10.2 to 19.8 gives rows 11 to 19, and
    // 199.5 to 250 ends at the last row, 200.
    const std::vector<Case> cases = {
        {10, 20, 10, 20}, {9.5, 20.5, 10, 20}, {10.2, 19.8, 11, 19}, {0.5, 3, 1, 3}, {199.5, 250, 200, 200}};
    for (const Case &c : cases) {
        child.Plot->SelectInterval(c.First, c.Last);
        child.PlotMarkPartOfPlot();
        EXPECT_EQ(child.FirstMarkedRow, c.FirstRow) << c.First;
        EXPECT_EQ(child.LastMarkedRow, c.LastRow) << c.Last;
        // One unmarked row stays visible above the marked ones, unless the top or the end of the
        // scroll range prevents it.
        EXPECT_EQ(child.DataTable->verticalScrollBar()->value() + 1,
                  std::min(std::max(c.FirstRow - 1, 1), child.DataTable->verticalScrollBar()->maximum() + 1))
            << c.First;
    }
    child.Plot->SelectInterval(10, 12);
    child.PlotMarkPartOfPlot();
    const QColor marked = GridIndex(child, 11, 2).data(Qt::BackgroundRole).value<QColor>();
    EXPECT_EQ(marked, QColor(189, 189, 221));
    // Selected cells need a text colour of their own; the ordinary text of a marked row stays
    // black.
    EXPECT_EQ(GridIndex(child, 11, 2).data(QyvSelectedTextRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(GridIndex(child, 11, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(GridIndex(child, 13, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

TEST_F(DataTableFollowTest, ANewActiveRowShowsTheTimeLineOnlyWithTheLineTool)
{
    TPlotMDIChild &child = Long();
    child.Plot->FTimeTrackLinePos = -1;
    // With the pointer tool a new active row must leave the line where it is.
    Main->SetCurrentTool(ptPointer);
    child.DataTable->setCurrentIndex(GridIndex(child, 20, 2));
    EXPECT_EQ(child.Plot->FTimeTrackLinePos, -1);
    Main->SetCurrentTool(ptLine);
    // The tolerance of half an X unit allows for the line standing on a whole pixel.
    child.DataTable->setCurrentIndex(GridIndex(child, 30, 2));
    // The track line stands on the pixel of the row's X.
    EXPECT_NEAR(child.Plot->FTimeTrackLinePos, 30, 0.5);
}

} // namespace
