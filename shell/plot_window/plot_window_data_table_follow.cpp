// The data table follows the plot (track line, marked area) and the plot the table (time line).

#include "core/controls/qyv_table.h"
#include "core/datasets/video_data_set.h"
#include "core/points/video_frame.h"
#include "core/series/video_serie.h"
#include "platform/base/path_helpers.h"
#include "platform/base/rounding.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QHeaderView>
#include <QItemSelectionModel>

// Keeps the data table, the plot and the video window at the same moment. A moved track line
// scrolls the table and, when there is a video series, shows its frame; a marked area becomes a
// range of table rows; a newly active table cell draws the time line in the plot.
// SkipPlotTableSyncronization is shared by these paths, so that a table moved by the plot does not
// drive the plot in turn.
void TPlotMDIChild::PlotMoveTrackLine(double AXValue, double)
{
    DataTableFollowTrackLine(AXValue);
    if (FVideoSerie)
        ShowVideoFrameAt(AXValue);
}

void TPlotMDIChild::ShowVideoFrameAt(double XValue)
{
    int32_t index = -1;
    const TXYPoint *point = FVideoSerie->SnapToPoint(XValue, index);
    const TQyvDataSet &dataSet = *FVideoSerie->GetDataSet();
    // SnapToPoint may give no point and still set the index; the index is then used, after a range
    // check because it starts at -1.
    if (!point && index >= 0 && index < dataSet.Count())
        point = dataSet.Get(index);
    const auto *frame = dynamic_cast<const TVideoFrame *>(point);
    const auto *video = dynamic_cast<const TVideoDataSet *>(&dataSet);
    // A frame of a file the list does not hold has nothing to show.
    if (!frame || !video || frame->AVIFileNumber < 0 || frame->AVIFileNumber >= video->AVIFileNamesOnly.size())
        return;
    const QString fileName =
        FindPathIgnoringCase(video->AVIFileNamePath + video->AVIFileNamesOnly[frame->AVIFileNumber]);
    FMain.ShowVideoFrameNo(FVideoSerie->GetCaption(), fileName, SafeTrunc(frame->YValue));
}

void TPlotMDIChild::DataTableFollowTrackLine(double XValue)
{
    if (DataTable->height() <= 1 || SkipPlotTableSyncronization)
        return;
    SkipPlotTableSyncronization = true;
    const int32_t row = SeriesTable1->GetRowFromXValue(XValue);
    const int32_t rowHeight = DataTable->verticalHeader()->defaultSectionSize();
    const int32_t visible = rowHeight > 0 ? DataTable->viewport()->height() / rowHeight : 0;
    // Table rows count from 1 below the header, model rows from 0.
    const QModelIndex active = DataTable->Model().index(row - 1, 0);
    // The X column stands for the row header, which cannot hold the active cell here.
    if (active.isValid())
        DataTable->selectionModel()->setCurrentIndex(active, QItemSelectionModel::NoUpdate);
    // Centres the row: with 11 visible rows and row 40, the top row is 40 - 5 = 35.
    SetDataTableTopRow(row - (visible - 1) / 2);
    SkipPlotTableSyncronization = false;
}

void TPlotMDIChild::DataTableFollowMarking()
{
    if (DataTable->height() <= 1)
        return;
    DataTable->SetAllowRedraw(false);
    DataTable->DeselectAll();
    // First 0 and last -1 make an empty range, which stays when nothing is marked.
    FirstMarkedRow = 0;
    LastMarkedRow = -1;
    if (Plot->GetPlotAreaHasBeenMarked() && !SkipPlotTableSyncronization) {
        TSeriesTable &series = *SeriesTable1;
        const double first = Plot->GetFirstMarkedTime();
        const double last = Plot->GetLastMarkedTime();
        FirstMarkedRow = series.GetRowFromXValue(first);
        const TTableRow *firstRow = series.GetTableRow(FirstMarkedRow);
        // Only rows inside the marked times count. With rows at 10, 20 and 30 and a mark from 12
        // to 28, a lookup that gives row 10 for 12 is moved on to 20, and one that gives 30 for 28
        // is moved back to 20. A mark between two neighbouring rows can leave first above last, an
        // empty range.
        if (firstRow == nullptr || first > firstRow->XValue)
            ++FirstMarkedRow;
        LastMarkedRow = series.GetRowFromXValue(last);
        const TTableRow *lastRow = series.GetTableRow(LastMarkedRow);
        if (lastRow == nullptr || last < lastRow->XValue)
            --LastMarkedRow;
        SetDataTableTopRow(FirstMarkedRow - 1);
    }
    DataTable->SetAllowRedraw(true);
    DataTable->viewport()->update();
}

void TPlotMDIChild::DataTableActiveCellChanged(int32_t RowNum, int32_t)
{
    if (FMain.GetCurrentTool() != ptLine || SkipPlotTableSyncronization)
        return;
    if (const TTableRow *row = SeriesTable1->GetTableRow(RowNum))
        Plot->DisplayTimeLine(row->XValue);
}
