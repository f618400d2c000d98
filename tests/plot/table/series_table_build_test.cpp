#include "series_table_test_support.h"

#include <QString>

TEST_F(SeriesTableTest, BuildMergesPointsWithinTheToleranceOfTheRowsFirstX)
{
    struct Case
    {
        const char *Name;
        TSerieAxisCapabilities Format;
        std::vector<std::vector<std::pair<double, double>>> Series;
        // The number of cells of each row.
        std::vector<int32_t> Cells;
    };
    const std::vector<Case> cases = {
        {"0.4 s apart share a row", sac1900DateTime, {{{Day, 1}}, {{Day + 0.4 * Second, 2}}}, {2}},
        {"0.6 s apart do not", sac1900DateTime, {{{Day, 1}}, {{Day + 0.6 * Second, 2}}}, {1, 1}},
        {"values 1 and 1.0000001", sacValue, {{{1.0, 1}}, {{1.0000001, 2}}}, {1, 1}},
        {"one series 0.3 s apart", sac1900DateTime, {{{Day, 1}, {Day + 0.3 * Second, 2}}}, {1, 1}},
        {"within 0.5 s of the first X, not the last",
         sac1900DateTime,
         {{{Day, 1}}, {{Day + 0.4 * Second, 2}}, {{Day + 0.8 * Second, 3}}},
         {2, 1}},
        {"elapsed time has the tolerance", sacElapsedTime, {{{1.0, 1}}, {{1.0 + 0.4 * Second, 2}}}, {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Table.ClearAllSeries();
        Series.clear();
        for (size_t i = 0; i < c.Series.size(); ++i)
            AddSerie(QString::number(i), c.Series[i], c.Format);
        Table.Update();
        ASSERT_EQ(Table.RowCount(), static_cast<int32_t>(c.Cells.size()));
        EXPECT_EQ(Table.GetNoOfRows(), Table.RowCount() + 1);
        for (size_t row = 0; row < c.Cells.size(); ++row)
            EXPECT_EQ(Table.GetTableRow(static_cast<int32_t>(row + 1))->Count(), c.Cells[row]) << row;
        EXPECT_TRUE(Table.GetEntireTableInMemory());
    }
}

TEST_F(SeriesTableTest, ColumnsFollowTheSeriesAndRemovingOneRenumbersTheRest)
{
    std::vector<std::tuple<TSerieObject *, int32_t, int32_t>> removed;
    Table.OnSerieRemoved = [&](TObject *, TSerieObject *S, int32_t First, int32_t Last) {
        removed.emplace_back(S, First, Last);
    };
    TSerie &a = AddSerie("A", {{1, 10}, {2, 20}});
    TSerie &b = AddSerie("B", {{2, 200}, {3, 300}});
    Table.Update();
    ASSERT_EQ(Table.GetNoOfColumns(), 3);
    EXPECT_EQ(Table.GetSeriesForColumn(0), nullptr);
    EXPECT_EQ(Table.GetSeriesForColumn(1), &a);
    EXPECT_EQ(Table.GetSeriesForColumn(2), &b);
    EXPECT_EQ(Table.GetSeriesForColumn(3), nullptr);
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Table.GetXColumnCaption(), "Value");

    Table.RemoveSeriesFromStructure(&a);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], std::make_tuple(static_cast<TSerieObject *>(&a), 1, 1));
    // The row that held only A's cell goes; B keeps its cells and moves to column 1.
    EXPECT_EQ(RowXs(), (std::vector<double>{2, 3}));
    EXPECT_EQ(Table.GetNoOfRows(), 3);
    EXPECT_EQ(Table.GetSeriesForColumn(1), &b);
    EXPECT_EQ(Table.GetColumns()[1].ColumnNo, 1);
    EXPECT_EQ(Table.GetTableRow(1)->FindPoint(&a), nullptr);
    EXPECT_NE(Table.GetTableRow(1)->FindPoint(&b), nullptr);
}

