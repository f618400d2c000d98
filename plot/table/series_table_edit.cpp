/*
 * Carries edits of the table back into the series' data sets and adds or removes rows. A cell edit
 * works on the point behind the cell, or creates one when the row has none for that series,
 * reports it through FirePointEdited and then has the rows rebuilt where the change calls for it.
 * Setting and deleting run inside a TBusyScope, which holds back rebuilds until the edit is done.
 * Points of read-only data sets are left as they are. InsertRow only makes rows without cells;
 * points arrive when their cells are written.
 */
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "plot/table/series_table.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A snapshot apart from the data set's own point. Points are edited in place, so without a copy
// the state before the edit would be lost by the time it is reported.
std::unique_ptr<TXYPoint> CopyOf(const TXYPoint &Point)
{
    std::unique_ptr<TXYPoint> copy = Point.Create(0, 0);
    copy->Assign(Point);
    return copy;
}

TTheSerieAxisCapabilities FormatsForNewPoints(TSerieAxisCapabilities XFormat)
{
    switch (XFormat) {
    case sac1900DateTime:
        return {sac1900DateTime, sacOrdinal};
    case sacValue:
        return {sacValue, sacOrdinal};
    case sacOrdinal:
        return {sacOrdinal};
    case sacElapsedTime:
        return {sacOrdinal, sacElapsedTime};
    }
    return {};
}

// The points a row deletion takes out, gathered by data set, so that each data set gives them up
// in one pass, and the series to report afterwards.
class TRowDeletionPoints
{
public:
    // Two series on the same data set share one group, yet both are kept for the report. The
    // linear searches run over data sets and series, not over points.
    void Add(TSerieObject *Series, TXYPoint *Point)
    {
        TQyvDataSet *dataSet = Series->GetDataSet();
        auto group =
            std::find_if(FGroups.begin(), FGroups.end(), [dataSet](const TGroup &g) { return g.DataSet == dataSet; });
        if (group == FGroups.end())
            group = FGroups.insert(FGroups.end(), TGroup{dataSet, {}});
        group->Points.push_back(Point);
        if (std::find(FSeries.begin(), FSeries.end(), Series) == FSeries.end())
            FSeries.push_back(Series);
    }
    // The taken points are freed here: the undo records hold copies.
    void RemoveFromDataSets()
    {
        for (const TGroup &group : FGroups)
            group.DataSet->RemovePoints(group.Points);
    }
    const std::vector<TSerieObject *> &Series() const { return FSeries; }

private:
    struct TGroup
    {
        TQyvDataSet *DataSet;
        std::vector<TXYPoint *> Points;
    };
    std::vector<TGroup> FGroups;
    std::vector<TSerieObject *> FSeries;
};

} // namespace

bool TSeriesTable::SetCellValue(int32_t RowNo, int32_t ColumnNo, const QString &NewString, double NewDouble,
                                const TXYPoint *newPoint)
{
    // A row up to 100 past the end is accepted and created: with 10 rows, row 110 works and row
    // 111 is refused.
    if (RowNo < 0 || RowNo > RowCount() + 100 || ColumnNo < 0 || ColumnNo >= GetNoOfColumns())
        return false;
    TBusyScope busy(*this);
    if (RowNo > RowCount())
        InsertRow(RowCount(), RowNo - RowCount());
    // A copy, so the column stays usable if FColumns changes while the edit notifies others.
    const TTableColumn column = FColumns[static_cast<size_t>(ColumnNo)];
    if (RowNo == 0) {
        // Column 0's caption cannot be edited. For a series, a text typed over any of its columns
        // becomes the caption of the whole series.
        if (column.Series == nullptr)
            return false;
        column.Series->SetCaption(NewString);
        return true;
    }
    if (column.Series == nullptr)
        return SetRowX(RowNo - 1, NewString);
    return SetSeriesCell(FTable[static_cast<size_t>(RowNo - 1)], RowNo - 1, column, NewString, NewDouble, newPoint);
}

bool TSeriesTable::SetRowX(int32_t RowIndex, const QString &NewString)
{
    // A text that does not parse leaves through the caller.
    const double x = ParseX(NewString);
    TTableRow &row = FTable[static_cast<size_t>(RowIndex)];
    if (x == row.XValue)
        return true;
    row.XValue = x;
    // Without cells no point carries the new X; it lives in the row alone.
    if (row.FCount == 0) {
        Rebuild();
        return true;
    }
    // The cells are copied first: the data sets' notifications may rebuild the rows.
    const std::vector<TSinglePoint> cells(row.PointsList().begin(), row.PointsList().end());
    for (const TSinglePoint &cell : cells) {
        TSerieObject &series = *cell.TheSeries;
        TQyvDataSet &dataSet = *series.GetDataSet();
        // The read-only point keeps its old X although the row already has the new one, so a
        // rebuild is requested to bring rows and points back in line. The row's other cells are
        // still moved.
        if (dataSet.GetIsReadOnly()) {
            Rebuild();
            continue;
        }
        const std::unique_ptr<TXYPoint> before = CopyOf(*cell.TheXYPoint);
        series.SetXFromPresentView(*cell.TheXYPoint, x);
        const std::unique_ptr<TXYPoint> after = CopyOf(*cell.TheXYPoint);
        FirePointEdited(&series, before.get(), after.get(), peaEditing, false);
        if (FXFormat == sacOrdinal)
            dataSet.SetOrdinalValuesHasBeenSet(true);
        // The new X can carry the point past its neighbours: changing 1 to 5 in 1, 2, 3 must leave
        // 2, 3, 5. Sorting therefore comes before the data information is updated.
        dataSet.DoQuickSort();
        dataSet.UpdateDataInformation(nullptr, nullptr);
        ReportSeriesChanged(&series);
    }
    if (!FKeepUpdated)
        Rebuild();
    return true;
}

