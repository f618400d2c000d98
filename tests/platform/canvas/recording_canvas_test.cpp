/*
 * Checks a canvas that keeps a list of the drawing calls made on it, so that other code's drawing
 * can be examined call by call. Each entry carries the pen, brush, font and clipping that held
 * when the call was made, and later changes of state leave it alone. Moving the pen or setting
 * state adds no entry. The pen position runs on from call to call, and pixels that were set can be
 * read back.
 */
#include "canvas_test_support.h"
#include "platform/canvas/recording_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(RecordingCanvas, RecordsEachCallWithTheStateInForce)
{
    RecordingCanvas canvas(200, 100);
    canvas.Pen() = {clRed, 2, psDash, pmXor};
    canvas.MoveTo(1, 2);
    canvas.LineTo(30, 40);
    canvas.LineTo(50, 40);
    canvas.Brush() = {clBlue, bsCross};
    canvas.SetClipRect(Rect(10, 10, 300, 50));
    canvas.Rectangle(5, 6, 7, 8);
    canvas.ClearClipRect();
    const TPoint points[] = {{0, 0}, {4, 4}, {8, 0}};
    canvas.Polygon(points);
    canvas.RoundRect(0, 0, 20, 10, 6, 4);

    // Five entries come from two lines, a rectangle, a polygon and a rounded rectangle. MoveTo and
    // the clipping calls add none, but they show in the entries that follow.
    const auto &calls = canvas.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Kind, cckLine);
    EXPECT_EQ(calls[0].Points, (std::vector<TPoint>{{1, 2}, {30, 40}}));
    EXPECT_EQ(calls[0].Pen, (TPen{clRed, 2, psDash, pmXor}));
    EXPECT_EQ(calls[1].Points, (std::vector<TPoint>{{30, 40}, {50, 40}})) << "the pen moved to the end";
    EXPECT_EQ(calls[2].Kind, cckRectangle);
    EXPECT_EQ(calls[2].Rect, Rect(5, 6, 7, 8));
    EXPECT_EQ(calls[2].Brush, (TBrush{clBlue, bsCross}));
    EXPECT_EQ(calls[2].ClipRect, Rect(10, 10, 200, 50)) << "the clipping within the surface";
    EXPECT_EQ(calls[3].Kind, cckPolygon);
    EXPECT_EQ(calls[3].Points.size(), 3u);
    EXPECT_EQ(calls[3].ClipRect, Rect(0, 0, 200, 100));
    EXPECT_EQ(calls[4].Kind, cckRoundRect);
    // The corner size of the rounded rectangle is kept as the entry's single point.
    EXPECT_EQ(calls[4].Points, (std::vector<TPoint>{{6, 4}}));
    // The shapes drawn after the second LineTo leave the pen where that line ended.
    EXPECT_EQ(canvas.GetPenPos(), Point(50, 40));

    canvas.ClearCalls();
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST(RecordingCanvas, RecordsTextAndMeasuresItLikeABitmap)
{
    RecordingCanvas canvas;
    canvas.Font().Height = -13;
    canvas.Font().Style = {fsBold, fsUnderline};
    const TSize extent = canvas.TextExtent("Axis");
    EXPECT_GT(extent.cx, 0);
    // A font height of -13 gives a text height of 15, while the width only has to be positive.
    EXPECT_EQ(extent.cy, 15);
    canvas.TextOut(3, 4, "Axis");
    canvas.TextRect(Rect(0, 0, 10, 10), 1, 2, "cut");
    ASSERT_EQ(canvas.Calls().size(), 2u);
    EXPECT_EQ(canvas.Calls()[0].Kind, cckTextOut);
    EXPECT_EQ(canvas.Calls()[0].Text, "Axis");
    EXPECT_EQ(canvas.Calls()[0].Points, (std::vector<TPoint>{{3, 4}}));
    EXPECT_TRUE(canvas.Calls()[0].Font.Style.Contains(fsUnderline));
    EXPECT_FALSE(canvas.Calls()[0].Font.Style.Contains(fsItalic));
    // TextOut moves the pen right by the width of the text, from x = 3 to 3 + extent.cx. The
    // TextRect call after it does not move the pen.
    EXPECT_EQ(canvas.GetPenPos(), Point(3 + extent.cx, 4));
    EXPECT_EQ(canvas.Calls()[1].Kind, cckTextRect);
    EXPECT_EQ(canvas.Calls()[1].Rect, Rect(0, 0, 10, 10));
}

TEST(RecordingCanvas, KeepsPixelsAndImageCalls)
{
    RecordingCanvas canvas(50, 50);
    EXPECT_EQ(canvas.GetPixel(1, 1), CLR_INVALID);
    canvas.SetPixel(1, 1, clLime);
    canvas.SetClipRect(Rect(10, 10, 20, 20));
    canvas.SetPixel(2, 2, clLime); // outside the clipping: recorded, not kept
    // The clipping limits setting, not reading: (1, 1) was set before the clip and is still
    // returned, though it lies outside it.
    EXPECT_EQ(canvas.GetPixel(1, 1), clLime);
    EXPECT_EQ(canvas.GetPixel(2, 2), CLR_INVALID);
    const QImage image(4, 3, QImage::Format_RGB32);
    canvas.Draw(5, 6, image);
    canvas.StretchDraw(Rect(0, 0, 8, 6), image);
    // Both SetPixel calls count, so the images are entries 2 and 3.
    ASSERT_EQ(canvas.Calls().size(), 4u);
    EXPECT_EQ(canvas.Calls()[1].Color, clLime);
    EXPECT_EQ(canvas.Calls()[2].ImageSize, QSize(4, 3));
    EXPECT_EQ(canvas.Calls()[3].Rect, Rect(0, 0, 8, 6));
}

// A batch of lines is recorded as the lines it holds, so that checks of single lines see each.
TEST(RecordingCanvas, RecordsABatchOfLinesAsOneLineEach)
{
    RecordingCanvas canvas(200, 100);
    canvas.Pen() = {clRed, 1, psSolid, pmCopy};
    // The second segment has equal ends and still gets an entry of its own.
    const TLineSegment lines[] = {{{1, 2}, {1, 40}}, {{5, 5}, {5, 5}}, {{9, 30}, {2, 7}}};
    canvas.Lines(lines);
    const auto &calls = canvas.Calls();
    // Stops the test on a wrong count, before the loop could index past the end.
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].Kind, cckLine);
        EXPECT_EQ(calls[i].Points, (std::vector<TPoint>{lines[i].From, lines[i].To}));
        EXPECT_EQ(calls[i].Pen, (TPen{clRed, 1, psSolid, pmCopy}));
    }
    EXPECT_EQ(canvas.GetPenPos(), Point(2, 7)) << "the pen at the last line's end";
}
