// The data table's selection and its actions: Insert, Copy and Delete with their undo groups.

#include "core/datasets/qyv_data_set.h"
#include "data_table_fixture.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/plot_window/graphical_selection.h"

#include <QClipboard>
#include <QMenu>

namespace {

// Merges selected grid regions into one rectangle, then checks what the table's Insert, Copy and
// Delete do with such a rectangle. The fixture tests open a plot window with its table, select
// cells in grid numbering and call the window's handlers directly. Results are read from three
// places that must agree: the point counts of the series' data sets, the rows of the series table,
// and the newest undo group. Undoing that group has to bring the points back.
TEST(DataTableSelectionTest, RegionsMergeIntoOneRectangleOrAnInvalidSelection)
{
    struct Case
    {
        const char *Name;
        std::vector<TGridRegion> Regions;
        // When this is set, the Rectangle of the case is not compared, so the invalid cases leave
        // it empty.
        bool Invalid;
        TGridRegion Rectangle; // Left, Top, Right, Bottom
    };
    // Two regions merge only if they share one full side: columns 2 to 4 and column 5, both over
    // rows 3 to 5, give columns 2 to 5. Column 5 over rows 3 to 6 touches as well, but the union
    // would not be a rectangle, so it is invalid.
    const std::vector<Case> cases = {
        {"one region", {{2, 3, 4, 5}}, false, {2, 3, 4, 5}},
        {"widened to the right", {{2, 3, 4, 5}, {5, 3, 5, 5}}, false, {2, 3, 5, 5}},
        {"widened to the left", {{2, 3, 4, 5}, {1, 3, 1, 5}}, false, {1, 3, 4, 5}},
        {"lengthened below", {{2, 3, 4, 5}, {2, 6, 4, 7}}, false, {2, 3, 4, 7}},
        {"lengthened above", {{2, 3, 4, 5}, {2, 1, 4, 2}}, false, {2, 1, 4, 5}},
        {"disjoint", {{2, 3, 4, 5}, {7, 3, 7, 5}}, true, {}},
        {"other rows beside", {{2, 3, 4, 5}, {5, 3, 5, 6}}, true, {}},
        {"overlapping", {{2, 3, 4, 5}, {3, 4, 5, 6}}, true, {}},
    };
    for (const Case &c : cases) {
        // The active cell (9, 9) lies outside every region, so a result that fell back to it would
        // fail the comparisons.
        const TGraphicalSelection s = MergeGridRegions(c.Regions, 9, 9);
        // An invalid selection still exists; the two flags are independent.
        EXPECT_TRUE(s.Exists) << c.Name;
        EXPECT_EQ(s.Invalid, c.Invalid) << c.Name;
        if (!c.Invalid) {
            EXPECT_EQ(s.X1, c.Rectangle.Left) << c.Name;
            EXPECT_EQ(s.Y1, c.Rectangle.Top) << c.Name;
            EXPECT_EQ(s.X2, c.Rectangle.Right) << c.Name;
            EXPECT_EQ(s.Y2, c.Rectangle.Bottom) << c.Name;
        }
    }
    // Without regions the active cell, column 3 and row 7, becomes a selection of one cell.
    const TGraphicalSelection active = MergeGridRegions({}, 3, 7);
    EXPECT_FALSE(active.Invalid);
    EXPECT_EQ(std::vector<int32_t>({active.X1, active.Y1, active.X2, active.Y2}), std::vector<int32_t>({3, 7, 3, 7}));
}

class DataTableActionsTest : public DataTableFixture
{
protected:
    // Two series of five points at X 1 to 5 (y = 10 x), in one window with its table open.
    TPlotMDIChild &TwoSeries()
    {
        // Both series use the same X values, so they share five table rows: X in grid column 1,
        // Glucose in column 2 and Lactate in column 3.
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(Through(QStringLiteral("Glucose"), {1, 2, 3, 4, 5}));
        series.push_back(Through(QStringLiteral("Lactate"), {1, 2, 3, 4, 5}));
        return *OpenTable(std::move(series));
    }
    // Counts the points in the data set rather than the filled cells, so a deletion is checked
    // where the data lives. Series counts from 0 in the table's order.
    static int32_t PointCount(TPlotMDIChild &Child, size_t Series)
    {
        return Child.SeriesTable1->GetSeries()[Series]->GetDataSet()->Count();
    }
};

TEST_F(DataTableActionsTest, InsertCopyAndDeleteNeedOneRectangle)
{
    TPlotMDIChild &child = TwoSeries();
    SelectGrid(child, 2, 1, 2, 2);
    child.UpdateTableActions();
    for (QAction *action : {child.actionTableInsert, child.actionTableCopy, child.actionTableDelete})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    // SelectCellRange takes zero-based (row, column) pairs and adds to the selection: this is grid
    // column 3, rows 4 and 5, apart from column 2, rows 1 and 2.
    child.DataTable->SelectCellRange({3, 2}, {4, 2});
    child.UpdateTableActions();
    EXPECT_TRUE(child.Selection.Invalid);
    for (QAction *action : {child.actionTableInsert, child.actionTableCopy, child.actionTableDelete})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    const int32_t rows = child.SeriesTable1->RowCount();
    // Calling the handlers directly goes past the disabled actions, so they have to refuse an
    // invalid selection themselves.
    child.actionTableDeleteExecute();
    child.actionTableInsertExecute();
    EXPECT_EQ(child.SeriesTable1->RowCount(), rows);
    EXPECT_EQ(PointCount(child, 0), 5);
}

TEST_F(DataTableActionsTest, CopyWritesTheHeadersAndTheRowsWithTheirXText)
{
    TPlotMDIChild &child = TwoSeries();
    // Emptied first, so that text left by an earlier copy cannot satisfy the comparison.
    QApplication::clipboard()->clear();
    SelectGrid(child, 2, 1, 3, 3);
    child.actionTableCopyExecute();
    // The X column leads the copied text although only columns 2 and 3 are selected.
    QString expected = QStringLiteral("Date-Time\t%1\t%2\r\n").arg(Header(child, 2), Header(child, 3));
    // Both series have y = 10 x, so one argument fills both value columns: row 2 ends in 20 and
    // 20, without the three decimals that the cells show.
    for (int row = 1; row <= 3; ++row)
        expected += QStringLiteral("%1\t%2\t%2\r\n").arg(Text(child, row, 1)).arg(row * 10);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    // With the X column inside the selection it is still written once, not twice.
    SelectGrid(child, 1, 2, 2, 2);
    child.DataTableClipboardCopy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Date-Time\t%1\r\n%2\t20\r\n").arg(Header(child, 2), Text(child, 2, 1)));
}

TEST_F(DataTableActionsTest, DeletingWholeRowsIsOneGroupWithARecordPerSeries)
{
    TPlotMDIChild &child = TwoSeries();
    // Columns 1 to 3 over rows 1 to 5 cover the whole table, X cells included, which is why no row
    // remains.
    SelectGrid(child, 1, 1, 3, 5);
    child.actionTableDeleteExecute();
    EXPECT_EQ(PointCount(child, 0), 0);
    EXPECT_EQ(PointCount(child, 1), 0);
    EXPECT_EQ(child.SeriesTable1->RowCount(), 0);
    const std::vector<TUndoObject *> group = NewestGroup();
    ASSERT_EQ(Captions(group), QStringList({"Remove Points", "Remove Points"}));
    std::vector<const TSerieObject *> series;
    size_t copies = 0;
    for (TUndoObject *record : group) {
        auto *removal = dynamic_cast<TUndoRemovePoint *>(record);
        ASSERT_NE(removal, nullptr);
        series.push_back(removal->GetSeries());
        copies += removal->GetRemovedPoints().size();
    }
    EXPECT_NE(series[0], series[1]);
    // Five points from each of two series; the records keep copies, from which Undo restores the
    // points.
    EXPECT_EQ(copies, 10u);
    EXPECT_EQ(Records(QStringLiteral("Remove Points")).size(), 2u);

    UndoNewestGroup();
    EXPECT_EQ(PointCount(child, 0), 5);
    EXPECT_EQ(PointCount(child, 1), 5);
}

TEST_F(DataTableActionsTest, APartialDeletionRemovesOnlyItsCellsAsOneGroup)
{
    TPlotMDIChild &child = TwoSeries();
    // Rows 2 to 4 of both value columns: three of the five points go from each series, leaving
    // two.
    SelectGrid(child, 2, 2, 3, 4);
    child.actionTableDeleteExecute();
    EXPECT_EQ(PointCount(child, 0), 2);
    EXPECT_EQ(PointCount(child, 1), 2);
    // The rows stay: their X cells were not deleted.
    EXPECT_EQ(child.SeriesTable1->RowCount(), 5);
    const std::vector<TUndoObject *> group = NewestGroup();
    EXPECT_EQ(Captions(group), QStringList({"Remove Points", "Remove Points"}));
    EXPECT_EQ(Records(QStringLiteral("Remove Points")).size(), 2u);
    // The current number has moved past the group's, so the next record cannot join this deletion.
    const int32_t next = Main->DataRoad().UndoList().GetCurrentGroupNumber();
    EXPECT_GT(next, group.front()->GroupIndex);

    UndoNewestGroup();
    EXPECT_EQ(PointCount(child, 0), 5);
    EXPECT_EQ(PointCount(child, 1), 5);
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), 0);
}

