/*
 * Draws with TQtCanvas on small images and compares pixels, so that the edge rules of GDI hold on
 * top of QPainter. Tables of cases run the same steps over many pens, brushes and figures; other
 * tests draw one picture and scan it whole. Pen, brush, font, clipping and pen position are state
 * of the canvas and stay set from one call to the next, so the order of calls within a test
 * matters. The text tests depend on the fonts installed and on the pixels per inch of the image.
 */
#include "canvas_test_support.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/qt_font.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Probe
{
    int X;
    int Y;
    TColor Expected;
};

// A drawing and the pixels that tell its edge rule. Draw runs on a fresh white bitmap of 48 by 16,
// so the probes must stay within that.
struct PixelCase
{
    const char *Name;
    std::function<void(TCanvas &)> Draw;
    std::vector<Probe> Probes;
};

// Starts from the default pen, which draws black and one pixel wide. A case that wants another pen
// changes it after this call, as it would be reset here.
void SolidPenAndBrush(TCanvas &c, TColor brush)
{
    c.Pen() = TPen{};
    c.Brush() = TBrush{brush, bsSolid};
}

} // namespace

// Each drawing call on a white bitmap, checked at the pixels that the edge rules decide.
TEST(QtCanvas, DrawsWithTheEdgeRulesOfGdi)
{
    const std::vector<PixelCase> cases = {
        {"Rectangle leaves out its right and bottom edge",
         [](TCanvas &c) {
             SolidPenAndBrush(c, clRed);
             // The figure covers 0 to 9: border at 0 and 9, brush from 1 to 8, nothing at 10.
             c.Rectangle(0, 0, 10, 10);
         },
         {{0, 0, clBlack},
          {9, 0, clBlack},
          {0, 9, clBlack},
          {9, 9, clBlack},
          {1, 1, clRed},
          {8, 8, clRed},
          {10, 5, clWhite},
          {5, 10, clWhite},
          {10, 10, clWhite}}},
        {"Rectangle with reversed corners is the same rectangle",
         [](TCanvas &c) {
             SolidPenAndBrush(c, clRed);
             c.Rectangle(10, 10, 0, 0);
         },
         {{0, 0, clBlack}, {9, 9, clBlack}, {5, 5, clRed}, {10, 10, clWhite}}},
        {"Rectangle without a pen fills one pixel less",
         [](TCanvas &c) {
             SolidPenAndBrush(c, clRed);
             // The border's last row and column stay empty: 0 to 8 are filled, and 9 gets neither
             // pen nor brush.
             c.Pen().Style = psClear;
             c.Rectangle(0, 0, 10, 10);
         },
         {{0, 0, clRed}, {8, 8, clRed}, {9, 5, clWhite}, {5, 9, clWhite}}},
        {"Rectangle with a clear brush keeps its inside",
         [](TCanvas &c) {
             SolidPenAndBrush(c, clRed);
             c.Brush().Style = bsClear;
             c.Rectangle(2, 2, 8, 8);
         },
         {{2, 2, clBlack}, {7, 7, clBlack}, {4, 4, clWhite}}},
        {"Rectangle one pixel high is a line",
         [](TCanvas &c) {
             SolidPenAndBrush(c, clRed);
             // From 3 to 4 is one row, so the border takes it all and no red shows.
             c.Rectangle(2, 3, 7, 4);
         },
         {{2, 3, clBlack}, {6, 3, clBlack}, {7, 3, clWhite}, {4, 4, clWhite}}},
        {"LineTo leaves out the end pixel in every direction",
         [](TCanvas &c) {
             // LineTo starts at the pen position and moves it to the end, so each separate line
             // needs its own MoveTo. From 8 to 2 the pixels 8 to 3 are drawn: the end is left out
             // by direction and not by the larger coordinate.
             c.MoveTo(2, 2);
             c.LineTo(8, 2);
             c.MoveTo(8, 4);
             c.LineTo(2, 4);
             c.MoveTo(12, 9);
             c.LineTo(12, 1);
             c.MoveTo(14, 1);
             c.LineTo(14, 9);
             c.MoveTo(9, 6);
             c.LineTo(3, 12);
         },
         {{2, 2, clBlack},
          {7, 2, clBlack},
          {8, 2, clWhite},
          {8, 4, clBlack},
          {3, 4, clBlack},
          {2, 4, clWhite},
          {12, 9, clBlack},
          {12, 2, clBlack},
          {12, 1, clWhite},
          {14, 1, clBlack},
          {14, 8, clBlack},
          {14, 9, clWhite},
          {9, 6, clBlack},
          {4, 11, clBlack},
          {3, 12, clWhite}}},
        {"A wide pen draws both ends round",
         [](TCanvas &c) {
             // Width 3 covers rows 4 to 6. The round end covers the end pixel (12, 5), which a
             // line one pixel wide would leave out.
             c.Pen().Width = 3;
             c.MoveTo(4, 5);
             c.LineTo(12, 5);
         },
         {{4, 5, clBlack}, {12, 5, clBlack}, {8, 4, clBlack}, {8, 6, clBlack}, {8, 8, clWhite}}},
        {"FillRect covers Left..Right-1 and ignores the pen mode",
         [](TCanvas &c) {
             c.Brush() = {clBlue, bsSolid};
             // Were the mode used, blue over white would come out yellow.
             c.Pen().Mode = pmXor;
             c.FillRect(Rect(2, 2, 6, 6));
         },
         {{2, 2, clBlue}, {5, 5, clBlue}, {6, 5, clWhite}, {5, 6, clWhite}, {1, 1, clWhite}}},
        {"FrameRect draws a one-pixel frame in the brush colour",
         [](TCanvas &c) {
             c.Brush() = {clGreen, bsSolid};
             c.Pen().Color = clRed;
             c.FrameRect(Rect(1, 1, 8, 6));
         },
         {{1, 1, clGreen},
          {7, 1, clGreen},
          {1, 5, clGreen},
          {7, 5, clGreen},
          {4, 3, clWhite},
          {8, 5, clWhite},
          {7, 6, clWhite}}},
        {"Ellipse stays inside its rectangle",
         [](TCanvas &c) {
             SolidPenAndBrush(c, clRed);
             // With 11 pixels the middle one is 5, so the curve touches 0 and 10 there; the corner
             // (0, 0) stays white.
             c.Ellipse(0, 0, 11, 11);
         },
         {{5, 0, clBlack},
          {0, 5, clBlack},
          {10, 5, clBlack},
          {5, 10, clBlack},
          {5, 5, clRed},
          {5, 11, clWhite},
          {11, 5, clWhite},
          {0, 0, clWhite}}},
        {"Polygon is outlined through its corners and filled inside",
         [](TCanvas &c) {
             SolidPenAndBrush(c, clRed);
             // The slanted side runs along x + y = 14, so (7, 7) lies on it, (3, 3) inside and
             // (10, 10) outside.
             const TPoint triangle[] = {{1, 1}, {13, 1}, {1, 13}};
             c.Polygon(triangle);
         },
         {{1, 1, clBlack}, {13, 1, clBlack}, {1, 13, clBlack}, {7, 7, clBlack}, {3, 3, clRed}, {10, 10, clWhite}}},
        {"Polyline leaves out its last point only",
         [](TCanvas &c) {
             const TPoint points[] = {{1, 1}, {8, 1}, {8, 8}};
             c.Polyline(points);
         },
         {{1, 1, clBlack}, {8, 1, clBlack}, {8, 7, clBlack}, {8, 8, clWhite}}},
        {"A dashed pen fills its gaps with a solid brush",
         [](TCanvas &c) {
             // A dash is 18 pixels and its gap 6: black 0 to 17, brush 18 to 23, black again from
             // 24.
             c.Pen().Style = psDash;
             c.Brush() = {clYellow, bsSolid};
             c.MoveTo(0, 1);
             c.LineTo(40, 1);
         },
         {{0, 1, clBlack}, {17, 1, clBlack}, {18, 1, clYellow}, {23, 1, clYellow}, {24, 1, clBlack}}},
        {"A dashed pen leaves its gaps alone with a clear brush",
         [](TCanvas &c) {
             // Dots are 3 pixels on and 3 off; the clear brush leaves 3 to 5 white.
             c.Pen().Style = psDot;
             c.Brush().Style = bsClear;
             c.MoveTo(0, 1);
             c.LineTo(40, 1);
         },
         {{0, 1, clBlack}, {2, 1, clBlack}, {3, 1, clWhite}, {5, 1, clWhite}, {6, 1, clBlack}}},
        {"A clear pen draws no line",
         [](TCanvas &c) {
             c.Pen().Style = psClear;
             c.MoveTo(0, 1);
             c.LineTo(10, 1);
         },
         {{0, 1, clWhite}, {5, 1, clWhite}}},
        {"pmNot inverts what is there",
         [](TCanvas &c) {
             // pmNot ignores the pen colour: white turns black although the pen is red.
             c.Pen() = {clRed, 1, psSolid, pmNot};
             c.MoveTo(0, 1);
             c.LineTo(10, 1);
         },
         {{0, 1, clBlack}, {9, 1, clBlack}, {10, 1, clWhite}}},
        {"SetPixel sets one pixel whatever the pen",
         [](TCanvas &c) {
             // Under pmXor red over white would come out as aqua; SetPixel must store red itself.
             c.Pen().Mode = pmXor;
             c.SetPixel(3, 4, clRed);
         },
         {{3, 4, clRed}, {4, 4, clWhite}, {3, 5, clWhite}}},
        {"Drawing is limited to the clipping rectangle",
         [](TCanvas &c) {
             c.Brush() = {clBlue, bsSolid};
             c.SetClipRect(Rect(2, 2, 6, 6));
             c.FillRect(Rect(0, 0, 16, 16));
         },
         {{2, 2, clBlue}, {5, 5, clBlue}, {6, 6, clWhite}, {1, 3, clWhite}, {3, 6, clWhite}}},
        {"IntersectClipRect narrows the clipping, ClearClipRect lifts it",
         [](TCanvas &c) {
             c.Brush() = {clBlue, bsSolid};
             c.SetClipRect(Rect(0, 0, 8, 8));
             // What both rectangles share is 4 to 7; setting the second one with SetClipRect would
             // let (8, 8) through.
             c.IntersectClipRect(Rect(4, 4, 12, 12));
             c.FillRect(Rect(0, 0, 16, 16));
             c.ClearClipRect();
             c.Brush().Color = clRed;
             c.FillRect(Rect(14, 14, 16, 16));
         },
         {{4, 4, clBlue}, {7, 7, clBlue}, {3, 5, clWhite}, {8, 8, clWhite}, {15, 15, clRed}}},
        {"An empty clipping rectangle lets nothing through",
         [](TCanvas &c) {
             c.Brush() = {clBlue, bsSolid};
             // Left equals Right: a rectangle without width must clip everything, and not count as
             // no clipping at all.
             c.SetClipRect(Rect(5, 5, 5, 9));
             c.FillRect(Rect(0, 0, 16, 16));
         },
         {{5, 5, clWhite}, {0, 0, clWhite}, {15, 15, clWhite}}},
    };
    for (const PixelCase &test : cases) {
        QImage image = FilledImage(48, 16);
        {
            // The inner block ends the canvas, so the probes read a finished picture.
            TQtCanvas canvas(image);
            test.Draw(canvas);
        }
        for (const Probe &p : test.Probes)
            EXPECT_EQ(PixelAt(image, p.X, p.Y), p.Expected) << test.Name << " at (" << p.X << "," << p.Y << ")";
    }
}

