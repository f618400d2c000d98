// The data table under the plot: its wiring, opening and closing, building in parts, the series
// table's events and what each cell shows.

#include "core/axis/axis.h"
#include "core/controls/qyv_table.h"
#include "core/format/float_format.h"
#include "core/series/serie_object.h"
#include "platform/base/tcolor.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/series_motor.h"
#include "plot/table/series_table.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int32_t DataTableRowHeaderWidth = 37;
constexpr int32_t DataTableXColumnWidth = 130;
constexpr int32_t DataTableSeriesColumnWidth = 100;
constexpr int32_t DataTableXTextLength = 50;
constexpr int32_t DataTableSeriesTextLength = 255;
constexpr TColor DataTableXColumnColor = 0x00F0F0F0;
constexpr TColor DataTableReadOnlyColor = 0x00C0C0C0;
constexpr TColor DataTableEditingColor = 0x00D2FFFF;
constexpr TColor DataTableMarkedColor = 0x00DDBDBD;

// The table follows the cells of the series table; the grid's row is the view's + 1.
int32_t GridRowOf(int ViewRow) { return ViewRow + 1; }
// Grid column 1 is the series table's column 0, the X column. Code that takes grid numbers
// therefore subtracts one from the column before asking the series table, but passes the row
// unchanged, as the series table's row 0 holds the captions.
int32_t GridColOf(int ViewCol) { return ViewCol + 1; }

// The grid's keys and mouse presses, for the window's handlers.
class TDataTableInputFilter : public QObject
{
public:
    // The table is the parent, so the filter is deleted with it and needs no other owner.
    TDataTableInputFilter(TPlotMDIChild &Window, TQyvTable &Table)
        : QObject(&Table), FWindow(Window), FTable(Table), FViewport(Table.viewport())
    {
        Table.installEventFilter(this);
        Table.viewport()->installEventFilter(this);
    }

protected:
    // The window's handlers return true when they have dealt with the event, which keeps it from
    // the table; false lets the table handle it as usual.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // While a cell is edited, its editor has the keys.
        if (Watched == &FTable && Event->type() == QEvent::KeyPress)
            return FWindow.DataTableKeyDown(static_cast<QKeyEvent *>(Event)->key());
        // In a Qt item view the mouse presses on cells arrive at the viewport, not at the table,
        // hence the second installed filter.
        if (Watched == FViewport && Event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(Event);
            return FWindow.DataTableMouseDown(mouse->button(), mouse->position().toPoint());
        }
        return false;
    }

private:
    TPlotMDIChild &FWindow;
    TQyvTable &FTable;
    // Kept: the filter may still see events while the table is being destroyed.
    QWidget *FViewport;
};

} // namespace

// Counts the caption row too. Up to one row means no data and gives 1; otherwise five spare rows
// follow the data, so 10 rows give 15.
int32_t TPlotMDIChild::DataTableRowLimit(int32_t SeriesTableRows)
{
    return SeriesTableRows <= 1 ? 1 : SeriesTableRows + 5;
}

// Goes up in steps of 50, so short scrolls mostly leave the limit alone. A height of 400 with rows
// of 20 shows 20 rows; at top row 100 that is (20 + 200) / 50 = 4, so the limit is 4 * 50 + 50 =
// 250. The result always lies above visible + 2 * TopRow.
int32_t TPlotMDIChild::DataTableBuildUpToRowNo(int32_t ClientHeight, int32_t RowHeight, int32_t TopRow)
{
    // A row height of zero counts as no visible rows, which avoids dividing by it.
    const int32_t visible = RowHeight > 0 ? ClientHeight / RowHeight : 0;
    return ((visible + 2 * TopRow) / 50) * 50 + 50;
}

