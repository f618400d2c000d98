/*
 * Takes back changes to one series' points or X offset, and makes the axis copies a zoom record
 * keeps. Each override restores the data set first and then calls the base DoUndo, which updates
 * the data information before the axes rescale. The point records empty their lists as they go, so
 * a second undo finds no points to move.
 */
#include "plot/motor/undo_objects.h"

#include "core/datasets/qyv_data_set.h"

void TSeriesUndo::DoUndo()
{
    TSerieObject *series = GetSeries();
    if (series == nullptr)
        return;
    TQyvDataSet &dataSet = *series->GetDataSet();
    dataSet.UpdateDataInformation(nullptr, nullptr);
    dataSet.NeedsToBeRedrawn = true;
    if (TAxis *x = series->GetUseXAxis())
        x->ChangeScaleAccordingToTheAutomaticScaleSettings();
    if (TAxis *y = series->GetUseYAxis())
        y->ChangeScaleAccordingToTheAutomaticScaleSettings();
}

namespace {

// The data set's points similar to the copies leave it and are freed.
void RemoveSimilarPoints(TQyvDataSet &DataSet, const TUndoPointList &Copies)
{
    // Each copy takes out at most one point; a copy without a match is skipped.
    for (const std::unique_ptr<TXYPoint> &copy : Copies)
        if (TXYPoint *similar = DataSet.GetSimilarPoint(*copy))
            DataSet.Remove(similar);
}

void AddPointsBack(TQyvDataSet &DataSet, TUndoPointList &Points)
{
    for (std::unique_ptr<TXYPoint> &point : Points)
        DataSet.AddPoint(std::move(point));
    // The pointers left here are null after the moves and must not be added again.
    Points.clear();
}

} // namespace

void TUndoAddPoint::DoUndo()
{
    TSerieObject *series = GetSeries();
    if (series == nullptr)
        return;
    RemoveSimilarPoints(*series->GetDataSet(), FAddedPoints);
    FAddedPoints.clear();
    TSeriesUndo::DoUndo();
}

void TUndoRemovePoint::DoUndo()
{
    TSerieObject *series = GetSeries();
    if (series == nullptr)
        return;
    AddPointsBack(*series->GetDataSet(), FRemovedPoints);
    TSeriesUndo::DoUndo();
}

void TUndoEditPoint::DoUndo()
{
    TSerieObject *series = GetSeries();
    if (series == nullptr)
        return;
    // Edited points leave before the old ones return; otherwise a restored point similar to an
    // edited copy could be removed.
    RemoveSimilarPoints(*series->GetDataSet(), FEditedPoints);
    FEditedPoints.clear();
    AddPointsBack(*series->GetDataSet(), FOldPoints);
    TSeriesUndo::DoUndo();
}

void TUndoChangeSerieOffsetX::DoUndo()
{
    TSerieObject *series = GetSeries();
    if (series == nullptr)
        return;
    // Sets the stored offset outright: after a change from 5 to 8, undoing sets 5, not a
    // difference of 3.
    series->GetDataSet()->SetOffSetX(EarlierOffsetX);
    TSeriesUndo::DoUndo();
}

std::unique_ptr<TAxis> TZoomUndo::DetachedCopy(const TAxis &Axis)
{
    auto copy = std::make_unique<TAxis>(nullptr, Axis.StartPoint, Axis.StopPoint);
    copy->Assign(Axis);
    // Comes after Assign, so the copy has no canvas whatever Assign carried over.
    copy->SetUseCanvas(nullptr);
    return copy;
}
