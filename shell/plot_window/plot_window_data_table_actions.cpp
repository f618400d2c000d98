// The data table's selection, its pop-up actions (Insert, Copy, Delete, Details), its keys and
// its mouse.

#include "core/controls/qyv_table.h"
#include "core/format/float_format.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects_list.h"
#include "plot/table/series_table.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/edit_undo.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/plot_window/stored_plot_events.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMenu>

namespace {

// Redraw off for the lifetime of the object, as it was again afterwards.
class TDataTableRedrawPause
{
public:
    // The earlier state is read before redraw is switched off, so a pause inside another one
    // leaves redraw off when it ends.
    explicit TDataTableRedrawPause(TQyvTable &Table) : FTable(Table), FWas(Table.GetAllowRedraw())
    {
        FTable.SetAllowRedraw(false);
    }
    ~TDataTableRedrawPause() { FTable.SetAllowRedraw(FWas); }
    // A copy would restore the redraw state a second time, at the wrong moment.
    TDataTableRedrawPause(const TDataTableRedrawPause &) = delete;
    TDataTableRedrawPause &operator=(const TDataTableRedrawPause &) = delete;

private:
    TQyvTable &FTable;
    bool FWas;
};

} // namespace

// Turns the view's ranges into one Selection in grid numbers, which start at 1: view columns 0 to
// 2 in view row 4 become the region 1, 5, 3, 5. The actions call this first, since Selection is
// not kept in step with the view by itself.
void TPlotMDIChild::ReadDataTableSelection()
{
    Selection = {};
    std::vector<TGridRegion> regions;
    for (const QItemSelectionRange &range : DataTable->selectionModel()->selection())
        regions.push_back({range.left() + 1, range.top() + 1, range.right() + 1, range.bottom() + 1});
    const QModelIndex current = DataTable->currentIndex();
    if (regions.empty() && !current.isValid())
        return;
    // Without a valid current cell the index has row and column -1, so 0 and 0 are passed.
    Selection = MergeGridRegions(regions, current.column() + 1, current.row() + 1);
}

// Insert, Copy and Delete need one valid selection; Details works without any and only shows the
// series table's state.
void TPlotMDIChild::UpdateTableActions()
{
    ReadDataTableSelection();
    const bool valid = Selection.Exists && !Selection.Invalid;
    for (QAction *action : {actionTableInsert, actionTableCopy, actionTableDelete})
        action->setEnabled(valid);
    actionTableDetails->setChecked(SeriesTable1->GetDetails());
}

void TPlotMDIChild::actionTableInsertExecute()
{
    ReadDataTableSelection();
    if (!Selection.Exists || Selection.Invalid)
        return;
    {
        const TDataTableRedrawPause pause(*DataTable);
        // As many rows are inserted as are selected: grid rows 5 to 7 give InsertRow(4, 3). The
        // inner block ends the redraw pause before the viewport is updated.
        SeriesTable1->InsertRow(Selection.Y1 - 1, Selection.Y2 - Selection.Y1 + 1);
    }
    DataTable->viewport()->update();
}

// Works on Selection as last read, so the caller reads it first. The text has a caption line and
// then a line per selected row, with tabs between the fields.
QString TPlotMDIChild::DataTableSelectionText()
{
    TSeriesTable &series = *SeriesTable1;
    const FormatSettings &settings = series.GetFormatSettings();
    // An empty cell still gives a field, an empty one, so the later columns stay under their
    // captions.
    const auto cellText = [&series, &settings](int32_t Row, int32_t Column) {
        const void *value = series.GetCellValue(Row, Column);
        if (value == nullptr)
            return QString();
        switch (series.GetCellValueType(Row, Column)) {
        case pdtString:
            return *static_cast<const QString *>(value);
        case pdtDouble:
            return FloatToStr(*static_cast<const double *>(value), settings);
        case pdtNoData:
            break;
        }
        return QString();
    };
    const TGraphicalSelection &s = Selection;
    const auto line = [&](int32_t Row) {
        QStringList fields;
        // The X value leads each line even when X is not selected: grid columns 3 to 4 give the
        // series table's columns 0, 2 and 3. With X1 at 1 the loop below brings it in already.
        if (s.X1 > 1)
            fields << cellText(Row, 0);
        for (int32_t column = s.X1; column <= s.X2; ++column)
            fields << cellText(Row, column - 1);
        return fields.join(u'\t') + QStringLiteral("\r\n");
    };
    QString text = line(0);
    for (int32_t row = s.Y1; row <= s.Y2; ++row)
        text += line(row);
    return text;
}

