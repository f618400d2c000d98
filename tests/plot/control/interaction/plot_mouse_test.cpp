/*
 * Drives the plot with presses, moves, releases and double clicks and checks what it marks, zooms,
 * hits, selects and reports to its owner. Tests switch on the tool they need, send events at
 * points from helpers such as Centre, LineOf, CaptionOf and Nothing, and then read the plot's
 * state, its axes or the screen image. Positions depend on the last layout, so tests that add an
 * annotation paint before they ask for points or bounds. The case tables run on one plot, so what
 * a case marks, selects or switches on has to be undone before the next.
 */
#include "interaction_fixture.h"
#include "platform/base/exception.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/annotations/annotation_text.h"
#include "plot/control/marching_ants_rect.h"

#include <functional>

namespace {

using MouseTest = InteractionTest;

TEST_F(MouseTest, MarkingStartsOnlyAfterAMoveOfMoreThanFourPixels)
{
    struct Case
    {
        int Dx, Dy;
        bool Marked;
    };
    // The limit holds for each direction by itself, not for the distance: (4, 4) is about 5.7
    // pixels away and still marks nothing, while 5 pixels along one direction are enough, to
    // either side in X.
    for (const Case &c : {Case{0, 0, false}, Case{4, 0, false}, Case{0, -4, false}, Case{4, 4, false}, Case{5, 0, true},
                          Case{0, 5, true}, Case{-5, 0, true}})
    {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        Plot.EnableMarkPlotArea = true;
        int marks = 0;
        Plot.OnMarkPartOfPlot = [&marks](TObject *) { ++marks; };
        // Range and interval are read before the press, because marking must leave the axis where
        // it was; only the marked times may change.
        const double start = XAxis().GetStartValue();
        const double interval = XAxis().GetInterval();
        const TPoint from = Centre();
        const TPoint to{from.X + c.Dx, from.Y + c.Dy};
        Press(from);
        Move(to, true);
        EXPECT_EQ(Plot.GetPlotAreaHasBeenMarked(), c.Marked);
        Release(to);
        // Marking fires once, and once more on the release of a marked area.
        EXPECT_EQ(marks, c.Marked ? 2 : 0);
        EXPECT_EQ(XAxis().GetStartValue(), start);
        EXPECT_EQ(XAxis().GetInterval(), interval);
        if (c.Marked) {
            // The times come out in order whichever way the mouse went. For Dx = -5 the first time
            // is that of the release pixel; for (0, 5) both times belong to the same pixel, a band
            // without width.
            EXPECT_DOUBLE_EQ(Plot.GetFirstMarkedTime(), XAxis().GetValueFromPixel(std::min(from.X, to.X), 0));
            EXPECT_DOUBLE_EQ(Plot.GetLastMarkedTime(), XAxis().GetValueFromPixel(std::max(from.X, to.X), 0));
        }
        // The next press unmarks.
        Click(Nothing());
        EXPECT_FALSE(Plot.GetPlotAreaHasBeenMarked());
    }
}

TEST_F(MouseTest, AMarkedAreaFollowsTheMouseWithItsAreaTexts)
{
    Plot.EnableMarkPlotArea = true;
    int changes = 0;
    Plot.OnPlotAreaMarkChange = [&changes](TObject *) { ++changes; };
    const TPoint from = Centre();
    Press(from);
    Move(TPoint{from.X + 10, from.Y}, true);
    Move(TPoint{from.X + 30, from.Y}, true);
    // One change for each of the two moves. The handler was set before the press, so the count
    // also shows that the press alone reports no change.
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(Plot.FPlotAreaMarkTimeLast, XAxis().GetValueFromPixel(from.X + 30, 0));
    EXPECT_FALSE(Series[0]->CaptionDisplayString.isEmpty());
    // The band on the screen is the marked area's alone: taking it off gives the picture back.
    const QImage marked = Screen();
    // Drawing the same band a second time over the first removes it, so the pixels that differ
    // between the two images are exactly those the band had covered.
    Plot.DrawMarkedTimeBand(Plot.FPlotAreaMarkTimeFirst, Plot.FPlotAreaMarkTimeLast);
    const TPixelSet changed = DifferentPixels(marked, Screen());
    ASSERT_FALSE(changed.empty());
    // The set is ordered by X first, so its first and last entries give the left and right edge of
    // the band. The right edge may differ by one pixel, depending on whether the last column is
    // drawn.
    EXPECT_EQ(changed.begin()->first, from.X);
    EXPECT_NEAR(changed.rbegin()->first, from.X + 30, 1);
}

TEST_F(MouseTest, TheMarkRectangleZoomsOnlyWhenWiderAndTallerThanFourPixels)
{
    struct Case
    {
        int Dx, Dy;
        bool Zooms;
    };
    // Both sides must be longer than 4 pixels: 4 by 40 and 40 by 4 each fail on one side, and 40
    // by 30 passes on both.
    for (const Case &c : {Case{4, 40, false}, Case{40, 4, false}, Case{3, 3, false}, Case{40, 30, true}}) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        Plot.SetEnableMarkRect(true);
        ASSERT_NE(Plot.GetMarchingAntsRect(), nullptr);
        TAxis &yAxis = *Series[0]->GetUseYAxis();
        const double xStart = XAxis().GetStartValue();
        const double yStart = yAxis.GetStartValue();
        const TPoint from = Centre();
        const TPoint to{from.X + c.Dx, from.Y + c.Dy};
        // The expected limits are taken while the old range still applies; after the zoom the same
        // pixels stand for other values. Pixel Y grows downwards, so the lower edge of the
        // rectangle, to.Y, gives the new start of the Y axis.
        const double left = XAxis().GetValueFromPixel(from.X, 0);
        const double right = XAxis().GetValueFromPixel(to.X, 0);
        const double bottom = yAxis.GetValueFromPixel(0, to.Y);
        Press(from);
        Move(to, true);
        Release(to);
        EXPECT_FALSE(Plot.GetMarchingAntsRect()->GetIsBeeingDefined());
        Plot.ZoomInSelectedArea();
        // The rectangle is used up by the call even when it was too small to zoom.
        EXPECT_TRUE(Plot.GetAntRect().IsEmpty());
        if (c.Zooms) {
            EXPECT_DOUBLE_EQ(XAxis().GetStartValue(), left);
            EXPECT_DOUBLE_EQ(XAxis().GetInterval(), right - left);
            EXPECT_DOUBLE_EQ(yAxis.GetStartValue(), bottom);
            // A zoomed axis must have no automatic end left, or the next scaling would bring the
            // full range back.
            EXPECT_TRUE(XAxis().GetAutomaticScale() == TAxisAutomaticScale{});
        } else {
            EXPECT_EQ(XAxis().GetStartValue(), xStart);
            EXPECT_EQ(yAxis.GetStartValue(), yStart);
        }
        // Switching the tool off drops the rectangle object, so each case begins with a new one
        // and no pointer to it may be kept over this call.
        Plot.SetEnableMarkRect(false);
        EXPECT_EQ(Plot.GetMarchingAntsRect(), nullptr);
    }
}

