/*
 * Exercises the plot control from its start-up state to its rendered pixels: colours and markers,
 * window messages, paint order, layout, overlays and the note for values an axis cannot place.
 * Axis defaults and series colours are global, so the fixture sets them afresh around its tests,
 * and tests without it do so themselves where they change them. Rendering checks mostly go through
 * PaintAll, which lays out the axes, paints and returns the plot's screen image for the pixel
 * counters. Series and annotations are handed over as unique_ptr, after which the tests reach them
 * through plain pointers or the plot's lists.
 */
#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/points/xy_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "core/series/tab_separated_text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/messages/messages.h"
#include "plot/annotations/annotation_legend.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/control/plot_area.h"
#include "plot/control/plot_unit_startup.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_caption.h"
#include "plot/control/serie_colors.h"
#include "plot/control/shadow_band.h"
#include "plot/control/unscalable_values_note.h"
#include "plot/layout/plot_layout_engine.h"
#include "support/plot/dose_event_serie.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Pixels of the colour within Tolerance per channel (text is smoothed at its edges).
int CountPixels(const QImage &image, const TRect &r, TColor color, int Tolerance = 0)
{
    // TColor holds blue in its high byte, so it has to be converted before its channels can be
    // compared.
    const QColor wanted = ToQColor(color);
    int n = 0;
    // Clamped to the image, so a rectangle may reach past its edges. Right and Bottom are
    // exclusive, and an empty rectangle counts 0.
    for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y) {
        for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x) {
            const QColor c(image.pixel(x, y));
            if (std::abs(c.red() - wanted.red()) <= Tolerance && std::abs(c.green() - wanted.green()) <= Tolerance &&
                std::abs(c.blue() - wanted.blue()) <= Tolerance)
                ++n;
        }
    }
    return n;
}

int CountDifferences(const QImage &a, const QImage &b, const TRect &r)
{
    int n = 0;
    // Not clamped, unlike CountPixels: the rectangle must lie inside both images.
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            // Compares the whole pixel value, alpha included, so callers convert a grabbed picture
            // to RGB32 first.
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
        }
    }
    return n;
}

// T needs a constructor that accepts nullptr and must then have a data set ready, because
// GetDataSet is dereferenced at once.
template <typename T = TSerie>
std::unique_ptr<T> MakeSerie(const QString &caption, const std::vector<std::pair<double, double>> &points)
{
    auto serie = std::make_unique<T>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    dataSet.SetSilentCaption(caption);
    for (const auto &[x, y] : points)
        dataSet.AppendPoint(std::make_unique<TXYPoint>(x, y));
    // Runs once after the last point, so it sees the complete data rather than a part of it.
    dataSet.UpdateDataInformation(nullptr, nullptr);
    return serie;
}

// A rising line over one day.
std::unique_ptr<TSerie> DaySerie(const QString &caption, double y0, double y1)
{
    std::vector<std::pair<double, double>> points;
    // 25 hourly points with both ends included. From 0 to 10, i = 12 gives x = 46000.5 and y = 5,
    // and i = 24 gives x = 46001 and y = 10.
    for (int i = 0; i <= 24; ++i)
        points.emplace_back(46000 + i / 24.0, y0 + (y1 - y0) * i / 24.0);
    return MakeSerie(caption, points);
}

// Records into a shared log where it was painted.
class TLoggingAnnotation : public TAnnotationObject
{
public:
    // The log is kept by reference and must exist as long as the annotation can be painted. The
    // fixture's Plot outlives a log local to a test, so nothing may paint once the test body has
    // ended.
    TLoggingAnnotation(std::vector<QString> &Log, QString Name)
        : TAnnotationObject(0, 0, 10, 10), FLog(Log), FName(std::move(Name))
    {
    }
    // Draws nothing, so it can be added without disturbing a pixel count.
    void PaintAnnotation(TCanvas &) override { FLog.push_back(FName); }

private:
    std::vector<QString> &FLog;
    QString FName;
};

