/*
 * Checks an arrow annotation's geometry, hit testing, dragging and drawing. Two flags name the
 * corner of the box where the start lies, and the end takes the opposite corner; zones, drags and
 * strokes follow from these two points. Some tests set pixels directly with SetBounds, while the
 * drag tests begin with percents and call UpdatePixelBounds before ApplyDrag. Drawing is read back
 * from a RecordingCanvas as a list of calls.
 */
#include "plot/annotations/annotation_arrow.h"

#include "platform/canvas/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

struct ArrowZoneCase
{
    TPoint P;
    THitPosition Zone;
};

// Keeps the strokes in drawing order and drops other calls, so the indexes hold whether or not the
// selection squares were drawn.
std::vector<TCanvasCall> Lines(const RecordingCanvas &canvas)
{
    std::vector<TCanvasCall> lines;
    for (const TCanvasCall &call : canvas.Calls())
        if (call.Kind == cckLine)
            lines.push_back(call);
    return lines;
}

} // namespace

TEST(AnnotationArrow, PointsLieAtTheCornersTheFlagsName)
{
    TAnnotationArrow a(0, 0, 10, 10);
    // The arguments are left, top, width and height, which puts the far corner at (200, 150).
    a.SetBounds(100, 100, 100, 50);
    EXPECT_EQ(a.StartPoint(), (TPoint{100, 100}));
    EXPECT_EQ(a.EndPoint(), (TPoint{200, 150}));
    a.SetStartPointAtLeft(false);
    a.SetStartPointAtTop(false);
    EXPECT_EQ(a.StartPoint(), (TPoint{200, 150}));
    EXPECT_EQ(a.EndPoint(), (TPoint{100, 100}));
}

// Shaft from (100, 100) to (200, 150); the hit box is (88, 88)-(204, 154).
TEST(AnnotationArrow, HitZonesAlongTheShaftAndAtItsPoints)
{
    TAnnotationArrow a(0, 0, 10, 10);
    a.SetBounds(100, 100, 100, 50);
    // At x = 150 the shaft is at y = 125: 7 px below it still hits, 8 px does not. The box's right
    // edge is exclusive, so x = 203 is inside and 204 outside. (120, 100) is in the box but 10 px
    // above the shaft.
    const ArrowZoneCase cases[] = {
        {{150, 125}, hpClient}, {{150, 132}, hpClient}, {{150, 133}, hpNoHit},
        {{150, 140}, hpNoHit},  {{87, 100}, hpNoHit},   {{88, 88}, hpClient},
        {{204, 150}, hpNoHit},  {{203, 153}, hpAll},    {{120, 100}, hpNoHit},
    };
    for (const ArrowZoneCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.P.X << "," << c.P.Y);
        EXPECT_EQ(a.GetHitZone(c.P), c.Zone);
    }
    // Both ends give hpAll; GetStartPointWasHitLast tells which of them the latest call found.
    EXPECT_EQ(a.GetHitZone({101, 101}), hpAll);
    EXPECT_TRUE(a.GetStartPointWasHitLast());
    EXPECT_EQ(a.GetHitZone({199, 149}), hpAll);
    EXPECT_FALSE(a.GetStartPointWasHitLast());
}

TEST(AnnotationArrow, AnArrowWithoutWidthIsHitAnywhereInItsGrownBox)
{
    TAnnotationArrow a(0, 0, 10, 10);
    a.SetBounds(100, 100, 0, 50);
    // The grown box is (88, 88)-(104, 154), so x = 89 and 103 are inside, while x = 104 and y = 87
    // are just outside.
    EXPECT_EQ(a.GetHitZone({89, 120}), hpClient);
    EXPECT_EQ(a.GetHitZone({103, 140}), hpClient);
    EXPECT_EQ(a.GetHitZone({104, 120}), hpNoHit);
    EXPECT_EQ(a.GetHitZone({95, 87}), hpNoHit);
}

// Percent box (10, 10)-(30, 30) on a 100 x 100 control: start (10, 10), end (30, 30).
TEST(AnnotationArrow, DraggingTheStartPastTheEndFlipsItsSide)
{
    TAnnotationArrow a(10, 10, 20, 20);
    a.UpdatePixelBounds(100, 100, 0);
    // The start goes from x = 10 to 50, past the end at 30. The box stays ordered as 30 to 50, and
    // the flag turns so that the start is its right side.
    a.ApplyDrag({10, 10}, {50, 10}, 100, 100);
    EXPECT_DOUBLE_EQ(a.GetLeftPercent(), 30);
    EXPECT_DOUBLE_EQ(a.GetRightPercent(), 50);
    EXPECT_DOUBLE_EQ(a.GetTopPercent(), 10);
    EXPECT_DOUBLE_EQ(a.GetBottomPercent(), 30);
    EXPECT_FALSE(a.GetStartPointAtLeft());
    EXPECT_TRUE(a.GetStartPointAtTop());
}