// RowIndex must be the 0-based index of Row in FTable. An existing point is changed in place and
// the cell keeps pointing to it; otherwise a new point is made at the row's X and added to the
// data set. A given newPoint takes precedence over NewString and NewDouble.
bool TSeriesTable::SetSeriesCell(TTableRow &Row, int32_t RowIndex, const TTableColumn &Column, const QString &NewString,
                                 double NewDouble, const TXYPoint *newPoint)
{
    TSerieObject &series = *Column.Series;
    TQyvDataSet &dataSet = *series.GetDataSet();
    if (dataSet.GetIsReadOnly())
        return false;
    if (const TSinglePoint *cell = Row.FindPoint(&series)) {
        TXYPoint &point = *cell->TheXYPoint;
        const std::unique_ptr<TXYPoint> before = CopyOf(point);
        dataSet.OwnPoints();
        if (newPoint)
            point.Assign(*newPoint);
        else
            series.SetCellValue(point, Column.ColumnNoInSeries, NewString, NewDouble);
        dataSet.UpdateDataInformation(nullptr, nullptr);
        dataSet.TriggerHasBeenUpdatedEvent();
        const std::unique_ptr<TXYPoint> after = CopyOf(point);
        FirePointEdited(&series, before.get(), after.get(), peaEditing, false);
        return true;
    }
    // Read before the erase below, after which Row no longer refers to this row.
    const double x = Row.XValue;
    // The empty row was only a placeholder for this X; the new point brings its own row when the
    // table is rebuilt.
    if (Row.FCount == 0) {
        FTable.erase(FTable.begin() + RowIndex);
        UpdateNoOfRows();
    }
    // Only an empty data set takes its X formats from the table; one with points keeps those it
    // has.
    if (dataSet.Count() == 0)
        dataSet.SetSupportedAxisFormats_X(FormatsForNewPoints(FXFormat));
    std::unique_ptr<TXYPoint> point = series.CreateNewPoint(x, NewDouble, SafeRound(x));
    double y = NewDouble;
    if (newPoint) {
        point->Assign(*newPoint);
        // The row decides the X: a newPoint with X 7 written into the row at 3 is added at 3. Its
        // Y is carried in y, since SetXAndYFromPresentView below would otherwise put NewDouble in
        // its place.
        point->XValue = x;
        point->OrdinalNo = SafeRound(x);
        y = newPoint->YValue;
    } else
        series.SetCellValue(*point, Column.ColumnNoInSeries, NewString, NewDouble);
    series.SetXAndYFromPresentView(*point, x, y);
    // A reduced data set may drop the point at once; nothing is reported then.
    const TXYPoint *added = dataSet.AddPoint(std::move(point));
    if (added)
        FirePointEdited(&series, added, added, peaAdding, false);
    dataSet.UpdateDataInformation(nullptr, nullptr);
    if (!FKeepUpdated)
        Rebuild();
    return true;
}

// X is the column and Y the row, counted from 0 unlike in SetCellValue. True means that a point
// was removed.
bool TSeriesTable::DeleteCell(int32_t X, int32_t Y)
{
    if (X < 0 || X >= GetNoOfColumns() || Y < 0 || Y >= RowCount())
        return false;
    TBusyScope busy(*this);
    TTableRow &row = FTable[static_cast<size_t>(Y)];
    TSerieObject *series = FColumns[static_cast<size_t>(X)].Series;
    const int32_t index = series ? CellIndexOf(row, series) : -1;
    if (index >= 0) {
        TQyvDataSet &dataSet = *series->GetDataSet();
        if (dataSet.GetIsReadOnly())
            return false;
        TXYPoint *point = CellAt(row, static_cast<uint32_t>(index)).TheXYPoint;
        // The order matters: the event needs the point alive, and the cell must be gone before the
        // data set gives the point up, or the row would still refer to it.
        FirePointEdited(series, point, point, peaRemoving, false);
        RemoveCell(row, static_cast<uint32_t>(index));
        dataSet.Remove(point);
        ReportSeriesChanged(series);
        return true;
    }
    // Deleting in the X column removes a row only when it has no cells. The result is still false,
    // as no point was removed.
    if (X == 0 && row.FCount == 0) {
        FTable.erase(FTable.begin() + Y);
        UpdateNoOfRows();
        FireNeedsUpdate();
    }
    return false;
}

