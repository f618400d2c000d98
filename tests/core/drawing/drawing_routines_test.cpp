#include "core/drawing/drawing_routines.h"
#include "platform/canvas/canvas_test_support.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/recording_canvas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Points = std::vector<TPoint>;

// The lines a canvas was asked to draw, each as its from and to point.
std::vector<Points> RecordedLines(const RecordingCanvas &canvas)
{
    std::vector<Points> lines;
    for (const TCanvasCall &call : canvas.Calls()) {
        EXPECT_EQ(call.Kind, cckLine);
        lines.push_back(call.Points);
    }
    return lines;
}

} // namespace

TEST(DrawingRoutines, ClipsPointsAndNormalizesRectangles)
{
    const TRect r = Rect(10, 20, 30, 40);
    EXPECT_EQ(ClipPointToRect(Point(5, 50), r), Point(10, 40));
    EXPECT_EQ(ClipPointToRect(Point(35, 15), r), Point(30, 20)) << "Right and Bottom themselves are reachable";
    EXPECT_EQ(ClipPointToRect(Point(15, 25), r), Point(15, 25));
    TRect reversed = Rect(30, 40, 10, 20);
    NormalizeRect(reversed);
    EXPECT_EQ(reversed, r);
    TRect half = Rect(10, 40, 30, 20);
    NormalizeRect(half);
    EXPECT_EQ(half, r);
}

TEST(DrawingRoutines, DrawClippedLineDrawsThePartInsideTheClipRect)
{
    struct Case
    {
        const char *Name;
        TRect Line; // X1, Y1, X2, Y2
        int32_t Distance;
        int32_t Flags;
        std::vector<Points> Expected;
    };
    const TRect clip = Rect(0, 0, 100, 100);
    const std::vector<Case> cases = {
        {"wholly inside", Rect(10, 10, 50, 30), 0, 0, {{{10, 10}, {50, 30}}}},
        {"wholly inside, running back up and left", Rect(50, 30, 10, 10), 0, 0, {{{50, 30}, {10, 10}}}},
        {"a single pixel inside", Rect(30, 30, 30, 30), 0, 0, {{{30, 30}, {30, 30}}}},
        {"a negative distance shortens nothing", Rect(10, 10, 30, 10), -5, 3, {{{10, 10}, {30, 10}}}},
        {"crossing the right edge", Rect(50, 50, 150, 50), 0, 0, {{{50, 50}, {100, 50}}}},
        {"running left through both sides", Rect(150, 20, -50, 20), 0, 0, {{{100, 20}, {0, 20}}}},
        {"diagonal through two corners", Rect(-50, -50, 150, 150), 0, 0, {{{0, 0}, {100, 100}}}},
        {"passing beside the corner", Rect(80, -40, 140, 20), 0, 0, {}},
        {"wholly outside", Rect(120, 10, 150, 90), 0, 0, {}},
        {"vertical left of the clip", Rect(-1, 10, -1, 60), 0, 0, {}},
        {"vertical inside", Rect(40, 10, 40, 60), 0, 0, {{{40, 10}, {40, 60}}}},
        {"vertical on the left edge", Rect(0, 10, 0, 60), 0, 0, {{{0, 10}, {0, 60}}}},
        {"vertical on the left edge, crossing the top", Rect(0, -10, 0, 60), 0, 0, {{{0, 0}, {0, 60}}}},
        {"vertical on the right edge", Rect(100, 10, 100, 60), 0, 0, {{{100, 10}, {100, 60}}}},
        {"horizontal on the top edge", Rect(10, 0, 60, 0), 0, 0, {{{10, 0}, {60, 0}}}},
        {"horizontal on the top edge, crossing the left", Rect(-10, 0, 60, 0), 0, 0, {{{0, 0}, {60, 0}}}},
        {"horizontal above the clip", Rect(10, -1, 60, -1), 0, 0, {}},
        {"vertical crossing the bottom", Rect(40, 60, 40, 160), 0, 0, {{{40, 60}, {40, 100}}}},
        {"shortened at the start", Rect(0, 10, 20, 10), 5, 1, {{{5, 10}, {20, 10}}}},
        {"shortened at the end", Rect(0, 10, 20, 10), 5, 2, {{{0, 10}, {15, 10}}}},
        {"shortened at both ends", Rect(10, 10, 10, 30), 5, 3, {{{10, 15}, {10, 25}}}},
        {"too short to shorten at both ends", Rect(10, 10, 19, 10), 5, 3, {}},
        {"too short to shorten at all", Rect(10, 10, 14, 10), 5, 1, {}},
        {"a distance without flags changes nothing", Rect(10, 10, 14, 10), 5, 0, {{{10, 10}, {14, 10}}}},
        {"shortened past the clipped end", Rect(0, 50, 200, 50), 150, 1, {}},
        {"clipped and shortened", Rect(-100, 50, 100, 50), 20, 2, {{{0, 50}, {80, 50}}}},
        {"a half rounds down to even", Rect(-2, 2, 2, 3), 0, 0, {{{0, 2}, {2, 3}}}},
        {"a half rounds up to even", Rect(-2, 3, 2, 4), 0, 0, {{{0, 4}, {2, 4}}}},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawClippedLine(canvas, c.Line.Left, c.Line.Top, c.Line.Right, c.Line.Bottom, clip, c.Distance, c.Flags);
        EXPECT_EQ(RecordedLines(canvas), c.Expected) << c.Name;
    }
}

