/*
 * Tests the moving dashed frame that a plot draws round a rectangle by toggling pixels: its bit
 * patterns, the walk along the edges, the state of the rectangle and the effect on the screen
 * image. AntPixels replays one toggle on a recording canvas and returns the pixels it changes,
 * which the screen tests hold against the difference of two screen images. Order matters here,
 * because OldPattern stands for what is lit now and a tick toggles only the phases in which the
 * new pattern differs.
 */
#include "platform/canvas/recording_canvas.h"
#include "plot/control/marching_ants_rect.h"
#include "support/plot/overlay_fixture.h"

#include <QTimer>

namespace {

// The pixels along the four edges of Rect whose phase bit lies in Mask.
TPixelSet AntPixels(const TRect &Rect, uint16_t Mask)
{
    RecordingCanvas canvas(400, 300);
    ToggleAntPixels(canvas, Rect, Mask);
    TPixelSet pixels;
    for (const TCanvasCall &call : canvas.Calls()) {
        EXPECT_EQ(call.Kind, cckLine);
        // A line leaves out its end point, so a line from x to x + 1 covers just the pixel at x.
        EXPECT_EQ(call.Points[1].X, call.Points[0].X + 1) << "one pixel each";
        const auto [it, added] = pixels.emplace(call.Points[0].X, call.Points[0].Y);
        if (!added)
            pixels.erase(it); // toggled twice is untouched
    }
    return pixels;
}

} // namespace

TEST(MarchingAntsPattern, RotatesTwoBitsThroughEightAfterTheFullStart)
{
    // 511 has its nine low bits set, so all eight phases are lit at the start. After that a pair
    // of bits moves up by two places, 3, 12, 48, 192, and then wraps round to 3.
    std::vector<uint16_t> patterns{AntStartPattern};
    for (int i = 0; i < 5; ++i)
        patterns.push_back(NextAntPattern(patterns.back()));
    EXPECT_EQ(patterns, (std::vector<uint16_t>{511, 3, 12, 48, 192, 3}));
}

TEST(MarchingAntsPattern, EdgesAreWalkedRoundWithoutTheirEndPoints)
{
    // A 4 x 2 rectangle at the origin: 12 pixels round, every corner once.
    const TPixelSet all = AntPixels(TRect{0, 0, 4, 2}, 0xFF);
    const TPixelSet frame{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1},
                          {4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    EXPECT_EQ(all, frame);
    // Phase (x + y) mod 8 in {0, 1}.
    EXPECT_EQ(AntPixels(TRect{0, 0, 4, 2}, 3), (TPixelSet{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_TRUE(AntPixels(TRect{10, 10, 40, 30}, 0).empty());
}

TEST(MarchingAntsRectState, DefiningForgetsTheThreshold)
{
    TMarchingAntsRect ants;
    // Set by hand before both calls, so that each direction has to clear the flag itself.
    ants.ThresholdPassed = true;
    ants.SetIsBeeingDefined(true);
    EXPECT_TRUE(ants.GetIsBeeingDefined());
    EXPECT_FALSE(ants.ThresholdPassed);
    ants.ThresholdPassed = true;
    ants.SetIsBeeingDefined(false);
    EXPECT_FALSE(ants.ThresholdPassed);
}

TEST_F(OverlayTest, TheAntRectangleExistsOnlyWhileCreatedAndReadsNormalised)
{
    EXPECT_EQ(Plot.GetAntRect(), TRect{});
    Plot.CreateMarchingAnts();
    ASSERT_NE(Plot.GetMarchingAntsRect(), nullptr);
    ASSERT_NE(Plot.GetAntTimer(), nullptr);
    EXPECT_EQ(Plot.GetAntTimer()->interval(), 100);
    EXPECT_TRUE(Plot.GetAntTimer()->isActive());
    EXPECT_EQ(Plot.NewPattern, 511);
    EXPECT_EQ(Plot.OldPattern, 0);
    EXPECT_EQ(Plot.GetAntRect(), TRect{});

    Plot.GetMarchingAntsRect()->AntRect = TRect{200, 150, 100, 50};
    EXPECT_EQ(Plot.GetAntRect(), (TRect{100, 50, 200, 150}));

    // The selection holds a plain pointer to the rectangle, so freeing the ants has to take it out
    // of the list as well.
    Plot.AddActivePlotObjects(Plot.GetMarchingAntsRect(), nullptr);
    Plot.FreeMarchingAnts();
    EXPECT_EQ(Plot.GetMarchingAntsRect(), nullptr);
    EXPECT_EQ(Plot.GetAntTimer(), nullptr);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty()) << "the selection lets go of the rectangle";
}

TEST_F(OverlayTest, EachTickTogglesExactlyThePixelsWhosePhaseChanged)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    PaintAll();
    const QImage clean = Screen();
    Plot.CreateMarchingAnts();
    const TRect rect{90, 40, 250, 170};
    Plot.GetMarchingAntsRect()->AntRect = TRect{rect.Right, rect.Bottom, rect.Left, rect.Top};

    QImage before = Screen();
    uint16_t lit = 0;
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE(tick);
        // Before the first tick NewPattern is the start pattern but nothing is lit, so the old
        // state counts as 0. Going from 3 to 12 later gives the mask 3 ^ 12 = 15: two phases go
        // dark and the next two light up.
        const uint16_t old = Plot.NewPattern == AntStartPattern ? 0 : Plot.NewPattern;
        Plot.MarchingAntsTick();
        const QImage after = Screen();
        EXPECT_EQ(DifferentPixels(before, after), AntPixels(rect, Plot.NewPattern ^ old));
        lit = Plot.NewPattern;
        EXPECT_EQ(Plot.OldPattern, lit);
        before = after;
    }
    // The toggles of the six ticks cancel out except for the last pattern.
    EXPECT_EQ(DifferentPixels(clean, before), AntPixels(rect, lit)) << "two of every eight lit";

    Plot.FreeMarchingAnts();
    EXPECT_TRUE(DifferentPixels(clean, Screen()).empty()) << "switching the ants off restores the image";
}

TEST_F(OverlayTest, ErasedAntsComeBackAtTheNextTickAndARepaintStartsThemAgain)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    PaintAll();
    const QImage clean = Screen();
    Plot.CreateMarchingAnts();
    const TRect rect{100, 50, 200, 150};
    Plot.GetMarchingAntsRect()->AntRect = rect;
    Plot.MarchingAntsTick();
    // After erasing, the next tick has to draw the whole new pattern, not just its difference from
    // the one lit before.
    Plot.EraseMarchingAnts();
    EXPECT_TRUE(DifferentPixels(clean, Screen()).empty());
    Plot.MarchingAntsTick();
    EXPECT_EQ(DifferentPixels(clean, Screen()), AntPixels(rect, Plot.NewPattern));

    // A full paint draws the ants lit now on the fresh picture.
    PaintAll();
    // Equal patterns record that the paint has already lit these pixels, so the tick below toggles
    // only the change.
    EXPECT_EQ(Plot.OldPattern, Plot.NewPattern);
    EXPECT_EQ(DifferentPixels(clean, Screen()), AntPixels(rect, Plot.NewPattern));
    Plot.MarchingAntsTick();
    EXPECT_EQ(DifferentPixels(clean, Screen()), AntPixels(rect, Plot.NewPattern));
}
