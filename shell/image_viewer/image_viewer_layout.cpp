/*
 * Works out where a picture goes on the screen or on a page, from numbers alone: the functions
 * keep no state and touch no widget. LayoutViewerPicture scales the picture first, then hands
 * width and height separately to LayoutSpan, which gives each direction its start and its scroll
 * bar. ScrolledPictureEdge goes the other way, from a bar position back to an edge.
 */
#include "shell/image_viewer/image_viewer_layout.h"

#include "platform/base/rounding.h"

#include <algorithm>

namespace {

struct TViewerSpan
{
    int32_t Start = 0;
    TViewerScrollBar Bar;
};

// One direction of the layout: Size of the displayed picture in an area of AreaSize.
TViewerSpan LayoutSpan(int32_t Size, int32_t AreaSize, int32_t Center, int32_t CenterClient)
{
    TViewerSpan span;
    // The second branch needs Size to be at least AreaSize, since std::clamp requires its lower
    // bound not to exceed the upper. With Size 1000, AreaSize 400, Center 500 and CenterClient 200
    // the start is -300, within -600 to 0, and the bar stands at 300.
    if (Size < AreaSize)
        span.Start = (AreaSize - Size) / 2;
    else
        span.Start = std::clamp(CenterClient - Center, AreaSize - Size, 0);
    if (Size >= AreaSize && AreaSize > 0) {
        span.Bar.Visible = true;
        span.Bar.Max = Size;
        span.Bar.PageSize = AreaSize;
        span.Bar.Position = -span.Start;
    }
    return span;
}

} // namespace

int16_t ClampViewerScale(int32_t Scale)
{
    return static_cast<int16_t>(std::clamp<int32_t>(Scale, MinViewerScale, MaxViewerScale));
}

// Integer division drops the remainder, so the two steps are not exact inverses: 125 goes up to
// 156, and 156 comes down to 124.
int16_t ZoomInScale(int16_t Scale) { return ClampViewerScale(Scale * 5 / 4); }

int16_t ZoomOutScale(int16_t Scale) { return ClampViewerScale(Scale * 4 / 5); }

TViewerLayout LayoutViewerPicture(int32_t PictureWidth, int32_t PictureHeight, int16_t Scale, int32_t AreaWidth,
                                  int32_t AreaHeight, TPoint ZoomCenter, TPoint ZoomCenterClient)
{
    const int32_t width = SafeRound(PictureWidth * static_cast<double>(Scale) / 100);
    const int32_t height = SafeRound(PictureHeight * static_cast<double>(Scale) / 100);
    const TViewerSpan x = LayoutSpan(width, AreaWidth, ZoomCenter.X, ZoomCenterClient.X);
    const TViewerSpan y = LayoutSpan(height, AreaHeight, ZoomCenter.Y, ZoomCenterClient.Y);
    return {Rect(x.Start, y.Start, x.Start + width, y.Start + height), x.Bar, y.Bar};
}

int32_t ScrolledPictureEdge(int32_t Size, int32_t AreaSize, const TViewerScrollBar &Bar, int32_t Position)
{
    // While the bar still matches the sizes it was laid out for, range equals Size - AreaSize and
    // the edge is simply the negated position.
    const int32_t range = Bar.Max - Bar.PageSize;
    // A picture exactly as large as the area has nothing to scroll (and no range to divide by).
    if (range <= 0)
        return 0;
    const int32_t position = std::clamp(Position, 0, range);
    return -SafeRound(static_cast<double>(Size - AreaSize) * position / range);
}

TRect ViewerPrintRect(int32_t PictureWidth, int32_t PictureHeight, int32_t PageWidth, int32_t PageHeight)
{
    if (PictureWidth <= 0 || PictureHeight <= 0)
        return {};
    double width = PictureWidth;
    double height = PictureHeight;
    // A 400 x 300 picture on a 2000 x 1000 page is first enlarged five times to 2000 x 1500, then
    // the height check reduces it to 1333 x 1000.
    if (width < PageWidth && height < PageHeight) {
        const double factor = width >= height ? PageWidth / width : PageHeight / height;
        width *= factor;
        height *= factor;
    }
    if (width > PageWidth) {
        height *= PageWidth / width;
        width = PageWidth;
    }
    if (height > PageHeight) {
        width *= PageHeight / height;
        height = PageHeight;
    }
    return Rect(0, 0, SafeRound(width), SafeRound(height));
}
