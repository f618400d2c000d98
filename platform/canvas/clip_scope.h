#pragma once

#include "platform/canvas/canvas.h"

// Restricts the canvas to a rectangle (within its current clipping) for the lifetime of the
// object, then gives the old clipping back.
class TClipScope
{
public:
    TClipScope(TCanvas &Canvas, const TRect &Clip)
        : FCanvas(Canvas), FHad(Canvas.HasClipRect()), FOld(Canvas.GetClipRect())
    {
        FCanvas.IntersectClipRect(Clip);
    }
    ~TClipScope()
    {
        if (FHad)
            FCanvas.SetClipRect(FOld);
        else
            FCanvas.ClearClipRect();
    }
    TClipScope(const TClipScope &) = delete;
    TClipScope &operator=(const TClipScope &) = delete;

private:
    TCanvas &FCanvas;
    bool FHad;
    TRect FOld;
};
