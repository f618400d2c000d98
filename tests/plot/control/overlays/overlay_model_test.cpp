/*
 * Checks that showing and removing the overlays works on the finished screen image and does not
 * paint the series again. A series that counts its ForcePaint calls is painted once with
 * everything settled, the counter is reset, and then the band, the ants, the hair cross and the
 * hint boxes are put on and taken off with the counter expected to stay at 0.
 */
#include "plot/control/serie_caption.h"
#include "support/plot/overlay_fixture.h"

namespace {

class TCountingSerie : public TSerie
{
public:
    // The counter belongs to the caller and must still exist whenever the plot paints the series.
    explicit TCountingSerie(int &Paints) : TSerie(nullptr), FPaints(Paints) {}
    void ForcePaint(TCanvas &Canvas, TColor AColor) override
    {
        ++FPaints;
        TSerie::ForcePaint(Canvas, AColor);
    }

private:
    int &FPaints;
};

} // namespace

TEST_F(OverlayTest, NoOverlayMakesTheSeriesRepaint)
{
    int paints = 0;
    auto serie = std::make_unique<TCountingSerie>(paints);
    // 25 points, one an hour, from the start of the day to the start of the next.
    for (int i = 0; i <= 24; ++i)
        serie->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(46000 + i / 24.0, i));
    serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    Plot.AttachNewSerieToNewYAxis(std::move(serie));
    Plot.SetShowSerieCaptionValues(true);
    Plot.GetPlotArea().SetUseAsPermanentShadow(true);
    Plot.grab(); // the pending resize and first paint
    PaintAll();
    const QImage clean = Screen();
    // Counting starts only here, after the paints that the setup itself causes.
    paints = 0;

    const TRect plot = PlotRect();
    const TAxis &xAxis = *Plot.GetXAxis().Get(0);
    Plot.FPlotAreaMarkTimeFirst = xAxis.GetValueFromPixel(plot.Left + 20, 0);
    Plot.FPlotAreaMarkTimeLast = xAxis.GetValueFromPixel(plot.Left + 90, 0);
    Plot.DrawMarkedTimeBand(Plot.FPlotAreaMarkTimeFirst, Plot.FPlotAreaMarkTimeLast);
    Plot.SetPlotAreaHasBeenMarked(true);
    Plot.CreateMarchingAnts();
    Plot.GetMarchingAntsRect()->AntRect = TRect{plot.Left + 100, plot.Top + 20, plot.Left + 200, plot.Top + 120};
    Plot.MarchingAntsTick();
    Plot.VerticalLineShouldShow = true;
    Plot.HorizontalLineShouldShow = true;
    Plot.DrawHairCross(plot.Left + 150, plot.Top + 60, false);
    Plot.DrawXAxisHintWindow(TRect{plot.Left + 110, plot.Bottom + 1, plot.Left + 190, plot.Bottom + 20},
                             QStringLiteral("12:00"));
    Plot.DrawYAxisHintWindow(0, TRect{2, plot.Top + 50, 50, plot.Top + 70}, QStringLiteral("3.4"));
    // Converted to RGB32 so that it can be compared pixel by pixel with the screen image.
    const QImage shown = Plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(paints, 0) << "the overlays show without a repaint";
    EXPECT_TRUE(DifferentPixels(shown, Screen()).empty()) << "what the widget shows is the screen image";

    // Taking every overlay off again gives the plain picture back, still without a repaint.
    Plot.ClearAxisHintWindows();
    Plot.DrawHairCross(0, 0, true);
    Plot.FreeMarchingAnts();
    Plot.DeSelect();
    Plot.grab();
    EXPECT_EQ(paints, 0);
    const TRect captions = Plot.GetSerieCaption().GetBoundsRect();
    // Marking wrote area texts into the captions and unmarking cleared them, so differences are
    // accepted inside the caption rectangle and nowhere else.
    for (const auto &[x, y] : DifferentPixels(clean, Screen()))
        EXPECT_TRUE(captions.Contains(TPoint{x, y})) << "only the caption values changed: " << x << "," << y;
}
