/*
 * Paints series on a recording canvas and checks the calls it received, which fixes the drawing to
 * the pixel without a screen. The fixture's axes put a point (x, y) at pixel (100x, 500 - 5y).
 * Lines are recorded as cckLine, markers as cckPolyline and filled bars as cckFillRect, and the
 * calls pile up until ClearCalls, so tests that paint another series on the same canvas and count
 * or exclude calls clear it first. Paint goes through ForcePaint and turns an exception from it
 * into a log line and a warning, which a deliberately failing series brings about.
 */
#include "core/browse/disc_browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/log_master.h"
#include "core/model/unique_parameter_information.h"
#include "core/points/infinite_points.h"
#include "core/series/help_line.h"
#include "platform/base/exception.h"
#include "platform/canvas/recording_canvas.h"
#include "support/core/series_fixture.h"
#include "support/warning_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// A series whose painting fails after it has drawn its lines.
class FailingSerie : public TSerie
{
public:
    using TSerie::TSerie;
    // The lines are drawn before the exception, so a test can see that they stay on the canvas.
    // The text is a field so that a test can change the failure between two paints.
    void ForcePaint(TCanvas &Canvas, TColor AColor) override
    {
        TSerie::ForcePaint(Canvas, AColor);
        throw Exception(Message);
    }
    QString Message = QStringLiteral("Exception:Out of memory");
};

// The program's log written to a file of the test's own while it lives.
class LogToFile
{
public:
    LogToFile()
    {
        // ProgramLog is shared by the process, so it is replaced here and put back to a default
        // log in the destructor. That body runs before FDir is destroyed, so the log has left the
        // directory by the time it is removed.
        ProgramLog() = TLogMaster(FDir.filePath(QStringLiteral("Debug.txt")));
        ProgramLog().SetEnabled(true);
    }
    ~LogToFile() { ProgramLog() = TLogMaster(); }
    // A copy would reset the shared log a second time when it went.
    LogToFile(const LogToFile &) = delete;
    LogToFile &operator=(const LogToFile &) = delete;

    QString Text() const
    {
        // A file that cannot be opened, as when nothing has been logged yet, reads as an empty
        // text.
        QFile file(ProgramLog().GetFileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        // The log is UTF-16, two bytes to a character, hence half the byte count.
        return QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    }

private:
    QTemporaryDir FDir;
};

// A plain series on the test axes (X 0..10 over 1000 pixels, Y 0..100 over 500 pixels, pixel 500
// at value 0) that paints on a recording canvas.
class SeriePaint : public ::testing::Test
{
protected:
    SeriePaint()
    {
        Axes.Attach(Series);
        Series.SetUseCanvas(&Canvas);
        Series.SetColor(clBlue);
        Series.SetPointSize(3);
    }

    // The global functions need the leading :: because these members hide them by name.
    std::vector<TCanvasCall> CallsOf(TCanvasCallKind Kind) const { return ::CallsOf(Canvas, Kind); }
    bool HasLine(TPoint From, TPoint To) const { return ::HasLine(Canvas, From, To); }

    // Axes is declared before Series, so the series is destroyed first and can still take itself
    // off the axes.
    SeriesAxes Axes;
    TSerie Series{nullptr};
    RecordingCanvas Canvas{1100, 600};
};

// The series as the program names it: its caption names the patient, its parameter does not.
void NameAsAPatientsGlucose(TSerieObject &Series)
{
    // The caption and the parameter name differ on purpose: the failure tests expect the parameter
    // name alone in the log and in the warning.
    Series.SetCaption(QStringLiteral("Glucose Tolvansson 19121212-1212"));
    auto variable = std::make_unique<TDiscBrowseItem>();
    variable->GetUniqueParameterInformation().SetParameterName(QStringLiteral("Glucose"));
    Series.GetDataSet()->SetVariable(std::move(variable));
}

} // namespace