// Hatches are 8-pixel patterns in the brush colour that leave the background alone.
TEST(QtCanvas, HatchBrushesDrawTransparentPatterns)
{
    struct Hatch
    {
        TBrushStyle Style;
        int StepX; // a hatch pixel at (x, y) has another at (x + StepX, y + StepY)
        int StepY;
    };
    // bsFDiagonal runs down to the right and bsBDiagonal up to the right, with y counting
    // downwards.
    const Hatch hatches[] = {{bsHorizontal, 1, 0}, {bsVertical, 0, 1}, {bsFDiagonal, 1, 1}, {bsBDiagonal, 1, -1}};
    for (const Hatch &h : hatches) {
        QImage image = FilledImage(24, 24, clYellow);
        {
            TQtCanvas canvas(image);
            canvas.Brush() = {clNavy, h.Style};
            canvas.FillRect(Rect(0, 0, 24, 24));
        }
        int hatchPixels = 0;
        // Only the middle cell is scanned, so the neighbours one step away and the repeats 8
        // pixels on all lie within the 24 by 24 image.
        for (int y = 8; y < 16; ++y)
            for (int x = 8; x < 16; ++x) {
                const TColor c = PixelAt(image, x, y);
                // Any third colour would be a blended edge, which a hatch must not have.
                ASSERT_TRUE(c == clNavy || c == clYellow) << int(h.Style);
                if (c != clNavy)
                    continue;
                ++hatchPixels;
                EXPECT_EQ(PixelAt(image, x + h.StepX, y + h.StepY), clNavy) << int(h.Style);
                EXPECT_EQ(PixelAt(image, x + 8, y), clNavy) << int(h.Style);
                EXPECT_EQ(PixelAt(image, x, y + 8), clNavy) << int(h.Style);
            }
        EXPECT_EQ(hatchPixels, 8) << "one line per 8 x 8 cell, style " << int(h.Style);
    }
    QImage cross = FilledImage(16, 16);
    {
        TQtCanvas canvas(cross);
        canvas.Pen().Style = psClear;
        canvas.Brush() = {clBlack, bsCross};
        // Without a pen a rectangle fills one pixel less, so 17 fills the 16 by 16 image.
        canvas.Rectangle(0, 0, 17, 17);
    }
    int crossPixels = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            crossPixels += PixelAt(cross, x, y) == clBlack;
    // 8 + 8 less the crossing pixel, which both lines share.
    EXPECT_EQ(crossPixels, 15) << "a horizontal and a vertical line per cell";
}