// Joins three parties: the view asks this window for its cells, the series table reports its
// changes here, and the plot shares the edit handler with the series table. ReleaseDataTable
// undoes the callbacks, so a callback added here needs its counterpart there.
void TPlotMDIChild::WireDataTable()
{
    TQyvTable &table = *DataTable;
    table.SetEditingColor(ToQColor(DataTableEditingColor));
    table.verticalHeader()->setFixedWidth(DataTableRowHeaderWidth);
    table.verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long series caption keeps its start.
    table.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table.horizontalHeader()->setTextElideMode(Qt::ElideRight);
    table.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // The view counts from 0 and the window's methods from 1, so the callbacks convert at this
    // border and nowhere deeper.
    table.SetGetCellData([this](int Row, int Col) {
        QString text;
        DataTableGetCellData(GridRowOf(Row), GridColOf(Col), text, dtpPaint);
        return text;
    });
    table.SetGetCellAttributes([this](int Row, int Col, TQyvCellAttributes &Attributes) {
        DataTableGetCellAttributes(GridRowOf(Row), GridColOf(Col), Attributes);
    });
    // While a cell is edited its value lives in EditedCellString or EditedCellDouble: EditText
    // fills them from the series table, and DoneEdit overwrites them with what was typed.
    TQyvCellEditing editing;
    editing.BeginEdit = [this](int Row, int Col) { return DataTableBeginEdit(GridRowOf(Row), GridColOf(Col)); };
    editing.EditText = [this](int Row, int Col) {
        QString text;
        DataTableGetCellData(GridRowOf(Row), GridColOf(Col), text, dtpEdit);
        return text;
    };
    editing.EndEdit = [this](int Row, int Col, const QString &Typed) {
        return DataTableEndEdit(GridRowOf(Row), GridColOf(Col), Typed);
    };
    // The typed text must be stored with dtpSave before DataTableDoneEdit runs. The copy is needed
    // because DataTableGetCellData takes its text by a reference that is not const.
    editing.DoneEdit = [this](int Row, int Col, const QString &Typed) {
        QString text = Typed;
        DataTableGetCellData(GridRowOf(Row), GridColOf(Col), text, dtpSave);
        DataTableDoneEdit(GridRowOf(Row), GridColOf(Col));
    };
    table.SetCellEditing(std::move(editing));
    // The bar's value is taken as the number of the top row, which holds only while the table
    // scrolls by rows and not by pixels.
    QObject::connect(table.verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this](int Top) { DataTableTopLeftCellChanging(GridRowOf(Top)); });
    QObject::connect(table.selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &Current) {
                         if (Current.isValid())
                             DataTableActiveCellChanged(GridRowOf(Current.row()), GridColOf(Current.column()));
                     });
    QObject::connect(table.selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this] { UpdateTableActions(); });
    // Dragging the splitter can open or close the table, and it changes how many rows fit, so the
    // build limit is worked out anew.
    QObject::connect(splitterEditor, &QSplitter::splitterMoved, this, [this] {
        DataTableVisibilityMaybeChanged();
        SetDataTableBuildLimit();
    });
    // The cells' menu is opened by DataTableMouseDown on the press itself; a context menu event
    // from the table would be a second way in.
    table.setContextMenuPolicy(Qt::NoContextMenu);
    new TDataTableInputFilter(*this, table);
    table.verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table.verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        DataTableRowHeaderRightClicked(DataTable->verticalHeader()->logicalIndexAt(At));
    });
    popupmenuTable = new QMenu(this);
    popupmenuTable->setObjectName(QStringLiteral("popupmenuTable"));
    popupmenuTable->addActions({actionTableInsert, actionTableCopy, actionTableDelete, actionTableDetails});
    QObject::connect(popupmenuTable, &QMenu::aboutToShow, this, [this] { UpdateTableActions(); });
    QObject::connect(actionTableInsert, &QAction::triggered, this, [this] { actionTableInsertExecute(); });
    QObject::connect(actionTableCopy, &QAction::triggered, this, [this] { DataTableClipboardCopy(); });
    QObject::connect(actionTableDelete, &QAction::triggered, this, [this] { actionTableDeleteExecute(); });
    QObject::connect(actionTableDetails, &QAction::triggered, this, [this] { actionTableDetailsExecute(); });

    TSeriesTable &series = *SeriesTable1;
    series.SetDecimalDelimiter(QLatin1Char(','));
    series.SetDelimiter(QLatin1Char(','));
    series.SetEmptyCellsIndicator(QStringLiteral("0"));
    series.SetIndicateEmptyCells(false);
    series.SetInterpolate(false);
    // Stays off until DataTableVisibilityMaybeChanged finds the table open.
    series.SetKeepUpdated(false);
    series.OnNoOfRowsChanged = [this](TObject *) { SeriesTable1NoOfRowsChanged(); };
    series.OnSerieAdded = [this](TObject *, TSerieObject *Added) { SeriesTable1SerieAdded(Added); };
    series.OnSerieHasChanged = [this](TObject *, TSerieObject *Changed) { SeriesTable1SerieHasChanged(Changed); };
    series.OnSerieRemoved = [this](TObject *, TSerieObject *Removed, int32_t First, int32_t Last) {
        SeriesTable1SerieRemoved(Removed, First, Last);
    };
    series.OnTableNeedsUpdate = [this](TObject *) { SeriesTable1TableNeedsUpdate(); };
    // One handler serves both senders, so an edit in the table and one in the plot take the same
    // path.
    const auto pointEdited = [this](TObject *Sender, const TSerieObject *Edited, const TXYPoint *Before,
                                    const TXYPoint *After, TPointEditAction Action, bool MoreToCome) {
        PlotPointEdited(Sender, Edited, Before, After, Action, MoreToCome);
    };
    series.OnPointEdited = pointEdited;
    Plot->OnPointEdited = pointEdited;
    Plot->OnXAxisFormatChanged = [this](TObject *, TSerieAxisCapabilities Old, TSerieAxisCapabilities New,
                                        bool &Allow) { PlotXAxisFormatChanged(Old, New, Allow); };
    Plot->OnMoveTrackLine = [this](TObject *, double X, double Y) { PlotMoveTrackLine(X, Y); };
}

