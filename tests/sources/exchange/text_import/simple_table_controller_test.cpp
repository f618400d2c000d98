/*
 * Checks the table model that collects preview cells and shows them in a grid. SetCellValue takes
 * row and column numbers in which 0 means the header, and it enlarges an internal buffer ahead of
 * need; the Qt side sees just the used cells, counted from 0. Clearing resets the used size but
 * keeps the buffer, and the masks hide header texts without deleting them.
 */
#include "core/controls/qyv_table.h"
#include "sources/exchange/text_import/simple_table_controller.h"
#include "support/qstring_print.h"

#include <QHeaderView>
#include <gtest/gtest.h>

TEST(SimpleTableController, GrowsByAQuarterAndTenAndKeepsTheGridInStep)
{
    TSimpleTableController controller;
    EXPECT_EQ(controller.GetMaxRow(), -1);
    EXPECT_EQ(controller.GetMaxCol(), -1);
    int rowEvents = 0;
    int columnEvents = 0;
    controller.OnNoOfRowsChanged = [&](TSimpleTableController *) { ++rowEvents; };
    controller.OnNoOfColumnsChanged = [&](TSimpleTableController *) { ++columnEvents; };

    controller.SetCellValue(1, 1, "a");
    EXPECT_EQ(controller.GetInternalRowCount(), 11); // round(1 * 1.25 + 10)
    EXPECT_EQ(controller.GetInternalColCount(), 11);
    // Row 11 does not fit in 11 internal rows, which are numbered 0 to 10, so the rows grow;
    // column 2 fits and the columns stay.
    controller.SetCellValue(11, 2, "b");
    EXPECT_EQ(controller.GetInternalRowCount(), 24); // round(11 * 1.25 + 10) = round(23.75)
    EXPECT_EQ(controller.GetInternalColCount(), 11);
    controller.SetCellValue(5, 30, "c");
    EXPECT_EQ(controller.GetInternalColCount(), 48); // round(30 * 1.25 + 10) = round(47.5), halves to even
    EXPECT_EQ(controller.GetMaxRow(), 11);
    EXPECT_EQ(controller.GetMaxCol(), 30);
    // The events follow the highest used row and column, not the buffer. Columns went to 1, 2 and
    // 30, which makes three events although the buffer grew twice.
    EXPECT_EQ(rowEvents, 2);
    EXPECT_EQ(columnEvents, 3);
    // The header row and column are not cells of the grid.
    EXPECT_EQ(controller.rowCount(), 11);
    EXPECT_EQ(controller.columnCount(), 30);
    // Model indexes leave out the header, so (10, 1) is the cell written as (11, 2).
    EXPECT_EQ(controller.data(controller.index(10, 1), Qt::DisplayRole).toString(), "b");
    EXPECT_EQ(controller.GetCellData(5, 30), "c");
    // Row 12 and column 31 lie inside the buffer but beyond the used area, and read as empty.
    EXPECT_EQ(controller.GetCellData(12, 1), "");
    EXPECT_EQ(controller.GetCellData(1, 31), "");
}

TEST(SimpleTableController, CutsTextsAndClearsWithoutShrinking)
{
    TSimpleTableController controller;
    controller.SetCellValue(2, 3, QString(300, u'x'));
    EXPECT_EQ(controller.GetCellData(2, 3).size(), 254);
    controller.SetCellValue(2, 3, "short");
    EXPECT_EQ(controller.GetCellData(2, 3), "short");

    controller.Clear();
    // After a clear the maximum is 0, not the -1 of a new controller.
    EXPECT_EQ(controller.GetMaxRow(), 0);
    EXPECT_EQ(controller.GetMaxCol(), 0);
    // The buffer keeps its size from the write to row 2: round(2 * 1.25 + 10) = round(12.5), which
    // goes to the even 12.
    EXPECT_EQ(controller.GetInternalRowCount(), 12);
    EXPECT_EQ(controller.rowCount(), 0);
    EXPECT_EQ(controller.columnCount(), 0);
    EXPECT_EQ(controller.GetCellData(2, 3), "");
    controller.SetCellValue(1, 1, "again");
    EXPECT_EQ(controller.GetCellData(2, 3), "");
    EXPECT_EQ(controller.GetCellData(1, 1), "again");
}

TEST(SimpleTableController, HeadersComeFromRowAndColumnZeroUnlessMasked)
{
    // Declared before the controller, so the grid outlives the controller that refers to it.
    TQyvTable grid;
    TSimpleTableController controller;
    controller.SetQyvTable(&grid);
    controller.SetCellValue(0, 1, "Time");
    controller.SetCellValue(0, 2, "Series (Y-Value)");
    controller.SetCellValue(1, 0, "7");
    controller.SetCellValue(1, 1, "10:00");
    EXPECT_EQ(controller.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Series (Y-Value)");
    EXPECT_EQ(controller.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "7");
    EXPECT_EQ(grid.columnWidth(0), TSimpleTableController::FirstColumnWidth);
    EXPECT_EQ(grid.columnWidth(1), TSimpleTableController::ColumnWidth);
    EXPECT_EQ(grid.verticalHeader()->width(), TSimpleTableController::HeaderColumnWidth);

    // A mask affects one header: the text reads as empty and the grid's header is hidden, while
    // the other header and the cells stay. Removing the mask brings "Time" back, so the text was
    // kept.
    controller.SetMaskCaption(true);
    EXPECT_EQ(controller.GetCellData(0, 1), "");
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    EXPECT_FALSE(grid.verticalHeader()->isHidden());
    controller.SetMaskRowHeader(true);
    EXPECT_EQ(controller.GetCellData(1, 0), "");
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_EQ(controller.GetCellData(1, 1), "10:00");
    controller.SetMaskCaption(false);
    EXPECT_EQ(controller.GetCellData(0, 1), "Time");
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
}