TEST_F(DataTableActionsTest, ARowWithoutPointsGoesWithItsXCell)
{
    TPlotMDIChild &child = TwoSeries();
    // Empties row 2 of its two points but leaves its X cell, which sets up the row that the second
    // deletion takes away.
    SelectGrid(child, 2, 2, 3, 2);
    child.actionTableDeleteExecute();
    ASSERT_EQ(child.SeriesTable1->RowCount(), 5);
    const int32_t records = Main->DataRoad().UndoList().Count();
    SelectGrid(child, 1, 2, 1, 2);
    child.actionTableDeleteExecute();
    EXPECT_EQ(child.SeriesTable1->RowCount(), 4);
    // The row of X 3 has moved up from row 3 to row 2.
    EXPECT_EQ(Text(child, 2, 2), QStringLiteral("30.000"));
    // Nothing was removed: no record.
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), records);
}

TEST_F(DataTableActionsTest, ReadOnlyCellsAreNotDeleted)
{
    std::vector<std::unique_ptr<TSerie>> series;
    series.push_back(Through(QStringLiteral("Glucose"), {1, 2, 3}));
    series.push_back(Through(QStringLiteral("Lactate"), {1, 2, 3}));
    // Set before the table opens, so the table is built with the series already read-only.
    series.back()->GetDataSet()->SetIsReadOnly(true);
    TPlotMDIChild &child = *OpenTable(std::move(series));
    SelectGrid(child, 1, 1, 3, 3);
    child.actionTableDeleteExecute();
    EXPECT_EQ(PointCount(child, 0), 0);
    EXPECT_EQ(PointCount(child, 1), 3);
    // The X cells were selected too, but the Lactate points that remain still need their rows.
    EXPECT_EQ(child.SeriesTable1->RowCount(), 3);
    EXPECT_EQ(Captions(NewestGroup()), QStringList({"Remove Points"}));
}

