/*
 * Checks what category series draw, by painting them onto a canvas that records its calls. Each
 * test makes categorizations whose visualizer writes to the shared Symbols list, places a series
 * in a band on known axes, gives it points and calls ForcePaint. Frames, markers, lines and
 * ellipses are then read from Canvas and the event symbols from Symbols, as exact pixels. The
 * tests own the categorizations and declare them ahead of the series that point to them, so they
 * are destroyed after the series.
 */
#include "care/category_series/obsolete_category_points.h"
#include "category_series_fixture.h"
#include "support/core/series_fixture.h"

namespace {

class CategorySeriesPaint : public CategorySeriesTest
{
protected:
    // X from pixel 0 to 1000 over [0, 10]: X 1 is pixel 100.
    SeriesAxes Axes{sacValue, 0, 10};
    // The recording visualizers write here through a pointer. Nothing empties the list between two
    // paints of one test, so it holds the symbols of all of them.
    std::vector<TSymbolCall> Symbols;
    RecordingCanvas Canvas;

    // Has to run before ForcePaint: it gives the series its axes, the plain value format for X and
    // the band that the rows are divided from.
    void Place(TNoYAxisSeries &series, TRect band)
    {
        Axes.Attach(series);
        series.SetUsedPlotFormat(sacValue);
        series.BandRect = band;
    }

    // Takes ownership and hands it back, so it can wrap the expression that builds a
    // categorization. Without this step Symbols would stay empty whatever is drawn, and the checks
    // for an empty list would prove nothing.
    std::unique_ptr<TCategorization> Recorded(std::unique_ptr<TCategorization> categorization)
    {
        categorization->SetCategoryVisualizer(std::make_unique<TRecordingVisualizer>(&Symbols));
        return categorization;
    }

    // Sets X and the ordinal before the point is moved into the data set. The ordinal is X cut to
    // a whole number, which suits the whole X values used here.
    static void AddAt(TSerieObject &series, std::unique_ptr<TCareEventOccurrencePoint> point, double x)
    {
        point->XValue = x;
        point->OrdinalNo = static_cast<int32_t>(x);
        series.GetDataSet()->AppendPoint(std::move(point));
    }

    // A marker reaches 3 pixels to the left of its point, so Left + 3 is the point's own pixel:
    // 197 gives 200.
    std::vector<int32_t> MarkerXs() const
    {
        std::vector<int32_t> xs;
        for (const TCanvasCall &call : CallsOf(Canvas, cckRoundRect))
            xs.push_back(call.Rect.Left + 3);
        return xs;
    }
};

// A single-choice set of three events and a composite set of three.
std::unique_ptr<TCategorization> TwoSetCategorization()
{
    // Symbols are numbered through all sets of a categorization: a, b, c are 0 to 2 and x, y, z
    // are 3 to 5. Event 2 of the second set is therefore recorded as symbol 5.
    return Categorization(QStringLiteral("Two"), SetList(SimpleSet(QStringLiteral("S"), {"a", "b", "c"}),
                                                         SimpleSet(QStringLiteral("M"), {"x", "y", "z"}, true)));
}

} // namespace

