// Editing the data table's cells: in place, or through the occurrence editor for care events.

#include "care/category_series/category_series.h"
#include "care/dialogs/care_event_occurrence_editor.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "core/controls/qyv_table.h"
#include "core/datasets/point_whereabouts.h"
#include "core/format/float_format.h"
#include "core/series/yy_serie.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/dialogs/window_dialog.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>

namespace {

// The dialog's place at At, moved left and up as far as it must to stay on At's screen.
QPoint KeptOnScreen(QPoint At, QSize Size)
{
    const QScreen *screen = QGuiApplication::screenAt(At);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return At;
    const QRect available = screen->availableGeometry();
    return {std::max(available.left(), std::min(At.x(), available.right() + 1 - Size.width())),
            std::max(available.top(), std::min(At.y(), available.bottom() + 1 - Size.height()))};
}

} // namespace

bool TPlotMDIChild::DataTableBeginEdit(int32_t RowNum, int32_t ColNum)
{
    TSeriesTable &series = *SeriesTable1;
    if (ColNum > 1) {
        TSerieObject *serie = series.GetSeriesForColumn(ColNum - 1);
        if (serie == nullptr || serie->GetDataSet()->GetIsReadOnly())
            return false;
        if (dynamic_cast<TCategorySeries *>(serie)) {
            EditCareEventCell(RowNum, ColNum);
            return false;
        }
        return true;
    }
    // The X of a Y-versus-Y series is a value of its own, not a row's time.
    if (ColNum == 1)
        return dynamic_cast<const TYYSerie *>(series.GetSeriesForColumn(1)) == nullptr;
    return true;
}

namespace {

// Whether the table's cell at RowNum of Category is still the one that was edited: a row of time
// RowX (no row, when there was none) whose point is the one Where describes (no point, when there
// was none).
bool SameCareEventCell(const TSeriesTable &Table, int32_t RowNum, const TCategorySeries *Category,
                       std::optional<double> RowX, const std::optional<TPointWhereabouts> &Where)
{
    const std::vector<TSerieObject *> &shown = Table.GetSeries();
    if (std::find(shown.begin(), shown.end(), Category) == shown.end())
        return false;
    const TTableRow *row = Table.GetTableRow(RowNum);
    if (!row || !RowX)
        return !row && !RowX;
    if (row->XValue != *RowX)
        return false;
    const TSinglePoint *cell = row->FindPoint(Category);
    if (!Where)
        return cell == nullptr || cell->TheXYPoint == nullptr;
    return cell && cell->TheXYPoint && Where->FindIn(*Category->GetDataSet()) == cell->TheXYPoint;
}

} // namespace

bool TPlotMDIChild::EditCareEventCell(int32_t RowNum, int32_t ColNum)
{
    TSeriesTable &series = *SeriesTable1;
    auto *category = static_cast<TCategorySeries *>(series.GetSeriesForColumn(ColNum - 1));
    const TTableRow *row = series.GetTableRow(RowNum);
    const TSinglePoint *cell = row ? row->FindPoint(category) : nullptr;
    auto *occurrence = cell ? dynamic_cast<TCareEventOccurrencePoint *>(cell->TheXYPoint) : nullptr;
    // Another kind of point in a category series is edited in place no more than here.
    if (cell && occurrence == nullptr)
        return false;
    TWindowDialog<TfrmCareEventOccurrenceEditor> editor(new TfrmCareEventOccurrenceEditor(this));
    editor->SetPoint(occurrence);
    editor->SetSeries(category);
    editor->SetupDialog();
    editor->adjustSize();
    editor->move(KeptOnScreen(DataTable->mapToGlobal(QPoint(0, 0)), editor->size()));
    // The series may be read again while the editor waits: the cell is known by its row's time and
    // what its point was, and found again afterwards.
    const std::optional<double> rowX = row ? std::optional(row->XValue) : std::nullopt;
    const std::optional<TPointWhereabouts> where =
        occurrence ? std::optional(TPointWhereabouts::Of(*category->GetDataSet(), *occurrence)) : std::nullopt;
    // Rejected also when the window went while the editor was open: nothing is touched then.
    if (editor.Run() != QDialog::Accepted)
        return false;
    if (!SameCareEventCell(series, RowNum, category, rowX, where)) {
        UIServices().ShowMessage(tr("The care event is no longer where it was in the table: its series was read again "
                                    "while the editor was open. Nothing was changed."),
                                 mtWarning);
        return false;
    }
    const TCareEventOccurrencePoint *edited = editor->GetEditedPoint();
    if (edited == nullptr || !edited->GetSelectionIsValid())
        return false;
    series.SetCellValue(RowNum, ColNum - 1, EditedCellString, EditedCellDouble, edited);
    Plot->AutoZoom();
    Plot->Invalidate();
    return true;
}

bool TPlotMDIChild::DataTableEndEdit(int32_t RowNum, int32_t ColNum, const QString &Typed)
{
    TSeriesTable &series = *SeriesTable1;
    const int32_t column = ColNum - 1;
    if (!series.CheckCellValue(RowNum, column, Typed))
        return false;
    // A number cell takes only numbers; an empty text is the number 0.
    double number = 0;
    return column == 0 || series.GetCellValueType(RowNum, column) != pdtDouble || Typed.trimmed().isEmpty() ||
           TryStrToFloat(Typed.trimmed(), number, series.GetFormatSettings());
}

void TPlotMDIChild::DataTableDoneEdit(int32_t RowNum, int32_t ColNum)
{
    if (ColNum < 1)
        return;
    EditedCellString = EditedCellString.trimmed();
    SeriesTable1->SetCellValue(RowNum, ColNum - 1, EditedCellString, EditedCellDouble, nullptr);
    EditedCellString.clear();
    EditedCellDouble = 0;
    Plot->AutoZoom();
    Plot->Invalidate();
}
