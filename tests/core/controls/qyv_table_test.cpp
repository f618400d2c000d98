/*
 * Drives a table whose cell texts, attributes and edit decisions come from callbacks, so the table
 * asks for a cell when it needs it. Mouse, key and tooltip events are sent to the widgets
 * directly, and the outcome is read from the model, the selection, the scroll bar or the open
 * editor. Geometry matters throughout: the tests address cells by their on-screen position, so
 * rows and columns must be set up and the table shown before a point is computed.
 */
#include "core/controls/qyv_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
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
        // An empty hint for other cells means that no tooltip appears there.
        if (cell != TQyvCell{1, 1})
            return {};
        // The rectangle limits how long the hint stays: moving the mouse out of the cell takes it
        // down.
        return {"x", visualRect(Model().index(1, 1))};
    }
};

// Cell texts have the form "row:column", so a wrong index shows up in the text itself. Five
// columns of 60 take 300 of the 400 pixels, which keeps them in view without sideways scrolling.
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
        // The buttons argument is the state after the event, so the left button is held for the
        // press and no longer for the release.
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
}

// The answer is the global tooltip state, so a tooltip still showing from an earlier request would
// also count as true.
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
    // Qt hides a tooltip after a short delay by timer, so events must be processed while waiting.
    // The 3 second limit keeps a tooltip that stays up from hanging the test.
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
    // Later columns move down by one index and keep their captions, so index 2 now shows "C3".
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
    // An ASSERT, because the hiding checked below would pass without meaning if no hint had
    // appeared.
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
    // Cells are listed row by row with columns ascending, and the comparison depends on that
    // order.
    const std::vector<TQyvCell> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(table.SelList(), expected);

    table.DeselectAll();
    EXPECT_TRUE(table.SelList().empty());
    // The corners are given bottom right first; the range is still listed from its top left cell.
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
    // The point stays the same while the cells move. With row 1 hidden the third visible row is 3,
    // and with column 0 hidden the second visible column is 2.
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
    // Grabbing paints the table at once, so the callback has been asked by the time the counters
    // are read.
    table.grab();
    EXPECT_GT(asked, 0);
    // Few rows fit into 300 pixels, so a high row number would mean the table had walked through
    // rows out of view.
    EXPECT_LT(highestRow, 100);
    // Just the count starts again. After the jump the visible row numbers are large anyway, so the
    // number of questions is what shows that no rows in between were read.
    asked = 0;
    table.verticalScrollBar()->setValue(500000);
    table.grab();
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 1000);
}

// A table of two columns whose column 1 is read-only and whose editor takes only "ok…" texts.
struct TEditRoadTable
{
    TEditRoadTable()
    {
        // Four rows give each rule a row to act on: row 2 has the colours, row 3 refuses editing.
        Prepare(Table, 4);
        Table.SetEditingColor(QColor(0xFF, 0xFF, 0xD2));
        Table.SetGetCellAttributes([](int Row, int Col, TQyvCellAttributes &Attributes) {
            Attributes.ReadOnly = Col == 1;
            Attributes.MaxLength = 5;
            // Row -1 stands for the header, so this colour comes back as the header's foreground.
            if (Row == -1)
                Attributes.Text = QColor(Qt::red);
            if (Row == 2) {
                Attributes.Background = QColor(Qt::blue);
                Attributes.SelectedText = QColor(Qt::white);
            }
        });
        TQyvCellEditing editing;
        // This refusal comes on top of ReadOnly: row 3 is turned down when editing begins, column
        // 1 by its attributes.
        editing.BeginEdit = [](int Row, int) { return Row != 3; };
        editing.EditText = [](int Row, int Col) { return QString("e%1%2").arg(Row).arg(Col); };
        editing.EndEdit = [](int, int, const QString &Text) { return Text.startsWith("ok"); };
        // The callback holds this object's address, so a copied or moved TEditRoadTable would
        // still report to the old one.
        editing.DoneEdit = [this](int Row, int Col, const QString &Text) { Done.push_back({Row, Col, Text}); };
        Table.SetCellEditing(std::move(editing));
    }
    // Returns the line edit that the table opened inside its viewport, or null if editing was
    // refused.
    QLineEdit *Edit(int Row, int Col)
    {
        Table.setCurrentIndex(Table.Model().index(Row, Col));
        Table.edit(Table.Model().index(Row, Col));
        return Table.viewport()->findChild<QLineEdit *>();
    }
    void PressEnter(QLineEdit &Editor)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&Editor, &press);
        // Qt's own delegates commit after Enter through a queued call, so pending events must run
        // before the result is checked.
        QApplication::processEvents();
    }
    struct TDone
    {
        int Row, Col;
        QString Text;
    };
    TQyvTable Table;
    std::vector<TDone> Done;
};

