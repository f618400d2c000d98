#pragma once

#include "plot/annotations/annotation_object_with_plot.h"

// The legend of its plot's series: for each series its line and marker in the series colour
// and its caption, in rows that wrap at the box's width.
class TAnnotationLegend : public TAnnotationObjectWithPlot
{
public:
    using TAnnotationObjectWithPlot::TAnnotationObjectWithPlot;

    QString ClassName() const override { return QStringLiteral("TAnnotationLegend"); }
    int32_t RecordType() const override { return AnnotationLegendRecordType; }

    void PaintAnnotation(TCanvas &Canvas) override;
    void SaveToStream(TVeltWriter &VeltWriter) override;

    // Draws the legend on Canvas with the box's top-left corner at Origin.
    void DrawLegend(TCanvas &Canvas, TPoint Origin = TPoint{}) const;
};
