/*
 * Lines up the points of several series in rows that share an X value. The cells of all rows lie
 * in one store, FCells, where a row owns a run given by a start index and a count. Rebuild is the
 * guarded way to refresh: it waits while the table is busy, otherwise Update clears the store,
 * Build refills it through MergeRows, and the listeners are told. VisitRows runs the same merge
 * without storing rows. Data set notifications arrive at DataSetChanged, which tries to add an
 * appended point at the end of the table before falling back on Update.
 */
#include "plot/table/series_table.h"

#include "core/format/qyv_str_to_date_time.h"
#include "core/series/x_value_text.h"

#include <algorithm>
#include <cmath>

// Rows and cells ------------------------------------------------------------------------------------

std::span<const TSinglePoint> TTableRow::PointsList() const
{
    // The span points straight into the shared store, so it must not be held while cells are
    // added: the store may move when it grows.
    return {FStore->data() + FFirst, static_cast<size_t>(FCount)};
}

const TSinglePoint *TTableRow::FindPoint(const TSerieObject *Series) const { return FindCell(PointsList(), Series); }

const TSinglePoint *FindCell(std::span<const TSinglePoint> Cells, const TSerieObject *Series)
{
    for (const TSinglePoint &cell : Cells)
        if (cell.TheSeries == Series)
            return &cell;
    return nullptr;
}

TSinglePoint TSeriesTable::MakeCell(TSerieObject *Series, TXYPoint *Point, int32_t PointNo) const
{
    return {PointNo, Series, Point, Series->FilterXValueToPresentView(*Point),
            Series->FilterYValueToPresentView(*Point)};
}

// With 10 cells stored, a row whose run is 4 to 5 ends at 6, so its two cells are copied to 10 and
// 11, FFirst becomes 10 and the new cell lands at 12.
void TSeriesTable::AddCell(TTableRow &Row, const TSinglePoint &Cell)
{
    // A row's run must end the store to grow; an older row is moved to the end first (the run it
    // leaves is dead until the next build).
    if (Row.FFirst + Row.FCount != FCells.size()) {
        const auto first = static_cast<uint32_t>(FCells.size());
        for (uint32_t i = 0; i < Row.FCount; ++i)
            FCells.push_back(FCells[Row.FFirst + i]);
        Row.FFirst = first;
    }
    FCells.push_back(Cell);
    ++Row.FCount;
}

// Closes the gap inside the row's own run and keeps the order of its cells. The store doesn't
// shrink, so the start indexes of the other rows stay valid.
void TSeriesTable::RemoveCell(TTableRow &Row, uint32_t Index)
{
    const auto begin = FCells.begin() + Row.FFirst;
    std::move(begin + Index + 1, begin + Row.FCount, begin + Index);
    --Row.FCount;
}

int32_t TSeriesTable::CellIndexOf(const TTableRow &Row, const TSerieObject *Series) const
{
    for (uint32_t i = 0; i < Row.FCount; ++i)
        if (FCells[Row.FFirst + i].TheSeries == Series)
            return static_cast<int32_t>(i);
    return -1;
}

// Life --------------------------------------------------------------------------------------------

TSeriesTable::TSeriesTable(QObject *AOwner)
    : TComponent(AOwner), FFormatSettings(SystemFormatSettings()), FDecimalDelimiter(FFormatSettings.DecimalSeparator)
{
    // The converter must exist before SetRelTimeUnitMajor, which hands it the format mask.
    FQyvStrToDateTime = new TQyvStrToDateTime(FFormatSettings, this);
    SetXFormat(sac1900DateTime);
    SetRelTimeUnitMajor(itsuHours);
}

TSeriesTable::~TSeriesTable()
{
    // Set first so that the events stay silent while ClearAllSeries detaches the table. The series
    // must still exist here, as their data sets are reached through them.
    FDestroying = true;
    ClearAllSeries();
}

void TSeriesTable::SetFormatSettings(const FormatSettings &Value)
{
    FFormatSettings = Value;
    FDecimalDelimiter = Value.DecimalSeparator;
    FQyvStrToDateTime->SetFormatSettings(Value);
    // The mask can contain the time separator, so it has to be built again from the new settings.
    SetRelTimeUnitMajor(FRelTimeUnitMajor);
}

