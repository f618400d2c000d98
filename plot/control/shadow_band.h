#pragma once

#include "core/model/glyph.h"

class TAxis;

// A horizontal band of Y values of the first Y axis, filled behind the series.
class TShadowBand : public TGlyph
{
public:
    TShadowBand() { FColor = 0xC8C8C8; }

    QString ClassName() const override { return QStringLiteral("TShadowBand"); }

    double GetMaxLimit() const { return FMaxLimit; }
    // Stores the limit and marks it defined.
    void SetMaxLimit(double Value);
    double GetMinLimit() const { return FMinLimit; }
    void SetMinLimit(double Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    // The band rectangle across PlotRect: from the pixel of MaxLimit on FirstYAxis (the top
    // while the maximum was never set) down to that of MinLimit (the bottom while the minimum
    // was never set). False without a Y axis.
    bool BandRect(const TRect &PlotRect, const TAxis *FirstYAxis, TRect &Band) const;
    // Fills the band in its colour while visible.
    void PaintBand(TCanvas &Canvas, const TRect &PlotRect, const TAxis *FirstYAxis) const;

    bool MaxLimitHasBeenDefined = false;
    bool MinLimitHasBeenDefined = false;

private:
    double FMaxLimit = 0;
    double FMinLimit = 0;
    bool FVisible = false;
};