TEST_F(SeriePaint, StepContinuesToTheRightEdgeUnlessTheLastValueIsZero)
{
    Series.PlotTypesSet = {ptypStep};
    AddPoints(Series, {{1, 20}, {2, 40}, {3, 5}});
    Series.Paint();
    EXPECT_TRUE(HasLine({100, 400}, {200, 400})); // horizontal, then up
    EXPECT_TRUE(HasLine({200, 400}, {200, 300}));
    // The last value 5 runs on from pixel 300 to the right edge at 1000. A line's end point is not
    // drawn, so the line goes to 1001.
    EXPECT_TRUE(HasLine({300, 475}, {1001, 475}));

    TSerie zeroAtEnd(nullptr);
    Axes.Attach(zeroAtEnd);
    zeroAtEnd.SetUseCanvas(&Canvas);
    zeroAtEnd.PlotTypesSet = {ptypStep};
    AddPoints(zeroAtEnd, {{1, 20}, {2, 40}, {3, 0}});
    // The canvas still holds the lines of the first series, which would mix with those checked
    // below.
    Canvas.ClearCalls();
    zeroAtEnd.Paint();
    // A last value of 0 lies at pixel (300, 500), so a line from there would be the continuation.
    for (const TCanvasCall &call : CallsOf(cckLine))
        EXPECT_NE(call.Points[0], (TPoint{300, 500})) << "continued after a last value of 0";
}

TEST_F(SeriePaint, LinesStopShortOfDrawnMarkers)
{
    Series.PlotTypesSet = {ptypLine, ptypPoints};
    AddPoints(Series, {{1, 20}, {3, 20}});
    Series.Paint();
    EXPECT_EQ(CallsOf(cckPolyline).size(), 2u);   // two cubes
    // With point size 3 the line gives way by 6 pixels at each marker: 100 + 6 and 300 - 6.
    EXPECT_TRUE(HasLine({106, 400}, {294, 400})); // 2 × point size short at each end
}

TEST_F(SeriePaint, AutomaticMarkersOfDenseDataAreOnlyTheFirstAndTheLast)
{
    Series.PlotTypesSet = {ptypLine, ptypAutomaticPoints};
    // 40 points per X unit stand 2.5 pixels apart, too close for a marker on each. The three
    // points of the sparse series below are 100 pixels apart and all get one.
    for (int i = 0; i < 400; ++i)
        Series.GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(i / 40.0 + 0.001, 50.0));
    Series.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    Series.Paint();
    EXPECT_EQ(CallsOf(cckPolyline).size(), 2u);

    TSerie sparse(nullptr);
    Axes.Attach(sparse);
    sparse.SetUseCanvas(&Canvas);
    sparse.PlotTypesSet = {ptypLine, ptypAutomaticPoints};
    AddPoints(sparse, {{1, 10}, {2, 20}, {3, 30}});
    Canvas.ClearCalls();
    sparse.Paint();
    EXPECT_EQ(CallsOf(cckPolyline).size(), 3u);
}

TEST_F(SeriePaint, DenseLinesAreDrawnAsOneVerticalPerPixelColumn)
{
    Series.PlotTypesSet = {ptypLine};
    // 100 000 points over 1000 pixel columns, alternating between 0 and 100.
    for (int i = 0; i < 100000; ++i)
        Series.GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(i / 10000.0 + 1e-9, i % 2 ? 100.0 : 0.0));
    Series.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    Series.Paint();
    const std::vector<TCanvasCall> lines = CallsOf(cckLine);
    // At most three lines per column instead of one per pair of points, which would be close to
    // 100000; at least one per column shows that none was left out.
    EXPECT_LE(lines.size(), 3u * 1001u);
    EXPECT_GE(lines.size(), 1000u);
    // A column in the middle spans from the highest to the lowest value.
    EXPECT_TRUE(HasLine({500, 0}, {500, 501}));
}