class TLoggingSerie : public TSerie
{
public:
    TLoggingSerie(std::vector<QString> &Log) : TSerie(nullptr), FLog(Log) {}
    void ForcePaint(TCanvas &Canvas, TColor AColor) override
    {
        // Logged before the real painting, which still runs, so the series behaves like a plain
        // one apart from the entry.
        FLog.push_back(QStringLiteral("series"));
        TSerie::ForcePaint(Canvas, AColor);
    }

private:
    std::vector<QString> &FLog;
};

class PlotControlTest : public testing::Test
{
protected:
    PlotControlTest()
    {
        // The Plot member is already built when this body runs, so this reset comes too late for
        // anything its constructor reads. The reset in the destructor covers that for the next
        // test's Plot.
        ResetAxisDefaults();
        InitDefaultSerieColors();
        // Literal rectangles in the tests, such as {0, 0, 400, 300}, rely on this size.
        Plot.resize(400, 300);
    }
    ~PlotControlTest() override { ResetAxisDefaults(); }

    // Arranging comes first because painting uses the positions it sets. The result refers to the
    // plot's own image, which a later paint changes, so a test that compares two pictures takes a
    // copy() of each.
    const QImage &PaintAll()
    {
        Plot.ArrangeAllAxis();
        Plot.Paint(TRect{0, 0, Plot.width(), Plot.height()});
        return Plot.GetScreenImage();
    }

    // Meaningful for a painted picture only after a layout, since the layout moves the plot area.
    TRect PlotRect() const { return Plot.GetPlotArea().GetBoundsRect(); }

    TQyvObjectPlot Plot;
};

} // namespace

TEST(PlotControlCreation, ANewPlotHasOnlyItsPlotAnnotationAndItsDefaults)
{
    TQyvObjectPlot plot;
    EXPECT_EQ(plot.width(), 400);
    EXPECT_EQ(plot.height(), 300);
    EXPECT_EQ(plot.GetColor(), clSilver);
    EXPECT_EQ(plot.GetSeries().SerieCount(), 0);
    EXPECT_EQ(plot.GetXAxis().Count(), 0);
    EXPECT_EQ(plot.GetYAxis().Count(), 0);
    EXPECT_EQ(plot.GetXAxisFormat(), sacOrdinal);

    ASSERT_EQ(plot.GetAnnotationObjectsList().Count(), 1);
    const TAnnotationPlot *annotation = plot.GetAnnotationObjectsList().PlotAnnotation();
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation, plot.GetAnnotationObjectsList().Get(0));
    EXPECT_EQ(annotation->GetLeftPercent(), 0);
    EXPECT_EQ(annotation->GetTopPercent(), 0);
    EXPECT_EQ(annotation->GetRightPercent(), 100);
    EXPECT_EQ(annotation->GetBottomPercent(), 100);

    const TPlotArea &area = plot.GetPlotArea();
    // The rectangle before any series is attached: 60 pixels free at the left and right, 10 above
    // and 70 below, as 400 - 60 = 340 and 300 - 70 = 230.
    EXPECT_EQ(area.GetBoundsRect(), (TRect{60, 10, 340, 230}));
    EXPECT_EQ(area.GetColor(), clWhite);
    EXPECT_EQ(plot.GetSerieCaption().GetBackGroundColor(), clWhite);
    EXPECT_EQ(plot.GetSerieCaption().GetWidth(), 20);

    EXPECT_EQ(plot.GetBevelWidth(), 2);
    EXPECT_TRUE(plot.GetShowEntirePlotSymbol());
    EXPECT_TRUE(plot.EnableDropSeriesOnAxis);
    EXPECT_TRUE(plot.EnableGraphicalChangeSeriesOrder);
    EXPECT_FALSE(plot.AutomaticUpdatePlot);
    EXPECT_EQ(plot.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(plot.GetPlotPercentBoundsRect(), (TRect{0, 0, 100, 100}));
    EXPECT_EQ(plot.strPrintout, QStringLiteral("Printout"));
    EXPECT_EQ(plot.GetPlotLayoutEngine().ClassName(), QStringLiteral("TDefPlotLayout"));
    EXPECT_EQ(plot.GetFont().Name, QStringLiteral("Arial"));
    EXPECT_EQ(plot.GetFont().GetSize(), 10);
}

