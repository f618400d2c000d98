// The data table's grid: rows, columns, headers and colours, building in parts.

#include "core/datasets/qyv_data_set.h"
#include "core/series/qyv600_serie.h"
#include "data_table_fixture.h"
#include "platform/base/tcolor.h"
#include "shell/main/data_road/data_road_part.h"

#include <QScrollBar>

namespace {

// Checks the table's size, look and gradual building, from the static limit calculations up to an
// opened window. The series table supplies rows and columns, and the grid adds a header and spare
// empty rows around them. Opening, collapsing, switching details and scrolling each change the
// series table, and the tests read the grid afterwards to see that it followed.
TEST(DataTableLimitsTest, RowLimitsFollowTheSeriesTablesRows)
{
    // The row count includes the header. Up to one row means no data and a limit of 1; otherwise
    // five empty rows are added, so 2 gives 7 and 101 gives 106.
    const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 1}, {1, 1}, {2, 7}, {101, 106}};
    for (const auto &[rows, limit] : cases)
        EXPECT_EQ(TPlotMDIChild::DataTableRowLimit(rows), limit) << rows;
}

TEST(DataTableLimitsTest, TheBuildLimitFollowsTheTopRow)
{
    struct Case
    {
        int32_t ClientHeight, RowHeight, TopRow, Expected;
    };
    // The visible rows plus twice the top row are taken down to a multiple of 50, then 50 is
    // added. 400 / 21 is 19, so top row 15 gives 49 and a limit of 50, while 16 gives 51 and 100.
    const std::vector<Case> cases = {{400, 21, 0, 50}, {400, 21, 100, 250}, {400, 21, 15, 50}, {400, 21, 16, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(TPlotMDIChild::DataTableBuildUpToRowNo(c.ClientHeight, c.RowHeight, c.TopRow), c.Expected)
            << c.TopRow;
}

using DataTableGridTest = DataTableFixture;

TEST_F(DataTableGridTest, OneDataRowShowsFiveEmptyRowsBelowIt)
{
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(Through(QStringLiteral("Glucose"), {3}));
    TPlotMDIChild &child = *OpenTable(std::move(series));
    // GetNoOfRows includes the header row, unlike RowCount.
    EXPECT_EQ(child.SeriesTable1->GetNoOfRows(), 2);
    EXPECT_EQ(RowLimit(child), 7);
    EXPECT_EQ(Text(child, 1, 2), QStringLiteral("30.000"));
    EXPECT_EQ(Text(child, 2, 2), QString());
}

TEST_F(DataTableGridTest, ColumnsAreMadeWithTheSeriesAndTheHeadersFollowTheXFormat)
{
    std::vector<std::unique_ptr<TSerie>> series;
    // The X values 1, 2 and 2, 3 share X 2, so the table has three data rows; with the header and
    // five empty rows that makes the 4 + 5 checked below.
    series.push_back(Through(QStringLiteral("Glucose"), {1, 2}));
    series.push_back(Through(QStringLiteral("Lactate"), {2, 3}));
    TPlotMDIChild &child = *OpenTable(std::move(series));
    TQyvTable &table = *child.DataTable;
    ASSERT_EQ(table.Model().columnCount(), 3);
    // The vertical header plays the part of grid column 0, so model column 0 is the X column with
    // its greater width.
    EXPECT_EQ(table.verticalHeader()->width(), 37);
    EXPECT_EQ(table.columnWidth(0), 130);
    EXPECT_EQ(table.columnWidth(1), 100);
    EXPECT_EQ(table.columnWidth(2), 100);
    EXPECT_EQ(table.verticalHeader()->defaultSectionSize(), 21);
    EXPECT_EQ(Header(child, 1), QStringLiteral("Date-Time"));
    // GetCellCaption counts the series' own columns from 1.
    EXPECT_EQ(Header(child, 2), child.SeriesTable1->GetSeries()[0]->GetCellCaption(1));
    EXPECT_EQ(RowLimit(child), 4 + 5);

    const std::vector<std::pair<TSerieAxisCapabilities, QString>> formats = {{sacValue, "Value"},
                                                                             {sacOrdinal, "Ordinal Number"},
                                                                             {sacElapsedTime, "Elapsed Time"},
                                                                             {sac1900DateTime, "Date-Time"}};
    for (const auto &[format, caption] : formats) {
        // The handler reports through this reference, so it starts as false to show that the
        // handler sets it.
        bool allow = false;
        child.PlotXAxisFormatChanged(sac1900DateTime, format, allow);
        EXPECT_TRUE(allow);
        EXPECT_EQ(Header(child, 1), caption);
    }
}

TEST_F(DataTableGridTest, HeadersTakeTheSeriesColoursAndReadOnlySeriesAreGrey)
{
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(Through(QStringLiteral("Glucose"), {1, 2}));
    series.push_back(Through(QStringLiteral("Lactate"), {1, 2}));
    series.back()->GetDataSet()->SetIsReadOnly(true);
    TPlotMDIChild &child = *OpenTable(std::move(series));
    TQyvTableModel &model = child.DataTable->Model();
    const std::vector<TSerieObject *> &shown = child.SeriesTable1->GetSeries();
    // Grid column 2 belongs to the first series, hence col - 2 for the series and col - 1 for the
    // model.
    for (int col = 2; col <= 3; ++col)
        EXPECT_EQ(model.headerData(col - 1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                  ToQColor(shown[static_cast<size_t>(col - 2)]->GetColor()))
            << col;
    // Three backgrounds tell the cells apart: light grey for X, white for a writable series and
    // darker grey for a read-only one.
    EXPECT_EQ(GridIndex(child, 1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(GridIndex(child, 1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(GridIndex(child, 1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(model.flags(GridIndex(child, 1, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(GridIndex(child, 1, 3)) & Qt::ItemIsEditable);
    // The begin handler refuses by itself too and does not depend on the view honouring the flag.
    EXPECT_FALSE(child.DataTableBeginEdit(1, 3));
    EXPECT_TRUE(child.DataTableBeginEdit(1, 2));
}

TEST_F(DataTableGridTest, DetailsOnAddsTheSeriesColumnsAndIsKeptForNewWindows)
{
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(MakeSerie<TQyv600Serie>(QStringLiteral("Glucose"), {{1, 10}, {2, 20}}));
    TPlotMDIChild &child = *OpenTable(std::move(series));
    TSerieObject &shown = *child.SeriesTable1->GetSeries()[0];
    const int32_t plain = shown.GetNoOfColumnsForSeries(false);
    const int32_t detailed = shown.GetNoOfColumnsForSeries(true);
    // If details added no columns, the column counts below would prove nothing.
    ASSERT_GT(detailed, plain);
    ASSERT_FALSE(child.SeriesTable1->GetDetails());
    EXPECT_EQ(child.DataTable->Model().columnCount(), 1 + plain);

    child.actionTableDetails->trigger();
    // The setting is kept in the main window's data road, not in this plot window, so it outlives
    // the window.
    EXPECT_TRUE(Main->DataRoad().ShowDetailsInTable());
    EXPECT_TRUE(child.actionTableDetails->isChecked());
    EXPECT_EQ(child.DataTable->Model().columnCount(), 1 + detailed);
    // The series has several columns here: grid column 2 shows its caption 1, column 3 its caption
    // 2, and so on.
    for (int32_t col = 2; col <= 1 + detailed; ++col)
        EXPECT_EQ(Header(child, col), shown.GetCellCaption(col - 1)) << col;

    child.actionTableDetails->trigger();
    EXPECT_FALSE(Main->DataRoad().ShowDetailsInTable());
    EXPECT_EQ(child.DataTable->Model().columnCount(), 1 + plain);
}

TEST_F(DataTableGridTest, CollapsingTheTableEmptiesTheSeriesTable)
{
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(Through(QStringLiteral("Glucose"), {1, 2}));
    TPlotMDIChild &child = *OpenTable(std::move(series));
    ASSERT_TRUE(child.SeriesTable1->GetActive());
    ASSERT_TRUE(child.SeriesTable1->GetKeepUpdated());
    // The third pane holds the table; a size of 1 collapses it. The events are processed next so
    // that the new sizes are in place when visibility is checked.
    child.splitterEditor->setSizes({1, 420, 1});
    QApplication::processEvents();
    child.DataTableVisibilityMaybeChanged();
    EXPECT_FALSE(child.SeriesTable1->GetActive());
    EXPECT_FALSE(child.SeriesTable1->GetKeepUpdated());
    EXPECT_TRUE(child.SeriesTable1->GetSeries().empty());
    // Only the header row is left, and even the X column is gone.
    EXPECT_EQ(RowLimit(child), 1);
    EXPECT_EQ(child.DataTable->Model().columnCount(), 0);
}

TEST_F(DataTableGridTest, ScrollingRaisesTheBuildLimit)
{
    std::vector<double> xs;
    // Far more points than the first build limit of 50, so a partly built table can be told from a
    // complete one.
    for (int i = 1; i <= 400; ++i)
        xs.push_back(i);
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(Through(QStringLiteral("Glucose"), xs));
    TPlotMDIChild &child = *OpenTable(std::move(series));
    ASSERT_TRUE(child.SeriesTable1->GetBuildOnlyPartOfTable());
    EXPECT_EQ(child.SeriesTable1->GetBuildUpToRowNo(), 50);
    EXPECT_LT(child.SeriesTable1->RowCount(), 400);
    // Scroll value 40 puts grid row 41 at the top, the number used in the expected limit.
    child.DataTable->verticalScrollBar()->setValue(40);
    const int32_t visible = child.DataTable->viewport()->height() / 21;
    // With 10 visible rows, 10 + 82 = 92 goes down to 50 and the limit becomes 100. Since 82 alone
    // already reaches 50, the limit is at least 100 at any viewport height, which the row count
    // check relies on.
    EXPECT_EQ(child.SeriesTable1->GetBuildUpToRowNo(), ((visible + 2 * 41) / 50) * 50 + 50);
    EXPECT_GE(child.SeriesTable1->RowCount(), 100);
}

} // namespace
