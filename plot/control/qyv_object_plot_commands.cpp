// Commands of the plot window on the plot: removing, hiding and unhiding points, marking a time
// interval and selecting everything.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/no_y_axis_series.h"
#include "core/series/serie.h"
#include "plot/control/serie_caption.h"

#include <algorithm>

// A series or point number out of range leaves everything as it was. The deleted point is held
// until the end of the method because UpdateDataInformation is still given its address.
void TQyvObjectPlot::RemovePointFromSeries(int32_t SeriesNo, int32_t PointNo)
{
    TSerieObject *serie = FSeries.Get(SeriesNo);
    if (!serie)
        return;
    TQyvDataSet &dataSet = *serie->GetDataSet();
    if (PointNo < 0 || PointNo >= dataSet.Count())
        return;
    const std::unique_ptr<TXYPoint> point = dataSet.Delete(PointNo);
    dataSet.UpdateDataInformation(nullptr, point.get());
}

void TQyvObjectPlot::SelectAllSeries()
{
    ClearActivePlotObjects();
    // Without multi-selection the command only clears the active objects.
    if (!FMultiSelect)
        return;
    for (TSerieObject *serie : FSeries.Items())
        AddActivePlotObjects(FSerieCaption.get(), serie);
    Invalidate();
}

// With a marching ants rectangle and an X axis, the action applies to the points inside, series by
// series. Otherwise only raUnHide has an effect, and it brings back the hidden points of all
// series. The closing steps run in either case, even if no point was touched.
void TQyvObjectPlot::RemovePoints(TRemovePointsAction Action)
{
    const TRect rect = GetAntRect();
    const TAxis *xAxis = FXAxis.Get(0);
    if (!rect.IsEmpty() && xAxis) {
        const double x1 = xAxis->GetValueFromPixel(rect.Left, rect.Top);
        const double x2 = xAxis->GetValueFromPixel(rect.Right, rect.Bottom);
        // The limits are sorted because an axis may run backwards.
        const double xLow = std::min(x1, x2);
        const double xHigh = std::max(x1, x2);
        for (TSerieObject *serie : FSeries.Items()) {
            TQyvDataSet &dataSet = *serie->GetDataSet();
            double yLow = 0;
            double yHigh = 0;
            bool anyY = false;
            if (const auto *plain = dynamic_cast<const TSerie *>(serie)) {
                const TAxis *yAxis = serie->GetUseYAxis();
                if (!yAxis)
                    continue;
                yLow = yAxis->GetValueFromPixel(rect.Left, rect.Bottom);
                yHigh = yAxis->GetValueFromPixel(rect.Left, rect.Top);
                // The axis shows percentages of the index value; the points hold data values.
                if (plain->GetUseIndex100()) {
                    // With an index value of 50, a limit read as 120 percent becomes the data
                    // value 60.
                    yLow = yLow * dataSet.GetIndex100() / 100;
                    yHigh = yHigh * dataSet.GetIndex100() / 100;
                }
                if (yLow > yHigh)
                    std::swap(yLow, yHigh);
            } else if (const auto *band = dynamic_cast<const TNoYAxisSeries *>(serie)) {
                // These series are chosen by their band on screen: if the rectangle touches it,
                // even just at an edge, points are taken by X alone and their Y values do not
                // matter.
                if (band->BandRect.Top > rect.Bottom || rect.Top > band->BandRect.Bottom)
                    continue;
                anyY = true;
            } else {
                continue;
            }
            const auto inside = [&](const TXYPoint &Point) {
                const double x = serie->FilterXValueToPresentView(Point);
                // The Y limits come from the axis, which includes the offset, so it is added to
                // the stored value. This is the reverse of the subtraction in FinishAddingPoint.
                const double y = Point.YValue + dataSet.GetOffSetY();
                return x >= xLow && x <= xHigh && (anyY || (y >= yLow && y <= yHigh));
            };
            const TPointList &points = Action == raUnHide ? dataSet.GetHiddenPoints() : dataSet.GetPoints();
            // Walking down from the end keeps the remaining indexes valid while points leave the
            // list. Deleting index 3 of 5 moves the last point from 4 to 3, and that one has
            // already been visited.
            for (auto i = static_cast<int32_t>(points.size()) - 1; i >= 0; --i) {
                TXYPoint *point = points[static_cast<size_t>(i)].get();
                if (!inside(*point))
                    continue;
                switch (Action) {
                case raDelete:
                    // Reported before the deletion, while the point can still be read.
                    if (OnPointEdited)
                        OnPointEdited(this, serie, point, point, peaRemoving, true);
                    dataSet.Delete(i);
                    break;
                case raHide:
                    dataSet.HidePoint(point);
                    break;
                case raUnHide:
                    dataSet.UnHidePoint(point);
                    break;
                }
            }
            dataSet.NeedsToBeRedrawn = true;
            dataSet.UpdateDataInformation(nullptr, nullptr);
        }
    } else if (Action == raUnHide) {
        for (TSerieObject *serie : FSeries.Items()) {
            TQyvDataSet &dataSet = *serie->GetDataSet();
            // The loop ends only because each call takes the last point out of the hidden list.
            while (!dataSet.GetHiddenPoints().empty())
                dataSet.UnHidePoint(dataSet.GetHiddenPoints().back().get());
            dataSet.UpdateDataInformation(nullptr, nullptr);
            dataSet.NeedsToBeRedrawn = true;
        }
    }
    ClearActivePlotObjects();
    RecalcAllMaxAndMinsForTheAxes();
    Invalidate();
    // A closing call without series or point tells the handler that the whole action is over; it
    // is sent after hiding and unhiding too.
    if (OnPointEdited)
        OnPointEdited(this, nullptr, nullptr, nullptr, peaRemoving, false);
}

void TQyvObjectPlot::SelectAll()
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis || xAxis->AttachedSeriesCount() == 0)
        return;
    // DrawMarkedTimeBand toggles the band, so drawing it with the old limits removes it. This has
    // to happen before the limits are overwritten.
    if (FPlotAreaHasBeenMarked)
        DrawMarkedTimeBand(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
    FPlotAreaMarkTimeFirst = xAxis->GetMinValueOfAttachedSerie();
    FPlotAreaMarkTimeLast = xAxis->GetMaxValueOfAttachedSerie();
    DrawMarkedTimeBand(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
    // Already marked, the setter would leave the texts of the old area.
    if (FPlotAreaHasBeenMarked)
        DoPlotAreaMarkChange();
    else
        SetPlotAreaHasBeenMarked(true);
}

void TQyvObjectPlot::SelectInterval(double First, double Last)
{
    if (!FPlotAreaHasBeenMarked) {
        // The limits are stored before the area is flagged as marked, so whatever reacts to the
        // flag finds the new interval.
        FPlotAreaMarkTimeFirst = First;
        FPlotAreaMarkTimeLast = Last;
        DrawMarkedTimeBand(First, Last);
        SetPlotAreaHasBeenMarked(true);
        return;
    }
    // A moved end redraws the band whole: the parts between old and new ends would share their
    // edge column with the band and toggle it twice.
    if (First != FPlotAreaMarkTimeFirst || Last != FPlotAreaMarkTimeLast) {
        // Going from 10–20 to 10–30 takes off the band 10–20 and then draws 10–30. Unchanged
        // limits skip both calls, though the change is still reported below.
        DrawMarkedTimeBand(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
        DrawMarkedTimeBand(First, Last);
    }
    FPlotAreaMarkTimeFirst = First;
    FPlotAreaMarkTimeLast = Last;
    DoPlotAreaMarkChange();
}
