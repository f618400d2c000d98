#pragma once

#include "platform/rtf/paragraph_indents.h"

#include <cstdint>

// Where the ruler of the rich-text window shows a paragraph's indents, and which indents a
// marker dropped at a place stands for. The ruler counts 4/3 pixels per point; the editor's text
// begins 6 pixels in from its left and right edges.
inline constexpr int32_t kRichTextMargin = 6;

// The left edges of the three markers on a ruler of RulerWidth pixels.
struct TRulerMarkerLefts
{
    int32_t FirstInd = 0;
    int32_t LeftInd = 0;
    int32_t RightInd = 0;

    bool operator==(const TRulerMarkerLefts &) const = default;
};

TRulerMarkerLefts MarkerLeftsOf(const TParagraphIndents &Indents, int32_t RulerWidth);

// The indents after a marker was dropped with its left edge at MarkerLeft; DragOfs is the half
// width of the marker, so the marker's centre is what counts. The first-line marker keeps the
// other lines where their marker is (MarkerLefts.LeftInd), so their indent relative to the first
// line changes with it.
TParagraphIndents FirstIndDropped(TParagraphIndents Indents, int32_t MarkerLeft, int32_t DragOfs, int32_t LeftIndLeft);
TParagraphIndents LeftIndDropped(TParagraphIndents Indents, int32_t MarkerLeft, int32_t DragOfs);
TParagraphIndents RightIndDropped(TParagraphIndents Indents, int32_t MarkerLeft, int32_t DragOfs, int32_t RulerWidth);
