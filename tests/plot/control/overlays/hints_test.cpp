/*
 * Covers which text the plot gives for a position and how that text reaches the user, through the
 * plot's own hint window or a Qt tool tip. A stub series fixes the hit results to test the order
 * of precedence; later tests use painted series and real coordinates. The hint window is shared by
 * all plots, so its tests follow its creation, reuse and release. One further test covers the
 * limits for scrolling.
 */
#include "core/points/event_point.h"
#include "core/series/help_line.h"
#include "plot/control/plot_hint_window.h"
#include "support/plot/overlay_fixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

namespace {

// A series whose hit test answers what it is told.
class TStubHitSerie : public TSerie
{
public:
    explicit TStubHitSerie(const QString &Caption) : TSerie(nullptr) { GetDataSet()->SetSilentCaption(Caption); }
    // The position is ignored; the hit kind depends on whether Hit is set. Line is a marker that
    // is turned into the series itself, because the case table is built before the series exist
    // and cannot hold their addresses.
    TObject *HitTest(TPoint, THitPosition &HitPosition) override
    {
        HitPosition = Hit ? hpClient : hpNoHit;
        return Hit == &Line ? this : Hit;
    }

    // Stands for a hit on the series' own line.
    static inline TObject Line;
    // Null means no hit. The object is not owned and must outlive the plot under test.
    TObject *Hit = nullptr;
};

} // namespace

TEST(PlotHints, APointWinsOverAnEarlierLineAndAnEventPointEndsTheSearch)
{
    TXYPoint point(46000.5, 7);
    TEventPoint event;
    struct Case
    {
        const char *Name;
        std::vector<TObject *> Hits; // per series, in series order
        int Expected;                // index of the series whose caption is the text; -1 none;
                                     // -2 the point's hint text
    };
    // Series are searched in order. A line sets the text and a later line replaces it, a point is
    // not replaced by the line after it, and an event point stops the search: with line, event,
    // line the text stays S0.
    const std::vector<Case> cases = {
        {"nothing hit", {nullptr, nullptr, nullptr}, -1},
        {"a line gives its caption", {nullptr, &TStubHitSerie::Line, nullptr}, 1},
        {"a later line wins", {&TStubHitSerie::Line, nullptr, &TStubHitSerie::Line}, 2},
        {"a point wins over an earlier line", {&TStubHitSerie::Line, &point, &TStubHitSerie::Line}, -2},
        {"an event point ends with the text so far", {&TStubHitSerie::Line, &event, &TStubHitSerie::Line}, 0},
        {"an event point first gives nothing", {&event, &TStubHitSerie::Line, nullptr}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQyvObjectPlot plot;
        std::vector<TStubHitSerie *> series;
        for (size_t i = 0; i < c.Hits.size(); ++i) {
            auto serie = std::make_unique<TStubHitSerie>(QStringLiteral("S%1").arg(i));
            serie->Hit = c.Hits[i];
            // The raw pointer is kept before ownership moves to the plot, since the expected text
            // is read from the series afterwards.
            series.push_back(serie.get());
            plot.AttachNewSerieToNewYAxis(std::move(serie));
        }
        TRect limits;
        const QString text = plot.GetHintText(TPoint{120, 80}, limits);
        // The limits reach one pixel to each side of the position: 120 gives 119 to 121, and 80
        // gives 79 to 81.
        EXPECT_EQ(limits, (TRect{119, 79, 121, 81})) << "so that every move asks again";
        if (c.Expected == -2)
            EXPECT_EQ(text, point.GetHintText(series[1], series[1]->GetFormatSettings()));
        else if (c.Expected == -1)
            EXPECT_EQ(text, QString());
        else
            EXPECT_EQ(text, series[static_cast<size_t>(c.Expected)]->GetCaption());
    }
}

TEST_F(OverlayTest, TheHintOfAPointOnThePlotIsItsHintText)
{
    TSerieObject *serie = Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 0, 10));
    PaintAll();
    const TXYPoint &point = *serie->GetDataSet()->Get(12);
    int32_t x = 0;
    int32_t y = 0;
    // The series' own conversion supplies the pixel, so the test does not depend on the layout of
    // the plot area.
    serie->ValuesToXY(point.OrdinalNo, point.XValue, point.YValue, x, y);
    TRect limits;
    const QString text = Plot.GetHintText(TPoint{x, y}, limits);
    EXPECT_EQ(text, point.GetHintText(serie, serie->GetFormatSettings()));
    // Comparing with GetHintText alone would also pass if both texts were empty; this literal
    // rules that out.
    EXPECT_TRUE(text.contains(QStringLiteral("Y = 5")));
    // The position (5, 5) hits nothing, which gives an empty text rather than the previous one.
    EXPECT_EQ(Plot.GetHintText(TPoint{5, 5}, limits), QString());
}