// The callbacks hold a pointer to this window, so they are cut before the window's parts go. Their
// order matters: handlers first, then the series.
void TPlotMDIChild::ReleaseDataTable()
{
    TQyvTable &table = *DataTable;
    table.SetCellEditing({});
    table.SetGetCellData(nullptr);
    table.SetGetCellAttributes(nullptr);
    // With this window as receiver, only the connections made to it are removed; those the Qt
    // widgets have among themselves stay.
    for (QObject *sender : std::initializer_list<QObject *>{table.selectionModel(), table.verticalScrollBar(),
                                                            table.verticalHeader(), splitterEditor})
        QObject::disconnect(sender, nullptr, this, nullptr);
    TSeriesTable &series = *SeriesTable1;
    series.OnNoOfRowsChanged = nullptr;
    series.OnSerieAdded = nullptr;
    series.OnSerieHasChanged = nullptr;
    series.OnSerieRemoved = nullptr;
    series.OnTableNeedsUpdate = nullptr;
    series.OnPointEdited = nullptr;
    series.SetKeepUpdated(false);
    // Comes after the handlers are cleared, so removing the series cannot call back into the
    // window and delete columns.
    series.ClearAllSeries();
    Plot->OnPointEdited = nullptr;
    Plot->OnXAxisFormatChanged = nullptr;
    Plot->OnMoveTrackLine = nullptr;
}

// A height of at most 1 counts as closed. A closed table drops its series and is not kept up to
// date; an opened one is filled again from the plot. It may be called at every splitter step,
// since nothing is rebuilt when the state is unchanged.
void TPlotMDIChild::DataTableVisibilityMaybeChanged()
{
    TSeriesTable &series = *SeriesTable1;
    if (DataTable->height() <= 1) {
        series.SetKeepUpdated(false);
        if (series.GetActive()) {
            series.SetActive(false);
            series.ClearAllSeries();
        }
        return;
    }
    if (series.GetActive())
        return;
    // Starts from an empty structure, so no series is entered twice.
    series.ClearAllSeries();
    for (TSerieObject *serie : Plot->GetSeries().Items())
        series.AddSeriesToStructure(serie);
    // The limit is set before the table becomes active, so that the first build already keeps to
    // it.
    SetDataTableBuildLimit();
    series.SetActive(true);
    series.SetKeepUpdated(true);
    DataTableFollowMarking();
}

void TPlotMDIChild::SetDataTableBuildLimit()
{
    SeriesTable1->SetBuildUpToRowNo(DataTableBuildUpToRowNo(
        DataTable->viewport()->height(), DataTable->verticalHeader()->defaultSectionSize(), DataTableTopRow()));
}

int32_t TPlotMDIChild::DataTableTopRow() const { return GridRowOf(DataTable->verticalScrollBar()->value()); }

// The counterpart of DataTableTopRow: row 8 sets the bar to 7, and a row below 1 is treated as row
// 1.
void TPlotMDIChild::SetDataTableTopRow(int32_t RowNum)
{
    DataTable->verticalScrollBar()->setValue(std::max(RowNum, 1) - 1);
}

