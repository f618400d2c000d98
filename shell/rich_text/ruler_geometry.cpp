/*
 * Converts between a paragraph's indents in points and marker positions in pixels. MarkerLeftsOf
 * and the three drop functions are inverses up to rounding, so a change to an offset in one needs
 * its match in the other.
 */
#include "shell/rich_text/ruler_geometry.h"

#include "platform/base/rounding.h"

namespace {

// Multiplied before divided, so that whole and half points stay exact.
int32_t PixelsOfPoints(double Points) { return int32_t(Round(Points * 4 / 3)); }

// Rounds to whole points: 49 pixels are 36.75 points and give 37.
double PointsOfPixels(double Pixels) { return double(Round(Pixels * 3 / 4)); }

} // namespace

// The 2 is the margin of 6 less half a marker, 4. A first indent of 36 points gives 48 + 2 = 50.
TRulerMarkerLefts MarkerLeftsOf(const TParagraphIndents &Indents, int32_t RulerWidth)
{
    TRulerMarkerLefts lefts;
    lefts.FirstInd = PixelsOfPoints(Indents.FirstIndent) + 2;
    lefts.LeftInd = PixelsOfPoints(Indents.LeftIndent + Indents.FirstIndent) + 2;
    lefts.RightInd = RulerWidth - PixelsOfPoints(Indents.RightIndent + kRichTextMargin) - kRichTextMargin;
    return lefts;
}

// The first indent must be set first, since LeftIndDropped subtracts it. With the other marker at
// 74 (54 points), a first indent going from 36 to 18 turns the left indent from 18 into 36.
TParagraphIndents FirstIndDropped(TParagraphIndents Indents, int32_t MarkerLeft, int32_t DragOfs, int32_t LeftIndLeft)
{
    Indents.FirstIndent = PointsOfPixels(MarkerLeft + DragOfs - kRichTextMargin);
    return LeftIndDropped(Indents, LeftIndLeft, DragOfs);
}

TParagraphIndents LeftIndDropped(TParagraphIndents Indents, int32_t MarkerLeft, int32_t DragOfs)
{
    Indents.LeftIndent = PointsOfPixels(MarkerLeft + DragOfs - kRichTextMargin) - Indents.FirstIndent;
    return Indents;
}

// The inverse of RightInd: at width 600, an indent of 30 places the marker at 600 - 48 - 6 = 546,
// and 600 + 4 - 546 - 2 = 56 pixels are 42 points, less 12 again 30.
TParagraphIndents RightIndDropped(TParagraphIndents Indents, int32_t MarkerLeft, int32_t DragOfs, int32_t RulerWidth)
{
    Indents.RightIndent = PointsOfPixels(RulerWidth + DragOfs - MarkerLeft - 2) - 12;
    return Indents;
}
