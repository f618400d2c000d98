/*
 * Checks what the plot shows and stores while the mouse tracks over it: the vertical line, hints,
 * sync times, the marking rectangle and the texts of a marked band. State is read from the plot
 * where it can be; where only the picture tells, a copy of part of the screen image is compared
 * with a second one. Most tests use the fixture's plot, while the histogram and the value line
 * tests build their own and send Qt events to it. Layout comes first throughout, because values
 * turn into pixels only by axes that have been arranged.
 */
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/histogram_serie.h"
#include "core/series/sync_displayed_arrow.h"
#include "core/series/yy_serie.h"
#include "interaction_fixture.h"
#include "platform/canvas/qt_canvas.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_text.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/plot_hint_window.h"

#include <functional>

namespace {

using DetailsTest = InteractionTest;

TEST_F(DetailsTest, AHistogramShowingCaptionValuesTracksItsClass)
{
    TQyvObjectPlot plot;
    plot.resize(400, 300);
    auto histogram = MakeSerie<THistogramSerie>(QStringLiteral("H"), {{1, 3}, {3, 5}, {5, 2}, {7, 1}});
    // With classes 2 wide, the value 5 belongs to the class from 4 to 6, which is the text
    // expected below.
    static_cast<THistogramDataSet *>(histogram->GetDataSet())->YStepSize = 2;
    // The plot takes over the series; the pointer returned is valid as long as the plot holds it.
    TSerieObject *serie = plot.AttachNewSerieToNewYAxis(std::move(histogram));
    plot.GetXAxis().Get(0)->SetFormatSettings(FormatSettings());
    plot.VerticalLineShouldShow = true;
    plot.ArrangeAllAxis();
    plot.Paint(TRect{0, 0, plot.width(), plot.height()});
    plot.AddActivePlotObjects(&plot.GetSerieCaption(), serie);
    std::vector<double> marker;
    plot.OnHistogramMarkerMoved = [&](THistogramSerie *Moved, double X) {
        EXPECT_EQ(Moved, serie);
        marker.push_back(X);
    };
    const TAxis &x = *plot.GetXAxis().Get(0);
    const int32_t y = (plot.GetPlotArea().GetBoundsRect().Top + plot.GetPlotArea().GetBoundsRect().Bottom) / 2;
    // The event goes to the local plot, so the fixture's Move, which serves its own plot, can't be
    // used.
    const auto move = [&](int32_t X) {
        QMouseEvent event(QEvent::MouseMove, QPointF(X, y), plot.mapToGlobal(QPointF(X, y)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&plot, &event);
    };
    struct Case
    {
        const char *Name;
        bool CaptionValues;
        QString Text;
        size_t Markers;
    };
    for (const Case &c : {Case{"plain value", false, QStringLiteral("5"), 0},
                          Case{"the class of the value", true, QStringLiteral("4 - 6"), 1}})
    {
        SCOPED_TRACE(c.Name);
        marker.clear();
        plot.SetShowSerieCaptionValues(c.CaptionValues);
        EXPECT_EQ(plot.XAxisHintText(5), c.Text);
        // One pixel beside the value 5, so that a marker at exactly 5 can only come from snapping
        // and not from the mouse position.
        move(x.GetXValue(5, 0) + 1);
        // With plain values the line follows the mouse and no marker is reported at all.
        ASSERT_EQ(marker.size(), c.Markers);
        if (c.Markers) {
            EXPECT_DOUBLE_EQ(marker[0], 5) << "the line snaps to the class";
        }
    }
}

TEST_F(DetailsTest, AnEventPointUnderTheMouseShowsItsHintBesideIt)
{
    auto events = std::make_unique<TEventSerie>(nullptr);
    auto event = std::make_unique<TEventPoint>();
    event->XValue = 46000.25;
    event->YValue = 5;
    events->GetDataSet()->AppendPoint(std::move(event));
    // The point was appended by hand, so the data set has to bring its summary up to date before
    // the series gets an axis and is painted.
    events->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    TSerieObject *band = Plot.AttachNewSerieToNewYAxis(std::move(events));
    PaintAll();
    const TXYPoint &point = *band->GetDataSet()->Get(0);
    int32_t x = 0;
    int32_t y = 0;
    // The point is turned into a pixel only after PaintAll, since the new Y axis changes the
    // layout.
    band->ValuesToXY(point.OrdinalNo, point.XValue, point.YValue, x, y);

    Move(TPoint{x, y}, false);
    EXPECT_EQ(PlotHintWindow(), nullptr) << "only with ShowEventText";
    Plot.ShowEventText = true;
    // The same place again: the hint depends on the switch, and the mouse need not have moved to
    // another pixel.
    Move(TPoint{x, y}, false);
    ASSERT_NE(PlotHintWindow(), nullptr);
    EXPECT_EQ(PlotHintWindow()->GetText(), point.GetHintText(band, band->GetFormatSettings()));
    // The hint stands 20 pixels to the right of the point and below it, in screen coordinates, so
    // it does not cover the point.
    EXPECT_EQ(PlotHintWindow()->pos(), Plot.mapToGlobal(QPoint(x + 20, y + 20)));
    Move(Nothing(), false);
    EXPECT_EQ(PlotHintWindow(), nullptr);
}

TEST_F(DetailsTest, WhileSynchronisingAHitPointGivesItsTimeToTheSelectedSeries)
{
    Plot.EnableFindObjectOnPlotArea = true;
    Plot.SetMultiSelect(true);
    Plot.SetPlotSynchronizeState(ssSynchronizing);
    PaintAll();
    const TXYPoint &hit = *Series[2]->GetDataSet()->Get(3);
    int32_t x = 0;
    int32_t y = 0;
    Series[2]->ValuesToXY(hit.OrdinalNo, hit.XValue, hit.YValue, x, y);
    const double time = Series[2]->GetUsedBaseXValue(hit);
    // A value no series could get from the hit, so that a series left out can be told from one
    // that was given a time.
    constexpr double untouched = -1;
    struct Case
    {
        const char *Name;
        // What is selected before the click decides who takes the time: with two series selected
        // they take it and the series hit does not; with none or one it goes to the series hit.
        std::vector<size_t> SelectedFirst;
        std::vector<bool> Takes; // per series
    };
    const std::vector<Case> cases = {
        {"nothing selected: the series hit", {}, {false, false, true}},
        {"one selected: still the series hit", {0}, {false, false, true}},
        {"two selected: those two", {0, 1}, {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Plot.ClearActivePlotObjects();
        for (size_t i : c.SelectedFirst)
            Plot.AddActivePlotObjects(&Plot.GetSerieCaption(), Series[i]);
        // Reset for all series, as the times given in the case before would still be there.
        for (TSerieObject *serie : Series)
            serie->GetSyncDisplayedArrow()->DisplayedSyncronizationTime = untouched;
        Click(TPoint{x, y});
        for (size_t i = 0; i < Series.size(); ++i)
            EXPECT_DOUBLE_EQ(Series[i]->GetSyncDisplayedArrow()->DisplayedSyncronizationTime,
                             c.Takes[i] ? time : untouched)
                << i;
        // The point hit is added behind the items already selected, whichever series took the
        // time.
        EXPECT_EQ(Plot.GetActivePlotObjectsList().back()->ActiveObject, &hit);
    }
}

TEST_F(DetailsTest, DeleteFreesTheSelectedAnnotations)
{
    Plot.AllowEditAnnotations = true;
    TAnnotationObjectsList &annotations = Plot.GetAnnotationObjectsList();
    TAnnotationObject *kept = annotations.AddAnnotationObject(std::make_unique<TAnnotationText>(10, 10, 10, 10));
    TAnnotationObject *deleted = annotations.AddAnnotationObject(std::make_unique<TAnnotationText>(50, 50, 20, 20));
    PaintAll();
    const TRect box = deleted->GetBoundsRect();
    Click(TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
    ASSERT_TRUE(Plot.IsActivePlotObject(deleted));
    const int32_t before = annotations.Count();
    // The annotation is freed here, so the pointer to it must not be used below; only the one kept
    // is looked up.
    Key(Qt::Key_Delete);
    EXPECT_EQ(annotations.Count(), before - 1);
    EXPECT_GE(annotations.IndexOf(kept), 0);
    // An item left in the list would still point to the freed annotation.
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
    // Nothing selected: Delete leaves the rest.
    Key(Qt::Key_Delete);
    EXPECT_EQ(annotations.Count(), before - 1);
}

TEST_F(DetailsTest, TheTrackLineMovesByProgramOnlyInsideThePlotArea)
{
    std::vector<double> moved;
    Plot.OnMoveTrackLine = [&moved](TObject *, double X, double) { moved.push_back(X); };
    const double inside = 46000.5;
    Plot.DisplayTimeLine(inside);
    EXPECT_TRUE(moved.empty()) << "only with the vertical line";
    Plot.VerticalLineShouldShow = true;
    struct Case
    {
        const char *Name;
        double X;
        bool Moves;
    };
    for (const Case &c :
         {Case{"inside", inside, true}, Case{"before the start", 45999, false}, Case{"after the end", 46002, false}})
    {
        SCOPED_TRACE(c.Name);
        moved.clear();
        Plot.DisplayTimeLine(c.X);
        ASSERT_EQ(moved.size(), c.Moves ? 1u : 0u);
        if (c.Moves) {
            // The tracking step at the pixel stores the value of that pixel.
            const double pixelValue = XAxis().GetValueFromPixel(1, 0) - XAxis().GetValueFromPixel(0, 0);
            EXPECT_NEAR(Plot.FTimeTrackLinePos, inside, std::abs(pixelValue));
            // The owner gets the stored value, not the one the program asked for.
            EXPECT_DOUBLE_EQ(moved[0], Plot.FTimeTrackLinePos);
            EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), XAxis().GetXValue(inside, 0));
            EXPECT_TRUE(Plot.GetHairCrossVerticalIsVisible());
        }
    }
}

TEST_F(DetailsTest, CtrlHoldsAShownTrackLine)
{
    Plot.VerticalLineShouldShow = true;
    const TPoint at = Centre();
    Move(at, false);
    const QImage shown = Screen();
    Move(TPoint{at.X + 30, at.Y}, false, Qt::ControlModifier);
    // With Ctrl held the line stays where it was, and the unchanged screen shows that it was not
    // redrawn elsewhere. The same move without Ctrl then takes it along.
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), at.X);
    EXPECT_TRUE(DifferentPixels(shown, Screen()).empty());
    Move(TPoint{at.X + 30, at.Y}, false);
    EXPECT_EQ(Plot.GetCurrentHairCrossPositionX(), at.X + 30);
}

TEST_F(DetailsTest, TheRectangleCornerStaysInsideThePlotArea)
{
    Plot.SetEnableMarkRect(true);
    const TRect area = PlotRect();
    const TPoint press = Centre();
    struct Case
    {
        const char *Name;
        TPoint To;
        TPoint Corner;
    };
    const std::vector<Case> cases = {
        {"left and above", {area.Left - 30, area.Top - 30}, {area.Left, area.Top}},
        {"right and below", {area.Right + 30, area.Bottom + 30}, {area.Right - 1, area.Bottom - 1}},
        {"only right", {area.Right + 5, press.Y + 10}, {area.Right - 1, press.Y + 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Press(press);
        // The first move stays inside and opens the rectangle, so the second one tests the limit
        // on a rectangle already being drawn.
        Move(TPoint{press.X + 10, press.Y + 10}, true);
        Move(c.To, true);
        const TRect r = Plot.GetMarchingAntsRect()->AntRect;
        // Right and Bottom of the area lie just outside it, so the last pixel allowed is Right - 1
        // and Bottom - 1. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        EXPECT_EQ((TPoint{r.Right, r.Bottom}), c.Corner);
        // The pressed corner stays put and the sides are not swapped: dragged left and up, the
        // rectangle has its Right smaller than its Left.
        EXPECT_EQ((TPoint{r.Left, r.Top}), press);
        Release(c.To);
    }
}

} // namespace

namespace {

using MarkedBandHintTest = InteractionTest;

// The X value box while a band is being marked tells the band's length up to the mouse where it
// is now: the same box whichever way the mouse came to its place (it told the length up to the
// place of the move before).
TEST_F(MarkedBandHintTest, TheLengthInTheXValueBoxFollowsTheMousesCurrentPlace)
{
    Plot.EnableMarkPlotArea = true;
    Plot.SetShowXAxisHintWindow(true);
    PaintAll();
    const int32_t y = Centre().Y;
    const auto hour = [this](double Hours) { return XAxis().GetXValue(46000 + Hours / 24, 0); };
    // The box as the screen shows it after a press at hour 2 and moves to the hours given, the
    // last one at hour 8.
    const auto boxAfter = [&](double Via) {
        Press(TPoint{hour(2), y});
        Move(TPoint{hour(Via), y}, true);
        Move(TPoint{hour(8), y}, true);
        const TRect box = Plot.GetInformationCutRect();
        // The box is copied out now, since the release and the click that follow change the
        // screen.
        const QImage shown = Plot.GetScreenImage().copy(box.ToQRect());
        Release(TPoint{hour(8), y});
        // Unmarks the area, so that the second run starts like the first.
        Click(Nothing());
        return shown;
    };
    const QImage viaFive = boxAfter(5);
    // This way overshoots to hour 14 and comes back, while the other comes from the left; both end
    // at hour 8 with a band 6 hours long.
    const QImage viaFourteen = boxAfter(14);
    // Two empty images would be equal, so the comparison needs a box that was really there.
    ASSERT_FALSE(viaFive.isNull());
    EXPECT_EQ(viaFive, viaFourteen);
}

// On a value axis the box tells the band's length as a number of X units: the box the screen
// shows is the one of the text "45" over "25", not a count of days and a time of day.
TEST_F(MarkedBandHintTest, OnAValueAxisTheLengthIsANumber)
{
    Plot.EnableMarkPlotArea = true;
    Plot.SetShowXAxisHintWindow(true);
    TAxis &x = XAxis();
    x.SetAxisFormat(sacValue);
    Plot.ArrangeAllAxis();
    // One X unit a pixel from 0 at the axis start.
    x.SetAutomaticScale(TAxisAutomaticScale{});
    x.SetStartValue(0);
    // An interval as large as the axis is long in pixels makes one unit a pixel. The press at
    // pixel 20 and the move to 45 then give the X value 45 and the length 45 - 20 = 25.
    x.SetInterval(x.GetLength());
    Plot.Paint(TRect{0, 0, Plot.width(), Plot.height()});
    const int32_t y = Nothing().Y;
    Press(TPoint{x.StartPoint.X + 20, y});
    Move(TPoint{x.StartPoint.X + 45, y}, true);
    const TRect box = Plot.GetInformationCutRect();
    ASSERT_FALSE(box.IsEmpty());
    const QImage shown = Plot.GetScreenImage().copy(box.ToQRect());
    // The expected text is drawn into the same box on the same screen. If the picture stays as it
    // was, the plot had written just that text.
    Plot.DrawXAxisHintWindow(box, QStringLiteral("45\r25"));
    EXPECT_EQ(shown, Plot.GetScreenImage().copy(box.ToQRect()));
    Release(TPoint{x.StartPoint.X + 45, y});
}

// A value line longer than a value stands whole in the caption strip of a plot as wide as a new
// plot window while a band is marked: the straight line of pairs of Y against Y, and the area
// under an Orange tree's curve (circumference against age in days), written as the axes write
// their numbers.
TEST(MarkedBandValueLine, LongValueLinesAreShownWhole)
{
    std::vector<std::pair<double, double>> pairs;
    // The scatter is fixed, not random: (i * 7) % 11 - 5 runs from -5 to 5, so points lie up to
    // 10.5 off the line. That keeps R² below 1, as the check of the text needs.
    for (int i = 0; i < 40; ++i)
        pairs.emplace_back(i, 12.3 + 0.57 * i + ((i * 7) % 11 - 5) * 2.1);
    // Its trapezoids add up to 87650 mm x days.
    const std::vector<std::pair<double, double>> orange = {{118, 19},  {484, 37},  {664, 55}, {1004, 72},
                                                           {1231, 75}, {1372, 90}, {1582, 93}};
    struct TCase
    {
        const char *Name;
        // The series is made inside the loop, after the defaults have been reset, and each one is
        // handed over to its own plot.
        std::function<std::unique_ptr<TSerieObject>()> Make;
        TSerieAxisCapabilities XFormat;
        QString Expected; // empty: the regression's own text
    };
    // The area sums up trapezoids: the first spans 484 - 118 = 366 days at a mean of (19 + 37) / 2
    // = 28 mm, which gives 10248 of the 87650.
    const TCase cases[] = {
        {"the straight line of pairs", [&] { return MakeSerie<TYYSerie>(QStringLiteral("Regression"), pairs); },
         sacValue, QString()},
        {"the area under an Orange tree's curve",
         [&] {
             std::unique_ptr<TSerie> tree = MakeSerie(QStringLiteral("Tree 1"), orange);
             tree->GetDataSet()->SetSupportedAxisFormats_X(TTheSerieAxisCapabilities{sacValue, sacOrdinal});
             return tree;
         },
         sacValue, QStringLiteral("AUC 87650 () ")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Axis defaults and series colours are shared between plots, so each case starts from the
        // same ones.
        ResetAxisDefaults();
        InitDefaultSerieColors();
        TQyvObjectPlot plot;
        plot.resize(566, 480);
        TSerieObject *serie = plot.AttachNewSerieToNewYAxis(c.Make());
        plot.SetXAxisFormat(c.XFormat);
        QString line = c.Expected;
        if (const auto *yy = dynamic_cast<const TYYSerie *>(serie)) {
            line = yy->RegressionText();
            // Makes sure that the regression gave its full text, or the comparison of the picture
            // could pass with a short one.
            ASSERT_TRUE(line.contains(QStringLiteral("(R\u00B2 = 0.")) && line.endsWith(QStringLiteral(") ")))
                << line.toStdString();
        }
        plot.EnableMarkPlotArea = true;
        plot.SetShowSerieCaptionValues(true);
        plot.show();
        QApplication::processEvents();
        plot.ArrangeAllAxis();
        plot.Paint(TRect{0, 0, plot.width(), plot.height()});

        // Marked from left of the first point to right of the last.
        const TRect area = plot.GetPlotArea().GetBoundsRect();
        const auto mouse = [&](QEvent::Type Type, int32_t X) {
            const QPointF at(X, (area.Top + area.Bottom) / 2);
            // Qt names the button only for the event that changes it: a move carries none but
            // lists the left one as held, and a release names it but no longer lists it.
            const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(Type, at, plot.mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(&plot, &event);
        };
        mouse(QEvent::MouseButtonPress, area.Left + 2);
        mouse(QEvent::MouseMove, area.Right - 2);
        mouse(QEvent::MouseButtonRelease, area.Right - 2);
        ASSERT_TRUE(plot.GetPlotAreaHasBeenMarked());
        // The text itself is checked first, so that a failure further down can only concern how it
        // is drawn.
        ASSERT_EQ(serie->CaptionDisplayString, line);
        // The plot repaints itself as the screen would.
        plot.Paint(TRect{0, 0, plot.width(), plot.height()});

        // The ink of the value line, as the screen shows it, against the ink of the text alone.
        const auto inkColumns = [](const QImage &Image, const QRect &Within, QRgb Background) {
            std::vector<int> columns;
            for (int x = Within.left(); x <= Within.right(); ++x)
                for (int y = Within.top(); y <= Within.bottom(); ++y)
                    if (Image.pixel(x, y) != Background) {
                        columns.push_back(x);
                        break;
                    }
            return columns;
        };
        const TRect &box = serie->CaptionRect;
        // The value line fills the lower half of the caption box; a few pixels at the sides are
        // left out so that the frame does not count as ink.
        const QRect valueLine(QPoint(box.Left + 5, (box.Top + box.Bottom) / 2), QPoint(box.Right - 6, box.Bottom - 1));
        const QImage &screen = plot.GetScreenImage();
        const std::vector<int> shown = inkColumns(screen, valueLine, screen.pixel(valueLine.bottomLeft()));

        // Twice the size of the line, with the text begun a quarter of the way in, so that it has
        // more room here than in the strip.
        QImage alone(valueLine.width() * 2, valueLine.height() * 2, QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            TQtCanvas canvas(alone);
            // The font must be the caption's own, or the widths could not be compared.
            canvas.SetFont(plot.GetSerieCaption().GetFont());
            canvas.Font().Color = clBlack;
            canvas.Brush().Style = bsClear;
            canvas.TextOut(valueLine.width() / 2, 0, line);
        }
        const std::vector<int> whole = inkColumns(alone, alone.rect(), QColor(Qt::white).rgb());
        ASSERT_FALSE(whole.empty());
        ASSERT_FALSE(shown.empty());
        EXPECT_GT(shown.front(), valueLine.left()) << "nothing cut at the left";
        EXPECT_LT(shown.back(), valueLine.right()) << "nothing cut at the right";
        // The two texts begin at different places, so only the distance from the first to the last
        // inked column is compared. A text cut short would be narrower.
        EXPECT_EQ(shown.back() - shown.front(), whole.back() - whole.front()) << "all of " << line.toStdString();
    }
    // Leaves the shared defaults as later tests expect them.
    ResetAxisDefaults();
}

} // namespace