void TSeriesTable::Fire(const TTableNotifyEvent &Event)
{
    if (Event && !FDestroying)
        Event(this);
}

void TSeriesTable::FirePointEdited(const TSerieObject *Series, const TXYPoint *Before, const TXYPoint *After,
                                   TPointEditAction Action, bool MoreToCome)
{
    if (OnPointEdited)
        OnPointEdited(this, Series, Before, After, Action, MoreToCome);
}

void TSeriesTable::ReportSeriesChanged(TSerieObject *ASeries)
{
    ASeries->GetDataSet()->NeedsToBeRedrawn = true;
    if (OnSerieHasChanged)
        OnSerieHasChanged(this, ASeries);
}

// Structure ----------------------------------------------------------------------------------------

void TSeriesTable::Subscribe(TSerieObject *ASeries)
{
    const TQyvDataSetChangedEvent event(this, &TSeriesTable::DataSetChanged);
    ASeries->GetDataSet()->SetEditingDataChangedCallback(this, event, event);
}

// Of two series on one data set, the first to be removed leaves the subscription in place and the
// second ends it.
void TSeriesTable::Unsubscribe(TSerieObject *ASeries)
{
    // Series sharing a data set share its one subscription.
    TQyvDataSet *dataSet = ASeries->GetDataSet();
    for (const TSerieObject *other : FSeries)
        if (other != ASeries && other->GetDataSet() == dataSet)
            return;
    dataSet->SetEditingDataChangedCallback(this, TQyvDataSetChangedEvent(this, &TSeriesTable::DataSetChanged), {});
}

void TSeriesTable::AddSeriesToStructure(TSerieObject *ASeries)
{
    if (ASeries == nullptr)
        return;
    FSeries.push_back(ASeries);
    SetXFormat(ASeries->GetUsedPlotFormat());
    // Column 0 belongs to no series; a first series with two columns gets the numbers 1 and 2.
    if (FColumns.empty())
        FColumns.push_back({0, 0, nullptr});
    const int32_t columns = ASeries->GetNoOfColumnsForSeries(FDetails);
    for (int32_t i = 1; i <= columns; ++i)
        FColumns.push_back({static_cast<int32_t>(FColumns.size()), i, ASeries});
    if (FKeepUpdated) {
        Subscribe(ASeries);
        Rebuild();
    }
    if (OnSerieAdded && !FDestroying)
        OnSerieAdded(this, ASeries);
    Fire(OnNoOfSeriesChanged);
}

void TSeriesTable::RemoveSeriesFromStructure(TSerieObject *ASeries)
{
    const auto found = std::find(FSeries.begin(), FSeries.end(), ASeries);
    if (found == FSeries.end())
        return;
    Unsubscribe(ASeries);
    FSeries.erase(found);
    for (TTableRow &row : FTable) {
        const int32_t index = CellIndexOf(row, ASeries);
        if (index >= 0)
            RemoveCell(row, static_cast<uint32_t>(index));
    }
    EraseIf(FTable, [](const TTableRow &row) { return row.FCount == 0; });
    UpdateNoOfRows();
    // The range is read before the columns are erased and renumbered, so listeners get the numbers
    // the series had. A series at columns 3 and 4 reports these, though the next series now starts
    // at 3; one without columns reports -1 twice.
    int32_t first = -1;
    int32_t last = -1;
    for (const TTableColumn &column : FColumns)
        if (column.Series == ASeries) {
            if (first < 0)
                first = column.ColumnNo;
            last = column.ColumnNo;
        }
    std::erase_if(FColumns, [ASeries](const TTableColumn &column) { return column.Series == ASeries; });
    for (size_t i = 0; i < FColumns.size(); ++i)
        FColumns[i].ColumnNo = static_cast<int32_t>(i);
    if (OnSerieRemoved && !FDestroying)
        OnSerieRemoved(this, ASeries, first, last);
    Fire(OnNoOfSeriesChanged);
}

void TSeriesTable::ClearAllSeries()
{
    // FColumns is left alone until the loop ends, so each listener call gets the original column
    // numbers.
    while (!FSeries.empty()) {
        TSerieObject *series = FSeries.back();
        Unsubscribe(series);
        FSeries.pop_back();
        if (OnSerieRemoved && !FDestroying) {
            int32_t first = -1;
            int32_t last = -1;
            for (const TTableColumn &column : FColumns)
                if (column.Series == series) {
                    if (first < 0)
                        first = column.ColumnNo;
                    last = column.ColumnNo;
                }
            OnSerieRemoved(this, series, first, last);
        }
    }
    ClearColumns();
    Fire(OnNoOfSeriesChanged);
}

