/*
 * Tests the marked time range of a plot: the band drawn over the plot area and the text that
 * appears in the caption of each series while the range is marked. The band is drawn by XOR, so
 * the pixel tests compare the screen with the image taken before it and expect a second drawing to
 * restore that image. The text tests set the two end times first and then call
 * SetPlotAreaHasBeenMarked, which writes CaptionDisplayString on a change. A series with a fixed
 * area keeps the expected texts independent of any integration.
 */
#include "core/datasets/yy_data_set.h"
#include "core/series/event_serie.h"
#include "core/series/yy_serie.h"
#include "support/plot/overlay_fixture.h"

#include <optional>

namespace {

// A series whose area under the curve is given.
class TFixedAreaSerie : public TSerie
{
public:
    explicit TFixedAreaSerie(std::optional<double> Area) : TSerie(nullptr), FArea(Area) {}

protected:
    // Leaves AUC untouched and returns false when no area was given, which is how the "no area"
    // case gets its empty text.
    bool DoCalcAUCInHours(double, double, double &AUC) const override
    {
        if (FArea)
            AUC = *FArea;
        return FArea.has_value();
    }

private:
    std::optional<double> FArea;
};

// Paints one series and keeps that picture in Clean, the reference for each band test.
class MarkedAreaTest : public OverlayTest
{
protected:
    MarkedAreaTest()
    {
        Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("A"), 0, 10));
        PaintAll();
        Clean = Screen();
    }
    QImage Clean;
};

} // namespace

TEST_F(MarkedAreaTest, TheBandDrawnTwiceRestoresEveryPixel)
{
    const TRect plot = PlotRect();
    const TAxis &xAxis = *Plot.GetXAxis().Get(0);
    // The ends are derived from pixels through the axis, so the band can be checked in pixels: 120
    // is its first column and 200 lies just outside.
    const double from = xAxis.GetValueFromPixel(120, 0);
    const double to = xAxis.GetValueFromPixel(200, 0);
    Plot.DrawMarkedTimeBand(to, from);
    const TPixelSet band = DifferentPixels(Clean, Screen());
    ASSERT_FALSE(band.empty());
    for (const auto &[x, y] : band) {
        EXPECT_GE(x, 120);
        EXPECT_LT(x, 200);
        EXPECT_GE(y, plot.Top);
        EXPECT_LT(y, plot.Bottom);
    }
    // The white plot background turns into white XOR $224242.
    EXPECT_EQ(Screen().pixel(150, plot.Top + 1) & 0xFFFFFF, 0xBDBDDDu);
    // Red and green give FF ^ 42 = BD and blue gives FF ^ 22 = DD. The $ constant has blue in its
    // high byte, while a QImage pixel has red there.
    EXPECT_EQ(Screen().pixel(150, plot.Bottom - 1) & 0xFFFFFF, 0xBDBDDDu);

    // The ends come in the other order than in the first call; both orders must cover the same
    // pixels or the XOR would leave some behind.
    Plot.DrawMarkedTimeBand(from, to);
    EXPECT_TRUE(DifferentPixels(Clean, Screen()).empty());
}

TEST_F(MarkedAreaTest, ABandBeginningLeftOfThePlotAreaStartsAtItsLeftEdge)
{
    const TRect plot = PlotRect();
    const TAxis &xAxis = *Plot.GetXAxis().Get(0);
    Plot.DrawMarkedTimeBand(xAxis.GetValueFromPixel(plot.Left - 40, 0), xAxis.GetValueFromPixel(150, 0));
    const TPixelSet band = DifferentPixels(Clean, Screen());
    ASSERT_FALSE(band.empty());
    int left = 1000;
    for (const auto &p : band)
        left = std::min(left, p.first);
    EXPECT_EQ(left, plot.Left);
    EXPECT_EQ(Screen().pixel(plot.Left + 1, plot.Top + 5) & 0xFFFFFF, 0xBDBDDDu);

    // Wholly left of the plot area: nothing.
    const QImage before = Screen();
    // The first band is still on the screen, so the comparison is with the image taken just before
    // and not with Clean.
    Plot.DrawMarkedTimeBand(xAxis.GetValueFromPixel(plot.Left - 40, 0), xAxis.GetValueFromPixel(plot.Left - 10, 0));
    EXPECT_TRUE(DifferentPixels(before, Screen()).empty());
}

TEST_F(MarkedAreaTest, DeSelectErasesTheBandAndUnmarks)
{
    int changes = 0;
    Plot.OnPlotAreaMarkChange = [&changes](TObject *) { ++changes; };
    Plot.DeSelect();
    EXPECT_EQ(changes, 0) << "nothing marked, nothing done";

    const TAxis &xAxis = *Plot.GetXAxis().Get(0);
    // The end times are set before the flag, since marking and painting read them, and here the
    // first is later than the last.
    Plot.FPlotAreaMarkTimeFirst = xAxis.GetValueFromPixel(200, 0);
    Plot.FPlotAreaMarkTimeLast = xAxis.GetValueFromPixel(120, 0);
    Plot.SetPlotAreaHasBeenMarked(true);
    EXPECT_EQ(changes, 1);
    PaintAll(); // the paint draws the band of the marked area
    EXPECT_FALSE(DifferentPixels(Clean, Screen()).empty());

    // The band goes away by being drawn once more, so its end times must still be those of the
    // last paint at this point.
    Plot.DeSelect();
    EXPECT_FALSE(Plot.GetPlotAreaHasBeenMarked());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(DifferentPixels(Clean, Screen()).empty());
}