TEST(PlotControlColours, DefaultTableHasTenFixedColoursAndWhitePlotColours)
{
    InitDefaultSerieColors();
    // Written blue, green, red from the high byte down: 0xFF0000 is blue and 0x0000FF is red.
    const std::vector<TColor> fixed = {0x000000, 0xFF0000, 0x0000FF, 0x008000, 0x800000,
                                       0x800080, 0x00FF00, 0x008080, 0xFF00FF, 0x808000};
    for (size_t i = 0; i < fixed.size(); ++i)
        EXPECT_EQ(SerieColors[i], fixed[i]) << "Color " << i + 1;
    // Beyond the ten fixed colours no exact value is promised, only one below 0xFFFFFF, which
    // rules out white.
    for (size_t i = fixed.size(); i < SerieColors.size(); ++i)
        EXPECT_LT(SerieColors[i], 0xFFFFFFu) << "Color " << i + 1;
    EXPECT_EQ(PlotColors[0], clWhite);
    EXPECT_EQ(PlotColors[1], clWhite);
}

TEST(PlotControlColours, StartUpSetsTheAxisFontAndTheColoursOnce)
{
    // Makes the next InitializePlotUnit act as the first call, even if another test has already
    // started the unit.
    ResetPlotUnitForTests();
    SetDefaultAxisFontName(QStringLiteral("DejaVu Sans"));
    SetDefaultAxisFontSize(7);
    // A value unlike the defaults, so the check of entry 1 proves that the table was really
    // filled.
    SerieColors.fill(0x010203);
    InitializePlotUnit();
    EXPECT_EQ(GetDefaultAxisFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(GetDefaultAxisFontSize(), 10);
    EXPECT_EQ(SerieColors[1], 0xFF0000u);

    SerieColors[1] = 0x010203; // as the settings would set it
    InitializePlotUnit();
    EXPECT_EQ(SerieColors[1], 0x010203u) << "a second call changes nothing";
    // Leaves the unit as if never started. The axis defaults need their own reset because this
    // test has no fixture to do it; the fixture also refills the colour table.
    ResetPlotUnitForTests();
    ResetAxisDefaults();
}

TEST_F(PlotControlTest, SeriesTakeTheColourOfTheirPositionAndMarkersRepeatEveryEight)
{
    std::vector<TSerieObject *> series;
    for (int i = 0; i < 17; ++i) {
        auto serie = DaySerie(QStringLiteral("S%1").arg(i), 0, 10);
        // A different start colour for each series, so a kept colour can be told both from the
        // table's and from a neighbour's.
        serie->SetColor(0x123456 + static_cast<TColor>(i));
        if (i == 3)
            serie->SetUseCustomColor(true);
        series.push_back(Plot.AttachNewSerieToNewYAxis(std::move(serie)));
    }
    Plot.DoStandardColorSeries();
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        // Markers run from 1 to 8 and then start over: i = 7 gives 8, i = 8 gives 1 again. Series
        // 3 takes its marker too, since a custom colour protects only the colour.
        EXPECT_EQ(series[static_cast<size_t>(i)]->GetPointMarker(), static_cast<TPointMarker>(i % 8 + 1));
        // Series 3 keeps its custom colour, and positions from 15 on keep theirs because colours
        // are handed out only for positions 0 to 14.
        if (i == 3 || i >= 15)
            EXPECT_EQ(series[static_cast<size_t>(i)]->GetColor(), 0x123456 + static_cast<TColor>(i));
        else
            EXPECT_EQ(series[static_cast<size_t>(i)]->GetColor(), SerieColors[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(series[0]->GetPointMarker(), pmCube);
    EXPECT_EQ(series[8]->GetPointMarker(), pmCube);
    EXPECT_EQ(series[7]->GetPointMarker(), pmDiamond);
}

TEST_F(PlotControlTest, AxisOptionMessageGivesTheFontAtOnceAndLaysOutOnlyWithAutomaticUpdate)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 5, 50));
    int layouts = 0;
    // Set after both series are attached, so a layout made while attaching is not counted.
    Plot.OnArrangeAllAxis = [&layouts](TObject *) { ++layouts; };

    // The axes exist already, so the new font can reach them only through the message.
    SetDefaultAxisFontName(QStringLiteral("DejaVu Sans"));
    SetDefaultAxisFontSize(14);
    EXPECT_EQ(SendMessage(&Plot, WM_AXIS_OPTIONS_CHANGED), 1);
    EXPECT_EQ(Plot.GetFont().Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Plot.GetFont().GetSize(), 14);
    for (TAxis *axis : {Plot.GetXAxis().Get(0), Plot.GetYAxis().Get(0), Plot.GetYAxis().Get(1)}) {
        EXPECT_EQ(axis->GetFont().Name, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(axis->GetFont().GetSize(), 14);
    }
    EXPECT_EQ(layouts, 0) << "the layout waits for AutomaticUpdatePlot";

    Plot.AutomaticUpdatePlot = true;
    EXPECT_EQ(SendMessage(&Plot, WM_AXIS_OPTIONS_CHANGED), 1);
    EXPECT_EQ(layouts, 1);
}

TEST_F(PlotControlTest, BroadcastOfTheOptionMessagesReachesThePlotAndItsAxes)
{
    QWidget window;
    // The window owns the plot and deletes it. Being its child also puts the plot within reach of
    // a broadcast to the window.
    TQyvObjectPlot *plot = new TQyvObjectPlot(&window);
    plot->resize(400, 300);
    plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    TAxis &yAxis = *plot->GetYAxis().Get(0);
    const int32_t ticBefore = yAxis.GetMajorTicLenght();

    SetAxisWidthInDeciMM(30); // ten times the start-up width
    // Brings the pixel width in line with the new setting before the broadcast, so the axes find
    // the wider value when the message arrives.
    UpdateAxisWidthInPixels(96);
    SetDefaultAxisFontName(QStringLiteral("DejaVu Sans"));
    BroadcastMessage(&window, WM_AXIS_OPTIONS_CHANGED);
    BroadcastMessage(&window, WM_AXIS_WIDTH_CHANGED);
    BroadcastMessage(&window, WM_PLOT_REPAINT);

    EXPECT_EQ(plot->GetFont().Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(yAxis.GetFont().Name, QStringLiteral("DejaVu Sans"));
    EXPECT_GT(yAxis.GetMajorTicLenght(), ticBefore) << "the tics follow the wider axis";
    EXPECT_EQ(SendMessage(plot, WM_PLOT_REPAINT), 1);
    // A result of 1 means the plot handled the message, 0 that it did not know it.
    EXPECT_EQ(SendMessage(plot, WM_USER + 104), 0) << "other numbers are not the plot's";
}

TEST_F(PlotControlTest, APlotWithoutAxesShowsOnlyItsColourAndAnnotations)
{
    std::vector<QString> log;
    TAnnotationObjectsList &annotations = Plot.GetAnnotationObjectsList();
    // A new annotation starts in front, so this one is sent to the back before the second is
    // added.
    annotations.SendToBack(annotations.AddAnnotationObject(std::make_unique<TLoggingAnnotation>(log, "behind")));
    annotations.AddAnnotationObject(std::make_unique<TLoggingAnnotation>(log, "front"));

    const QImage &image = PaintAll();
    // All 120000 pixels are silver: without axes neither the white plot area nor the caption strip
    // nor the entire-plot symbol is drawn.
    EXPECT_EQ(CountPixels(image, TRect{0, 0, 400, 300}, clSilver), 400 * 300);
    EXPECT_EQ(log, (std::vector<QString>{"behind", "front"}));
}

TEST_F(PlotControlTest, PaintsBehindAnnotationsThenSeriesThenFrontAnnotations)
{
    std::vector<QString> log;
    // Built by hand because MakeSerie passes only nullptr to the constructor, while this class
    // needs the log.
    auto serie = std::make_unique<TLoggingSerie>(log);
    for (int i = 0; i <= 4; ++i)
        serie->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(46000 + i / 4.0, i));
    serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    Plot.AttachNewSerieToNewYAxis(std::move(serie));
    TAnnotationObjectsList &annotations = Plot.GetAnnotationObjectsList();
    annotations.SendToBack(annotations.AddAnnotationObject(std::make_unique<TLoggingAnnotation>(log, "behind")));
    annotations.AddAnnotationObject(std::make_unique<TLoggingAnnotation>(log, "front"));

    // Drops anything logged while attaching, so the list describes the one PaintAll that follows.
    log.clear();
    PaintAll();
    EXPECT_EQ(log, (std::vector<QString>{"behind", "series", "front"}));
}

TEST_F(PlotControlTest, RendersTwoYAxesAnEventBandAndALegend)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 1, 4));
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 8, 4));
    Plot.AttachNewSerieToNewYAxis(DoseEventSerie(QStringLiteral("Events")));
    auto legend = std::make_unique<TAnnotationLegend>(55, 10, 40, 20);
    Plot.GetAnnotationObjectsList().AddAnnotationObject(std::move(legend));

    // Three series but two axes: the event series gets no Y axis, even though it was attached with
    // the same call.
    ASSERT_EQ(Plot.GetYAxis().Count(), 2);
    const QImage &image = PaintAll();
    // With the variable set, the picture is also written to the path it holds, for a look by eye;
    // the checks are the same either way.
    if (qEnvironmentVariableIsSet("VOREL_SAVE_PLOT"))
        image.save(qEnvironmentVariable("VOREL_SAVE_PLOT"));
    const TRect plot = PlotRect();
    ASSERT_FALSE(plot.IsEmpty());

    // Margins in the control colour, the plot rectangle in white.
    EXPECT_EQ(image.pixel(2, 298) & 0xFFFFFF, (ToQColor(clSilver).rgb() & 0xFFFFFF))
        << "left of the entire-plot symbol";
    // The mask drops the alpha byte. Three pixels in from the corner keeps the sample off the edge
    // of the rectangle.
    EXPECT_EQ(image.pixel(plot.Left + 3, plot.Bottom - 3) & 0xFFFFFF, (ToQColor(clWhite).rgb() & 0xFFFFFF));
    // The two curves in their colours (black, blue), the event band and its caption in red.
    EXPECT_GT(CountPixels(image, plot, SerieColors[0]), 50);
    EXPECT_GT(CountPixels(image, plot, SerieColors[1]), 50);
    // The event series was attached third. The cast gives access to BandRect, which painting has
    // filled by now.
    const auto *events = dynamic_cast<const TNoYAxisSeries *>(Plot.GetSeries().Get(2));
    ASSERT_NE(events, nullptr);
    EXPECT_GT(CountPixels(image, events->BandRect, SerieColors[2]), 5);
    // A wide tolerance, because smoothed letters contain few pixels of the pure colour.
    EXPECT_GT(CountPixels(image, TRect{5, events->BandRect.Top, 60, events->BandRect.Bottom}, SerieColors[2], 60), 5)
        << "the band's caption at x = 5";
    // One Y axis left of the plot rectangle, one right of it, each in its series' colour.
    const TAxis &left = *Plot.GetYAxis().Get(0);
    const TAxis &right = *Plot.GetYAxis().Get(1);
    EXPECT_LE(left.StartPoint.X, plot.Left);
    // Right is exclusive, so the last column of the plot rectangle is Right - 1 and the axis may
    // start there.
    EXPECT_GE(right.StartPoint.X, plot.Right - 1);
    EXPECT_GT(CountPixels(image, TRect{plot.Right, plot.Top, 400, plot.Bottom}, SerieColors[1]), 20);
    // The legend writes both captions in the series colours inside its box.
    const TAnnotationObject &box = *Plot.GetAnnotationObjectsList().Get(1);
    // Index 1 is the legend, since index 0 is the annotation every new plot starts with.
    EXPECT_GT(CountPixels(image, box.GetClientRect(), SerieColors[1]), 10);
    // The entire-plot symbol at the bottom-left corner.
    EXPECT_NE(image.pixel(10, 290) & 0xFFFFFF, (ToQColor(clSilver).rgb() & 0xFFFFFF));
}

