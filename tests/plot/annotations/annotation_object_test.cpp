/*
 * Checks how an annotation derives its pixel box from percentages, answers hits, follows drags and
 * paints its selection, with the highlight as the plain kind and the plot annotation for what is
 * reported to a host. The box is kept in percent of the control, while hits, drags and painting
 * work on the pixel box, so the tests set that first through SetBounds or UpdatePixelBounds.
 * Drawing goes to a RecordingCanvas and is compared call by call.
 */
#include "plot/annotations/annotation_highlight.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/annotations/annotation_plot_host.h"

#include "platform/base/exception.h"
#include "platform/canvas/recording_canvas.h"
#include "support/core/stream_bytes.h"

#include <gtest/gtest.h>

namespace {

// Records what the plot annotation hands to its plot.
class RecordingPlotHost : public IAnnotationPlotHost
{
public:
    // Keeps the reports in order, so that a test can count them as well as compare the boxes.
    void PlotAnnotationBoundsChanged(const TRect &PixelBox) override { Boxes.push_back(PixelBox); }
    std::vector<TAnnotationLegendEntry> LegendEntries() const override { return {}; }
    bool LegendFont(TFont &) const override { return false; }

    std::vector<TRect> Boxes;
};

struct ZoneCase
{
    TPoint P;
    THitPosition Zone;
};

} // namespace

// Box (100, 50)-(140, 70): handles N (120, 50), NE (140, 50), W (100, 60), SW (100, 70),
// E (140, 60), SE (140, 70), S (120, 70), NW (100, 50).
TEST(AnnotationObject, HitZonesAtTheHandleSquaresAndTheirEdges)
{
    TAnnotationHighlight a(0, 0, 10, 10);
    a.SetBounds(100, 50, 40, 20);
    // A square reaches 4 px from its handle, with the low edge inside and the high edge outside:
    // for N at (120, 50), x from 116 to 123 hits and 124 falls through to the client area. The
    // squares stick out of the box, so (97, 60) is still W, while (144, 60) is past both the E
    // square and the box.
    const ZoneCase cases[] = {
        {{120, 50}, hpN},    {{116, 46}, hpN},     {{123, 53}, hpN},  {{124, 50}, hpClient}, {{140, 50}, hpNE},
        {{100, 60}, hpW},    {{97, 60}, hpW},      {{100, 73}, hpSW}, {{136, 60}, hpE},      {{144, 60}, hpNoHit},
        {{143, 73}, hpSE},   {{120, 72}, hpS},     {{96, 46}, hpNW},  {{103, 53}, hpNW},     {{110, 65}, hpClient},
        {{99, 40}, hpNoHit}, {{150, 80}, hpNoHit}, {{139, 69}, hpSE}, {{130, 57}, hpClient},
    };
    for (const ZoneCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.P.X << "," << c.P.Y);
        EXPECT_EQ(a.GetHitZone(c.P), c.Zone);
        THitPosition where = hpNoHit;
        EXPECT_EQ(a.HitTest(c.P, where), c.Zone == hpNoHit ? nullptr : &a);
        EXPECT_EQ(where, c.Zone);
    }
}

TEST(AnnotationObject, OverlappingHandlesAreTriedInTheirOrder)
{
    TAnnotationHighlight a(0, 0, 10, 10);
    // The box is smaller than one 8 px handle square, so the squares overlap and the first match
    // decides.
    a.SetBounds(0, 0, 4, 4);
    // Inside the squares of N, NE, W and NW alike: N comes first.
    EXPECT_EQ(a.GetHitZone({1, 1}), hpN);
    // Of W, SW, S and NW only: W before SW.
    EXPECT_EQ(a.GetHitZone({-3, 3}), hpW);
}

TEST(AnnotationObject, PixelBoxFromPercentRoundsHalvesToEven)
{
    TAnnotationHighlight a(0, 0, 10, 10);
    a.SetLeftPercent(12.5);
    a.SetRightPercent(62.5);
    a.SetTopPercent(25);
    a.SetBottomPercent(75.5);
    // 20 px wide; 100 px below a caption strip of 30.
    a.UpdatePixelBounds(20, 130, 30);
    // Left is 12.5 % of 20 = 2.5, which goes to the even 2. Top is 25 + 30 = 55. Bottom 105 fits
    // that top plus the height 50.5 rounded to 50; rounding the edge 75.5 on its own would give 76
    // and so 106.
    EXPECT_EQ(a.GetClientRect(), (TRect{2, 55, 12, 105}));
}

TEST(AnnotationObject, CreateTakesWidthAndHeightInPercent)
{
    // The last two arguments are sizes, not edges: right is 10 + 30 and bottom 20 + 40.
    TAnnotationHighlight a(10, 20, 30, 40);
    EXPECT_EQ(a.GetLeftPercent(), 10);
    EXPECT_EQ(a.GetTopPercent(), 20);
    EXPECT_EQ(a.GetRightPercent(), 40);
    EXPECT_EQ(a.GetBottomPercent(), 60);
}

