#pragma once

#include "core/controls/qyv_table.h"
#include "plot/table/series_table.h"
#include "plot_window_fixture.h"
#include "shell/main/data_road/data_road_part.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>

// A plot window with its data table opened, and helpers to read and drive the grid in grid
// numbering (row 0 and column 0 the headers).
class DataTableFixture : public PlotWindowFixture
{
protected:
    TPlotMDIChild *OpenTable(std::vector<std::unique_ptr<TSerie>> Series)
    {
        TPlotMDIChild *child = Window(std::move(Series));
        ShowTable(*child);
        return child;
    }
    // Opens the data table of a plot window.
    static void ShowTable(TPlotMDIChild &Child)
    {
        Child.splitterEditor->setSizes({1, 200, 220});
        QApplication::processEvents();
        Child.DataTableVisibilityMaybeChanged();
        QApplication::processEvents();
    }
    // A series through (x, y) for the given X values.
    static std::unique_ptr<TSerie> Through(const QString &Caption, const std::vector<double> &Xs)
    {
        std::vector<std::pair<double, double>> points;
        for (double x : Xs)
            points.emplace_back(x, x * 10);
        return MakeSerie(Caption, points);
    }
    static QModelIndex GridIndex(TPlotMDIChild &Child, int Row, int Col)
    {
        return Child.DataTable->Model().index(Row - 1, Col - 1);
    }
    // Opens the cell's editor, types Typed and presses Enter; answers whether the editor closed.
    static bool TypeIntoCell(TPlotMDIChild &Child, int Row, int Col, const QString &Typed)
    {
        TQyvTable &table = *Child.DataTable;
        table.setFocus();
        table.setCurrentIndex(GridIndex(Child, Row, Col));
        table.edit(GridIndex(Child, Row, Col));
        auto *editor = table.viewport()->findChild<QLineEdit *>();
        if (editor == nullptr)
            return false;
        editor->setText(Typed);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
        return !table.IsEditing();
    }
    static QString Text(TPlotMDIChild &Child, int Row, int Col) { return GridIndex(Child, Row, Col).data().toString(); }
    static QString Header(TPlotMDIChild &Child, int Col)
    {
        return Child.DataTable->Model().headerData(Col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // The grid's row limit, its header row included.
    static int RowLimit(TPlotMDIChild &Child) { return Child.DataTable->Model().rowCount() + 1; }
    static void SelectGrid(TPlotMDIChild &Child, int Col1, int Row1, int Col2, int Row2)
    {
        Child.DataTable->DeselectAll();
        Child.DataTable->SelectCellRange({Row1 - 1, Col1 - 1}, {Row2 - 1, Col2 - 1});
    }
    // The records of the newest undo group, oldest first.
    std::vector<TUndoObject *> NewestGroup() const
    {
        std::vector<TUndoObject *> group;
        TUndoObjectsList &undo = Main->DataRoad().UndoList();
        if (undo.Count() == 0)
            return group;
        const int32_t index = undo.Last()->GroupIndex;
        for (int32_t i = 0; i < undo.Count(); ++i)
            if (undo.Get(i)->GroupIndex == index)
                group.push_back(undo.Get(i));
        return group;
    }
    // Undoes the newest group, newest record first, as the main window's Undo does.
    void UndoNewestGroup()
    {
        std::vector<TUndoObject *> group = NewestGroup();
        for (auto at = group.rbegin(); at != group.rend(); ++at) {
            (*at)->Undo();
            Main->DataRoad().UndoList().Remove(*at).reset();
        }
    }
    static QStringList Captions(const std::vector<TUndoObject *> &Records)
    {
        QStringList captions;
        for (const TUndoObject *record : Records)
            captions << record->Caption;
        return captions;
    }
};