TEST_F(PlotControlTest, AShadowBandWithOnlyAMaximumRunsToTheBottomAndDrawsTheSerieRedAboveIt)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    Plot.GetShadowBand().SetMaxLimit(5);
    Plot.GetShadowBand().SetVisible(true);
    const QImage &image = PaintAll();
    const TRect plot = PlotRect();
    const TAxis &yAxis = *Plot.GetYAxis().Get(0);
    // The pixel row of the value 5. Rows grow downwards, so values above 5 have smaller row
    // numbers.
    const int32_t bandTop = yAxis.GetYValue(0, 5);
    // The edge has to fall inside the plot, otherwise one of the two regions counted below would
    // be empty.
    ASSERT_GT(bandTop, plot.Top);
    ASSERT_LT(bandTop, plot.Bottom);

    const TColor band = Plot.GetShadowBand().GetColor();
    // The line rises from bottom left to top right, so this sample at the bottom right and the
    // next one near the left edge both show the band and not the curve.
    EXPECT_EQ(image.pixel(plot.Right - 3, plot.Bottom - 2) & 0xFFFFFF, (ToQColor(band).rgb() & 0xFFFFFF));
    EXPECT_EQ(image.pixel(plot.Left + 2, bandTop + 2) & 0xFFFFFF, (ToQColor(band).rgb() & 0xFFFFFF))
        << "down from the maximum";
    EXPECT_NE(image.pixel(plot.Right - 3, bandTop - 3) & 0xFFFFFF, (ToQColor(band).rgb() & 0xFFFFFF))
        << "nothing above it";
    EXPECT_GT(CountPixels(image, TRect{plot.Left, plot.Top, plot.Right, bandTop}, clRed), 20);
    // Starts one row below the edge, because the line crosses from one colour to the other there.
    EXPECT_EQ(CountPixels(image, TRect{plot.Left, bandTop + 1, plot.Right, plot.Bottom}, clRed), 0);
    // Red is used only while drawing; the colour stored in the series must be the same afterwards.
    EXPECT_EQ(Plot.GetSeries().Get(0)->GetColor(), SerieColors[0]) << "the series gets its colour back";

    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 0, 10));
    const QImage &two = PaintAll();
    EXPECT_EQ(CountPixels(two, PlotRect(), clRed), 0) << "no red parts with two series";
}