TEST(MarkedAreaTexts, TheAreaUnderTheCurveByScaleAndUnit)
{
    struct Case
    {
        const char *Name;
        std::optional<double> Area;
        QString Unit;
        TSerieAxisCapabilities Format;
        QString Expected;
    };
    // The area comes in Y times hours. On a value or ordinal X axis it is divided by 24, so 300
    // reads 12.5 and 87650 * 24 reads 87650; on the time scales it stays as it is and the unit
    // gains "h". Seven digits turn 1234.5678 into 1234.568. Each text ends in a blank, which is
    // part of the expectation.
    const std::vector<Case> cases = {
        {"date-time X: per hour", 12.5, QStringLiteral("mM"), sac1900DateTime, QStringLiteral("AUC 12.5 (mM*h) ")},
        {"value X: days to the unit", 300, QStringLiteral("mM"), sacValue, QStringLiteral("AUC 12.5 (mM) ")},
        {"ordinal X as value X", 300, QStringLiteral("mM"), sacOrdinal, QStringLiteral("AUC 12.5 (mM) ")},
        {"no unit on a time scale", 12.5, QString(), sac1900DateTime, QStringLiteral("AUC 12.5 (h) ")},
        {"seven significant digits, as the axes write numbers", 1234.5678, QStringLiteral("mM"), sacElapsedTime,
         QStringLiteral("AUC 1234.568 (mM*h) ")},
        {"no E-notation where the axes use none", 87650 * 24.0, QStringLiteral("mm"), sacValue,
         QStringLiteral("AUC 87650 (mm) ")},
        {"a decimal comma", 0.25, QStringLiteral("mM"), sac1900DateTime, QStringLiteral("AUC 0,25 (mM*h) ")},
        {"no area", std::nullopt, QStringLiteral("mM"), sac1900DateTime, QString()},
    };
    ResetAxisDefaults();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new plot for each case, so that neither the mark nor a caption text carries over.
        TQyvObjectPlot plot;
        auto serie = std::make_unique<TFixedAreaSerie>(c.Area);
        for (int i = 0; i < 3; ++i)
            serie->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(46000 + i, i));
        serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
        serie->GetDataSet()->SetUnitInUseY(c.Unit);
        FormatSettings settings;
        // The row is recognised by its name, so the name in the table and the one here have to
        // change together.
        if (QString(c.Name) == QStringLiteral("a decimal comma"))
            settings.DecimalSeparator = QLatin1Char(',');
        serie->SetFormatSettings(settings);
        TSerieObject *onPlot = plot.AttachNewSerieToNewYAxis(std::move(serie));
        // The format has to be in place before the range is marked, because the text is built at
        // that moment.
        onPlot->SetUsedPlotFormat(c.Format);
        plot.FPlotAreaMarkTimeFirst = 46000;
        plot.FPlotAreaMarkTimeLast = 46001;
        plot.SetPlotAreaHasBeenMarked(true);
        EXPECT_EQ(onPlot->CaptionDisplayString, c.Expected);
    }
}

TEST(MarkedAreaTexts, OnlyPlainSortedSeriesShowAnArea)
{
    ResetAxisDefaults();
    TQyvObjectPlot plot;
    TSerieObject *plain = plot.AttachNewSerieToNewYAxis(std::make_unique<TFixedAreaSerie>(12.5));
    auto unsortedSerie = std::make_unique<TFixedAreaSerie>(12.5);
    unsortedSerie->GetDataSet()->SetInhibitSort(true);
    TSerieObject *unsorted = plot.AttachNewSerieToNewYAxis(std::move(unsortedSerie));
    TSerieObject *events = plot.AttachNewSerieToNewYAxis(std::make_unique<TEventSerie>(nullptr));
    // Gives each series a text beforehand, so that an empty caption later proves it was cleared
    // and not merely never written.
    for (TSerieObject *serie : {plain, unsorted, events})
        serie->CaptionDisplayString = QStringLiteral("track text");

    int changes = 0;
    plot.OnPlotAreaMarkChange = [&changes](TObject *) { ++changes; };
    plot.SetPlotAreaHasBeenMarked(true);
    plot.SetPlotAreaHasBeenMarked(true);
    EXPECT_EQ(changes, 1) << "only a change runs the step";
    // Only the start is compared, as the unit part depends on the scale, which this test leaves at
    // its default.
    EXPECT_TRUE(plain->CaptionDisplayString.startsWith(QStringLiteral("AUC 12.5 (")));
    EXPECT_EQ(unsorted->CaptionDisplayString, QString());
    EXPECT_EQ(events->CaptionDisplayString, QString());

    plot.SetPlotAreaHasBeenMarked(false);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(plain->CaptionDisplayString, QString()) << "no area text outlives the marked area";
}

TEST(MarkedAreaTexts, PairsOfYAgainstYShowTheirStraightLine)
{
    ResetAxisDefaults();
    TQyvObjectPlot plot;
    auto pairs = std::make_unique<TYYSerie>(nullptr);
    // The cast relies on TYYSerie creating a TYYDataSet as its data set.
    auto &line = static_cast<TYYDataSet &>(*pairs->GetDataSet());
    // The data set has no points, so the caption can only show the coefficients stored here: a0 as
    // the constant, a1 as the factor of X.
    line.a0 = 2.2;
    line.a1 = 0.6;
    line.R2 = 0.6;
    TSerieObject *shown = plot.AttachNewSerieToNewYAxis(std::move(pairs));
    plot.SetPlotAreaHasBeenMarked(true);
    EXPECT_EQ(shown->CaptionDisplayString, QStringLiteral("Y = 2.2 + 0.6*X (R\u00B2 = 0.6) "));
    plot.SetPlotAreaHasBeenMarked(false);
    EXPECT_EQ(shown->CaptionDisplayString, QString());
}