TEST_F(DataTableActionsTest, InsertAddsEmptyRowsBeforeTheSelection)
{
    TPlotMDIChild &child = TwoSeries();
    const QString before = Text(child, 3, 1);
    // The height of the selection sets how many rows are inserted: rows 3 and 4 make two. Its
    // single column does not limit the shift, as the X text moves down too.
    SelectGrid(child, 2, 3, 2, 4);
    child.actionTableInsertExecute();
    EXPECT_EQ(child.SeriesTable1->RowCount(), 7);
    // Seven data rows and the header make 8, and five empty rows follow below.
    EXPECT_EQ(RowLimit(child), 8 + 5);
    EXPECT_EQ(Text(child, 3, 2), QString());
    EXPECT_EQ(Text(child, 4, 2), QString());
    EXPECT_EQ(Text(child, 5, 1), before);
    EXPECT_EQ(Text(child, 5, 2), QStringLiteral("30.000"));
}

TEST_F(DataTableActionsTest, ARightClickSelectsTheCellOutsideTheSelectionOrTheWholeRow)
{
    TPlotMDIChild &child = TwoSeries();
    SelectGrid(child, 2, 1, 3, 2);
    // Row 2, column 3 is one of the four selected cells, so the click must leave the selection as
    // it is.
    const QPoint inside = child.DataTable->visualRect(GridIndex(child, 2, 3)).center();
    EXPECT_TRUE(child.DataTableMouseDown(Qt::RightButton, inside));
    // The right click opens the popup menu; it is hidden before the next click is simulated.
    child.popupmenuTable->hide();
    EXPECT_EQ(child.DataTable->SelList().size(), 4u);
    const QPoint outside = child.DataTable->visualRect(GridIndex(child, 4, 2)).center();
    child.DataTableMouseDown(Qt::RightButton, outside);
    child.popupmenuTable->hide();
    // SelList counts from 0, so grid row 4, column 2 appears as {3, 1}.
    EXPECT_EQ(child.DataTable->SelList(), std::vector<TQyvCell>({{3, 1}}));
    EXPECT_EQ(child.DataTable->currentIndex(), GridIndex(child, 4, 2));

    // The row header passes a zero-based row: 2 is grid row 3.
    child.DataTableRowHeaderRightClicked(2);
    child.popupmenuTable->hide();
    EXPECT_EQ(child.DataTable->SelList(), std::vector<TQyvCell>({{2, 0}, {2, 1}, {2, 2}}));
    // Turns the table's zero-based cells into the window's Selection in grid numbering, hence
    // columns 1 to 3 and row 3.
    child.ReadDataTableSelection();
    EXPECT_EQ(std::vector<int32_t>({child.Selection.X1, child.Selection.X2, child.Selection.Y1}),
              std::vector<int32_t>({1, 3, 3}));
}

} // namespace