TEST_F(PlotControlTest, TheLastValueIsWrittenOnlyForASinglePlainSerie)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    const QImage without = PaintAll().copy();
    Plot.SetDisplayLastValue(true);
    const QImage with = PaintAll().copy();
    const TRect plot = PlotRect();
    // The line ends at its highest value at the right edge, so the written value is looked for in
    // a corner of 60 by 30 pixels there.
    const TRect topRight{plot.Right - 60, plot.Top, plot.Right, plot.Top + 30};
    EXPECT_GT(CountDifferences(without, with, topRight), 20);

    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 0, 10));
    // A fresh picture without the value is needed, as the earlier one lacks series B and would
    // differ for that reason alone.
    Plot.SetDisplayLastValue(false);
    const QImage twoWithout = PaintAll().copy();
    Plot.SetDisplayLastValue(true);
    const QImage twoWith = PaintAll().copy();
    EXPECT_EQ(CountDifferences(twoWithout, twoWith, TRect{0, 0, 400, 300}), 0);
}

TEST_F(PlotControlTest, OverlaysDrawnTwiceEraseAndARepaintDrawsTheStoredPictureAgain)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    Plot.grab(); // a widget never shown takes its pending resize first
    const QImage before = PaintAll().copy();

    TCanvas &canvas = Plot.GetCanvas();
    // White in XOR mode inverts what lies beneath: 0xFFFFFF becomes 0x000000, and a second pass
    // turns it back. The same line drawn twice therefore leaves no trace.
    canvas.Pen() = TPen{clWhite, 1, psSolid, pmXor};
    const auto drawLine = [&canvas] {
        canvas.MoveTo(100, 20);
        canvas.LineTo(100, 200);
    };
    drawLine();
    EXPECT_NE(Plot.GetScreenImage().pixel(100, 50), before.pixel(100, 50)) << "drawn on the screen image";
    // Right is exclusive, so this covers the single column 100 that the line runs through.
    Plot.ShowOverlay(TRect{100, 20, 101, 200});
    EXPECT_NE(Plot.grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(100, 50), before.pixel(100, 50))
        << "the overlay shows without a repaint";
    drawLine();
    EXPECT_EQ(CountDifferences(before, Plot.GetScreenImage(), TRect{0, 0, 400, 300}), 0);

    // Drawn a third time and not erased, so the stored picture holds the line and only a
    // recomposed one can match the first.
    drawLine();
    Plot.Invalidate();
    const QImage shown = Plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(CountDifferences(before, shown, TRect{0, 0, 400, 300}), 0) << "a full paint recomposes the picture";
}