TEST_F(CategorySeriesPaint, RowsPerSetAndPicksSideBySide)
{
    const auto category = Recorded(TwoSetCategorization());
    TCategorySeries series(nullptr);
    Place(series, {0, 100, 1000, 140});
    series.SetCategory(category.get());
    auto point = category->PrepareCareEventOccurrence();
    Pick(*point, 0, {1});
    Pick(*point, 1, {0, 2});
    AddAt(series, std::move(point), 2);
    // As another band leaves it.
    Canvas.Brush().Style = bsClear;

    series.ForcePaint(Canvas, clRed);

    // h = 40 div 2; the marker at pixel 200, the symbols from 205.
    const std::vector<TSymbolCall> expected = {{1, 205, 100, 20}, {3, 205, 120, 20}, {5, 225, 120, 20}};
    // Each set has its own row, the first at 100 and the second at 120. Two picks of the composite
    // set share a row, the second one symbol width further on: 205 + 20 = 225.
    EXPECT_EQ(Symbols, expected);
    const std::vector<TCanvasCall> markers = CallsOf(Canvas, cckRoundRect);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].Rect, (TRect{197, 117, 203, 123}));
    EXPECT_EQ(markers[0].Points.at(0), (TPoint{9, 9}));
    EXPECT_EQ(markers[0].Pen.Color, clRed);
    EXPECT_EQ(markers[0].Brush.Style, bsClear);
    EXPECT_EQ(markers[0].Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(markers[0].Font.GetSize(), 10);
    EXPECT_TRUE(HasLine(Canvas, {200, 124}, {200, 140}));
    const std::vector<TCanvasCall> frames = CallsOf(Canvas, cckFrameRect);
    ASSERT_EQ(frames.size(), 1u);
    // The frame reaches 5 pixels to both sides of the point at 200 and fills the height of the
    // band; the symbols start at its right edge.
    EXPECT_EQ(frames[0].Rect, (TRect{195, 100, 205, 140}));
    EXPECT_EQ(frames[0].Brush.Color, TColor{0xC0C0C0});
    // Solid although the brush was clear on entry: the paint has to set the style itself.
    EXPECT_EQ(frames[0].Brush.Style, bsSolid);
    EXPECT_EQ(Canvas.Brush().Color, clRed);
}

// The series has a categorization but its point has none, so no symbol can be chosen. The ellipse
// is centred on 305, 120: where symbols would start, 5 pixels right of the point at 300, and
// halfway down the band.
TEST_F(CategorySeriesPaint, OccurrenceWithoutCategorizationIsASmallEllipse)
{
    const auto category = Recorded(TwoSetCategorization());
    TCategorySeries series(nullptr);
    Place(series, {0, 100, 1000, 140});
    series.SetCategory(category.get());
    auto point = category->PrepareCareEventOccurrence();
    point->Categorization = nullptr;
    AddAt(series, std::move(point), 3);

    series.ForcePaint(Canvas, clRed);

    EXPECT_TRUE(Symbols.empty());
    const std::vector<TCanvasCall> ellipses = CallsOf(Canvas, cckEllipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].Rect, (TRect{303, 118, 307, 122}));
}