TEST(DrawingRoutines, DrawPointMarkerDrawsEachShapeAroundItsCentre)
{
    struct Case
    {
        uint8_t Marker;
        TCanvasCallKind Kind;
        std::vector<Points> Expected; // the points of each call; an ellipse's rectangle as two corners
    };
    // Centre (10, 20), half width 3. Strokes cover both their ends, so LineTo goes one pixel on.
    const std::vector<Case> cases = {
        {pmCube, cckPolyline, {{{7, 17}, {13, 17}, {13, 23}, {7, 23}, {7, 17}}}},
        {pmTriangle, cckPolyline, {{{10, 17}, {13, 23}, {7, 23}, {10, 17}}}},
        {pmTopTriangle, cckPolyline, {{{10, 23}, {7, 17}, {13, 17}, {10, 23}}}},
        {pmCircle, cckEllipse, {{{7, 17}, {13, 23}}}},
        {pmPlus, cckLine, {{{10, 17}, {10, 24}}, {{7, 20}, {14, 20}}}},
        {pmX, cckLine, {{{7, 17}, {14, 24}}, {{13, 17}, {6, 24}}}},
        {pmStar, cckLine, {{{10, 17}, {10, 24}}, {{7, 20}, {14, 20}}, {{7, 17}, {14, 24}}, {{13, 17}, {6, 24}}}},
        {pmDiamond, cckPolyline, {{{10, 17}, {13, 20}, {10, 23}, {7, 20}, {10, 17}}}},
        {pmNone, cckLine, {}},
        {0x80 | pmCube, cckPolyline, {{{7, 17}, {13, 17}, {13, 23}, {7, 23}, {7, 17}}}}, // only the low 7 bits count
        {0x80 | pmNone, cckLine, {}},
        {9, cckLine, {}},
        {0x7F, cckLine, {}},
    };
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawPointMarker(c.Marker, canvas, 10, 20, 3);
        std::vector<Points> drawn;
        for (const TCanvasCall &call : canvas.Calls()) {
            EXPECT_EQ(call.Kind, c.Kind) << int(c.Marker);
            drawn.push_back(call.Kind == cckEllipse ? Points{call.Rect.TopLeft(), call.Rect.BottomRight()}
                                                    : call.Points);
        }
        EXPECT_EQ(drawn, c.Expected) << int(c.Marker);
    }
}

// On a bitmap every marker keeps to the square of its size and reaches the points that define it.
TEST(DrawingRoutines, MarkersCoverTheirDefiningPixels)
{
    constexpr int X = 10, Y = 10, S = 4;
    struct Case
    {
        uint8_t Marker;
        std::vector<TPoint> Drawn;
    };
    const std::vector<Case> cases = {
        {pmCube, {{X - S, Y - S}, {X + S, Y - S}, {X + S, Y + S}, {X - S, Y + S}, {X, Y - S}}},
        {pmTriangle, {{X, Y - S}, {X - S, Y + S}, {X + S, Y + S}, {X, Y + S}}},
        {pmTopTriangle, {{X, Y + S}, {X - S, Y - S}, {X + S, Y - S}, {X, Y - S}}},
        {pmCircle, {{X, Y - S}, {X - S, Y}}},
        {pmPlus, {{X, Y - S}, {X, Y + S}, {X - S, Y}, {X + S, Y}}},
        {pmX, {{X - S, Y - S}, {X + S, Y + S}, {X + S, Y - S}, {X - S, Y + S}}},
        {pmStar, {{X, Y - S}, {X + S, Y}, {X - S, Y - S}, {X + S, Y + S}}},
        {pmDiamond, {{X, Y - S}, {X + S, Y}, {X, Y + S}, {X - S, Y}}},
    };
    for (const Case &c : cases) {
        QImage image = FilledImage(21, 21);
        {
            TQtCanvas canvas(image);
            canvas.Brush().Style = bsClear;
            DrawPointMarker(c.Marker, canvas, X, Y, S);
        }
        for (const TPoint &p : c.Drawn)
            EXPECT_EQ(PixelAt(image, p.X, p.Y), clBlack) << int(c.Marker) << " at " << p;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                const bool inSquare = x >= X - S && x <= X + S && y >= Y - S && y <= Y + S;
                if (!inSquare) {
                    EXPECT_EQ(PixelAt(image, x, y), clWhite) << int(c.Marker) << " at " << x << "," << y;
                }
            }
        if (c.Marker == pmCube || c.Marker == pmDiamond || c.Marker == pmCircle) {
            EXPECT_EQ(PixelAt(image, X, Y), clWhite) << "an outline, not filled: " << int(c.Marker);
        }
    }
}

TEST(DrawingRoutines, DrawEventMarkerDrawsAVAndRestoresThePen)
{
    RecordingCanvas canvas;
    canvas.Pen().Width = 1;
    DrawEventMarker(canvas, 20, 30, 7);
    EXPECT_EQ(RecordedLines(canvas), (std::vector<Points>{{{17, 23}, {20, 37}}, {{23, 23}, {20, 37}}}));
    for (const TCanvasCall &call : canvas.Calls())
        EXPECT_EQ(call.Pen.Width, 2);
    EXPECT_EQ(canvas.Pen().Width, 1);
    EXPECT_EQ(canvas.GetPenPos(), Point(20, 30));

    RecordingCanvas small;
    small.Pen().Width = 4;
    DrawEventMarker(small, 5, 5, 2);
    ASSERT_EQ(small.Calls().size(), 2u);
    EXPECT_EQ(small.Calls()[0].Pen.Width, 1) << "never thinner than one pixel";
    EXPECT_EQ(small.Calls()[0].Points, (Points{{4, 3}, {5, 7}}));
    EXPECT_EQ(small.Pen().Width, 4);
}
