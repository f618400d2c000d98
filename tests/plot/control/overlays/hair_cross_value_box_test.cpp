/*
 * Checks the hair cross and the axis value boxes by their effect on pixels: a test draws, takes a
 * new screen image and compares it with one taken before. The expected differences for the lines
 * are built as pixel sets, while boxes are checked by whether changed pixels fall inside their
 * rectangles. Lines are drawn in XOR, so drawing one again erases it, and the tests watch that
 * boxes and repaints do not upset that balance.
 */
#include "plot/control/axis_hint_window.h"
#include "support/plot/overlay_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPalette>
#include <QToolTip>

namespace {

// Bottom is excluded, as in the plot rectangle: Column(150, 10, 13) holds rows 10, 11 and 12. An
// empty range gives an empty set.
TPixelSet Column(int X, int Top, int Bottom)
{
    TPixelSet pixels;
    for (int y = Top; y < Bottom; ++y)
        pixels.emplace(X, y);
    return pixels;
}

TPixelSet Row(int Y, int Left, int Right)
{
    TPixelSet pixels;
    for (int x = Left; x < Right; ++x)
        pixels.emplace(x, Y);
    return pixels;
}

// Keeps the pixels that are in exactly one of the sets. A column at 150 and a row at 100 share
// (150, 100), which is inverted twice and so must not count as changed.
TPixelSet Joined(TPixelSet A, const TPixelSet &B)
{
    for (const auto &p : B)
        if (!A.insert(p).second)
            A.erase(p); // crossed by both lines in XOR: as it was
    return A;
}

class HairCrossTest : public OverlayTest
{
protected:
    // The image is taken after a full paint and before any overlay is drawn, so later differences
    // come from the overlays alone.
    HairCrossTest()
    {
        Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
        PaintAll();
        Clean = Screen();
    }
    // The reference image. A test that changes how the plot is painted must take it again after
    // repainting.
    QImage Clean;
};

} // namespace

TEST_F(HairCrossTest, LinesRunAcrossThePlotAreaAndDrawnTwiceRestoreTheImage)
{
    const TRect plot = PlotRect();
    Plot.VerticalLineShouldShow = true;
    Plot.HorizontalLineShouldShow = true;
    Plot.DrawHairCross(150, 100, false);
    EXPECT_TRUE(Plot.GetHairCrossVerticalIsVisible());
    EXPECT_TRUE(Plot.GetHairCrossHorizontalIsVisible());
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), 150);
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionY(), 100);
    EXPECT_EQ(DifferentPixels(Clean, Screen()),
              Joined(Column(150, plot.Top, plot.Bottom), Row(100, plot.Left, plot.Right)));

    // A move erases the lines where they were; only the moved line changes.
    Plot.DrawHairCross(180, 100, false);
    EXPECT_EQ(DifferentPixels(Clean, Screen()),
              Joined(Column(180, plot.Top, plot.Bottom), Row(100, plot.Left, plot.Right)));

    // With true the call erases what is shown; the coordinates leave no mark, as the empty
    // difference below proves.
    Plot.DrawHairCross(0, 0, true);
    EXPECT_FALSE(Plot.GetHairCrossVerticalIsVisible());
    EXPECT_FALSE(Plot.GetHairCrossHorizontalIsVisible());
    EXPECT_TRUE(DifferentPixels(Clean, Screen()).empty()) << "erasing restores the image";

    // After erasing, the lines come back at the very same position.
    Plot.DrawHairCross(180, 100, false);
    EXPECT_TRUE(Plot.GetHairCrossVerticalIsVisible());
    EXPECT_FALSE(DifferentPixels(Clean, Screen()).empty());
}

TEST_F(HairCrossTest, OnlyTheLinesThatShouldShowAreDrawn)
{
    Plot.VerticalLineShouldShow = true;
    Plot.DrawHairCross(150, 100, false);
    EXPECT_TRUE(Plot.GetHairCrossVerticalIsVisible());
    EXPECT_FALSE(Plot.GetHairCrossHorizontalIsVisible());
    EXPECT_EQ(DifferentPixels(Clean, Screen()), Column(150, PlotRect().Top, PlotRect().Bottom));

    // A full paint draws the visible line again on the new picture.
    PaintAll();
    // The exact column shows that the line was redrawn once: a second XOR pass would have removed
    // it.
    EXPECT_EQ(DifferentPixels(Clean, Screen()), Column(150, PlotRect().Top, PlotRect().Bottom));
}

