/*
 * Places video frames along the X axis at one fixed height, and reads and creates their points as
 * TVideoFrame. Scaling in X, the number in the track text and other stream items come from the
 * base class.
 */
#include "core/series/video_serie.h"

#include "core/datasets/video_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/points/video_frame.h"
#include "core/series/serie_kind_helpers.h"

TVideoSerie::TVideoSerie(TQyvDataSet *ADataSet)
    : TNoYAxisSeries(RequireDataSetKind<TVideoDataSet>(ADataSet, "Exception:Not a VideoDataSet!"))
{
    PlotTypesSet = {ptypAutomaticPoints};
}

std::unique_ptr<TSerieObject> TVideoSerie::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TVideoSerie>(ADataSet);
}

void TVideoSerie::ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const
{
    TNoYAxisSeries::ValuesToXY(OrdinalValue, XValue, YValue, x, y);
    // The base class result is kept for x alone. The distance from the top grows with the plot
    // area in whole pixels: 500 wide and 300 high gives (500 + 300 + 200) / 100 = 10.
    const TRect &plotArea = GetPlotAreaInSuperCoordinates();
    y = plotArea.Top + (plotArea.Width() + plotArea.Height() + 200) / 100;
}

QString TVideoSerie::TrackText(double trackPosition) const
{
    return Format(QStringLiteral(" Frame %s"), {TNoYAxisSeries::TrackText(trackPosition)}, GetFormatSettings());
}

void TVideoSerie::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 230)
        AppendPointFromGroup<TVideoFrame>(*this, VeltReader);
    else
        TNoYAxisSeries::ReadItemFromStream(id, VeltReader);
}

std::unique_ptr<TXYPoint> TVideoSerie::DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    return NewPointOfKind<TVideoFrame>(XValue, YValue, OrdinalValue);
}
