#pragma once

#include "plot/annotations/annotation_object.h"

class IAnnotationPlotHost;

// An annotation that draws or changes something of the plot it lies on; the plot's annotation
// list sets Plot when the annotation enters it.
class TAnnotationObjectWithPlot : public TAnnotationObject
{
public:
    using TAnnotationObject::TAnnotationObject;

    QString ClassName() const override { return QStringLiteral("TAnnotationObjectWithPlot"); }

    IAnnotationPlotHost *GetPlot() const { return FPlot; }
    void SetPlot(IAnnotationPlotHost *Value) { FPlot = Value; }

private:
    IAnnotationPlotHost *FPlot = nullptr;
};