TEST_F(SeriesTableTest, PartialBuildStopsAfterTheRowsAskedForAndGrowsOnRequest)
{
    Table.SetBuildOnlyPartOfTable(true);
    Table.SetBuildUpToRowNo(2);
    AddSerie("A", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    Table.Update();
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(Table.GetEntireTableInMemory());
    Table.SetBuildUpToRowNo(10);
    EXPECT_EQ(Table.RowCount(), 5);
    EXPECT_TRUE(Table.GetEntireTableInMemory());
}

TEST_F(SeriesTableTest, UpdateKeepsInsertedEmptyRowsInXOrder)
{
    AddSerie("A", {{1, 1}, {3, 3}});
    Table.Update();
    Table.InsertRow(1, 1);
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2, 3}));
    // An empty row at the X of a point gives way to the row with the cell.
    Table.InsertRow(3, 1);
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2, 3, 4}));
    Series[0]->GetDataSet()->AddPoint(std::make_unique<TXYPoint>(4, 4));
    Table.Update();
    EXPECT_EQ(RowXs(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Table.GetTableRow(2)->Count(), 0);
    EXPECT_EQ(Table.GetTableRow(4)->Count(), 1);
}

TEST_F(SeriesTableTest, InactiveTableHoldsNoRows)
{
    AddSerie("A", {{1, 1}, {3, 3}});
    Table.Update();
    Table.SetActive(false);
    EXPECT_EQ(Table.RowCount(), 0);
    EXPECT_EQ(Table.GetNoOfRows(), 1);
    Table.SetActive(true);
    EXPECT_EQ(Table.RowCount(), 2);
}

TEST_F(SeriesTableTest, GetRowFromXValueSearchesAndMayAnswerANeighbour)
{
    AddSerie("A", {{10, 1}, {20, 2}, {30, 3}, {40, 4}});
    Table.Update();
    struct Case
    {
        double X;
        int32_t Row;
    };
    // Worked by hand from the probe Round((x - X[lo]) / (X[hi] - X[lo]) * (hi - lo) + lo).
    const std::vector<Case> cases = {
        {0, 1},  // probe -1, below the range
        {5, 1},  // probe -0.5 rounds to 0; 5 < 10 closes the range on probe 0
        {10, 1}, // first row
        {40, 4}, // last row
        {50, 5}, // probe 4, above the range: hi + 2
        {20, 2}, // exact
        {25, 3}, // probe 1.5 -> 2 (30); then [0, 1] probes 1.5 -> 2 > hi: hi + 2
        {12, 2}, // probe 0.2 -> 0 (10); then [1, 3] probes 0.2 -> 0 < lo: lo + 1
        {38, 4}, // probe 2.8 -> 3 (40); then [0, 2] probes 2.8 -> 3 > hi: hi + 2
    };
    for (const Case &c : cases)
        EXPECT_EQ(Table.GetRowFromXValue(c.X), c.Row) << c.X;

    Table.ClearAllSeries();
    Table.Update();
    EXPECT_EQ(Table.GetRowFromXValue(7), 1);
}

TEST_F(SeriesTableTest, VisitedRowsAreTheRowsAnUpdateStoresWithTheSameCellValues)
{
    TSerie &a = AddSerie("A", {{1, 10}, {2, 20}, {4, 40}});
    AddSerie("B", {{2, 200}, {3, 300}});
    Table.SetInterpolate(true);
    Table.Update();
    std::vector<std::vector<double>> visited;
    Table.VisitRows([&](double X, std::span<const TSinglePoint> Cells) {
        std::vector<double> row{X};
        for (int32_t column = 1; column < Table.GetNoOfColumns(); ++column) {
            const void *value = Table.CellValueOf(X, Cells, column);
            row.push_back(value ? Table.GetCurrentDouble() : -1);
        }
        visited.push_back(row);
    });
    std::vector<std::vector<double>> stored;
    for (int32_t row = 1; row <= Table.RowCount(); ++row) {
        std::vector<double> values{Table.GetTableRow(row)->XValue};
        for (int32_t column = 1; column < Table.GetNoOfColumns(); ++column)
            values.push_back(Table.GetCellValue(row, column) ? Table.GetCurrentDouble() : -1);
        stored.push_back(values);
    }
    EXPECT_EQ(visited, stored);
    // A at 3 lies between its points 20 and 40; B has no point before 2.
    EXPECT_EQ(visited, (std::vector<std::vector<double>>{{1, 10, -1}, {2, 20, 200}, {3, 30, 300}, {4, 40, -1}}));
    EXPECT_NE(Table.GetTableRow(1)->FindPoint(&a), nullptr);

    // Whatever part of the table is kept, every row is visited.
    Table.SetBuildOnlyPartOfTable(true);
    Table.SetBuildUpToRowNo(0);
    Table.Update();
    EXPECT_EQ(Table.RowCount(), 1);
    size_t rows = 0;
    Table.VisitRows([&rows](double, std::span<const TSinglePoint>) { ++rows; });
    EXPECT_EQ(rows, 4u);
}
