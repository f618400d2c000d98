// Commands of the plot window on the plot: removing, hiding and unhiding points, marking a time
// interval and selecting everything.

#include "plot/control/qyv_object_plot.h"

#include "core/datasets/qyv_data_set.h"
#include "plot/control/serie_caption.h"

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
    if (!FMultiSelect)
        return;
    for (TSerieObject *serie : FSeries.Items())
        AddActivePlotObjects(FSerieCaption.get(), serie);
    Invalidate();
}