TEST_F(PlotControlTest, ExceptionsOfTheLayoutHandlerAreSwallowed)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    Plot.OnArrangeAllAxis = [](TObject *) { throw std::runtime_error("owner failed"); };
    EXPECT_NO_THROW(Plot.ArrangeAllAxis());
    // The plot area still takes its top from the layout engine, so the layout is complete although
    // the handler threw.
    EXPECT_EQ(Plot.GetPlotArea().GetTop(), Plot.GetPlotLayoutEngine().BoundsRect.Top);
}

TEST_F(PlotControlTest, TheLayoutStartsFourPixelsBelowTheCaptionStrip)
{
    Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
    Plot.ArrangeAllAxis();
    const TSerieCaption &strip = Plot.GetSerieCaption();
    EXPECT_EQ(strip.GetWidth(), 400);
    EXPECT_GT(strip.GetHeight(), 0);
    // Top is the strip's lower edge plus 4: a strip at 0 with height 16 would give 20. The other
    // sides are those of the control.
    EXPECT_EQ(Plot.GetPlotLayoutEngine().BoundsRect, (TRect{0, strip.GetTop() + strip.GetHeight() + 4, 400, 300}));
    EXPECT_EQ(Plot.GetPlotArea().GetLeft(), Plot.GetXAxis().Get(0)->StartPoint.X);
}