void TSeriesTable::ClearColumns() { FColumns.clear(); }

void TSeriesTable::ClearTable(bool SaveEmptyRows)
{
    if (SaveEmptyRows)
        EraseIf(FTable, [](const TTableRow &row) { return row.FCount != 0; });
    else
        FTable.clear();
    FCells.clear();
    // The kept rows have no cells; a start of 0 keeps their empty runs within the emptied store.
    for (TTableRow &row : FTable)
        row.FFirst = 0;
}

void TSeriesTable::Rebuild()
{
    if (FBusy)
        DoUpdateWhenNoLongerBusy = true;
    else
        Update();
}

void TSeriesTable::Update()
{
    ClearTable(true);
    if (FActive)
        Build();
    UpdateNoOfRows();
    FireNeedsUpdate();
}

double TSeriesTable::Tolerance() const
{
    // Half a second expressed in days. Points 0.4 s apart can share a row, those 0.6 s apart
    // can't; other formats need equal X values.
    return FXFormat == sac1900DateTime || FXFormat == sacElapsedTime ? 0.5 / 86400 : 0;
}

template <typename TEndRow>
bool TSeriesTable::MergeRows(TCellStore &Cells, TEndRow &&EndRow, size_t MaxRows) const
{
    // A k-way merge of the series' sorted point lists: each row takes the smallest head and every
    // head within the tolerance of it.
    struct THead
    {
        TSerieObject *Series;
        const TPointList *Points;
        int32_t Next;
        TSinglePoint Cell;
    };
    // One head per series that has points, in the order of FSeries, which is also the order of the
    // cells within a row. Cell is the point now waiting, Next the index of the one after it.
    std::vector<THead> heads;
    for (TSerieObject *series : FSeries) {
        const TPointList &points = series->GetDataSet()->GetPoints();
        if (!points.empty())
            heads.push_back({series, &points, 1, MakeCell(series, points.front().get(), 0)});
    }
    const double tolerance = Tolerance();
    size_t rows = 0;
    while (!heads.empty()) {
        // Checked only while points remain, so false means that some were left out. Exactly five
        // rows with MaxRows 5 still give true.
        if (rows >= MaxRows)
            return false;
        double x = heads.front().Cell.XValue;
        for (const THead &head : heads)
            if (head.Cell.XValue < x)
                x = head.Cell.XValue;
        const size_t first = Cells.size();
        for (size_t i = 0; i < heads.size();) {
            THead &head = heads[i];
            // The negated test makes a NaN difference count as outside the tolerance; a plain >
            // would let it in.
            if (!(std::fabs(head.Cell.XValue - x) <= tolerance)) {
                ++i;
                continue;
            }
            // A head moves on at most once per row, so a series gives a row one cell at most. A
            // series with two points at X 1 fills two rows, both at 1.
            Cells.push_back(head.Cell);
            if (head.Next < static_cast<int32_t>(head.Points->size())) {
                head.Cell = MakeCell(head.Series, (*head.Points)[static_cast<size_t>(head.Next)].get(), head.Next);
                ++head.Next;
                ++i;
            } else
                heads.erase(heads.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // A NaN head never joins a row; it is dropped so that the merge ends.
        if (Cells.size() == first) {
            std::erase_if(heads, [](const THead &head) { return std::isnan(head.Cell.XValue); });
            continue;
        }
        EndRow(x, first);
        ++rows;
    }
    return true;
}

size_t TSeriesTable::PointsInSeries() const
{
    size_t total = 0;
    for (const TSerieObject *series : FSeries)
        total += series->GetDataSet()->GetPoints().size();
    return total;
}

void TSeriesTable::VisitRows(const TRowVisitor &Row) const
{
    // Holds one row's cells at a time, so the visitor must not keep the span after it returns. The
    // table's row limit and active state play no part here.
    TCellStore cells;
    cells.reserve(FSeries.size());
    MergeRows(
        cells,
        [&Row, &cells](double X, size_t) {
            Row(X, std::span<const TSinglePoint>(cells.data(), cells.size()));
            cells.clear();
        },
        SIZE_MAX);
}

void TSeriesTable::Build()
{
    const size_t kept = FTable.size();
    const size_t total = PointsInSeries();
    // FBuildUpToRowNo is a zero-based last row: 99 asks for 100 rows and -1 for none. Adding in 64
    // bits avoids an overflow at the largest int32_t.
    const size_t maxRows =
        FBuildOnlyPartOfTable ? static_cast<size_t>(std::max<int64_t>(int64_t{FBuildUpToRowNo} + 1, 0)) : SIZE_MAX;
    // A partial build stores at most one cell per series in each of its rows.
    const size_t rowsBuilt = std::min(total, maxRows);
    FCells.reserve(maxRows == SIZE_MAX ? total : std::min(total, rowsBuilt * FSeries.size()));
    FTable.reserve(kept + rowsBuilt);
    // The cells go straight into the store, each row taking the run the merge just wrote.
    FEntireTableInMemory = MergeRows(
        FCells,
        [this](double X, size_t First) {
            TTableRow row(X, &FCells, static_cast<uint32_t>(First));
            row.FCount = static_cast<uint32_t>(FCells.size() - First);
            FTable.push_back(row);
        },
        maxRows);
    if (kept > 0)
        SortKeptRows();
}

// Sorts the rows kept empty in among the built ones and drops an empty row where another has the
// same X. Full rows with equal X all stay, since one series can fill several. Empty, full, full at
// X 2 ends as full, full: the first full row replaces the empty one and the second is added.
void TSeriesTable::SortKeptRows()
{
    std::stable_sort(FTable.begin(), FTable.end(),
                     [](const TTableRow &a, const TTableRow &b) { return a.XValue < b.XValue; });
    TGrowingArray<TTableRow> rows;
    rows.reserve(FTable.size());
    for (const TTableRow &row : FTable) {
        if (!rows.empty() && rows.back().XValue == row.XValue) {
            if (row.FCount == 0)
                continue;
            if (rows.back().FCount == 0) {
                rows.back() = row;
                continue;
            }
        }
        rows.push_back(row);
    }
    FTable = std::move(rows);
}

// Properties ---------------------------------------------------------------------------------------

void TSeriesTable::SetActive(bool Value)
{
    FActive = Value;
    if (Value)
        Rebuild();
    else {
        ClearTable(false);
        UpdateNoOfRows();
        FireNeedsUpdate();
    }
}

void TSeriesTable::SetBuildOnlyPartOfTable(bool Value)
{
    FBuildOnlyPartOfTable = Value;
    if (!Value)
        Rebuild();
}

void TSeriesTable::SetBuildUpToRowNo(int32_t Value)
{
    // Worked out before the old limit is overwritten. With 100 rows of an incomplete table,
    // raising the limit from 99 to 149 rebuilds because 100 < 150; lowering it removes no rows.
    const bool grow =
        FBuildOnlyPartOfTable && Value > FBuildUpToRowNo && FNoOfRows < Value + 1 && !FEntireTableInMemory;
    FBuildUpToRowNo = Value;
    if (grow)
        Rebuild();
}

void TSeriesTable::SetBusy(bool Value)
{
    FBusy = Value;
    if (Value)
        DoUpdateWhenNoLongerBusy = false;
    else if (DoUpdateWhenNoLongerBusy) {
        DoUpdateWhenNoLongerBusy = false;
        Update();
    }
}

void TSeriesTable::SetDetails(bool Value)
{
    if (Value == FDetails)
        return;
    FDetails = Value;
    // The columns follow the new setting; one rebuild when busy ends.
    TBusyScope busy(*this);
    // A copy is needed because both loops change FSeries. Removing all before adding them again
    // keeps the series in their old order.
    const std::vector<TSerieObject *> series = FSeries;
    for (TSerieObject *s : series)
        RemoveSeriesFromStructure(s);
    for (TSerieObject *s : series)
        AddSeriesToStructure(s);
    // With FKeepUpdated off, AddSeriesToStructure asks for no rebuild, so it is requested here.
    if (!series.empty())
        DoUpdateWhenNoLongerBusy = true;
}

void TSeriesTable::SetKeepUpdated(bool Value)
{
    if (Value == FKeepUpdated)
        return;
    FKeepUpdated = Value;
    // Unsubscribe won't do for switching off: the series stay in FSeries, so it would leave a data
    // set shared by two of them subscribed.
    for (TSerieObject *series : FSeries)
        if (Value)
            Subscribe(series);
        else
            series->GetDataSet()->SetEditingDataChangedCallback(
                this, TQyvDataSetChangedEvent(this, &TSeriesTable::DataSetChanged), {});
    if (Value)
        Rebuild();
}

void TSeriesTable::SetNoOfRows(int32_t Value)
{
    if (Value == FNoOfRows)
        return;
    FNoOfRows = Value;
    Fire(OnNoOfRowsChanged);
}

void TSeriesTable::SetXFormat(TSerieAxisCapabilities Value)
{
    FXFormat = Value;
    XColumnCaption = XColumnCaptionFor(Value);
}

void TSeriesTable::SetRelTimeUnitMajor(TIncreasingTimeScaleUnit Value)
{
    FRelTimeUnitMajor = Value;
    const QString T(FFormatSettings.TimeSeparator);
    QString mask;
    switch (Value) {
    case itsuSeconds:
        mask = QStringLiteral("sss#s");
        break;
    case itsuMinutes:
        mask = QStringLiteral("mmm#mss#s");
        break;
    case itsuHours:
        mask = QStringLiteral("HHH") + T + QStringLiteral("mm") + T + QStringLiteral("ss");
        break;
    case itsuDays:
        // The days as a number, then the hours as in the hours layout.
        mask = QStringLiteral("d HHH") + T + QStringLiteral("mm") + T + QStringLiteral("ss");
        break;
    }
    FQyvStrToDateTime->SetFormatString(mask);
    FireNeedsUpdate();
}

// Change notifications -------------------------------------------------------------------------------

void TSeriesTable::DataSetChanged(TObject *Sender, TDSNotification Event, TObject *EventObject)
{
    if (!FActive || Event == dsnDestroying || Event == dsnAllPointsCleared)
        return;
    if (FBusy) {
        DoUpdateWhenNoLongerBusy = true;
        return;
    }
    switch (Event) {
    case dsnCaptionChanged:
        FireNeedsUpdate();
        return;
    case dsnReadOnlyChanged:
        return;
    case dsnPointAppended: {
        // An ignored point changes no row, so no event is fired for it.
        const TAppendResult result = AppendInPlace(Sender, EventObject);
        if (result == arRebuild)
            Update();
        else if (result == arAppended) {
            UpdateNoOfRows();
            FireNeedsUpdate();
        }
        return;
    }
    default:
        Update();
    }
}

TSeriesTable::TAppendResult TSeriesTable::AppendInPlace(const TObject *Sender, const TObject *Point)
{
    // The sender and the point are found by address among the series' data sets and their last
    // points: no cast per appended point.
    if (FTable.empty() || Point == nullptr)
        return arRebuild;
    TSerieObject *series = nullptr;
    for (const TTableColumn &column : FColumns)
        if (column.Series && column.Series->GetDataSet() == Sender) {
            series = column.Series;
            break;
        }
    if (series == nullptr)
        return arRebuild;
    TQyvDataSet &dataSet = *series->GetDataSet();
    // The cell gets the index Count() - 1, which is right only if the reported point is the data
    // set's last.
    if (dataSet.Count() == 0 || dataSet.Last() != Point)
        return arRebuild;
    const TSinglePoint cell = MakeCell(series, dataSet.Last(), dataSet.Count() - 1);
    TTableRow &last = FTable.back();
    if (cell.XValue > last.XValue) {
        // A partial table past its limit leaves the point to a later, larger build.
        if (FBuildOnlyPartOfTable && FBuildUpToRowNo < RowCount()) {
            // With a limit of 99 and 100 rows the point is left out. Clearing the flag lets
            // SetBuildUpToRowNo rebuild once the limit is raised.
            FEntireTableInMemory = false;
            return arIgnored;
        }
        FTable.push_back(NewRow(cell.XValue));
        AddCell(FTable.back(), cell);
        return arAppended;
    }
    // An equal X joins the last row if the series has no cell there yet. A second cell for the
    // series, an earlier X or a NaN leads to a rebuild.
    if (cell.XValue == last.XValue && CellIndexOf(last, series) < 0) {
        AddCell(last, cell);
        return arAppended;
    }
    return arRebuild;
}
