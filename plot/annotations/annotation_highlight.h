#pragma once

#include "plot/annotations/annotation_object.h"

// A frame that marks part of the plot; it shows only while selected.
class TAnnotationHighlight : public TAnnotationObject
{
public:
    using TAnnotationObject::TAnnotationObject;

    QString ClassName() const override { return QStringLiteral("TAnnotationHighlight"); }
    int32_t RecordType() const override { return AnnotationHighlightRecordType; }
    void SaveToStream(TVeltWriter &VeltWriter) override;
};