TEST(AnnotationArrow, DraggingTheEndAboveTheStartFlipsTheStartToTheBottom)
{
    TAnnotationArrow a(10, 10, 20, 20);
    a.UpdatePixelBounds(100, 100, 0);
    // The end goes from y = 30 to 0, above the start at 10, so the box becomes 0 to 10 with the
    // start at its bottom.
    a.ApplyDrag({30, 30}, {30, 0}, 100, 100);
    EXPECT_DOUBLE_EQ(a.GetTopPercent(), 0);
    EXPECT_DOUBLE_EQ(a.GetBottomPercent(), 10);
    EXPECT_DOUBLE_EQ(a.GetLeftPercent(), 10);
    EXPECT_DOUBLE_EQ(a.GetRightPercent(), 30);
    EXPECT_TRUE(a.GetStartPointAtLeft());
    EXPECT_FALSE(a.GetStartPointAtTop());
}

TEST(AnnotationArrow, DraggingTheShaftMovesTheWholeBox)
{
    TAnnotationArrow a(10, 10, 20, 20);
    a.UpdatePixelBounds(100, 100, 0);
    // (20, 20) is mid-shaft, away from both ends, so the move by (5, 10) applies to every side and
    // the size stays 20 x 20.
    a.ApplyDrag({20, 20}, {25, 30}, 100, 100);
    EXPECT_DOUBLE_EQ(a.GetLeftPercent(), 15);
    EXPECT_DOUBLE_EQ(a.GetTopPercent(), 20);
    EXPECT_DOUBLE_EQ(a.GetRightPercent(), 35);
    EXPECT_DOUBLE_EQ(a.GetBottomPercent(), 40);
    EXPECT_TRUE(a.GetStartPointAtLeft());
    EXPECT_TRUE(a.GetStartPointAtTop());
}

TEST(AnnotationArrow, ShaftAndHeadWidthsFollowTheLength)
{
    TAnnotationArrow a(0, 0, 10, 10);
    // Sides of 300 and 400 give a length of exactly 500.
    a.SetBounds(0, 0, 300, 400);
    RecordingCanvas canvas;
    a.PaintOnCanvas(canvas);
    const std::vector<TCanvasCall> lines = Lines(canvas);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{0, 0}, {300, 400}}));
    EXPECT_EQ(lines[0].Pen.Width, 3);
    EXPECT_EQ(lines[0].Pen.Color, clBlack);
    EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{300, 400}, {270, 374}}));
    EXPECT_EQ(lines[1].Pen.Width, 6);
    EXPECT_EQ(lines[2].Points, (std::vector<TPoint>{{300, 400}, {280, 360}}));
    EXPECT_EQ(canvas.Calls().size(), 3u) << "no point squares while not selected";
}

TEST(AnnotationArrow, HeadStrokesTruncateTowardZeroForArrowsPointingUpLeft)
{
    TAnnotationArrow a(0, 0, 10, 10);
    a.SetBounds(0, 0, 305, 400);
    a.SetStartPointAtLeft(false);
    a.SetStartPointAtTop(false);
    a.SetSelected(true);
    RecordingCanvas canvas;
    a.PaintOnCanvas(canvas);
    const std::vector<TCanvasCall> lines = Lines(canvas);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{305, 400}, {0, 0}}));
    // The offsets from the tip are 30, 26 and 20, 40 as in the test before, with the signs turned.
    // Rounding down would treat positive and negative offsets differently.
    EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{0, 0}, {30, 26}}));
    EXPECT_EQ(lines[2].Points, (std::vector<TPoint>{{0, 0}, {20, 40}}));
    // The two point squares while selected.
    ASSERT_GE(canvas.Calls().size(), 2u);
    // The squares come before the strokes, the start's first, and reach 2 px around each point:
    // 305 gives 303 to 307.
    EXPECT_EQ(canvas.Calls()[0].Rect, (TRect{303, 398, 307, 402}));
    EXPECT_EQ(canvas.Calls()[1].Rect, (TRect{-2, -2, 2, 2}));
}

TEST(AnnotationArrow, PreviewMovesOnlyThePointLastHit)
{
    TAnnotationArrow a(0, 0, 10, 10);
    a.SetBounds(100, 100, 100, 50);
    a.SetSelected(true);
    RecordingCanvas canvas;
    // (199, 149) is at the end point, so only that moves, by (20, 10), to (220, 160).
    a.AnimateChange(canvas, {199, 149}, {219, 159});
    EXPECT_EQ(a.GetLastAnimateRect(), (TRect{100, 100, 220, 160}));
    const std::vector<TCanvasCall> first = Lines(canvas);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].Pen.Mode, pmXor);
    EXPECT_EQ(first[0].Pen.Color, clSilver);

    canvas.ClearCalls();
    a.AnimateChange(canvas, {150, 125}, {160, 125});
    const std::vector<TCanvasCall> second = Lines(canvas);
    // Three strokes repeat the last preview, which xor drawing thereby erases, and three draw the
    // new one. The new one starts from the real bounds, not from the last preview: both points
    // move by (10, 0).
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[0].Points, (std::vector<TPoint>{{100, 100}, {220, 160}})) << "the last preview erased";
    EXPECT_EQ(second[3].Points, (std::vector<TPoint>{{110, 100}, {210, 150}}));
    // The caller gets its pen mode back, or later drawing would go on in xor.
    EXPECT_EQ(canvas.Pen().Mode, pmCopy);
}
