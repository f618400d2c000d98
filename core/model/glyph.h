#pragma once

#include "core/persist/persist_it.h"
#include "platform/base/tcolor.h"
#include "platform/base/trect.h"

#include <cstdint>

class TCanvas;

// Where a hit test struck a plot object: nothing, inside, one of the eight edge and corner
// handles, or the whole object.
enum THitPosition : uint8_t { hpNoHit, hpClient, hpN, hpNW, hpW, hpSW, hpS, hpSE, hpE, hpNE, hpAll };

// Base of everything the plot control draws and hit-tests. It holds a rectangle in the plot
// control's pixels and a colour; the plot moves, sizes, paints and hit-tests its objects through
// these operations without knowing their kinds. Stored as part of its owner.
class TGlyph : public TPersistIt
{
public:
    QString ClassName() const override { return QStringLiteral("TGlyph"); }

    virtual void SetColor(TColor Value) { FColor = Value; }
    virtual void SetHeight(int32_t Value) { fHeight = Value; }
    virtual void SetLeft(int32_t Value) { fLeft = Value; }
    virtual void SetTop(int32_t Value) { fTop = Value; }
    virtual void SetWidth(int32_t Value) { fWidth = Value; }
    virtual TColor GetColor() const { return FColor; }
    virtual int32_t GetHeight() const { return fHeight; }
    virtual int32_t GetLeft() const { return fLeft; }
    virtual int32_t GetTop() const { return fTop; }
    virtual int32_t GetWidth() const { return fWidth; }

    // The object hit at APoint and where; nullptr (and hpNoHit) when nothing is hit.
    virtual TObject *HitTest(TPoint APoint, THitPosition &HitPosition);
    // Draws the object on its plot control.
    virtual void Paint() {}
    // Draws the object on a given canvas (printing, pictures).
    virtual void PaintOnCanvas(TCanvas &) {}

    // (Left, Top, Left + Width, Top + Height); setting it takes the rectangle as it is, without
    // normalising reversed edges.
    TRect GetBoundsRect() const;
    void SetBoundsRect(const TRect &Value);

    // Items 16, 86 and 109 are the colour (series write 16, axes 109).
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    void AssignTo(TPersistent &Dest) const override;

    TColor FColor = clBlack;
    int32_t fHeight = 0;
    int32_t fLeft = 0;
    int32_t fTop = 0;
    int32_t fWidth = 0;
};