// Overlays erase themselves by drawing again: every figure in pmXor, twice, restores the picture.
TEST(QtCanvas, XorDrawnTwiceRestoresTheImage)
{
    // Neighbouring pixels differ in colour, so a pixel left flipped or filled with the wrong value
    // shows.
    QImage original(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            original.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    const auto drawOverlay = [](TCanvas &c) {
        c.Pen() = {clWhite, 1, psSolid, pmXor};
        c.Brush().Style = bsClear;
        c.Rectangle(2, 2, 30, 20);
        c.MoveTo(0, 29);
        c.LineTo(39, 0);
        // The band ends on its starting point. Polyline leaves out the last point, so (5, 5) is
        // flipped once; flipped twice it would look untouched.
        const TPoint band[] = {{5, 5}, {35, 5}, {35, 25}, {5, 25}, {5, 5}};
        c.Polyline(band);
        c.MoveTo(33, 1); // a hair-cross line: a solid stroke along one column
        c.LineTo(33, 28);
        c.Pen().Style = psDot;
        c.MoveTo(20, 0);
        c.LineTo(20, 30);
        c.Pen() = {clAqua, 3, psSolid, pmXor};
        c.Brush() = {clRed, bsSolid};
        c.Ellipse(10, 10, 25, 22);
    };
    QImage image = original;
    {
        TQtCanvas canvas(image);
        drawOverlay(canvas);
        // Guards the final comparison, which an overlay that draws nothing would pass as well.
        ASSERT_NE(image, original);
        // The rectangle's corner is drawn exactly once: white XOR its colour.
        EXPECT_EQ(image.pixel(2, 2), (original.pixel(2, 2) ^ 0x00FFFFFFu));
        EXPECT_EQ(image.pixel(29, 19), (original.pixel(29, 19) ^ 0x00FFFFFFu));
        EXPECT_EQ(image.pixel(5, 5), (original.pixel(5, 5) ^ 0x00FFFFFFu)) << "closing point of the band";
        EXPECT_EQ(image.pixel(33, 1), (original.pixel(33, 1) ^ 0x00FFFFFFu));
        EXPECT_EQ(image.pixel(33, 27), (original.pixel(33, 27) ^ 0x00FFFFFFu));
        EXPECT_EQ(image.pixel(33, 28), original.pixel(33, 28)) << "without its end pixel";
        drawOverlay(canvas);
    }
    EXPECT_EQ(image, original);
}

// A track line across a tall plot is filled in bands: every pixel of the column exactly once,
// the end pixel left out, whichever way the line runs.
TEST(QtCanvas, FillsATallColumnWholeAndEachPixelOnce)
{
    QImage original(6, 330, QImage::Format_RGB32);
    original.fill(QColor(10, 200, 30));
    QImage image = original;
    {
        TQtCanvas canvas(image);
        canvas.Pen() = {clWhite, 1, psSolid, pmXor};
        canvas.MoveTo(1, 3);
        canvas.LineTo(1, 323); // 320 rows: several bands and a last short one
        canvas.MoveTo(4, 326);
        canvas.LineTo(4, 2); // upwards: rows 3 to 326
    }
    // Flips the colour bytes and keeps alpha, as pmXor with a white pen does.
    const QRgb flipped = original.pixel(0, 0) ^ 0x00FFFFFFu;
    for (int y = 0; y < 330; ++y) {
        // A row filled by two bands would flip back and read as the original, just like a row
        // missed between them. The upward line starts at 326 and includes it, so its check below
        // has <= where this one has <.
        EXPECT_EQ(image.pixel(1, y), y >= 3 && y < 323 ? flipped : original.pixel(1, y)) << "down, row " << y;
        EXPECT_EQ(image.pixel(4, y), y >= 3 && y <= 326 ? flipped : original.pixel(4, y)) << "up, row " << y;
        // The column beside the first line stays untouched, so no band is wider than the pen.
        EXPECT_EQ(image.pixel(2, y), original.pixel(2, y));
    }
}

TEST(QtCanvas, ReadsPixelsOfBitmapsInsideTheClipping)
{
    QImage image = FilledImage(10, 10, clSilver);
    TQtCanvas canvas(image);
    canvas.SetPixel(3, 4, clTeal);
    EXPECT_EQ(canvas.GetPixel(3, 4), clTeal);
    EXPECT_EQ(canvas.GetPixel(0, 0), clSilver);
    // Columns run from 0 to 9, so 10 and -1 lie outside and give CLR_INVALID.
    EXPECT_EQ(canvas.GetPixel(10, 0), CLR_INVALID);
    EXPECT_EQ(canvas.GetPixel(-1, 5), CLR_INVALID);
    canvas.SetClipRect(Rect(0, 0, 3, 3));
    // The same pixel read teal a moment ago: the clipping ends before 3, and reads are cut like
    // drawing.
    EXPECT_EQ(canvas.GetPixel(3, 4), CLR_INVALID);
    // Has no effect, as the silver read after ClearClipRect proves.
    canvas.SetPixel(5, 5, clRed);
    canvas.ClearClipRect();
    EXPECT_EQ(canvas.GetPixel(5, 5), clSilver);
    EXPECT_EQ(canvas.GetClipRect(), Rect(0, 0, 10, 10));
}

TEST(QtCanvas, DrawsAndStretchesImages)
{
    QImage tile = FilledImage(2, 2, clRed);
    tile.setPixelColor(1, 1, ToQColor(clBlue));
    QImage image = FilledImage(16, 16);
    {
        TQtCanvas canvas(image);
        canvas.Draw(1, 1, tile);
        // Each tile pixel becomes a block of 2 by 2 with hard edges: along the diagonal 8 and 9
        // are red, 10 and 11 blue.
        canvas.StretchDraw(Rect(8, 8, 12, 12), tile);
    }
    EXPECT_EQ(PixelAt(image, 1, 1), clRed);
    EXPECT_EQ(PixelAt(image, 2, 2), clBlue);
    EXPECT_EQ(PixelAt(image, 3, 3), clWhite);
    EXPECT_EQ(PixelAt(image, 8, 8), clRed);
    EXPECT_EQ(PixelAt(image, 9, 9), clRed);
    EXPECT_EQ(PixelAt(image, 10, 10), clBlue);
    EXPECT_EQ(PixelAt(image, 11, 11), clBlue);
    EXPECT_EQ(PixelAt(image, 12, 12), clWhite);
}

TEST(QtCanvas, LeavesAForeignPainterAsItFoundIt)
{
    QImage image = FilledImage(8, 8);
    QPainter painter(&image);
    // A pen unlike the one the canvas sets, so that a missing restore shows.
    painter.setPen(QPen(Qt::green, 4));
    {
        // The canvas borrows the painter. The pen, clipping and mode it sets are taken back when
        // the block ends, which is why the checks on the painter come after it.
        TQtCanvas canvas(painter);
        canvas.Pen() = {clRed, 1, psDash, pmXor};
        canvas.SetClipRect(Rect(0, 0, 2, 2));
        canvas.MoveTo(0, 0);
        canvas.LineTo(7, 0);
        EXPECT_EQ(canvas.GetPixel(0, 0), clAqua) << "a painter on a bitmap reads back too";
    }
    EXPECT_EQ(painter.pen(), QPen(Qt::green, 4));
    EXPECT_FALSE(painter.hasClipping());
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}

// Texts are measured with the installed stand-in fonts and drawn in the font colour.
TEST(QtCanvas, MeasuresAndDrawsText)
{
    QImage image = FilledImage(120, 60);
    TQtCanvas canvas(image);
    canvas.Font().Name = "Arial";
    // Below zero the height counts the letters without the space above them, so the measured cell
    // is 15 rows rather than 13.
    canvas.Font().Height = -13;
    const TSize extent = canvas.TextExtent("Hello");
    EXPECT_EQ(extent.cx, canvas.TextWidth("Hello"));
    EXPECT_EQ(extent.cy, canvas.TextHeight("Hello"));
    EXPECT_EQ(extent.cy, 15) << "ascent 12 + descent 3, as Arial has at -13";
    EXPECT_GT(canvas.TextWidth("WWW"), canvas.TextWidth("iii"));
    EXPECT_NEAR(canvas.TextWidth("HelloHello"), 2 * extent.cx, 1);
    canvas.Font().Style = {fsBold};
    EXPECT_GE(canvas.TextWidth("Hello"), extent.cx);
    canvas.Font().Style = {};
    canvas.Font().Height = 20; // the whole cell
    EXPECT_NEAR(canvas.TextHeight("Hg"), 20, 1);

    canvas.Font().Height = -13;
    canvas.Font().Color = clBlue;
    canvas.Brush() = {clYellow, bsSolid};
    canvas.TextOut(10, 5, "Hello");
    // Drawing text leaves the pen position at the right end of the text.
    EXPECT_EQ(canvas.GetPenPos(), Point(10 + extent.cx, 5));
    int blueish = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool inside = x >= 10 && x < 10 + extent.cx && y >= 5 && y < 5 + extent.cy;
            if (!inside) {
                ASSERT_EQ(PixelAt(image, x, y), clWhite) << x << "," << y;
            } else if (c.blue() > 128 && c.red() < 128) {
                // Letters are antialiased, so pixels more than about half way from yellow to blue
                // are counted instead of pure blue ones.
                ++blueish;
            }
        }
    EXPECT_GT(blueish, 10);
    EXPECT_EQ(PixelAt(image, 10, 5), clYellow) << "opaque background with a solid brush";
}