TEST_F(CategorySeriesPaint, PointsJustOutsideTheViewAreDrawn)
{
    const auto category = Recorded(TwoSetCategorization());
    struct Case
    {
        const char *Name;
        double Start;
        // The width of the view, not its end.
        double Interval;
        std::vector<double> Drawn;
    };
    const Case cases[] = {
        {"middle", 4.5, 2, {4, 5, 6, 7}}, {"between two points", 4.2, 0.5, {4, 5}},    {"after the data", 20, 10, {9}},
        {"before the data", -10, 5, {1}}, {"all", 0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case &c : cases) {
        TCategorySeries series(nullptr);
        Place(series, {0, 100, 1000, 140});
        series.SetCategory(category.get());
        for (int x = 1; x <= 9; ++x)
            AddAt(series, category->PrepareCareEventOccurrence(), x);
        Axes.X.SetStartValue(c.Start);
        Axes.X.SetInterval(c.Interval);
        // The canvas serves all cases, so the markers of the case before must go first.
        Canvas.ClearCalls();
        series.ForcePaint(Canvas, clRed);
        std::vector<int32_t> expected;
        // The pixel is taken from the axis after the view was set, so a neighbour lies outside 0
        // to 1000: in the first case X 4 is at -250.
        for (double x : c.Drawn)
            expected.push_back(Axes.X.GetXValue(x, 0));
        EXPECT_EQ(MarkerXs(), expected) << c.Name;
    }
}

TEST_F(CategorySeriesPaint, SeriesWithoutDefinitionsDrawFrameAndMarkersOnly)
{
    const auto category = Recorded(TwoSetCategorization());
    struct Case
    {
        const char *Name;
        std::function<void(TCategorySeries &)> Fill;
        size_t Markers;
    };
    const Case cases[] = {
        {"no categorization",
         [&](TCategorySeries &series) { AddAt(series, category->PrepareCareEventOccurrence(), 2); }, 1},
        {"obsolete text points",
         [](TCategorySeries &series) {
             auto point = std::make_unique<TCustomCategoryPointObsolete>(2.0, 0.0);
             point->SetText(QStringLiteral("t"));
             series.GetDataSet()->AppendPoint(std::move(point));
         },
         1},
        {"first point an obsolete choice",
         [&](TCategorySeries &series) {
             // The series does have a categorization here, yet neither the obsolete choice nor the
             // occurrence after it gets a marker. The frame is still drawn.
             series.SetCategory(category.get());
             series.GetDataSet()->AppendPoint(std::make_unique<TCareEventPointObsolete>(1.0, 0.0));
             AddAt(series, category->PrepareCareEventOccurrence(), 2);
         },
         0},
    };
    for (const Case &c : cases) {
        TCategorySeries series(nullptr);
        Place(series, {0, 100, 1000, 140});
        c.Fill(series);
        Canvas.ClearCalls();
        series.ForcePaint(Canvas, clRed);
        EXPECT_EQ(CallsOf(Canvas, cckFrameRect).size(), 1u) << c.Name;
        EXPECT_EQ(CallsOf(Canvas, cckRoundRect).size(), c.Markers) << c.Name;
        // Symbols is not emptied between the cases, so a symbol drawn by one case fails the later
        // ones as well.
        EXPECT_TRUE(Symbols.empty()) << c.Name;
        EXPECT_TRUE(CallsOf(Canvas, cckEllipse).empty()) << c.Name;
    }
}

// The row height follows the categorization with the most sets, not the point's own. The point of
// the one-set categorization gets a row of 20 instead of the full 60, and so lines up with the
// first row of the other point.
TEST_F(CategorySeriesPaint, OrthogonalRowsLineUpAcrossCategorizations)
{
    const auto one =
        Recorded(Categorization(QStringLiteral("One"), SetList(SimpleSet(QStringLiteral("S"), {"a", "b"}))));
    const auto three =
        Recorded(Categorization(QStringLiteral("Three"), SetList(SimpleSet(QStringLiteral("S"), {"a", "b"}),
                                                                 SimpleSet(QStringLiteral("T"), {"c", "d"}),
                                                                 SimpleSet(QStringLiteral("U"), {"e"}))));
    TOrthogonalCategorySeries series(nullptr);
    Place(series, {0, 100, 1000, 160});
    series.SetCareEventSet(one->GetCareEventSet(0));
    TCategoryDataSet_Orthogonal &dataSet = series.GetOrthogonalDataSet();

    // Passed as a plain pointer: the unique_ptr above remains the owner.
    dataSet.AddCategorization(one.get());
    EXPECT_EQ(series.TextRows(), 1);
    // Appended after the count was first taken: the rows follow.
    dataSet.AddCategorization(three.get());
    EXPECT_EQ(series.TextRows(), 3);
    EXPECT_EQ(series.GetNoOfColumnsForSeries(false), 3);

    auto ofOne = one->PrepareCareEventOccurrence();
    Pick(*ofOne, 0, {1});
    AddAt(series, std::move(ofOne), 2);
    auto ofThree = three->PrepareCareEventOccurrence();
    Pick(*ofThree, 0, {0});
    Pick(*ofThree, 1, {1});
    Pick(*ofThree, 2, {0});
    AddAt(series, std::move(ofThree), 5);

    series.ForcePaint(Canvas, clRed);

    // Rows of 60 div 3: the one-set categorization takes the top third.
    const std::vector<TSymbolCall> expected = {
        {1, 205, 100, 20}, {0, 505, 100, 20}, {3, 505, 120, 20}, {4, 505, 140, 20}};
    EXPECT_EQ(Symbols, expected);
}
