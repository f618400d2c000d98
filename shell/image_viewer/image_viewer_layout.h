#pragma once

#include "platform/base/trect.h"

#include <cstdint>

// The image viewer's arithmetic, apart from its widgets.

constexpr int16_t MinViewerScale = 10;
constexpr int16_t MaxViewerScale = 800;

// "Zoom In" and "Zoom Out": a quarter up, a fifth down, in integers, held within the bounds.
int16_t ZoomInScale(int16_t Scale);
int16_t ZoomOutScale(int16_t Scale);
int16_t ClampViewerScale(int32_t Scale);

// A scroll bar on the original platform's scale: positions 0 to Max - PageSize.
struct TViewerScrollBar
{
    bool Visible = false;
    int32_t Max = 0;
    int32_t PageSize = 0;
    int32_t Position = 0;
};

struct TViewerLayout
{
    TRect Picture;
    TViewerScrollBar Horizontal;
    TViewerScrollBar Vertical;
};

// Where the picture, displayed at Scale, goes in an Area (the client width and the height above
// the status bar): centred where it is smaller than the area, else placed so that ZoomCenter (a
// point of the displayed picture) lies at ZoomCenterClient as far as the edges allow. A scroll
// bar shows in each direction in which the picture is at least as large as the area.
TViewerLayout LayoutViewerPicture(int32_t PictureWidth, int32_t PictureHeight, int16_t Scale, int32_t AreaWidth,
                                  int32_t AreaHeight, TPoint ZoomCenter, TPoint ZoomCenterClient);

// The picture's left (or top) edge for a scroll-bar position; a position past the end counts
// as the end.
int32_t ScrolledPictureEdge(int32_t Size, int32_t AreaSize, const TViewerScrollBar &Bar, int32_t Position);

// The printed picture: from the page's top-left corner, its proportions kept; a picture smaller
// than the page both ways is enlarged to the page's width (when not higher than wide) or height,
// then what is wider or higher than the page is reduced to it.
TRect ViewerPrintRect(int32_t PictureWidth, int32_t PictureHeight, int32_t PageWidth, int32_t PageHeight);