void TPlotMDIChild::DataTableTopLeftCellChanging(int32_t RowNum)
{
    // Rows going and coming move the view on their own; the place is set again after them.
    if (FKeepingDataTablePlace)
        return;
    SeriesTable1->SetBuildUpToRowNo(DataTableBuildUpToRowNo(DataTable->viewport()->height(),
                                                            DataTable->verticalHeader()->defaultSectionSize(), RowNum));
}

// Purpose sets the direction. For dtpPaint and dtpEdit the text is written to Data; for dtpSave it
// is read from Data into the edited-cell fields, and the series table itself is not changed here.
// Cells without data leave everything as it was.
void TPlotMDIChild::DataTableGetCellData(int32_t RowNum, int32_t ColNum, QString &Data, TDataTablePurpose Purpose)
{
    if (ColNum <= 0)
        return;
    TSeriesTable &series = *SeriesTable1;
    const int32_t column = ColNum - 1;
    const TPointerDataType kind = series.GetCellValueType(RowNum, column);
    if (kind == pdtNoData)
        return;
    if (Purpose == dtpSave) {
        // The X column is kept as typed text whatever its value type. In the other number columns,
        // text that does not parse is stored as 0.
        if (kind == pdtString || column == 0)
            EditedCellString = Data;
        else if (!TryStrToFloat(Data.trimmed(), EditedCellDouble, series.GetFormatSettings()))
            EditedCellDouble = 0;
        return;
    }
    // The pointer's real type is given by kind, so every cast below depends on that test. A null
    // pointer means an empty cell.
    const void *value = series.GetCellValue(RowNum, column);
    if (kind == pdtString) {
        Data = value ? *static_cast<const QString *>(value) : QString();
        if (Purpose == dtpEdit)
            EditedCellString = Data;
        return;
    }
    const double number = value ? *static_cast<const double *>(value) : 0;
    // Editing offers the number unrounded while painting shows three decimals: 1.23456 is painted
    // as 1.235 but edited as 1.23456. Otherwise opening and closing an editor would round the
    // stored value.
    if (Purpose == dtpEdit) {
        EditedCellDouble = number;
        Data = value ? FloatToStr(number, series.GetFormatSettings()) : QString();
        return;
    }
    if (value)
        Data = FloatToStrF(number, ffFixed, 15, 3, series.GetFormatSettings());
}

void TPlotMDIChild::DataTableGetCellAttributes(int32_t RowNum, int32_t ColNum, TQyvCellAttributes &CellAttr)
{
    TSeriesTable &series = *SeriesTable1;
    const int32_t column = ColNum - 1;
    TSerieObject *serie = series.GetSeriesForColumn(column);
    // Row 0 is the caption row, where only the text colour is set, so that a caption has the
    // colour of its series.
    if (RowNum <= 0) {
        if (serie)
            CellAttr.Text = ToQColor(serie->GetColor());
        return;
    }
    if (column == 0) {
        CellAttr.Background = ToQColor(DataTableXColumnColor);
        CellAttr.ReadOnly = false;
        CellAttr.MaxLength = DataTableXTextLength;
    } else if (serie && series.GetCellValueType(RowNum, column) != pdtNoData) {
        // The lock comes from the data set, so all of a series' cells share it; the grey
        // background makes it visible.
        const bool readOnly = serie->GetDataSet()->GetIsReadOnly();
        CellAttr.Background = readOnly ? ToQColor(DataTableReadOnlyColor) : QColor(Qt::white);
        CellAttr.ReadOnly = readOnly;
        if (series.GetCellValueType(RowNum, column) == pdtString)
            CellAttr.MaxLength = DataTableSeriesTextLength;
    }
    // Comes last so that the marking replaces the colours chosen above, while ReadOnly and
    // MaxLength stay. A FirstMarkedRow of 0 or less means no rows are marked.
    if (RowNum >= FirstMarkedRow && RowNum <= LastMarkedRow && FirstMarkedRow > 0) {
        CellAttr.Background = ToQColor(DataTableMarkedColor);
        CellAttr.Text = QColor(Qt::black);
        CellAttr.SelectedText = QColor(Qt::white);
    }
}