TEST(PlotHintWindow, IsAtMostASixthOfTheScreenWideAndKeepsItsPlaceWhenShowing)
{
    const QString longText(400, QLatin1Char('w'));
    const QString words = QStringList(40, QStringLiteral("word")).join(QLatin1Char(' '));
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const int sixth = QGuiApplication::primaryScreen()->geometry().width() / 6;
    // The width limit applies to the text, with up to 10 pixels allowed on top for the window
    // around it. Forty words do not fit on one line, so the rectangle must grow in height.
    EXPECT_LE(PlotHintRect(words, sixth).width(), sixth + 10);
    EXPECT_GT(PlotHintRect(words, sixth).height(), PlotHintRect(QStringLiteral("word"), sixth).height());

    ShowPlotHintWindow(QPoint(30, 40), QStringLiteral("first"));
    TPlotHintWindow *window = PlotHintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    EXPECT_EQ(window->size(), PlotHintRect(QStringLiteral("first"), sixth).size());

    // While the window is up, a new position is ignored and just text and size change: it stays at
    // (30, 40) although (300, 200) is asked for.
    ShowPlotHintWindow(QPoint(300, 200), words);
    EXPECT_EQ(PlotHintWindow(), window) << "the same window";
    EXPECT_EQ(window->GetText(), words);
    EXPECT_EQ(window->pos(), QPoint(30, 40)) << "resized in place";
    EXPECT_EQ(window->size(), PlotHintRect(words, sixth).size());

    HidePlotHintWindow();
    EXPECT_EQ(PlotHintWindow(), nullptr) << "hiding frees it";
    // Hiding again with no window present must do nothing, as callers may hide without knowing
    // whether one is shown.
    HidePlotHintWindow();
}

TEST(PlotHintWindow, APlotDestroyedWhileAnotherShowsTheWindowLeavesNoFreedWindowBehind)
{
    TQyvObjectPlot showing;
    // This plot never shows a hint, yet its destruction takes the shared window away from the plot
    // that did.
    auto other = std::make_unique<TQyvObjectPlot>();
    ShowPlotHintWindow(showing.mapToGlobal(QPoint(20, 20)), QStringLiteral("Dose 5 mg"));
    // QPointer becomes null when its object is deleted, so the test can detect the release without
    // touching freed memory.
    const QPointer<TPlotHintWindow> watched = PlotHintWindow();
    ASSERT_FALSE(watched.isNull());

    other.reset();
    EXPECT_TRUE(watched.isNull()) << "the destroyed plot freed the shared window";
    EXPECT_EQ(PlotHintWindow(), nullptr);
    HidePlotHintWindow(); // the showing plot hides it: nothing left to touch

    ShowPlotHintWindow(showing.mapToGlobal(QPoint(20, 20)), QStringLiteral("again"));
    ASSERT_NE(PlotHintWindow(), nullptr) << "the next use makes a new one";
    EXPECT_TRUE(PlotHintWindow()->isVisible());
    HidePlotHintWindow();
}

// The total range covers the axis range and the series range widened at both ends by 5% of the
// axis interval. For an axis from 20 to 40 the margin is 1, so a series from 0 to 100 gives -1 to
// 101. For 0 to 100 with a series from 10 to 90, the widened 5 to 95 lies inside the axis range,
// which then decides.
TEST(PlotScrollRange, TheSeriesMayScrollFivePercentOfTheIntervalBeyondTheirEnds)
{
    struct Case
    {
        double AxisMin, AxisMax, SeriesMin, SeriesMax;
        double StartTotal, EndTotal;
    };
    const std::vector<Case> cases = {
        {0, 100, 10, 90, 0, 100},
        {20, 40, 0, 100, -1, 101},
        {0, 100, 5, 95, 0, 100},
    };
    ResetAxisDefaults();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.AxisMin);
        SCOPED_TRACE(c.SeriesMin);
        TQyvObjectPlot plot;
        auto serie = MakeSerie(QStringLiteral("A"), {{c.SeriesMin, 1}, {c.SeriesMax, 2}});
        // Limiting the series to plain values makes the X axis take that format, which is asserted
        // before numbers are compared.
        serie->GetDataSet()->SetSupportedAxisFormats_X(TTheSerieAxisCapabilities{sacValue});
        plot.AttachNewSerieToNewYAxis(std::move(serie));
        TAxis &xAxis = *plot.GetXAxis().Get(0);
        ASSERT_EQ(xAxis.GetAxisFormat(), sacValue);
        // Automatic scaling is switched off first so that the start and interval set next are the
        // ones in force. The interval is a length, not an end value.
        xAxis.SetAutomaticScale({});
        xAxis.SetStartValue(c.AxisMin);
        xAxis.SetInterval(c.AxisMax - c.AxisMin);
        double startTotal = 0, endTotal = 0, startAxis = 0, endAxis = 0, startSeries = 0, endSeries = 0;
        plot.GetTotalScrollInterval(startTotal, endTotal, startAxis, endAxis, startSeries, endSeries);
        EXPECT_DOUBLE_EQ(startAxis, c.AxisMin);
        EXPECT_DOUBLE_EQ(endAxis, c.AxisMax);
        EXPECT_DOUBLE_EQ(startSeries, c.SeriesMin);
        EXPECT_DOUBLE_EQ(endSeries, c.SeriesMax);
        EXPECT_DOUBLE_EQ(startTotal, c.StartTotal);
        EXPECT_DOUBLE_EQ(endTotal, c.EndTotal);
    }

    TQyvObjectPlot empty;
    // The values start out nonzero, so the zeros checked below must have been written by the call
    // for a plot without series.
    double values[6] = {1, 2, 3, 4, 5, 6};
    empty.GetTotalScrollInterval(values[0], values[1], values[2], values[3], values[4], values[5]);
    for (double v : values)
        EXPECT_EQ(v, 0);
}