void TPlotMDIChild::actionTableCopyExecute()
{
    ReadDataTableSelection();
    if (!Selection.Exists || Selection.Invalid)
        return;
    QApplication::clipboard()->setText(DataTableSelectionText());
}

void TPlotMDIChild::DataTableClipboardCopy() { actionTableCopyExecute(); }

// The order matters: note the stored events, delete within an undo group of its own, move on to
// the next group, and only then change the files. The group number is kept so that
// WriteBackTableDeletion can find the records.
void TPlotMDIChild::actionTableDeleteExecute()
{
    TUndoObjectsList &undo = FMain.DataRoad().UndoList();
    // Taken before anything is deleted, as the comparison afterwards needs the events that were
    // there.
    const std::vector<TStoredSeriesEvents> stored = StoredEventsOf(*Plot);
    int32_t deletionGroup = 0;
    {
        const TDataTableRedrawPause pause(*DataTable);
        InhibitIncreaseUndoGrupoNumber = true;
        // The deletion's records form a group of their own.
        undo.StartOwnGroup();
        deletionGroup = undo.GetCurrentGroupNumber();
        ReadDataTableSelection();
        if (Selection.Exists && !Selection.Invalid) {
            TSeriesTable &series = *SeriesTable1;
            const int32_t lastColumn = DataTable->Model().columnCount();
            // With all columns selected, X included, whole rows are deleted in one call; of 3
            // columns that is 1 to 3. Any narrower selection goes cell by cell from the bottom
            // right, so that a removal cannot shift cells still waiting.
            if (Selection.X1 <= 1 && Selection.X2 == lastColumn)
                series.DeleteRow(Selection.Y1 - 1, Selection.Y2 - 1);
            else
                for (int32_t row = Selection.Y2; row >= Selection.Y1; --row)
                    for (int32_t column = Selection.X2; column >= Selection.X1; --column)
                        series.DeleteCell(column - 1, row - 1);
            Plot->Invalidate();
        }
        InhibitIncreaseUndoGrupoNumber = false;
    }
    DataTable->viewport()->update();
    // Later edits must not join the deletion's group, or undoing them would undo the deletion too.
    undo.SetCurrentGroupNumber(undo.GetCurrentGroupNumber() + 1);
    WriteBackTableDeletion(stored, deletionGroup);
}