void TPlotMDIChild::SeriesTable1NoOfRowsChanged()
{
    // Every re-read of a live recording comes here: the person's place in the table stays, and
    // only a table scrolled to its end follows the newest rows.
    const TQyvTable::TView place = DataTable->KeptView();
    FKeepingDataTablePlace = true;
    // The earlier value is put back instead of false, so a caller that had already switched the
    // synchronization off finds it still off.
    const bool skipping = SkipPlotTableSyncronization;
    SkipPlotTableSyncronization = true;
    // The caption row is no row of the view, hence the - 1: 10 rows in the series table give a
    // limit of 15 and 14 rows in the view.
    DataTable->SetRowLimit(DataTableRowLimit(SeriesTable1->GetNoOfRows()) - 1);
    DataTable->RestoreView(place);
    SkipPlotTableSyncronization = skipping;
    FKeepingDataTablePlace = false;
    // A table that followed the end builds further once the rebuild under way is over.
    if (DataTableTopRow() != GridRowOf(place.Top))
        QTimer::singleShot(0, this, [this] { DataTableTopLeftCellChanging(DataTableTopRow()); });
}

// View columns and series table columns have the same numbers, with X as column 0. That is why X
// must be added before the first series.
void TPlotMDIChild::SeriesTable1SerieAdded(TSerieObject *AddedSeries)
{
    TSeriesTable &series = *SeriesTable1;
    const bool redraw = DataTable->GetAllowRedraw();
    DataTable->SetAllowRedraw(false);
    TQyvTableModel &model = DataTable->Model();
    if (model.columnCount() == 0)
        DataTable->AddColumn(series.GetXColumnCaption(), DataTableXColumnWidth);
    const int32_t columns = series.GetNoOfColumnsForSeries(AddedSeries);
    for (int32_t i = 0; i < columns; ++i) {
        // Read again on each pass: every added column raises the count, which is also the number
        // of the next column whose caption is fetched.
        const int32_t column = model.columnCount();
        const void *caption = series.GetCellValue(0, column);
        DataTable->AddColumn(caption ? *static_cast<const QString *>(caption) : QString(), DataTableSeriesColumnWidth);
    }
    DataTable->SetAllowRedraw(redraw);
    DataTable->viewport()->update();
}

void TPlotMDIChild::SeriesTable1SerieRemoved(TSerieObject *, int32_t FirstColumnNo, int32_t LastColumnNo)
{
    // A negative first column means there are no columns to take away.
    if (FirstColumnNo < 0)
        return;
    // Runs from right to left, because each deletion shifts the columns to its right. For columns
    // 2 to 3, view column 3 goes first and then 2.
    for (int32_t column = LastColumnNo + 1; column >= FirstColumnNo + 1; --column)
        if (column - 1 < DataTable->Model().columnCount())
            DataTable->DeleteColumn(column - 1);
    // The X column goes with the last series.
    if (SeriesTable1->GetSeries().empty() && DataTable->Model().columnCount() == 1)
        DataTable->DeleteColumn(0);
}

// A changed series has two followers: its data set is queued in the history window, if there is
// one, and the main form is asked for a delayed update.
void TPlotMDIChild::SeriesTable1SerieHasChanged(TSerieObject *ChangedSeries)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->AddDataSetToWorkList(ChangedSeries->GetDataSet());
    FMain.DoDelayedUpdateSeries(false, true);
}

void TPlotMDIChild::SeriesTable1TableNeedsUpdate()
{
    // Captions follow the series and the X format.
    TQyvTableModel &model = DataTable->Model();
    // Row 0 of the series table holds the captions; a null one leaves the column's caption as it
    // is.
    for (int32_t column = 0; column < model.columnCount(); ++column)
        if (const void *caption = SeriesTable1->GetCellValue(0, column))
            model.SetColumnCaption(column, *static_cast<const QString *>(caption));
    // Skipped while redraw is paused; the code that pauses it updates the viewport itself
    // afterwards.
    if (DataTable->GetAllowRedraw())
        DataTable->viewport()->update();
}

// Every format is accepted. The series table gets the new format and the first X axis's time unit
// before the captions are read again, since the X caption depends on them.
void TPlotMDIChild::PlotXAxisFormatChanged(TSerieAxisCapabilities, TSerieAxisCapabilities NewFormat, bool &Allow)
{
    Allow = true;
    SeriesTable1->SetXFormat(NewFormat);
    if (Plot->GetXAxis().Count() > 0)
        SeriesTable1->SetRelTimeUnitMajor(Plot->GetXAxis().Get(0)->GetIncreasingTimeScaleUnit());
    SeriesTable1TableNeedsUpdate();
}