TEST_F(OverlayTest, TheToolTipEventShowsTheHintTextOnlyWithShowHint)
{
    TSerieObject *serie = Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 0, 10));
    PaintAll();
    const TXYPoint &point = *serie->GetDataSet()->Get(6);
    int32_t x = 0;
    int32_t y = 0;
    serie->ValuesToXY(point.OrdinalNo, point.XValue, point.YValue, x, y);
    // Builds a new event for each request, so the accepted state of one cannot carry over to the
    // next.
    const auto askForToolTip = [this, x, y] {
        QHelpEvent help(QEvent::ToolTip, QPoint(x, y), Plot.mapToGlobal(QPoint(x, y)));
        QCoreApplication::sendEvent(&Plot, &help);
    };

    askForToolTip();
    EXPECT_FALSE(QToolTip::isVisible()) << "ShowHint is off";

    Plot.ShowHint = true;
    askForToolTip();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), point.GetHintText(serie, serie->GetFormatSettings()));

    QHelpEvent nothing(QEvent::ToolTip, QPoint(5, 5), Plot.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&Plot, &nothing);
    // An ignored event tells Qt that the plot had nothing to show at this position.
    EXPECT_FALSE(nothing.isAccepted()) << "no text, no tool tip";
    // The tool tip belongs to the application, not to the plot, so it is hidden here to keep it
    // out of later tests.
    QToolTip::hideText();
}

TEST_F(OverlayTest, TheToolTipOfAHelpLineGivesItsSlopeAndIntercept)
{
    // Glucose between 0 and 10 by turns every hour: its regression line runs near 5, far from
    // the points at 0.
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= 24; ++i)
        points.emplace_back(46000 + i / 24.0, i % 2 == 0 ? 0 : 10);
    auto *serie = static_cast<TSerie *>(Plot.AttachNewSerieToNewYAxis(MakeSerie(QStringLiteral("Glucose"), points)));
    auto added = std::make_unique<THelpLine>(serie);
    // The ends must be set before Update, which works out the line from them and the series'
    // points.
    added->start = 46000;
    added->stop = 46001;
    added->Update();
    const THelpLine &line = serie->AddHelpLine(std::move(added));
    PaintAll();
    // Hour 12 is even, so its point is at 0, while the line passes near the mean: 12 of the 25
    // points are 10, which gives 4.8. Aiming at the line's value there keeps the point from being
    // hit first.
    const double at = 46000 + 12 / 24.0; // a point at 0
    int32_t x = 0;
    int32_t y = 0;
    serie->ValuesToXY(0, at, line.ValueAt(at), x, y);

    Plot.ShowHint = true;
    QHelpEvent help(QEvent::ToolTip, QPoint(x, y), Plot.mapToGlobal(QPoint(x, y)));
    QCoreApplication::sendEvent(&Plot, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Glucose: Slope: "))) << QToolTip::text().toStdString();
    // The full text is the caption, a colon and the coefficients; the literal checks around it pin
    // the wording, including the slope being given per hour.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Glucose: ") + line.CoefficientsText());
    EXPECT_TRUE(line.CoefficientsText().contains(QStringLiteral(" per hour, Intercept: ")));
    QToolTip::hideText();
}