// One zoom out widens an interval by 1.5, so two give 1.5 * 1.5 = 2.25 on both axes. The centre of
// the rectangle has to stay in the middle of the X range.
TEST_F(MouseTest, ZoomingOutTwiceAboutOneCentreWidensBy2Point25)
{
    Plot.SetEnableMarkRect(true);
    const TPoint c = Centre();
    const TRect around{c.X - 20, c.Y - 20, c.X + 20, c.Y + 20};
    TAxis &yAxis = *Series[1]->GetUseYAxis();
    const double xInterval = XAxis().GetInterval();
    const double yInterval = yAxis.GetInterval();
    const double xCentre = (XAxis().GetValueFromPixel(around.Left, 0) + XAxis().GetValueFromPixel(around.Right, 0)) / 2;
    for (int i = 0; i < 2; ++i) {
        // The zoom empties the rectangle, so it has to be set again for the second pass.
        Plot.GetMarchingAntsRect()->AntRect = around;
        Plot.ZoomOutSelectedArea();
        EXPECT_TRUE(Plot.GetAntRect().IsEmpty());
        // The axes are laid out anew between the zooms, so that the second one turns the pixels of
        // the rectangle into values of the widened range.
        Plot.ArrangeAllAxis();
    }
    EXPECT_DOUBLE_EQ(XAxis().GetInterval(), 2.25 * xInterval);
    EXPECT_DOUBLE_EQ(yAxis.GetInterval(), 2.25 * yInterval);
    // One pixel of the first zoom at most moves the centre.
    EXPECT_NEAR(XAxis().GetStartValue() + XAxis().GetInterval() / 2, xCentre, 1.5 * xInterval / PlotRect().Width());
}