TEST(QtCanvas, RotatesTextByTheFontOrientation)
{
    QImage image = FilledImage(60, 80);
    TQtCanvas canvas(image);
    canvas.Brush().Style = bsClear;
    canvas.Font().Height = -13;
    canvas.Font().Orientation = 900; // reads upward
    const TSize extent = canvas.TextExtent("Rotated");
    canvas.TextOut(20, 70, "Rotated");
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Turned by 900 tenths of a degree, the text runs up from y = 70 by its width and
            // right from x = 20 by its height. The extent is used as that of unturned text, with a
            // pixel of play around it.
            const bool inside = x >= 19 && x <= 20 + extent.cy && y >= 70 - extent.cx - 1 && y <= 71;
            if (!inside) {
                ASSERT_EQ(PixelAt(image, x, y), clWhite) << x << "," << y;
            }
        }
    }
    // Text that was not drawn at all would pass the loop above.
    EXPECT_NE(image, FilledImage(60, 80));
}

TEST(QtCanvas, TextRectCutsTheTextToItsRectangle)
{
    QImage image = FilledImage(100, 30);
    TQtCanvas canvas(image);
    canvas.Font().Height = -20;
    canvas.Brush() = {clSilver, bsSolid};
    canvas.TextRect(Rect(10, 5, 30, 25), 12, 5, "Wide text that runs out");
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The text starts inside but is far wider than the 20 pixels of the rectangle, and
            // nothing of it may cross the edge.
            if (x < 10 || x >= 30 || y < 5 || y >= 25) {
                ASSERT_EQ(PixelAt(image, x, y), clWhite) << x << "," << y;
            }
        }
    }
    // Column 10 lies before the text's start at 12: the brush fills the whole rectangle, not only
    // the text's own box.
    EXPECT_EQ(PixelAt(image, 10, 5), clSilver);
    EXPECT_EQ(PixelAt(image, 29, 24), clSilver);
}