TEST_F(SeriePaint, PointsSharingAPixelColumnDrawTheColumnsStrokeUnlessMarkersStopTheLines)
{
    // Three points in the column of pixel 100 (Y 20, 80, 50), then one at pixel 300. The plain
    // series with its Y summary built takes the road for ordered points, the one with a record
    // delimiter far to the right the road that checks each point: both draw the column alike.
    struct Case
    {
        const char *name;
        TPlotTypesSet types;
        bool delimited;
        bool column;
    };
    // Y 20, 80 and 50 lie at pixels 400, 100 and 250, so the column's stroke runs from 100 to 401,
    // one past the lowest so that this pixel is drawn too. The line to pixel 300 leaves from 250,
    // the last point, and not from an end of the stroke. With markers the lines have to stop
    // short, so no such stroke is drawn.
    const Case cases[] = {
        {"line", {ptypLine}, false, true},
        {"line with a delimiter", {ptypLine}, true, true},
        {"step", {ptypStep}, false, true},
        {"line with markers", {ptypLine, ptypPoints}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSerie serie(nullptr);
        Axes.Attach(serie);
        serie.SetUseCanvas(&Canvas);
        serie.SetPointSize(3);
        serie.PlotTypesSet = c.types;
        AddPoints(serie, {{1, 20}, {1.001, 80}, {1.002, 50}, {3, 50}});
        // The delimiter lies beyond the last point at X 3, so it changes the way the points are
        // walked but breaks no line. In the other branch, asking whether the summary serves also
        // has it ready before the paint.
        if (c.delimited)
            serie.GetDataSet()->AddControlPoint(std::make_unique<TRecordDelimiterPoint>(9.5, 0.0));
        else
            ASSERT_TRUE(serie.GetDataSet()->GetYSummary().Serves());
        Canvas.ClearCalls();
        serie.Paint();
        // From the column's highest value to its lowest, both ends drawn.
        EXPECT_EQ(HasLine({100, 100}, {100, 401}), c.column);
        EXPECT_FALSE(HasLine({100, 400}, {100, 100}));
        if (c.column) {
            EXPECT_TRUE(HasLine({100, 250}, {300, 250})); // on from the column's last point
        }
    }
}

TEST_F(SeriePaint, RecordDelimiterAndInfinitePointBreakTheLine)
{
    Series.PlotTypesSet = {ptypLine};
    AddPoints(Series, {{1, 10}, {2, 20}, {3, 30}});
    // The infinite point at pixel 400 gets a stroke over the full height, and the line from X 3
    // must not run into it.
    Series.GetDataSet()->AppendPoint(std::make_unique<TInfinitePoint>(4.0, 0.0));
    AddPoints(Series, {{5, 30}});
    // Between X 2 and 3, so exactly that segment is left out.
    Series.GetDataSet()->AddControlPoint(std::make_unique<TRecordDelimiterPoint>(2.5, 0.0));
    Series.Paint();
    EXPECT_TRUE(HasLine({100, 450}, {200, 400}));
    EXPECT_FALSE(HasLine({200, 400}, {300, 350}));
    EXPECT_FALSE(HasLine({300, 350}, {400, 500}));
    EXPECT_TRUE(HasLine({400, 0}, {400, 501})); // the infinite point's vertical line
    EXPECT_EQ(CallsOf(cckPolyline).size(), 2u); // the markers on both sides of the delimiter
}

TEST_F(SeriePaint, MovingAverageOfTenOverTwentyFivePointsHasSixteenVertices)
{
    // 25 units over 1000 pixels make 40 pixels per unit.
    Axes.X.SetInterval(25);
    Series.PlotTypesSet = {ptypMA};
    for (int i = 0; i < 25; ++i)
        AddPoints(Series, {{static_cast<double>(i), static_cast<double>(i)}});
    Series.Paint();
    const std::vector<TCanvasCall> lines = CallsOf(cckLine);
    // 25 points give 25 - 10 + 1 = 16 windows, and 16 vertices are joined by 15 lines. The window
    // of 10 is the series' default, as none is set here.
    ASSERT_EQ(lines.size(), 15u);
    // The first window (0..9): X between points 4 and 5, mean 4.5.
    EXPECT_EQ(lines.front().Points[0], (TPoint{180, 478}));
    // The last window (15..24): X 19.5, mean 19.5.
    EXPECT_EQ(lines.back().Points[1], (TPoint{780, 402}));
}

TEST_F(SeriePaint, FilledBarsReachFromZeroToTheValue)
{
    Series.PlotTypesSet = {ptypBar, ptypFilled};
    AddPoints(Series, {{2, 40}});
    Series.Paint();
    const std::vector<TCanvasCall> fills = CallsOf(cckFillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The bar reaches the point size, 3, to each side of pixel 200, and the right edge is
    // exclusive, hence 204. It runs from value 40 at pixel 300 down to 0 at pixel 500.
    EXPECT_EQ(fills[0].Rect, (TRect{197, 300, 204, 500}));
    EXPECT_EQ(fills[0].Brush.Color, clBlue);
}

TEST_F(SeriePaint, GreyedSeriesAndHelpLinesDrawDotted)
{
    Series.PlotTypesSet = {ptypLine};
    Series.SetDrawGrayed(true);
    AddPoints(Series, {{1, 10}, {3, 30}});
    THelpLine &line = Series.AddHelpLine(std::make_unique<THelpLine>(&Series));
    // The line is y = k x (x - x0) + m: 10 x (1 - 2) + 20 = 10 at its start and 30 at its stop.
    // These are the series' own points, so the two lines differ only in pen and order, with the
    // series drawn first.
    line.k = 10;
    line.m = 20;
    line.x0 = 2;
    line.start = 1;
    line.stop = 3;
    Series.Paint();
    const std::vector<TCanvasCall> lines = CallsOf(cckLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Pen.Color, clSilver);
    EXPECT_EQ(lines[1].Pen.Style, psDot);
    EXPECT_EQ(lines[1].Points[0], (TPoint{100, 450}));
    EXPECT_EQ(lines[1].Points[1], (TPoint{300, 350}));
}

TEST_F(SeriePaint, HitTestFindsPointsThenSegmentsThenHelpLines)
{
    Series.PlotTypesSet = {ptypLine};
    AddPoints(Series, {{1, 10}, {3, 30}});
    THitPosition position = hpNoHit;
    // The first point lies at (100, 450), two pixels away each way. At X pixel 200 the segment is
    // at 400, so 402 hits the series itself and 300 hits nothing.
    EXPECT_EQ(Series.HitTest({102, 448}, position), Series.GetDataSet()->Get(0));
    EXPECT_EQ(position, hpClient);
    EXPECT_EQ(Series.HitTest({200, 402}, position), &Series);
    EXPECT_EQ(Series.HitTest({200, 300}, position), nullptr);

    // The help line is hit along its whole extent, also beyond its interval.
    THelpLine &line = Series.AddHelpLine(std::make_unique<THelpLine>(&Series));
    // The value 50 lies at pixel 250, so 251 hits and 254 is too far off. Pixel 800 is X 8, well
    // past the stop at 2.
    line.m = 50;
    line.start = 1;
    line.stop = 2;
    EXPECT_EQ(Series.HitTest({800, 251}, position), &line);
    EXPECT_EQ(Series.HitTest({800, 254}, position), nullptr);
}

TEST_F(SeriePaint, AFailingSeriesIsLoggedOnceAndTheNextSeriesStillPaints)
{
    // Declared first so that the log goes to the test's file during each of the paints below.
    const LogToFile log;
    FailingSerie failing(nullptr);
    Axes.Attach(failing);
    failing.SetUseCanvas(&Canvas);
    NameAsAPatientsGlucose(failing);
    failing.PlotTypesSet = {ptypLine};
    AddPoints(failing, {{1, 60}, {3, 60}});
    Series.PlotTypesSet = {ptypLine};
    AddPoints(Series, {{1, 20}, {3, 20}});

    // Three repaints of the plot: each series in turn.
    for (int repaint = 0; repaint < 3; ++repaint) {
        // Paint keeps the exception to itself. Were it to escape, the next series would not be
        // reached, and the plot would lose more than the one that failed.
        EXPECT_NO_THROW(failing.Paint());
        Series.Paint();
    }
    EXPECT_TRUE(HasLine({100, 200}, {300, 200})) << "the failing series' own drawing";
    EXPECT_TRUE(HasLine({100, 400}, {300, 400})) << "the next series";
    const QString reported = QStringLiteral("Painting a series of \"Glucose\" failed: Exception:Out of memory\r\n");
    // Three failures give one line, although another series painted in between.
    EXPECT_EQ(log.Text(), reported);

    // Another failure is reported again.
    failing.Message = QStringLiteral("Exception:Error in file");
    failing.Paint();
    // The new text is written once, and its repetition is silent like before.
    failing.Paint();
    EXPECT_EQ(log.Text(),
              reported + QStringLiteral("Painting a series of \"Glucose\" failed: Exception:Error in file\r\n"));
}

TEST_F(SeriePaint, AFailingSeriesIsAWarningOfTheCoreEvenWithTheLogFileOff)
{
    // The test only means something with the log off, which is how LogToFile leaves it.
    ASSERT_FALSE(ProgramLog().GetEnabled());
    const TWarningCapture warnings;
    FailingSerie failing(nullptr);
    Axes.Attach(failing);
    failing.SetUseCanvas(&Canvas);
    NameAsAPatientsGlucose(failing);
    failing.PlotTypesSet = {ptypLine};
    AddPoints(failing, {{1, 60}, {3, 60}});
    failing.Paint();
    failing.Paint();
    // The warning is also given once for two failing paints, and it lacks the line end that the
    // log file adds.
    EXPECT_EQ(warnings.InCategory("vorel.core"),
              QStringList{QStringLiteral("Painting a series of \"Glucose\" failed: Exception:Out of memory")});
}

namespace {

// What a paint drew, call by call, with what decides the pixels.
struct DrawnShape
{
    // Pen and brush are not taken over, so two paints that differ only in colour or style compare
    // equal.
    TCanvasCallKind Kind;
    std::vector<TPoint> Points;
    TRect Rect;
    bool operator==(const DrawnShape &) const = default;
};

// GoogleTest finds this function by the argument's namespace and uses it to show the shapes when a
// comparison fails.
void PrintTo(const DrawnShape &Shape, std::ostream *Out)
{
    *Out << "kind " << Shape.Kind << " at";
    for (const TPoint &point : Shape.Points)
        *Out << " (" << point.X << ", " << point.Y << ")";
    *Out << " rect (" << Shape.Rect.Left << ", " << Shape.Rect.Top << ", " << Shape.Rect.Right << ", "
         << Shape.Rect.Bottom << ")";
}

std::vector<DrawnShape> ShapesOf(const RecordingCanvas &Canvas)
{
    std::vector<DrawnShape> shapes;
    for (const TCanvasCall &call : Canvas.Calls())
        shapes.push_back({call.Kind, call.Points, call.Rect});
    return shapes;
}

} // namespace

// A derived series' 0/0 or an infinite value has no place in the plot: the series is drawn as if
// the point were not there, and the extremes the axes are scaled to leave it out.
TEST(SeriePaintOfUnplottablePoints, PointsWithoutAPlaceInThePlotArePassedOver)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *Name;
        TPlotTypesSet Types;
        int32_t DensePoints; // points added between X 0 and 10 beside the few, 0 for none
    } cases[] = {
        {"line and markers", {ptypLine, ptypPoints}, 0},
        {"step", {ptypStep}, 0},
        {"bars", {ptypBar}, 0},
        {"filled bars", {ptypBar, ptypFilled}, 0},
        {"filled line", {ptypLine, ptypFilled}, 0},
        {"moving average and mean", {ptypMA, ptypMean}, 0},
        {"dense line", {ptypLine}, 20000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Paints the same points with or without the unplottable ones. Axes, series and canvas are
        // new on each call, so nothing is carried over between the two results.
        const auto paint = [&](bool WithUnplottable, std::vector<double> &Extremes) {
            SeriesAxes axes;
            TSerie series(nullptr);
            axes.Attach(series);
            RecordingCanvas canvas(1100, 600);
            series.SetUseCanvas(&canvas);
            series.SetPointSize(3);
            series.PlotTypesSet = c.Types;
            // Only three finite points remain in the cases without dense points, and the default
            // window of 10 would not fit into them.
            series.SetMovingAverage(2);
            // In X order as a sorted data set holds them: -inf first, NaN and +inf last.
            std::vector<std::pair<double, double>> points;
            if (WithUnplottable)
                points.emplace_back(-inf, 20);
            points.insert(points.end(), {{1, 10}, {2, nan}, {2.5, inf}, {2.7, -inf}, {3, 30}});
            // The dense points lie from 3.1 to just under 5.1, which keeps the X order between 3
            // and 6. Each 500th has a NaN as Y, 40 out of the 20000.
            for (int32_t i = 0; i < c.DensePoints; ++i)
                points.emplace_back(3.1 + i * 2.0 / c.DensePoints, i % 500 == 0 ? nan : 50 + (i % 7) * 5.0);
            points.insert(points.end(), {{6, 40}, {nan, 20}, {inf, 20}, {nan, nan}});
            int32_t ordinal = 0;
            for (const auto &[x, y] : points) {
                // A point has to be finite in both coordinates to count as plottable: (2.5, inf)
                // and (nan, 20) are both left out.
                if (!WithUnplottable && !(std::isfinite(x) && std::isfinite(y)))
                    continue;
                auto point = std::make_unique<TXYPoint>(x, y);
                // Numbers go only to points that are added, so they run without gaps in both
                // variants.
                point->OrdinalNo = ++ordinal;
                series.GetDataSet()->AppendPoint(std::move(point));
            }
            series.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
            const TQyvDataSet &dataSet = *series.GetDataSet();
            Extremes = {dataSet.GetMinX_InDataSource(), dataSet.GetMaxX_InDataSource(), dataSet.GetMinY_InDataSource(),
                        dataSet.GetMaxY_InDataSource()};
            series.Paint();
            return ShapesOf(canvas);
        };
        std::vector<double> finiteExtremes;
        std::vector<double> mixedExtremes;
        const std::vector<DrawnShape> finite = paint(false, finiteExtremes);
        const std::vector<DrawnShape> mixed = paint(true, mixedExtremes);
        // Two empty drawings would also be equal, so the comparison needs something drawn.
        ASSERT_FALSE(finite.empty());
        EXPECT_EQ(mixed, finite);
        EXPECT_EQ(mixedExtremes, finiteExtremes);
    }
}

TEST(SeriePaintOfUnplottablePoints, ASeriesOfNothingButUnplottablePointsDrawsNothingAndHasTheEmptyExtremes)
{
    SeriesAxes axes;
    TSerie series(nullptr);
    axes.Attach(series);
    RecordingCanvas canvas(1100, 600);
    series.SetUseCanvas(&canvas);
    series.PlotTypesSet = {ptypLine, ptypPoints, ptypStep};
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Each point has one finite coordinate, and it must not slip into the extremes: the Y values 1
    // and 3 do not count, and the range stays at the empty 0 to 1.
    AddPoints(series, {{nan, 1}, {1, inf}, {2, nan}, {-inf, 3}});
    series.Paint();
    for (const TCanvasCall &call : canvas.Calls())
        EXPECT_NE(call.Kind, cckLine);
    EXPECT_TRUE(CallsOf(canvas, cckPolyline).empty());
    const TQyvDataSet &dataSet = *series.GetDataSet();
    EXPECT_EQ(dataSet.GetMinY_InDataSource(), 0);
    EXPECT_EQ(dataSet.GetMaxY_InDataSource(), 1);
    EXPECT_TRUE(std::isfinite(dataSet.GetMinX_InDataSource()));
    // Only the width of 1 and a finite start are fixed, not where the empty X range begins.
    EXPECT_EQ(dataSet.GetMaxX_InDataSource(), dataSet.GetMinX_InDataSource() + 1);
}

TEST_F(SeriePaint, APointWithoutAPlaceInThePlotIsNotHitAndTheLineOverItIs)
{
    Series.PlotTypesSet = {ptypLine};
    // A NaN Y would map to the top edge, pixel 0.
    AddPoints(Series, {{1, 10}, {2, std::numeric_limits<double>::quiet_NaN()}, {3, 30}});
    THitPosition position = hpNoHit;
    EXPECT_EQ(Series.HitTest({200, 0}, position), nullptr);
    // The line runs from (100, 450) straight to (300, 350) as if the middle point were not there,
    // and so passes (200, 400).
    EXPECT_EQ(Series.HitTest({200, 400}, position), &Series);
}
