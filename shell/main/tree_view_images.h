#pragma once

#include <QIcon>
#include <vector>

// The highest image number a browse item uses.
inline constexpr int TreeViewImageCount = 101;

// The data browser's pictures, one at every image number browse items use: a folder at 5, a
// document at 8, and for every other number a glyph of its own (shape and colour by number).
std::vector<QIcon> MakeTreeViewImageList();