TEST(QtCanvas, FontNamesResolveToTheInstalledStandIns)
{
    struct Case
    {
        const char *Name;
        const char *Family;
    };
    for (const Case &c :
         {Case{"Arial", "Liberation Sans"}, Case{"Tahoma", "DejaVu Sans"}, Case{"Courier", "Liberation Mono"}})
    {
        QImage image = FilledImage(4, 4);
        TQtCanvas canvas(image);
        canvas.Font().Name = c.Name;
        canvas.TextOut(0, 0, "x");
        // QFontInfo names the family really used, so this needs the fonts on the machine.
        EXPECT_EQ(QFontInfo(ToQFont(canvas.Font())).family(), QString(c.Family)) << c.Name;
    }
}

TEST(QtCanvas, TakesFontSizesInPointsOfItsDevice)
{
    QImage screen = FilledImage(4, 4);
    TQtCanvas screenCanvas(screen);
    EXPECT_EQ(screenCanvas.GetPixelsPerInch(), 96);
    screenCanvas.Font().SetSize(10);
    // 10 × 96 / 72 = 13.3 gives 13, and back 13 × 72 / 96 = 9.75 rounds to 10.
    EXPECT_EQ(screenCanvas.Font().Height, -13);
    EXPECT_EQ(screenCanvas.Font().GetSize(), 10);

    QImage print = FilledImage(4, 4);
    print.setDotsPerMeterX(23622); // 600 pixels per inch
    print.setDotsPerMeterY(23622);
    TQtCanvas printCanvas(print);
    EXPECT_EQ(printCanvas.GetPixelsPerInch(), 600);
    printCanvas.SetFont(screenCanvas.Font());
    // SetFont keeps the size in points: 10 × 600 / 72 = 83. Scaling the 13 pixels instead would
    // give 81.
    EXPECT_EQ(printCanvas.Font().Height, -83);
    EXPECT_EQ(printCanvas.Font().GetSize(), 10);
}