TEST_F(MouseTest, TheHitTestTakesTheObjectsInTheirOrder)
{
    Plot.EnableFindObjectOnPlotArea = true;
    TAnnotationObjectsList &annotations = Plot.GetAnnotationObjectsList();
    // The list takes ownership and hands back a plain pointer. The text spans the whole area from
    // 0 to 100, so the point on the series line lies under it as well, and only the order of the
    // test decides which one is hit.
    TAnnotationObject *front = annotations.AddAnnotationObject(std::make_unique<TAnnotationText>(0, 0, 100, 100));
    PaintAll();
    const TPoint onLine = LineOf(0);
    TAxis &axis = *Series[1]->GetUseYAxis();
    const TPoint onAxis{axis.StartPoint.X, (axis.StartPoint.Y + axis.StopPoint.Y) / 2};
    struct Case
    {
        const char *Name;
        TPoint P;
        bool AllowEdit;
        const TObject *Object;
        const TSerieObject *Serie;
    };
    const std::vector<Case> cases = {
        {"an annotation in front of a series", onLine, true, front, nullptr},
        {"the series without annotation editing", onLine, false, nullptr, Series[0]},
        {"an axis", onAxis, false, &axis, nullptr},
        {"the caption strip", CaptionOf(*Series[1]), false, &Plot.GetSerieCaption(), Series[1]},
        {"the entire-plot symbol", TPoint{3, Plot.height() - 3}, false, &Plot, nullptr},
        {"nothing", Nothing(), false, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Plot.AllowEditAnnotations = c.AllowEdit;
        const TActiveItem hit = Plot.PlotHitTest(c.P);
        // A case with a series but no object accepts whatever part of the series was hit, as long
        // as something was. The series itself is compared in every case, so a hit on an axis must
        // come with none.
        if (c.Object)
            EXPECT_EQ(hit.ActiveObject, c.Object);
        else if (c.Serie)
            EXPECT_NE(hit.ActiveObject, nullptr);
        else
            EXPECT_EQ(hit.ActiveObject, nullptr);
        EXPECT_EQ(hit.ActiveSerie, c.Serie);
    }
    // A hit test only answers; it must not select what it finds.
    EXPECT_FALSE(front->GetSelected());

    // Behind the plot, once annotations are edited, the plot annotation is tried first, before
    // the one sent below it.
    annotations.SendToBack(front);
    Plot.AllowEditAnnotations = true;
    const TActiveItem behind = Plot.PlotHitTest(Nothing());
    EXPECT_EQ(behind.ActiveObject, annotations.PlotAnnotation());
    EXPECT_EQ(behind.ActiveSerie, nullptr);
}

// Each case starts from an empty selection, runs its clicks and compares the selected series in
// the order of selection, together with the number of items in the active list.
TEST_F(MouseTest, PressesSelectByTheirRules)
{
    const auto lineOf = [this](int I) { return LineOf(static_cast<size_t>(I)); };
    const TPoint nothing = Nothing();
    struct Case
    {
        const char *Name;
        std::function<void()> Steps;
        // Indexes into Series, in the order expected. The case that presses the line of one of two
        // selected series wants {1, 0}: the series pressed moves to the end.
        std::vector<int> Selected;
        // Counted apart from the series, since one series could be in the list with more than one
        // item and the list of series would not show it.
        size_t Items;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::vector<Case> cases = {
        {"Ctrl on a selected series deselects all its items",
         [&] {
             Click(CaptionOf(*Series[0]));
             Click(lineOf(0), ctrl);
         },
         {},
         0},
        {"Ctrl on two captions selects both series once",
         [&] {
             Click(CaptionOf(*Series[0]), ctrl);
             Click(CaptionOf(*Series[1]), ctrl);
         },
         {0, 1},
         2},
        {"a press on one of several selected series keeps them all",
         [&] {
             Click(CaptionOf(*Series[0]), ctrl);
             Click(CaptionOf(*Series[1]), ctrl);
             Click(lineOf(0));
         },
         {1, 0},
         2},
        {"a press on another series selects it alone",
         [&] {
             Click(CaptionOf(*Series[0]), ctrl);
             Click(CaptionOf(*Series[2]));
         },
         {2},
         1},
        {"a press on nothing clears the selection",
         [&] {
             Click(CaptionOf(*Series[0]));
             Click(nothing);
         },
         {},
         0},
        {"Shift with MultiSelect keeps it",
         [&] {
             Click(CaptionOf(*Series[0]));
             Click(nothing, Qt::ShiftModifier);
         },
         {0},
         1},
        {"UsingEvents keeps the first item's series",
         [&] {
             Plot.SetUsingEvents(true);
             Click(lineOf(1));
             Click(nothing);
         },
         {1},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The last case turns UsingEvents on, so the switches are set again for each case rather
        // than once before the loop.
        Plot.SetUsingEvents(false);
        Plot.SetMultiSelect(true);
        Plot.EnableFindObjectOnPlotArea = true;
        Plot.ClearActivePlotObjects();
        c.Steps();
        std::vector<TSerieObject *> expected;
        for (int i : c.Selected)
            expected.push_back(Series[static_cast<size_t>(i)]);
        EXPECT_EQ(Selected(), expected);
        EXPECT_EQ(Plot.GetActivePlotObjectsList().size(), c.Items);
    }
    // The UsingEvents case kept its series through the caption strip.
    EXPECT_EQ(Plot.GetActivePlotObjectsList().front()->ActiveObject, &Plot.GetSerieCaption());
}

TEST_F(MouseTest, SelectingASeriesGreysTheOtherAxes)
{
    Click(CaptionOf(*Series[1]));
    Plot.EnableFindObjectOnPlotArea = true;
    Click(LineOf(1));
    EXPECT_FALSE(Series[1]->GetUseYAxis()->GetDrawGrayed());
    EXPECT_TRUE(Series[0]->GetUseYAxis()->GetDrawGrayed());
    // A press on nothing ends the selection, and with it the greying.
    Click(Nothing());
    EXPECT_FALSE(Series[0]->GetUseYAxis()->GetDrawGrayed());
}

TEST_F(MouseTest, DoubleClicksTellTheOwnerWhatIsSelected)
{
    Plot.EnableFindObjectOnPlotArea = true;
    std::vector<std::pair<int32_t, TSerieObject *>> series;
    std::vector<TXYPoint *> points;
    Plot.OnQyvSerieSelected = [&series](int32_t No, TSerieObject *Serie) { series.emplace_back(No, Serie); };
    Plot.OnQyvPointSelected = [&points](TXYPoint *Point) { points.push_back(Point); };
    DoubleClick(CaptionOf(*Series[2]));
    ASSERT_EQ(series.size(), 1u);
    // The number reported is 0 although the series is the third in Series, so it is not the
    // position there.
    EXPECT_EQ(series[0], std::make_pair(int32_t{0}, Series[2]));

    DoubleClick(LineOf(0));
    ASSERT_EQ(points.size(), 1u);
    // LineOf presses at the point with index 6, so this very object has to be handed over, not a
    // copy.
    EXPECT_EQ(points[0], Series[0]->GetDataSet()->Get(6));
}

TEST_F(MouseTest, ASelectedAnnotationShowsItsZoneAndTakesTheDrag)
{
    Plot.AllowEditAnnotations = true;
    TAnnotationObject *text =
        Plot.GetAnnotationObjectsList().AddAnnotationObject(std::make_unique<TAnnotationText>(40, 40, 20, 20));
    PaintAll();
    // The bounds are in pixels and belong to the last painting, which is why PaintAll comes first.
    const TRect box = text->GetBoundsRect();
    const TPoint inside{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    Click(inside);
    ASSERT_TRUE(Plot.IsActivePlotObject(text));
    EXPECT_TRUE(text->GetSelected());
    Move(inside, false);
    // The cursor tells the zone: inside the box the whole text would move, while its top left
    // corner offers the diagonal resize.
    EXPECT_EQ(Plot.cursor().shape(), Qt::SizeAllCursor);
    Move(TPoint{box.Left, box.Top}, false);
    EXPECT_EQ(Plot.cursor().shape(), Qt::SizeFDiagCursor);

    const double left = text->GetLeftPercent();
    const double right = text->GetRightPercent();
    Press(inside);
    Move(TPoint{inside.X + 20, inside.Y}, true);
    Move(TPoint{inside.X + 40, inside.Y}, true);
    Release(TPoint{inside.X + 40, inside.Y});
    EXPECT_GT(text->GetLeftPercent(), left);
    // Left and right are shares of the area, not pixels, so the width may change a little by
    // rounding. Equal movement of both sides shows a move and not a resize.
    EXPECT_NEAR(text->GetRightPercent() - text->GetLeftPercent(), right - left, 0.5);
}

TEST_F(MouseTest, AnOwnerEventThatRaisesLeavesDataAndSelectionWhole)
{
    // The handler raises while the plot is still working on the mouse event, which is the moment
    // when a half-made selection could be left behind.
    Plot.OnRightClick = [](const std::vector<std::unique_ptr<TActiveItem>> &) {
        throw Exception(QStringLiteral("owner failed"));
    };
    Click(CaptionOf(*Series[0]));
    const int32_t points = Series[1]->GetDataSet()->Count();
    // The press selects the series under it before the owner hears of it; the raise undoes that.
    Press(CaptionOf(*Series[1]), {}, Qt::RightButton);
    Release(CaptionOf(*Series[1]), Qt::RightButton);
    // The exception ends as one entry in the user interface's list and does not reach the test,
    // which could not go on otherwise.
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text, QStringLiteral("owner failed"));
    EXPECT_EQ(Selected(), std::vector<TSerieObject *>{Series[0]});
    EXPECT_EQ(Series[1]->GetDataSet()->Count(), points);
    // The plot goes on answering.
    Click(CaptionOf(*Series[2]));
    EXPECT_EQ(Selected(), std::vector<TSerieObject *>{Series[2]});
}

} // namespace
