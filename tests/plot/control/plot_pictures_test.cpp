#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/infinite_points.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/canvas/qt_canvas.h"
#include "plot/control/qyv_object_plot.h"
#include "support/plot/pixel_difference.h"

#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

constexpr double kStart = 46000;

// Points ten seconds apart from kStart on, as the paint benchmark has them; Skip leaves a point
// out (a gap).
std::unique_ptr<TSerie> Serie(
    int Points, const std::function<double(int)> &Y, const std::function<bool(int)> &Skip = [](int) { return false; })
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    for (int i = 0; i < Points; ++i)
        if (!Skip(i))
            dataSet.AppendPoint(std::make_unique<TXYPoint>(kStart + i / 8640.0, Y(i)));
    return serie;
}

// The benchmark's four series, one with gaps, one of a single point, and one with record
// delimiters and NaN values, which is always painted point by point.
std::vector<std::unique_ptr<TSerie>> PictureSeries()
{
    std::vector<std::unique_ptr<TSerie>> series;
    for (int s = 0; s < 4; ++s)
        series.push_back(Serie(250000, [s](int i) { return 50 + 40 * std::sin(i / 500.0 + s); }));
    series.push_back(Serie(
        250000, [](int i) { return 20 + 15 * std::cos(i / 1300.0) + (i % 17); },
        [](int i) { return i % 40000 > 31000; }));
    series.push_back(Serie(1, [](int) { return 70.0; }));
    series.back()->GetDataSet()->Get(0)->XValue = kStart + 14;
    auto delimited = Serie(100000, [](int i) {
        return i % 9000 == 77 ? std::numeric_limits<double>::quiet_NaN() : 30 + 10 * std::sin(i / 300.0);
    });
    for (int d = 1; d < 5; ++d)
        delimited->GetDataSet()->AddControlPoint(std::make_unique<TRecordDelimiterPoint>(kStart + d * 2.1, 0.0));
    series.push_back(std::move(delimited));
    return series;
}

// The plot of those series at full HD. Scanned: a record delimiter before every data set's first
// point leaves the picture as it is but keeps each series off the Y summary, so that it is painted
// point by point, as every series was before the summary.
struct TPicturePlot
{
    explicit TPicturePlot(bool Scanned)
    {
        Plot.resize(1920, 1080);
        for (std::unique_ptr<TSerie> &serie : PictureSeries()) {
            TQyvDataSet &dataSet = *serie->GetDataSet();
            if (Scanned)
                dataSet.AddControlPoint(std::make_unique<TRecordDelimiterPoint>(kStart - 1, 0.0));
            dataSet.UpdateDataInformation(nullptr, nullptr);
            Plot.AttachNewSerieToNewYAxis(std::move(serie));
        }
        Plot.ArrangeAllAxis();
    }

    const QImage &Painted(double Start, double Interval)
    {
        TAxis &x = *Plot.GetXAxis().Get(0);
        x.SetStartValue(Start);
        x.SetInterval(Interval);
        Plot.Paint(TRect{0, 0, Plot.width(), Plot.height()});
        return Plot.GetScreenImage();
    }

    TQyvObjectPlot Plot;
};

// Hands each line of a batch to the surface on its own, as the series drew their lines before
// they were batched.
class TLineByLineCanvas : public TQtCanvas
{
public:
    using TQtCanvas::TQtCanvas;
    void Lines(std::span<const TLineSegment> Segments) override { TCanvas::Lines(Segments); }
};

