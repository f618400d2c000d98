#pragma once

class TImageList;

// The highest image number a browse item uses.
inline constexpr int TreeViewImageCount = 101;

// The data browser's pictures, one at every image number browse items use: a folder at 5, a
// document at 8, and for every other number a glyph of its own (shape and colour by number).
// Appends them to Images, so that each lands at its number in a list that starts empty.
void FillTreeViewImageList(TImageList &Images);
