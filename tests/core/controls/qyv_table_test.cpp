#include "core/controls/qyv_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Gives the hint "x" for the cell (1, 1), valid within that cell.
class HintedTable : public TQyvTable
{
protected:
    TCellHint GetCellHint(const QPoint &Pos) override
    {
        const TQyvCell cell = CalcRowColFromXY(Pos.x(), Pos.y());
        if (cell != TQyvCell{1, 1})
            return {};
        return {"x", visualRect(Model().index(1, 1))};
    }
};

void Prepare(TQyvTable &table, int rows = 20)
{
    table.SetGetCellData([](int Row, int Col) { return QString("%1:%2").arg(Row).arg(Col); });
    for (int col = 0; col < 5; ++col)
        table.AddColumn(QString("C%1").arg(col), 60);
    table.SetRowLimit(rows);
    table.resize(400, 300);
    table.show();
}

QPoint CellCentre(TQyvTable &table, int row, int col)
{
    return table.visualRect(table.Model().index(row, col)).center();
}

void Press(TQyvTable &table, const QPoint &at, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = table.viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
}

bool AskForHint(TQyvTable &table, const QPoint &at)
{
    QHelpEvent event(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
    QApplication::sendEvent(table.viewport(), &event);
    return QToolTip::isVisible();
}

bool WaitUntilHidden()
{
    QElapsedTimer waited;
    waited.start();
    while (QToolTip::isVisible() && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !QToolTip::isVisible();
}

TEST(QyvTable, CellsComeFromTheCallback)
{
    TQyvTable table;
    Prepare(table);
    EXPECT_EQ(table.Model().rowCount(), 20);
    EXPECT_EQ(table.Model().columnCount(), 5);
    EXPECT_EQ(table.Model().data(table.Model().index(3, 4), Qt::DisplayRole).toString(), "3:4");
    EXPECT_EQ(table.Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "C2");
    table.DeleteColumn(2);
    EXPECT_EQ(table.Model().columnCount(), 4);
    EXPECT_EQ(table.Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "C3");
    table.SetRowLimit(3);
    EXPECT_EQ(table.Model().rowCount(), 3);
}

TEST(QyvTable, BaseHookShowsNoHint)
{
    TQyvTable table;
    Prepare(table);
    table.SetShowHint(true);
    EXPECT_FALSE(AskForHint(table, CellCentre(table, 1, 1)));
}

TEST(QyvTable, DescendantHintShowsAtItsCellAndHidesOutsideItsRectangle)
{
    HintedTable table;
    Prepare(table);
    EXPECT_FALSE(AskForHint(table, CellCentre(table, 1, 1))) << "ShowHint is off";
    table.SetShowHint(true);
    ASSERT_TRUE(AskForHint(table, CellCentre(table, 1, 1)));
    EXPECT_EQ(QToolTip::text(), "x");

    const QPoint outside = CellCentre(table, 4, 3);
    QMouseEvent move(QEvent::MouseMove, outside, table.viewport()->mapToGlobal(outside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &move);
    EXPECT_TRUE(WaitUntilHidden());
    EXPECT_FALSE(AskForHint(table, outside));
}

TEST(QyvTable, SelListOfAShiftClickRange)
{
    TQyvTable table;
    Prepare(table);
    Press(table, CellCentre(table, 1, 1), Qt::NoModifier);
    Press(table, CellCentre(table, 2, 3), Qt::ShiftModifier);
    const std::vector<TQyvCell> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(table.SelList(), expected);

    table.DeselectAll();
    EXPECT_TRUE(table.SelList().empty());
    table.SelectCellRange({5, 4}, {4, 3});
    const std::vector<TQyvCell> range = {{4, 3}, {4, 4}, {5, 3}, {5, 4}};
    EXPECT_EQ(table.SelList(), range);
}

TEST(QyvTable, HiddenRowsAndColumnsAndTheCellUnderAPoint)
{
    TQyvTable table;
    Prepare(table);
    const QPoint cell = CellCentre(table, 2, 1);
    EXPECT_EQ(table.CalcRowColFromXY(cell.x(), cell.y()), (TQyvCell{2, 1}));
    EXPECT_EQ(table.CalcRowColFromXY(1000, 1000), (TQyvCell{-1, -1}));

    table.setRowHidden(1, true);
    table.setColumnHidden(0, true);
    EXPECT_EQ(table.CalcRowColFromXY(cell.x(), cell.y()), (TQyvCell{3, 2}));
    EXPECT_TRUE(table.isRowHidden(1));
    EXPECT_TRUE(table.isColumnHidden(0));
}

TEST(QyvTable, SuspendedRedrawPaintsNothing)
{
    TQyvTable table;
    Prepare(table);
    table.SetAllowRedraw(false);
    EXPECT_FALSE(table.updatesEnabled());
    table.SetAllowRedraw(true);
    EXPECT_TRUE(table.updatesEnabled());
}

TEST(QyvTable, AMillionRowsAskOnlyForVisibleCells)
{
    TQyvTable table;
    int asked = 0;
    int highestRow = 0;
    table.SetGetCellData([&](int Row, int) {
        ++asked;
        highestRow = std::max(highestRow, Row);
        return QString::number(Row);
    });
    for (int col = 0; col < 5; ++col)
        table.AddColumn("C", 60);
    table.SetRowLimit(1000000);
    table.resize(400, 300);
    table.show();
    table.grab();
    EXPECT_GT(asked, 0);
    EXPECT_LT(highestRow, 100);
    asked = 0;
    table.verticalScrollBar()->setValue(500000);
    table.grab();
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 1000);
}

} // namespace
