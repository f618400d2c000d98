/*
 * Checks the viewer's arithmetic with plain numbers and no window: the zoom steps, where a picture
 * lies in its area, how a scroll position moves it, and how large it prints. Scales are whole
 * percentages, and a picture's place is a rectangle in the coordinates of the area, so a scrolled
 * picture has a negative left or top edge.
 */
#include "shell/image_viewer/image_viewer_layout.h"

#include <gtest/gtest.h>
#include <vector>

TEST(ImageViewerScale, ZoomStepsAQuarterUpAndAFifthDownWithinTheBounds)
{
    std::vector<int> up;
    // Fractions are dropped at each step and the result feeds the next: 125 gives 156.25, so 156,
    // then 195. The last step, 737 to 921, is held at 800. The loop ends only because the steps
    // reach the bound exactly.
    for (int16_t scale = 100; scale < MaxViewerScale;) {
        scale = ZoomInScale(scale);
        up.push_back(scale);
    }
    EXPECT_EQ(up, (std::vector<int>{125, 156, 195, 243, 303, 378, 472, 590, 737, 800}));
    std::vector<int> down;
    // Downwards 64 gives 51.2, so 51, then 40. The last step from 12 would be 9 and is held at 10.
    for (int16_t scale = 100; scale > MinViewerScale;) {
        scale = ZoomOutScale(scale);
        down.push_back(scale);
    }
    EXPECT_EQ(down, (std::vector<int>{80, 64, 51, 40, 32, 25, 20, 16, 12, 10}));
    EXPECT_EQ(ClampViewerScale(5), 10);
    // 100000 does not fit in 16 bits, so the value must be clamped before it is narrowed; narrowed
    // first it would turn negative and come out as 10.
    EXPECT_EQ(ClampViewerScale(100000), 800);
}

TEST(ImageViewerLayout, PlacesThePictureCentredOrAtItsZoomCentre)
{
    const struct
    {
        const char *Name;
        int32_t Width, Height;
        int16_t Scale;
        // Center is a point of the picture at its current scale, and CenterClient is the point of
        // the area where it should lie. With 500 and 300 the left edge is 300 - 500 = -200. With
        // 100 it would be 200 and is held at 0; with 950 it would be -650 and is held at 600 -
        // 1000 = -400.
        TPoint Center, CenterClient;
        TRect Picture;
        bool Horizontal, Vertical;
    } cases[] = {
        {"smaller both ways: centred, no bars", 100, 50, 100, {50, 25}, {300, 200}, {250, 175, 350, 225}, false, false},
        {"at 200 %: still centred", 100, 50, 200, {100, 50}, {300, 200}, {200, 150, 400, 250}, false, false},
        {"wider: its centre where the window's is",
         1000,
         100,
         100,
         {500, 50},
         {300, 200},
         {-200, 150, 800, 250},
         true,
         false},
        {"the zoom centre near the left edge: held at 0",
         1000,
         100,
         100,
         {100, 50},
         {300, 200},
         {0, 150, 1000, 250},
         true,
         false},
        {"near the right edge: held at area - width",
         1000,
         100,
         100,
         {950, 50},
         {300, 200},
         {-400, 150, 600, 250},
         true,
         false},
        {"exactly as large as the area: a bar, nothing to scroll",
         600,
         400,
         100,
         {300, 200},
         {300, 200},
         {0, 0, 600, 400},
         true,
         true},
        {"larger both ways", 2000, 1600, 100, {1000, 800}, {300, 200}, {-700, -600, 1300, 1000}, true, true},
        {"rounded to whole pixels", 333, 333, 125, {208, 208}, {300, 200}, {92, -8, 508, 408}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The area is 600 x 400. In the last case 333 at 125 % is 416.25, so 416: centred across
        // at (600 - 416) / 2 = 92, and 200 - 208 = -8 down.
        const TViewerLayout layout =
            LayoutViewerPicture(c.Width, c.Height, c.Scale, 600, 400, c.Center, c.CenterClient);
        EXPECT_EQ(layout.Picture, c.Picture);
        EXPECT_EQ(layout.Horizontal.Visible, c.Horizontal);
        EXPECT_EQ(layout.Vertical.Visible, c.Vertical);
        if (c.Horizontal) {
            // The bar works in picture pixels, and its position is the left edge with the sign
            // turned: an edge of -200 is position 200.
            EXPECT_EQ(layout.Horizontal.Max, c.Picture.Width());
            EXPECT_EQ(layout.Horizontal.PageSize, 600);
            EXPECT_EQ(layout.Horizontal.Position, -c.Picture.Left);
        }
    }
}

TEST(ImageViewerLayout, ScrollingMovesThePictureAcrossItsRange)
{
    // A picture of 1000 in an area of 600 can move by 400, so 401 and 5000 stop at -400 and -3
    // stops at 0.
    const TViewerScrollBar bar{true, 1000, 600, 0};
    const struct
    {
        int32_t Position;
        int32_t Edge;
    } cases[] = {{0, 0}, {200, -200}, {400, -400}, {401, -400}, {5000, -400}, {-3, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ScrolledPictureEdge(1000, 600, bar, c.Position), c.Edge) << c.Position;
    // Picture and area of one size: the bar shows, but its range is empty.
    EXPECT_EQ(ScrolledPictureEdge(600, 600, TViewerScrollBar{true, 600, 600, 0}, 1), 0);
}

TEST(ImageViewerPrint, KeepsThePicturesProportionsOnThePage)
{
    // The page is 1000 x 1400. A picture of 50 x 100 would be 2000 high at full width, so the
    // height decides: 14 times gives 700 x 1400. A width of 0 gives an empty rectangle.
    const struct
    {
        int32_t Width, Height;
        TRect Printed;
    } cases[] = {
        {100, 50, {0, 0, 1000, 500}},     // enlarged to the page width
        {50, 100, {0, 0, 700, 1400}},     // higher than wide: to the page height
        {2000, 4000, {0, 0, 700, 1400}},  // reduced to the width, then the height
        {3000, 1000, {0, 0, 1000, 333}},  // reduced to the width
        {1000, 1400, {0, 0, 1000, 1400}}, // the page's own size
        {500, 1400, {0, 0, 500, 1400}},   // as high as the page: kept
        {0, 10, {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ViewerPrintRect(c.Width, c.Height, 1000, 1400), c.Printed) << c.Width << " x " << c.Height;
}