// Compares each series with its state before the deletion and writes the missing events out of its
// file. Series that lost none are passed over. The first failure is reported and ends the work.
void TPlotMDIChild::WriteBackTableDeletion(const std::vector<TStoredSeriesEvents> &Before, int32_t DeletionGroup)
{
    TUndoObjectsList &undo = FMain.DataRoad().UndoList();
    for (const TStoredSeriesEvents &series : Before) {
        const std::vector<TStoredEvent> gone = StoredEventsGone(series);
        if (gone.empty())
            continue;
        if (const auto failed = WriteStoredEventChange(*series.Series, gone, {})) {
            // What the file kept, the plot shows again.
            if (undo.GetLastGroupIndex() == DeletionGroup)
                UndoNewestGroup(FMain);
            ReportStoredEventFailure(*series.Series, *failed);
            return;
        }
        // Undone, the deletion puts the events back into their file too.
        for (int32_t i = undo.Count() - 1; i >= 0 && undo.Get(i)->GroupIndex == DeletionGroup; --i) {
            auto *removal = dynamic_cast<TUndoRemovePoint *>(undo.Get(i));
            // Passes over records of another kind, records already exchanged and those of other
            // series.
            if (!removal || dynamic_cast<TUndoRemoveStoredEvent *>(removal) || removal->GetSeries() != series.Series)
                continue;
            // The function holds the main form and not this window, so the record can remain in
            // the undo list after the window is closed.
            auto stored = std::make_unique<TUndoRemoveStoredEvent>(
                series.FileName, [&Main = FMain](const QString &File) { Main.DataRoad().ShowFileInEveryPlot(File); });
            stored->Caption = removal->Caption;
            stored->GroupIndex = removal->GroupIndex;
            stored->Size = removal->Size;
            stored->SetSeries(series.Series);
            // The points are copied because the old record owns its own and is about to be
            // replaced.
            for (const auto &point : removal->GetRemovedPoints()) {
                std::unique_ptr<TXYPoint> copy = point->Create(0, 0);
                copy->Assign(*point);
                stored->AddRemovedPoint(std::move(copy));
            }
            // Takes the old record's place, so the order and number of records stay the same and
            // the loop's index remains valid. The old record is not used after this.
            undo.Put(i, std::move(stored));
        }
    }
}

// The new state is also given to the data road as the choice for tables, and the check mark is
// then set from what that holds.
void TPlotMDIChild::actionTableDetailsExecute()
{
    {
        const TDataTableRedrawPause pause(*DataTable);
        SeriesTable1->SetDetails(!SeriesTable1->GetDetails());
    }
    FMain.DataRoad().ChooseDetailsInTable(SeriesTable1->GetDetails());
    actionTableDetails->setChecked(FMain.DataRoad().ShowDetailsInTable());
    DataTable->viewport()->update();
}

// Enter moves down one row in the same column. In the last row the current cell stays, but the key
// still counts as handled.
bool TPlotMDIChild::DataTableKeyDown(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    const QModelIndex current = DataTable->currentIndex();
    if (current.isValid() && current.row() + 1 < DataTable->Model().rowCount())
        DataTable->setCurrentIndex(DataTable->Model().index(current.row() + 1, current.column()));
    return true;
}

// A right press inside the selection keeps it, so the menu acts on all selected cells; on another
// cell it selects just that one, and outside the cells it changes nothing. Returning true keeps
// the table from changing the selection itself.
bool TPlotMDIChild::DataTableMouseDown(Qt::MouseButton Button, QPoint At)
{
    if (Button != Qt::RightButton)
        return false;
    const TQyvCell cell = DataTable->CalcRowColFromXY(At.x(), At.y());
    QItemSelectionModel &selection = *DataTable->selectionModel();
    TQyvTableModel &model = DataTable->Model();
    if (cell.Row >= 0 && cell.Col >= 0) {
        const QModelIndex index = model.index(cell.Row, cell.Col);
        if (!selection.isSelected(index))
            selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    DataTable->viewport()->update();
    UpdateTableActions();
    popupmenuTable->popup(DataTable->viewport()->mapToGlobal(At));
    return true;
}

// A click below the last row arrives as -1 and is ignored.
void TPlotMDIChild::DataTableRowHeaderRightClicked(int32_t ViewRow)
{
    if (ViewRow < 0 || DataTable->Model().columnCount() == 0)
        return;
    DataTable->DeselectAll();
    // Selects every column, X included, so Delete from this menu removes the whole row and not
    // single cells.
    DataTable->SelectCellRange({ViewRow, 0}, {ViewRow, DataTable->Model().columnCount() - 1});
    DataTable->viewport()->update();
    UpdateTableActions();
    popupmenuTable->popup(QCursor::pos());
}