namespace {

struct DragCase
{
    const char *Name;
    TPoint Start;
    TPoint End;
    double Left, Top, Right, Bottom;
};

} // namespace

// Percent box (10, 20)-(30, 40) on a 200 x 100 control: pixel box (20, 20)-(60, 40).
TEST(AnnotationObject, ApplyDragMovesTheEdgesOfTheZoneAndNormalises)
{
    // On 200 x 100 px a move of (10, 5) px is 5 % on both axes. In "left past right" 60 px are 30
    // %, which takes left from 10 to 40, beyond right at 30; the two are then swapped to 30 and
    // 40.
    const DragCase cases[] = {
        {"client", {30, 30}, {40, 35}, 15, 25, 35, 45},
        {"N", {40, 20}, {50, 25}, 10, 25, 30, 40},
        {"NW", {20, 20}, {30, 25}, 15, 25, 30, 40},
        {"W", {20, 30}, {30, 35}, 15, 20, 30, 40},
        {"SW", {20, 40}, {30, 45}, 15, 20, 30, 45},
        {"S", {40, 40}, {50, 45}, 10, 20, 30, 45},
        {"SE", {60, 40}, {70, 45}, 10, 20, 35, 45},
        {"E", {60, 30}, {70, 35}, 10, 20, 35, 40},
        {"NE", {60, 20}, {70, 25}, 10, 25, 35, 40},
        {"outside", {100, 90}, {110, 95}, 10, 20, 30, 40},
        {"left past right", {20, 30}, {80, 30}, 30, 20, 40, 40},
        {"top past bottom", {40, 20}, {40, 50}, 10, 40, 30, 50},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TAnnotationHighlight a(10, 20, 20, 20);
        // ApplyDrag is given no zone and finds it from the start point in the pixel box, so that
        // box has to be set before the drag.
        a.UpdatePixelBounds(200, 100, 0);
        ASSERT_EQ(a.GetClientRect(), (TRect{20, 20, 60, 40}));
        a.ApplyDrag(c.Start, c.End, 200, 100);
        EXPECT_DOUBLE_EQ(a.GetLeftPercent(), c.Left);
        EXPECT_DOUBLE_EQ(a.GetTopPercent(), c.Top);
        EXPECT_DOUBLE_EQ(a.GetRightPercent(), c.Right);
        EXPECT_DOUBLE_EQ(a.GetBottomPercent(), c.Bottom);
    }
}

TEST(AnnotationObject, ApplyDragOnAControlWithoutSizeChangesNothing)
{
    TAnnotationHighlight a(10, 20, 20, 20);
    a.UpdatePixelBounds(200, 100, 0);
    // Pixels become percent by dividing by the width and height, so a zero in either one drops the
    // drag on both axes.
    a.ApplyDrag({30, 30}, {40, 35}, 0, 100);
    a.ApplyDrag({30, 30}, {40, 35}, 200, 0);
    EXPECT_EQ(a.GetLeftPercent(), 10);
    EXPECT_EQ(a.GetTopPercent(), 20);
}

TEST(AnnotationObject, SelectionFrameIsDashedWithEightSolidHandles)
{
    TAnnotationHighlight a(0, 0, 10, 10);
    a.SetBounds(100, 50, 40, 20);
    RecordingCanvas canvas;
    a.PaintOnCanvas(canvas);
    EXPECT_TRUE(canvas.Calls().empty());

    a.SetSelected(true);
    a.PaintOnCanvas(canvas);
    ASSERT_EQ(canvas.Calls().size(), 9u);
    const TCanvasCall &frame = canvas.Calls()[0];
    EXPECT_EQ(frame.Kind, cckRectangle);
    EXPECT_EQ(frame.Rect, (TRect{100, 50, 140, 70}));
    EXPECT_EQ(frame.Pen.Style, psDash);
    EXPECT_EQ(frame.Pen.Color, clBlack);
    EXPECT_EQ(frame.Pen.Width, 1);
    EXPECT_EQ(frame.Brush.Style, bsClear);
    // Painted handles reach 2 px from their centre, half of what a hit accepts. They come in the
    // order N, NE, W, SW, E, SE, S, NW.
    const TRect handles[] = {{118, 48, 122, 52}, {138, 48, 142, 52}, {98, 58, 102, 62},  {98, 68, 102, 72},
                             {138, 58, 142, 62}, {138, 68, 142, 72}, {118, 68, 122, 72}, {98, 48, 102, 52}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(canvas.Calls()[i + 1].Rect, handles[i]);
        EXPECT_EQ(canvas.Calls()[i + 1].Pen.Style, psSolid);
    }
}

