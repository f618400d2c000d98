#pragma once

#include "core/series/serie_object.h"

// A series without values for a vertical axis, drawn in a horizontal band of the plot (one row
// per series) against the time axis only. The plot layout gives each its band.
class TNoYAxisSeries : public TSerieObject
{
public:
    using TSerieObject::TSerieObject;
    QString ClassName() const override { return QStringLiteral("TNoYAxisSeries"); }

    // In plot coordinates; set by the layout.
    TRect BandRect;
    // The text rows the series needs in its band.
    virtual int32_t TextRows() const { return 1; }

    // x as every series; y the middle of the band.
    void ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const override;
    // Points and the sync arrow first; then anywhere in the band selects the series.
    TObject *HitTest(TPoint APoint, THitPosition &HitPosition) override;
    // The 1-based number of the point nearest to the track position.
    QString TrackText(double trackPosition) const override;
    // The left end of the leftmost marker drawn between Left and Right (plot coordinates), or
    // Right when none is: the band's caption ends before it, so that no marker lies under it.
    int32_t FirstMarkerLeft(int32_t Left, int32_t Right) const;

protected:
    void AssignTo(TPersistent &Dest) const override;
    bool AlwaysDrawsEveryMarker() const override { return true; }
};
