#pragma once

#include "platform/canvas/canvas.h"

#include <cstdint>

// The layout values that every data-input tree and the occurrence editor share for the run of
// the program. Row height and half character width are 0 until a tree (or the editor) has
// measured its font.
struct TCareDisplayLayout
{
    int32_t RowHeight = 0;
    int32_t HalfCharWidth = 0;
    // Each date picker a pooled control makes replaces it with its own width.
    int32_t DatePickerWidth = 186;
    // The right edge available to option boxes.
    int32_t MaxWidth = 800;
    // Option-item captions; becomes a tree's font, bold, when the tree's font changes.
    TFont ClassFont = DefaultClassFont();
    int32_t TopMargin = 5;
    int32_t LeftMargin = 5;
    // Between the parts of one pooled control.
    int32_t Gap = 12;

    static TFont DefaultClassFont();
};

TCareDisplayLayout &CareDisplayLayout();
// Back to the start-up values (tests).
void ResetCareDisplayLayout();
