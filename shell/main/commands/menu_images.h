#pragma once

class TImageList;

// One past the highest image number an action uses.
inline constexpr int MenuImageCount = 57;

// The pictures of the menus and tool bars at the actions' image numbers: the style's icons for
// open and save, a drawn picture for every other number in use, an empty one between them.
void FillMenuImageList(TImageList &Images);