// Takes an inclusive range of 0-based rows and clips it to the table. A reversed range counts as
// done. Rows that still hold cells of read-only data sets remain.
bool TSeriesTable::DeleteRow(int32_t FirstRowToBeDeleted, int32_t LastRowToBeDeleted)
{
    if (LastRowToBeDeleted < FirstRowToBeDeleted)
        return true;
    TBusyScope busy(*this);
    const int32_t first = std::max(FirstRowToBeDeleted, 0);
    const int32_t last = std::min(LastRowToBeDeleted, RowCount() - 1);
    // Every cell is reported first, from the last row back, while its point still lives; the
    // points then leave their data sets and the emptied rows the table, each in one pass, so a
    // large deletion grows with its size only.
    TRowDeletionPoints deleted;
    for (int32_t r = last; r >= first; --r) {
        TTableRow &row = FTable[static_cast<size_t>(r)];
        // Going backwards keeps the lower indices valid while RemoveCell takes cells out. The cell
        // is copied because its data is needed after that.
        for (auto i = static_cast<int32_t>(row.FCount) - 1; i >= 0; --i) {
            const TSinglePoint cell = CellAt(row, static_cast<uint32_t>(i));
            if (cell.TheSeries->GetDataSet()->GetIsReadOnly()) {
                // The reports of a row form a group that ends with MoreToCome false, normally sent
                // for cell 0. If cell 0 is read-only, an event without points closes the group
                // instead: with cells 1 and 2 editable, the flags are true, true and then false.
                if (i == 0)
                    FirePointEdited(nullptr, nullptr, nullptr, peaRemoving, false);
                continue;
            }
            FirePointEdited(cell.TheSeries, cell.TheXYPoint, cell.TheXYPoint, peaRemoving, i != 0);
            RemoveCell(row, static_cast<uint32_t>(i));
            deleted.Add(cell.TheSeries, cell.TheXYPoint);
        }
    }
    // Clipping can leave nothing: an empty table gives last = -1, which as size_t would be a huge
    // index.
    if (first <= last)
        EraseEmptyRows(static_cast<size_t>(first), static_cast<size_t>(last));
    // By now no row refers to these points, so they can be freed.
    deleted.RemoveFromDataSets();
    for (TSerieObject *series : deleted.Series())
        ReportSeriesChanged(series);
    UpdateNoOfRows();
    return true;
}

// Moves the kept rows down over the dropped ones in order, then cuts the tail. With First 1, Last
// 2 and only row 1 empty among five, rows 2 to 4 move to 1 to 3 and four remain. Empty rows after
// Last are kept.
void TSeriesTable::EraseEmptyRows(size_t First, size_t Last)
{
    size_t kept = First;
    for (size_t i = First; i < FTable.size(); ++i)
        if (i > Last || FTable[i].FCount != 0)
            FTable[kept++] = FTable[i];
    FTable.truncate(kept);
}

void TSeriesTable::InsertRow(int32_t BeforeRow, int32_t NoOfNewRows)
{
    const int32_t N = NoOfNewRows;
    if (N <= 0)
        return;
    const int32_t rows = RowCount();
    const bool append = BeforeRow >= rows;
    const int32_t before = append ? rows : std::max(BeforeRow, 0);
    auto X = [this](int32_t i) { return FTable[static_cast<size_t>(i)].XValue; };

    const bool timeX = FXFormat == sac1900DateTime || FXFormat == sacElapsedTime;
    // c is the step between new rows: an hour, in days, on time axes and 1 otherwise, unless two
    // neighbouring rows give a distance to continue with.
    double c = timeX ? 1.0 / 24 : 1.0;
    if (before >= 2)
        c = X(before - 1) - X(before - 2);
    else if (before + 1 < rows)
        c = X(before + 1) - X(before);

    // New row k lies at g + k * c. Before the first row, g is set so that the last new row ends
    // one step short of it: with rows at 10 and 12 and N = 2, g is 4 and the new rows are 6 and 8.
    double g = 0;
    if (append) {
        // At 10:40 the whole hour below is 10:00, and the step of one hour added for k = 1 gives
        // 11:00.
        if (rows > 0)
            g = X(rows - 1);
        else if (FXFormat == sac1900DateTime)
            // The first new row falls on the whole hour nearest to now.
            g = static_cast<double>(Round(Now() * 24 - 1)) / 24;
    } else if (before > 0) {
        g = X(before - 1);
        const double gap = X(before) - g;
        // When the new rows would reach or pass the next row, they are spread evenly in the gap:
        // three rows between 10 and 20 get 12.5, 15 and 17.5. In a wider gap they keep the step c.
        if (gap <= N * c)
            c = gap / (N + 1);
    } else
        g = X(0) - (N + 1) * c;

    std::vector<TTableRow> inserted;
    inserted.reserve(static_cast<size_t>(N));
    for (int32_t k = 1; k <= N; ++k)
        inserted.push_back(TTableRow(g + k * c, &FCells, 0));
    FTable.insert(FTable.begin() + before, inserted.data(), inserted.data() + inserted.size());
    UpdateNoOfRows();
}
