#pragma once

#include "core/series/no_y_axis_series.h"

// The frames of a video recording, drawn close below the top of the plot area.
class TVideoSerie : public TNoYAxisSeries
{
public:
    // nullptr makes a new video data set; any other kind raises "Exception:Not a VideoDataSet!".
    explicit TVideoSerie(TQyvDataSet *ADataSet);
    QString ClassName() const override { return QStringLiteral("TVideoSerie"); }
    int32_t RecordType() const override { return 23; }
    std::unique_ptr<TSerieObject> Create(TQyvDataSet *ADataSet) const override;

    // The same height for every frame whatever the band: just below the plot area's top.
    void ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const override;
    QString TrackText(double trackPosition) const override;
    // Frame groups 230.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    std::unique_ptr<TXYPoint> DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const override;
};