TEST(AnnotationObject, DragPreviewErasesTheLastFrameInXorAndDrawsTheNewOne)
{
    TAnnotationHighlight a(0, 0, 10, 10);
    a.SetBounds(20, 20, 40, 20);
    RecordingCanvas canvas;
    a.AnimateChange(canvas, {30, 30}, {40, 35});
    EXPECT_TRUE(canvas.Calls().empty()) << "nothing for an annotation that is not selected";

    a.SetSelected(true);
    a.AnimateChange(canvas, {30, 30}, {40, 35});
    ASSERT_EQ(canvas.Calls().size(), 9u);
    EXPECT_EQ(canvas.Calls()[0].Rect, (TRect{30, 25, 70, 45}));
    EXPECT_EQ(canvas.Calls()[0].Pen.Mode, pmXor);
    EXPECT_EQ(canvas.Calls()[0].Pen.Color, clSilver);
    EXPECT_EQ(a.GetLastAnimateRect(), (TRect{30, 25, 70, 45}));
    // The pen mode is put back, or whatever is drawn next on this canvas would be in xor too.
    EXPECT_EQ(canvas.Pen().Mode, pmCopy);

    canvas.ClearCalls();
    // The bottom-right handle moves only the bottom and right edges.
    a.AnimateChange(canvas, {60, 40}, {65, 50});
    // Drawing the same frame twice in xor restores the pixels, so the first nine calls repeat the
    // last frame and the other nine draw the new one. The new frame starts from the box (20,
    // 20)-(60, 40), not from the last preview, because AnimateChange leaves the box itself alone.
    ASSERT_EQ(canvas.Calls().size(), 18u);
    EXPECT_EQ(canvas.Calls()[0].Rect, (TRect{30, 25, 70, 45}));
    EXPECT_EQ(canvas.Calls()[9].Rect, (TRect{20, 20, 65, 50}));

    canvas.ClearCalls();
    a.AnimateChange(canvas, {0, 0}, {5, 5});
    EXPECT_TRUE(canvas.Calls().empty()) << "a drag from outside draws nothing";

    a.SetSelected(false);
    EXPECT_EQ(a.GetLastAnimateRect(), TRect{});
}

TEST(AnnotationObject, SetBoundsReportsOnlyChanges)
{
    RecordingPlotHost host;
    TAnnotationPlot a(0, 0, 100, 100);
    a.SetPlot(&host);
    a.SetBounds(1, 2, 3, 4);
    a.SetBounds(1, 2, 3, 4);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0], (TRect{1, 2, 4, 6}));
    a.SetBounds(1, 2, 3, 5);
    EXPECT_EQ(host.Boxes.size(), 2u);
}

TEST(AnnotationObject, PlotPercentBoundsRoundTripThroughPixels)
{
    RecordingPlotHost host;
    TAnnotationPlot a(15, 10, 70, 80);
    a.SetPlot(&host);
    // 400 x 330 with the plot below a caption strip ending at 30.
    a.UpdatePixelBounds(400, 330, 30);
    ASSERT_EQ(host.Boxes.size(), 1u);
    // The strip leaves 300 px of height: left is 15 % of 400 = 60, top 30 + 30 = 60, right 85 % of
    // 400 = 340 and bottom 270 + 30 = 300.
    EXPECT_EQ(host.Boxes[0], (TRect{60, 60, 340, 300}));
    TRect percent;
    ASSERT_TRUE(PlotPercentBoundsFromPixels(host.Boxes[0], 400, 330, 30, percent));
    EXPECT_EQ(percent, (TRect{15, 10, 85, 90}));
}

TEST(AnnotationObject, PlotPercentBoundsIgnoreAControlWithoutSize)
{
    TRect percent{1, 2, 3, 4};
    // The first control has no width, and the second has a height of 30 that the strip takes
    // whole. The output stays untouched on failure, so callers must test the result first.
    EXPECT_FALSE(PlotPercentBoundsFromPixels({0, 0, 10, 10}, 0, 100, 0, percent));
    EXPECT_FALSE(PlotPercentBoundsFromPixels({0, 0, 10, 10}, 100, 30, 30, percent));
    EXPECT_EQ(percent, (TRect{1, 2, 3, 4}));
}

TEST(AnnotationObject, EditingThePlotAnnotationResetsItToTheWholePlot)
{
    RecordingPlotHost host;
    TAnnotationPlot a(15, 10, 70, 80);
    a.SetPlot(&host);
    // No parent widget is needed here: the edit sets the box to 0-100 % and reaches the host as
    // one report.
    a.StartEdit(nullptr);
    EXPECT_EQ(a.GetLeftPercent(), 0);
    EXPECT_EQ(a.GetTopPercent(), 0);
    EXPECT_EQ(a.GetRightPercent(), 100);
    EXPECT_EQ(a.GetBottomPercent(), 100);
    EXPECT_EQ(host.Boxes.size(), 1u);
}

TEST(AnnotationObject, TheBaseClassIsNeverSaved)
{
    TAnnotationObject a(0, 0, 10, 10);
    try {
        Written(false, [&](TVeltWriter &w) { a.SaveToStream(w); });
        // FAIL returns from the test instead of throwing, so the handler below sees just what
        // SaveToStream throws.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Skapa alltid härledda klasser!"));
    }
}