// Where two images of one size differ, for the failure message; empty where they do not.
QRect DifferenceBox(const QImage &A, const QImage &B)
{
    QRect box;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(PlotPictures, DenseColumnsFromTheSummaryPaintPixelForPixelAsThePointByPointScan)
{
    TPicturePlot bySummary(false);
    TPicturePlot scanned(true);
    const TAxis &x = *bySummary.Plot.GetXAxis().Get(0);
    const double start = x.GetStartValue();
    const double interval = x.GetInterval();
    ASSERT_EQ(scanned.Plot.GetXAxis().Get(0)->GetStartValue(), start);
    ASSERT_EQ(scanned.Plot.GetXAxis().Get(0)->GetInterval(), interval);
    struct View
    {
        const char *Name;
        double From, Part; // of the arranged X axis
    };
    const View views[] = {{"full view", 0, 1}, {"zoomed to a fifth", 0.41, 0.2}, {"zoomed to a twentieth", 0.77, 0.05}};
    for (const View &view : views) {
        SCOPED_TRACE(view.Name);
        const double from = start + view.From * interval;
        const QImage expected = scanned.Painted(from, view.Part * interval).copy();
        const QImage &painted = bySummary.Painted(from, view.Part * interval);
        EXPECT_EQ(CountDifferentPixels(painted, expected), 0);
        QImage background(painted.size(), painted.format());
        background.fill(painted.pixel(0, 0));
        EXPECT_GT(CountDifferentPixels(painted, background), 20000) << "the series are painted";
    }
}

// The series hand their lines and dense columns to the canvas in batches; the picture is the one
// that drawing each line on its own gives, at full view and zoomed in (where each point is a line
// of its own), for lines, steps and filled areas.
TEST(PlotPictures, BatchedLinesPaintPixelForPixelAsLinesDrawnOneByOne)
{
    TPicturePlot picture(false);
    TQyvObjectPlot &plot = picture.Plot;
    TAxis &x = *plot.GetXAxis().Get(0);
    const double start = x.GetStartValue();
    const double interval = x.GetInterval();
    struct View
    {
        const char *Name;
        double From, Part; // of the arranged X axis
        TPlotTypesSet Types;
    };
    const View views[] = {
        {"lines, full view", 0, 1, {ptypLine}},
        {"lines, zoomed to a hundredth", 0.5, 0.01, {ptypLine}},
        {"steps, zoomed to a fifth", 0.41, 0.2, {ptypStep}},
        {"filled steps, zoomed to a thousandth", 0.3, 0.001, {ptypStep, ptypFilled}},
        {"filled lines, full view", 0, 1, {ptypLine, ptypFilled}},
    };
    const TRect all{0, 0, plot.width(), plot.height()};
    for (const View &view : views) {
        SCOPED_TRACE(view.Name);
        for (int s = 0; s < plot.GetSeries().SerieCount(); ++s)
            plot.GetSeries().Get(s)->PlotTypesSet = view.Types;
        x.SetStartValue(start + view.From * interval);
        x.SetInterval(view.Part * interval);
        QImage batched(plot.width(), plot.height(), QImage::Format_RGB32);
        batched.fill(Qt::white);
        QImage oneByOne = batched;
        {
            TQtCanvas canvas(batched);
            plot.PlotOnCanvas(canvas, all, false);
        }
        {
            TLineByLineCanvas canvas(oneByOne);
            plot.PlotOnCanvas(canvas, all, false);
        }
        const QRect differing = DifferenceBox(batched, oneByOne);
        EXPECT_EQ(CountDifferentPixels(batched, oneByOne), 0)
            << "within x " << differing.left() << ".." << differing.right() << ", y " << differing.top() << ".."
            << differing.bottom();
        QImage background(batched.size(), batched.format());
        background.fill(Qt::white);
        EXPECT_GT(CountDifferentPixels(batched, background), 10000) << "the series are painted";
    }
}

// A whole repaint hands its finished picture to the screen instead of copying it; the screen then
// shows what the copy showed (the value boxes keep the picture, so it is copied there), and the
// screen canvas goes on with the pen, brush, font and pen position it had.
TEST(PlotPictures, AWholeRepaintShowsThePictureItCopiesAndKeepsTheScreenCanvasState)
{
    TPicturePlot picture(false);
    TQyvObjectPlot &plot = picture.Plot;
    const TRect all{0, 0, plot.width(), plot.height()};
    plot.SetShowXAxisHintWindow(true);
    plot.Paint(all);
    const QImage copied = plot.GetScreenImage().copy();
    plot.SetShowXAxisHintWindow(false);

    TCanvas &screen = plot.GetCanvas();
    const TPen pen{clRed, 3, psDash, pmCopy};
    const TBrush brush{clBlue, bsClear};
    screen.Pen() = pen;
    screen.Brush() = brush;
    screen.Font().Name = QStringLiteral("Courier");
    screen.Font().Height = -17;
    const TFont font = screen.Font();
    screen.MoveTo(17, 23);
    plot.Paint(all);

    const QImage &painted = plot.GetScreenImage();
    const QRect differing = DifferenceBox(painted, copied);
    EXPECT_EQ(CountDifferentPixels(painted, copied), 0) << "within x " << differing.left() << ".." << differing.right()
                                                        << ", y " << differing.top() << ".." << differing.bottom();
    QImage background(painted.size(), painted.format());
    background.fill(painted.pixel(0, 0));
    EXPECT_GT(CountDifferentPixels(painted, background), 20000) << "the series are painted";
    const TCanvas &after = plot.GetCanvas();
    EXPECT_EQ(after.Pen(), pen);
    EXPECT_EQ(after.Brush(), brush);
    EXPECT_EQ(after.Font(), font);
    EXPECT_EQ(after.GetPenPos(), (TPoint{17, 23}));
}