TEST(PlotControlLifetime, ADataSetSharedWithASerieElsewhereForgetsThePlotWithIt)
{
    auto outside = std::make_unique<TSerie>(nullptr);
    TQyvDataSet *dataSet = outside->GetDataSet();
    {
        TQyvObjectPlot plot;
        // The second series uses the same data set, not a copy. The plot and its series end with
        // this block, while the data set lives on through the series outside.
        plot.AttachNewSerieToNewYAxis(std::make_unique<TSerie>(dataSet));
    }
    // Under the address sanitizer a call into the freed plot would fail here.
    dataSet->SetSilentCaption(QStringLiteral("renamed"));
    // Both setters are tried after the plot is gone, and the new caption is read through the
    // surviving series.
    dataSet->SetCaption(QStringLiteral("renamed again"));
    EXPECT_EQ(outside->GetCaption(), QStringLiteral("renamed again"));
}

TEST_F(PlotControlTest, TheRichTextCommentAndCaptionValuesLiveWithTheirOwners)
{
    QString windowComment = QStringLiteral("{\\rtf1 old}");
    // One handler serves both directions: with GetComment true it fills Comment, otherwise it
    // stores it. The text lives in the window's variable, which is captured by reference.
    Plot.OnRichTextComment = [&windowComment](TObject *, QString &Comment, bool GetComment) {
        if (GetComment)
            Comment = windowComment;
        else
            windowComment = Comment;
    };
    EXPECT_EQ(Plot.GetRichTextComment(), QStringLiteral("{\\rtf1 old}"));
    Plot.SetRichTextComment(QStringLiteral("{\\rtf1 new}"));
    EXPECT_EQ(windowComment, QStringLiteral("{\\rtf1 new}"));

    Plot.SetShowSerieCaptionValues(true);
    EXPECT_TRUE(Plot.GetSerieCaption().GetShowValues());
    EXPECT_TRUE(Plot.GetShowSerieCaptionValues());

    // Set in reverse on purpose: the getters return the earlier of the two as first and the later
    // as last, whichever field holds it.
    Plot.FPlotAreaMarkTimeFirst = 46001.5;
    Plot.FPlotAreaMarkTimeLast = 46000.25;
    EXPECT_EQ(Plot.GetFirstMarkedTime(), 46000.25);
    EXPECT_EQ(Plot.GetLastMarkedTime(), 46001.5);
}