TEST(QyvTable, AttributesGiveColoursAndEditability)
{
    TEditRoadTable road;
    TQyvTableModel &model = road.Table.Model();
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(model.index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.index(2, 0).data(QyvSelectedTextRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    model.SetColumnCaption(0, "X");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("X"));
}

TEST(QyvTable, TheEditRoadChecksAndStoresTheTypedText)
{
    TEditRoadTable road;
    EXPECT_EQ(road.Edit(3, 0), nullptr);
    QLineEdit *editor = road.Edit(1, 0);
    ASSERT_NE(editor, nullptr);
    // The editor starts with the text from EditText, not with the displayed "1:0".
    EXPECT_EQ(editor->text(), QString("e10"));
    EXPECT_EQ(editor->maxLength(), 5);
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xD2));
    editor->setText("bad");
    road.PressEnter(*editor);
    // EndEdit refused "bad", so the editor stays open and DoneEdit is not called. The same editor
    // pointer can therefore be used for the second try.
    EXPECT_TRUE(road.Table.IsEditing());
    EXPECT_TRUE(road.Done.empty());
    editor->setText("ok1");
    road.PressEnter(*editor);
    EXPECT_FALSE(road.Table.IsEditing());
    ASSERT_EQ(road.Done.size(), 1u);
    EXPECT_EQ(road.Done[0].Row, 1);
    EXPECT_EQ(road.Done[0].Text, QString("ok1"));
}

} // namespace

// Rows that come and go at the end keep the person's place; a place kept before the rows changed
// comes back, and one at the end follows the end.
TEST(QyvTable, APlaceInTheTableOutlastsRowsComingAndGoing)
{
    TQyvTable table;
    Prepare(table, 100);
    Press(table, CellCentre(table, 0, 1), Qt::NoModifier);
    // From row 0, 49 steps down reach row 49, and Shift+Right then extends the selection from
    // column 1 to column 2.
    for (int i = 0; i < 49; ++i)
        QTest::keyClick(&table, Qt::Key_Down);
    QTest::keyClick(&table, Qt::Key_Right, Qt::ShiftModifier);
    const QScrollBar &bar = *table.verticalScrollBar();
    const int top = bar.value();
    // Without scrolling, the later checks that the top row stays put would hold trivially.
    ASSERT_GT(top, 0);
    const std::vector<TQyvCell> selected = {{49, 1}, {49, 2}};
    ASSERT_EQ(table.SelList(), selected);

    // First three rows are added, then thirteen are removed. Row 49 exists in both cases, so
    // selection, current cell and scroll position have no reason to move.
    for (const int rows : {103, 90}) {
        SCOPED_TRACE(rows);
        table.SetRowLimit(rows);
        EXPECT_EQ(table.currentIndex().row(), 49);
        EXPECT_EQ(table.SelList(), selected);
        EXPECT_EQ(bar.value(), top);
    }

    // A place kept across a change that lost it.
    const TQyvTable::TView place = table.KeptView();
    EXPECT_FALSE(place.AtEnd);
    // Selection and scroll position are lost on purpose, so that what is found afterwards must
    // come from RestoreView.
    table.DeselectAll();
    table.verticalScrollBar()->setValue(0);
    table.RestoreView(place);
    EXPECT_EQ(table.SelList(), selected);
    EXPECT_EQ(table.currentIndex().row(), 49);
    EXPECT_EQ(bar.value(), top);

    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    const TQyvTable::TView atEnd = table.KeptView();
    ASSERT_TRUE(atEnd.AtEnd);
    // The table grows from 90 to 120 rows. A view kept at the end must go to the new last rows,
    // not back to its stored Top.
    table.SetRowLimit(120);
    table.RestoreView(atEnd);
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_GT(bar.value(), atEnd.Top);
}
