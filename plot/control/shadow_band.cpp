/*
 * Turns two optional Y limits into a rectangle across the plot and fills it.
 */
#include "plot/control/shadow_band.h"

#include "core/axis/axis.h"
#include "platform/canvas/canvas.h"

void TShadowBand::SetMaxLimit(double Value)
{
    FMaxLimit = Value;
    // A separate flag, since 0 is a valid limit and cannot stand for unset.
    MaxLimitHasBeenDefined = true;
}

void TShadowBand::SetMinLimit(double Value)
{
    FMinLimit = Value;
    MinLimitHasBeenDefined = true;
}

bool TShadowBand::BandRect(const TRect &PlotRect, const TAxis *FirstYAxis, TRect &Band) const
{
    if (!FirstYAxis)
        return false;
    // With only a minimum set, the band reaches from the top of the plot down to the minimum's
    // pixel.
    Band = {PlotRect.Left, MaxLimitHasBeenDefined ? FirstYAxis->GetYValue(0, FMaxLimit) : PlotRect.Top, PlotRect.Right,
            MinLimitHasBeenDefined ? FirstYAxis->GetYValue(0, FMinLimit) : PlotRect.Bottom};
    return true;
}

void TShadowBand::PaintBand(TCanvas &Canvas, const TRect &PlotRect, const TAxis *FirstYAxis) const
{
    TRect band;
    if (!FVisible || !BandRect(PlotRect, FirstYAxis, band))
        return;
    // The canvas brush keeps this colour and style after the call.
    Canvas.Brush().Color = FColor;
    Canvas.Brush().Style = bsSolid;
    Canvas.FillRect(band);
}
