#pragma once

#include "core/drawing/drawing_routines.h"
#include "platform/base/trect.h"
#include "platform/canvas/canvas.h"

#include <cstdint>
#include <vector>

// The lines of a series in one pen, handed to the canvas in one call: a dense series has thousands
// of short lines, which cost far less drawn together than one by one. Flush before anything else
// is drawn, and before the pen changes, so that the picture keeps its order of drawing.
class TLineBatch
{
public:
    explicit TLineBatch(TCanvas &Canvas) : FCanvas(Canvas) {}
    TLineBatch(const TLineBatch &) = delete;
    TLineBatch &operator=(const TLineBatch &) = delete;

    // The part of the line that DrawClippedLine would draw.
    void AddClipped(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TRect &ClipRect, int32_t Distance,
                    int32_t Flags)
    {
        TLineSegment visible;
        if (ClipLine(X1, Y1, X2, Y2, ClipRect, Distance, Flags, visible))
            FLines.push_back(visible);
    }
    // Draws the lines gathered so far.
    void Flush()
    {
        if (FLines.empty())
            return;
        FCanvas.Lines(FLines);
        FLines.clear();
    }

private:
    TCanvas &FCanvas;
    std::vector<TLineSegment> FLines;
};