TEST_F(HairCrossTest, ValueBoxesFillWithTheHintColourAndClearingRestoresTheBackground)
{
    // The setting is made before painting, and the reference is taken again because the
    // constructor's image predates it.
    Plot.GetPlotArea().SetUseAsPermanentShadow(true);
    PaintAll();
    Clean = Screen();
    // An image pixel carries its alpha along with the colour, so the expected value needs an
    // opaque alpha byte to compare equal.
    const QRgb hint = QToolTip::palette().color(QPalette::ToolTipBase).rgb() | 0xFF000000;

    const TRect xBox{150, 240, 230, 270};
    Plot.DrawXAxisHintWindow(xBox, QStringLiteral("12:00\r1 00:30:00"));
    EXPECT_EQ(Plot.GetInformationCutRect(), xBox);
    // Two samples near the right edge, at (228, 241) and (228, 268), show that the fill reaches
    // both the top and the bottom of the box.
    EXPECT_EQ(Screen().pixel(xBox.Right - 2, xBox.Top + 1), hint);
    EXPECT_EQ(Screen().pixel(xBox.Right - 2, xBox.Bottom - 2), hint);
    // Painting must stay within the box; a changed pixel outside it would not be restored on
    // clearing.
    for (const auto &[x, y] : DifferentPixels(Clean, Screen()))
        EXPECT_TRUE(xBox.Contains(TPoint{x, y})) << x << "," << y;

    const TRect yBox{2, 100, 50, 118};
    // Asking for index 1 first creates boxes 0 and 1, and box 0 keeps an empty rectangle until it
    // is used.
    Plot.DrawYAxisHintWindow(1, yBox, QStringLiteral("5.3"));
    ASSERT_EQ(Plot.GetYAxisHintWindowList().size(), 2u) << "boxes up to the index asked for";
    EXPECT_EQ(Plot.GetYAxisHintWindowList()[1]->BoundsRect, yBox);
    EXPECT_EQ(Plot.GetYAxisHintWindowList()[0]->BoundsRect, TRect{});

    // Moving a box restores its old place.
    const TRect moved{160, 240, 240, 270};
    Plot.DrawXAxisHintWindow(moved, QStringLiteral("12:10"));
    for (const auto &[x, y] : DifferentPixels(Clean, Screen()))
        EXPECT_TRUE(moved.Contains(TPoint{x, y}) || yBox.Contains(TPoint{x, y})) << x << "," << y;

    Plot.ClearAxisHintWindows();
    EXPECT_TRUE(DifferentPixels(Clean, Screen()).empty());
    EXPECT_EQ(Plot.GetInformationCutRect(), TRect{});
    // Clearing empties the rectangles but keeps the list entries, so the index stays valid.
    EXPECT_EQ(Plot.GetYAxisHintWindowList()[1]->BoundsRect, TRect{});
}

TEST_F(HairCrossTest, ClearingABoxOverTheHairCrossKeepsTheLinesItCovered)
{
    Plot.GetPlotArea().SetUseAsPermanentShadow(true);
    PaintAll();
    Clean = Screen();
    Plot.VerticalLineShouldShow = true;
    Plot.DrawHairCross(150, 0, false);
    const QImage withLine = Screen();

    const TRect box{140, 100, 200, 120}; // inside the plot area, across the line
    // The box covers the line at x 150 for rows 100 to 119. Passing an empty rectangle removes it,
    // and the background put back must include that piece of line.
    Plot.DrawYAxisHintWindow(0, box, QStringLiteral("5.3"));
    Plot.DrawYAxisHintWindow(0, TRect{}, QString());
    EXPECT_TRUE(DifferentPixels(withLine, Screen()).empty());

    // Erasing inverts the line's pixels again. Had the box restored a background without the line,
    // this step would draw the missing piece instead of removing it.
    Plot.DrawHairCross(0, 0, true);
    EXPECT_TRUE(DifferentPixels(Clean, Screen()).empty());
}

TEST_F(HairCrossTest, AFullPaintForgetsTheBoxesAndLeavingClearsEverything)
{
    Plot.GetPlotArea().SetUseAsPermanentShadow(true);
    PaintAll();
    Clean = Screen();
    Plot.DrawXAxisHintWindow(TRect{150, 240, 230, 270}, QStringLiteral("12:00"));
    Plot.DrawYAxisHintWindow(0, TRect{2, 100, 50, 118}, QStringLiteral("5.3"));
    // The new picture no longer contains the boxes, so their rectangles must be emptied too;
    // otherwise a later clear would act on places that are out of date.
    PaintAll();
    EXPECT_EQ(Plot.GetInformationCutRect(), TRect{});
    EXPECT_EQ(Plot.GetYAxisHintWindowList()[0]->BoundsRect, TRect{});

    // Line and box are put up again so that the leave event has both to remove, besides calling
    // the handler.
    Plot.VerticalLineShouldShow = true;
    Plot.DrawHairCross(150, 0, false);
    Plot.DrawXAxisHintWindow(TRect{150, 240, 230, 270}, QStringLiteral("12:00"));
    bool left = false;
    Plot.OnMouseLeave = [&left](TObject *) { left = true; };
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&Plot, &leave);
    EXPECT_TRUE(left);
    EXPECT_FALSE(Plot.GetHairCrossVerticalIsVisible());
    EXPECT_TRUE(DifferentPixels(Clean, Screen()).empty());
}
