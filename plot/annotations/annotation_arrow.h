#pragma once

#include "plot/annotations/annotation_object.h"

// An arrow between opposite corners of its box, from the start point to the end point (the
// head). Either point can be dragged on its own.
class TAnnotationArrow : public TAnnotationObject
{
public:
    using TAnnotationObject::TAnnotationObject;

    QString ClassName() const override { return QStringLiteral("TAnnotationArrow"); }
    int32_t RecordType() const override { return AnnotationArrowRecordType; }

    void ApplyDrag(TPoint StartPos, TPoint EndPos, int32_t ControlWidth, int32_t ControlHeight) override;
    // hpClient near the shaft, hpAll on either point (remembering which).
    THitPosition GetHitZone(TPoint P) override;
    void PaintAnnotation(TCanvas &Canvas) override;
    void AnimateChange(TCanvas &Canvas, TPoint StartDragPos, TPoint EndDragPos) override;

    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

    // The pixel start and end points of the box.
    TPoint StartPoint() const;
    TPoint EndPoint() const;

    bool GetStartPointAtLeft() const { return FStartPointAtLeft; }
    void SetStartPointAtLeft(bool Value) { FStartPointAtLeft = Value; }
    bool GetStartPointAtTop() const { return FStartPointAtTop; }
    void SetStartPointAtTop(bool Value) { FStartPointAtTop = Value; }
    bool GetStartPointWasHitLast() const { return FStartPointWasHitLast; }

protected:
    void SaveOwnItems(TVeltWriter &VeltWriter) override;
    // The kept preview is the line S.x, S.y, E.x, E.y.
    void DrawAnimationShape(TCanvas &Canvas, const TRect &Shape) const override;

private:
    void DrawArrow(TCanvas &Canvas, TPoint S, TPoint E, TColor Color) const;

    bool FStartPointAtLeft = true;
    bool FStartPointAtTop = true;
    bool FStartPointWasHitLast = false;
};
