#pragma once

#include "platform/base/trect.h"
#include "platform/canvas/canvas.h"

#include <cstdint>

// Point marker shapes; a marker byte keeps the shape in its low 7 bits.
enum TPointMarker : uint8_t { pmNone, pmCube, pmTriangle, pmCircle, pmStar, pmTopTriangle, pmPlus, pmX, pmDiamond };

// X clamped to Left..Right and Y to Top..Bottom (both edges included).
TPoint ClipPointToRect(TPoint point, const TRect &rect);

// Reorders the corners so that Left <= Right and Top <= Bottom.
void NormalizeRect(TRect &rect);

// The part of the line (X1, Y1)-(X2, Y2) that DrawClippedLine draws, in Visible; false where it
// draws nothing.
bool ClipLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TRect &ClipRect, int32_t Distance, int32_t Flags,
              TLineSegment &Visible);

// Draws the part of the line (X1, Y1)-(X2, Y2) that lies in ClipRect. With Distance > 0, Flags
// bit 0 shortens the line by Distance pixels at its start and bit 1 at its end (along the longer
// axis); a line too short for that is not drawn.
void DrawClippedLine(TCanvas &Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TRect &ClipRect,
                     int32_t Distance, int32_t Flags);

// The marker of the low 7 bits of Marker centred on (X, Y); Size is half its width. Outlines use
// the pen; the circle is filled with the brush.
void DrawPointMarker(uint8_t Marker, TCanvas &Canvas, int32_t X, int32_t Y, int32_t Size);

// A V from (X - Size div 2, Y - Size) and (X + Size div 2, Y - Size) down to (X, Y + Size), with a
// pen Size div 3 wide (at least 1); the pen width is restored and the pen left at (X, Y).
void DrawEventMarker(TCanvas &Canvas, int32_t X, int32_t Y, int32_t Size);
