#pragma once

#include "plot/annotations/annotation_object_with_plot.h"

// The plot rectangle itself as an annotation: moving or sizing it moves the plot.
class TAnnotationPlot : public TAnnotationObjectWithPlot
{
public:
    using TAnnotationObjectWithPlot::TAnnotationObjectWithPlot;

    QString ClassName() const override { return QStringLiteral("TAnnotationPlot"); }
    int32_t RecordType() const override { return AnnotationPlotRecordType; }

    // Hands the new pixel box to the plot.
    void BoundsChanged() override;
    // Back to the whole plot: 0, 0, 100, 100 percent.
    void DoStartEdit(QWidget *Parent) override;
    void SaveToStream(TVeltWriter &VeltWriter) override;
};

// The plot rectangle in whole percent of a control whose client area is ClientWidth x
// ClientHeight with the plot below CaptionBottom (the caption strip's top plus its height):
// left and right of the client width, top and bottom of the height below the strip. False, and
// PercentRect untouched, when the control has no width or no height below the strip.
bool PlotPercentBoundsFromPixels(const TRect &PixelBox, int32_t ClientWidth, int32_t ClientHeight,
                                 int32_t CaptionBottom, TRect &PercentRect);