// Picture files and printers cannot combine with what is below: every pen mode draws as pmCopy.
TEST(QtCanvas, DrawsEveryPenModeAsCopyWhereTheDeviceCannotCombine)
{
    // Buffer, writer, painter and canvas each use the one before, so they are declared in this
    // order and destroyed in reverse.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter printer(&file);
    QPainter painter(&printer);
    TQtCanvas canvas(painter);
    EXPECT_EQ(canvas.GetPixelsPerInch(), printer.resolution());
    canvas.Pen() = {clRed, 1, psSolid, pmXor};
    canvas.MoveTo(0, 2);
    canvas.LineTo(8, 2);
    EXPECT_EQ(canvas.GetPainter().compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_EQ(canvas.GetPixel(0, 2), CLR_INVALID) << "a printer has no pixels to read";
}

// A batch of lines leaves the same pixels as drawing each with MoveTo and LineTo, in every kind
// of pen: rows and columns (tall ones filled in bands), slanted lines in either direction, empty
// lines, lines leaving the image, lines crossing each other, under a clipping rectangle.
TEST(QtCanvas, LinesInOneCallDrawThePixelsOfALineToForEach)
{
    // Column 3 occurs twice, over rows 2 to 169 and 20 to 59. In pmXor the shared rows flip back,
    // so Lines may not merge the two.
    std::vector<TLineSegment> lines = {
        {{3, 2}, {3, 170}},     {{9, 160}, {9, 1}},   {{2, 5}, {110, 5}},   {{100, 9}, {1, 9}},
        {{10, 10}, {60, 90}},   {{60, 10}, {11, 88}}, {{70, 70}, {70, 70}}, {{-20, 40}, {150, 60}},
        {{50, -30}, {52, 400}}, {{3, 20}, {3, 60}},   {{20, 30}, {21, 31}}, {{80, 100}, {79, 140}},
    };
    for (int i = 0; i < 60; ++i) // short steep steps, as between the columns of a dense line
        lines.push_back({{30 + i, 100 + (i * 37) % 50}, {31 + i, 100 + (i * 53) % 50}});
    struct Case
    {
        const char *Name;
        TPen Pen;
        TBrush Brush;
    };
    const Case cases[] = {
        {"solid", {clRed, 1, psSolid, pmCopy}, {clWhite, bsClear}},
        {"solid, xor", {clWhite, 1, psSolid, pmXor}, {clWhite, bsClear}},
        {"dotted, gaps in the brush", {clBlue, 1, psDot, pmCopy}, {clYellow, bsSolid}},
        {"dashed, xor", {clLime, 1, psDash, pmXor}, {clWhite, bsClear}},
        {"wide", {clNavy, 3, psSolid, pmCopy}, {clWhite, bsClear}},
        {"clear", {clBlack, 1, psClear, pmCopy}, {clWhite, bsClear}},
    };
    QImage background(120, 180, QImage::Format_RGB32);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QImage oneByOne = background;
        QImage batched = background;
        TPoint penOneByOne;
        {
            TQtCanvas canvas(oneByOne);
            // The long columns reach beyond rows 3 to 149 and must be cut there without a shift in
            // their dots.
            canvas.SetClipRect(Rect(1, 3, 115, 150));
            canvas.Pen() = c.Pen;
            canvas.Brush() = c.Brush;
            for (const TLineSegment &line : lines) {
                canvas.MoveTo(line.From.X, line.From.Y);
                canvas.LineTo(line.To.X, line.To.Y);
            }
            penOneByOne = canvas.GetPenPos();
        }
        {
            TQtCanvas canvas(batched);
            canvas.SetClipRect(Rect(1, 3, 115, 150));
            canvas.Pen() = c.Pen;
            canvas.Brush() = c.Brush;
            canvas.Lines(lines);
            // Lines must also leave the pen where the last LineTo would, with the clear pen too.
            EXPECT_EQ(canvas.GetPenPos(), penOneByOne);
        }
        EXPECT_EQ(batched, oneByOne);
        // A clear pen draws nothing, so only the others have to change the picture.
        if (c.Pen.Style != psClear) {
            EXPECT_NE(batched, background) << "the lines are drawn";
        }
    }
}

// Blue text on white: antialiased it blends into shades between the two, switched off it keeps
// to the two colours, including for a font made before the switch and for a rotated one.
TEST(QtCanvas, TextAntialiasingCanBeSwitchedOff)
{
    const auto colours = [](bool Antialiased) {
        QImage image = FilledImage(160, 120);
        TQtCanvas canvas(image);
        EXPECT_TRUE(canvas.GetTextAntialiasing()) << "on by default";
        canvas.Font().Name = "Arial";
        canvas.Font().Height = -15;
        canvas.Font().Color = clBlue;
        // Drawn before the switch, so a font is already in use by then; its blended shades lie
        // above row 30, where the scan starts.
        canvas.TextOut(5, 5, "Warm 37.5");
        canvas.SetTextAntialiasing(Antialiased);
        canvas.TextOut(5, 30, "Glucose");
        canvas.Font().Orientation = 900;
        canvas.TextOut(120, 110, "Lactate");
        QSet<QRgb> seen;
        for (int y = 30; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    const QSet<QRgb> aliased = colours(false);
    // Exactly white and blue: one blended pixel would add a third colour.
    EXPECT_EQ(aliased, (QSet<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 255)}));
    EXPECT_GT(colours(true).size(), 2) << "the default blends";
}