// Values beyond what an axis can place (its range stops at 1E100) are said, not left as an
// empty frame: a series holding them is named in a note with the range of its values; at the
// limit a series fits and gets none.
TEST_F(PlotControlTest, ASeriesBeyondWhatTheAxisCanShowIsNamedInANote)
{
    const double largest = std::numeric_limits<double>::max();
    // An empty Note means that the series fits and nothing is written.
    struct TCase
    {
        const char *Name;
        std::vector<std::pair<double, double>> Points;
        QString Note;
    };
    // The note gives the smallest and largest of all values, so 5 appears beside 2E0100 though it
    // would fit by itself. Numbers have up to seven digits and the exponent four: 1.7976931E308 is
    // written 1.797693E0308.
    const TCase cases[] = {
        {"plus and minus DBL_MAX and DBL_MIN",
         {{1, largest}, {2, -largest}, {3, std::numeric_limits<double>::min()}, {4, 0}},
         QStringLiteral("\"Extremes\": values from -1.797693E0308 to 1.797693E0308 lie beyond what the axis can show")},
        {"beyond the range on one side",
         {{1, 2e100}, {2, 5}},
         QStringLiteral("\"Extremes\": values from 5 to 2E0100 lie beyond what the axis can show")},
        {"at the range's limits", {{1, 1e100}, {2, -1e100}}, QString()},
        {"ordinary values", {{1, 2}, {2, 5}}, QString()},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TSerie> alone = MakeSerie(QStringLiteral("Extremes"), c.Points);
        EXPECT_EQ(UnscalableValuesNote(*alone), QString()) << "no axis, nothing to say";
        // A new plot for each case, so the axis is scaled for these points alone.
        TQyvObjectPlot plot;
        const TSerieObject *serie = plot.AttachNewSerieToNewYAxis(MakeSerie(QStringLiteral("Extremes"), c.Points));
        EXPECT_EQ(UnscalableValuesNote(*serie), c.Note);
    }

    // On the screen, for the column read from a text table: the note's ink at the plot's
    // bottom-left corner, as wide as the text alone (in a plot wide enough for it; a narrower
    // one cuts it with "...").
    std::vector<std::unique_ptr<TSerieObject>> read;
    ConvertTabSeparatedTextToSeries(QStringLiteral("X\tExtremes\r\n1\t1.79769313486231E308\r\n"
                                                   "2\t-1.79769313486231E308\r\n3\t2.2250738585072E-308\r\n4\t0\r\n"),
                                    read, QStringLiteral("Pasted"), FormatSettings());
    // The first column supplies the x values, so two columns give one series, named after its
    // header.
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->GetDataSet()->Count(), 4);
    Plot.resize(900, 300);
    const TSerieObject *serie = Plot.AttachNewSerieToNewYAxis(std::move(read[0]));
    const QImage &screen = PaintAll();
    const TRect plot = PlotRect();
    RecordingCanvas measure;
    // The measured height and width are compared with ink on the screen, so they must come from
    // the font the note is drawn in.
    measure.SetFont(Plot.GetSerieCaption().GetFont());
    const int32_t height = measure.TextHeight(cases[0].Note);
    // A strip one text line high at the bottom of the plot, kept a pixel inside the left, right
    // and bottom edges so the frame is not taken for ink.
    const TRect band{plot.Left + 1, plot.Bottom - height - 2, plot.Right - 1, plot.Bottom - 1};
    int first = -1;
    int last = -1;
    for (int x = band.Left; x < band.Right; ++x)
        for (int y = band.Top; y < band.Bottom; ++y)
            if (CountPixels(screen, TRect{x, y, x + 1, y + 1}, serie->GetColor(), 60) > 0) {
                // Columns are scanned from left to right, so first keeps the leftmost one with ink
                // and last ends at the rightmost. One hit settles a column; without any, first
                // stays -1.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    ASSERT_GE(first, 0) << "the note shows";
    EXPECT_NEAR(first, plot.Left + 5, 6) << "at the left of the plot (the quote mark inks faintly)";
    const QString note =
        QStringLiteral("\"Extremes\": values from -1.797693E0308 to 1.797693E0308 lie beyond what the axis can show");
    EXPECT_EQ(UnscalableValuesNote(*serie), note);
    // A note cut short with "..." would be narrower than the full text; 6 pixels allow for faint
    // ink at either end.
    EXPECT_NEAR(last - first, measure.TextWidth(note), 6) << "the whole note";
}
