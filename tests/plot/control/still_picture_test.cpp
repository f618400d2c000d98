// The picture a plot keeps of what stays the same between paints (fills, axes and their texts):
// a change of anything it shows is in the very next paint, as it is in a plot that draws that
// state whole (the first paint after a change draws everything, the axes after the series).

#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/messages/messages.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"
#include "support/plot/pixel_difference.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two series over a day, a point every ten minutes, each on a Y axis of its own, crossing.
void FillStillPicturePlot(TQyvObjectPlot &Plot)
{
    Plot.resize(520, 380);
    for (int s = 0; s < 2; ++s) {
        auto serie = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &dataSet = *serie->GetDataSet();
        dataSet.SetSilentCaption(s == 0 ? QStringLiteral("Rising") : QStringLiteral("Falling"));
        for (int i = 0; i <= 144; ++i)
            dataSet.AppendPoint(std::make_unique<TXYPoint>(46000 + i / 144.0, s == 0 ? i / 14.4 : 10 - i / 14.4));
        dataSet.UpdateDataInformation(nullptr, nullptr);
        Plot.AttachNewSerieToNewYAxis(std::move(serie));
    }
    Plot.ArrangeAllAxis();
}

// What the widget shows after a repaint of all of it.
QImage ShownStillPicturePlot(TQyvObjectPlot &Plot)
{
    Plot.Invalidate();
    return Plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Filled, shown and given the focus (the mouse presses need it).
void ShowStillPicturePlot(TQyvObjectPlot &Plot)
{
    FillStillPicturePlot(Plot);
    Plot.show();
    Plot.activateWindow();
    Plot.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

class StillPictureTest : public testing::Test
{
protected:
    StillPictureTest()
    {
        ResetAxisDefaults();
        InitDefaultSerieColors();
    }
    ~StillPictureTest() override { ResetAxisDefaults(); }
};

// A rectangle dragged with the mouse from the middle of the plot area, then the zoom command.
void ZoomThroughTheMarkRectangle(TQyvObjectPlot &Plot)
{
    Plot.SetEnableMarkRect(true);
    const TRect area = Plot.GetPlotArea().GetBoundsRect();
    const QPoint from((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
    const QPoint to = from + QPoint(80, 60);
    QTest::mousePress(&Plot, Qt::LeftButton, {}, from);
    QTest::mouseMove(&Plot, from + QPoint(40, 30));
    QMouseEvent drag(QEvent::MouseMove, to, Plot.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&Plot, &drag);
    QTest::mouseRelease(&Plot, Qt::LeftButton, {}, to);
    Plot.ZoomInSelectedArea();
    Plot.SetEnableMarkRect(false);
}

TEST_F(StillPictureTest, EachChangeOfWhatTheAxesShowIsInTheNextPaint)
{
    struct Case
    {
        std::string Name;
        std::function<void(TQyvObjectPlot &)> Change;
    };
    const auto yAxis = [](TQyvObjectPlot &Plot) -> TAxis & { return *Plot.GetYAxis().Get(0); };
    const std::vector<Case> cases{
        {"nothing", [](TQyvObjectPlot &) {}},
        {"zoom", ZoomThroughTheMarkRectangle},
        {"scale of a Y axis",
         [&](TQyvObjectPlot &Plot) {
             // As the axis dialog sets a range: no longer automatic.
             yAxis(Plot).SetAutomaticScale(TAxisAutomaticScale{});
             yAxis(Plot).SetStartValue(-5);
             yAxis(Plot).SetInterval(30);
             yAxis(Plot).SelfAdjustScale();
         }},
        {"series colour, which its axis takes", [](TQyvObjectPlot &Plot) { Plot.GetSeries().Get(1)->SetColor(clRed); }},
        {"axis font",
         [](TQyvObjectPlot &Plot) {
             SetDefaultAxisFontSize(14);
             TMessageEvent message(WM_AXIS_OPTIONS_CHANGED, 0, 0);
             QApplication::sendEvent(&Plot, &message);
             Plot.ArrangeAllAxis();
         }},
        {"plot colours",
         [](TQyvObjectPlot &Plot) {
             Plot.SetColor(clYellow);
             Plot.GetPlotArea().SetColor(clAqua);
         }},
        // The grid lines cross the blue series; drawn after the series, they lie over it, also
        // where they come from the kept picture.
        {"grid", [&](TQyvObjectPlot &Plot) { Plot.GetXAxis().Get(0)->SetDrawGrid(true); }},
        {"size", [](TQyvObjectPlot &Plot) { Plot.resize(610, 330); }},
        // Its caption runs into the plot rectangle, which is then no longer of one colour.
        {"band series",
         [](TQyvObjectPlot &Plot) {
             auto events = std::make_unique<TEventSerie>(nullptr);
             events->GetDataSet()->SetSilentCaption(QStringLiteral("Events of the day, one by one"));
             events->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(46000.4, 1));
             events->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
             Plot.AttachNewSerieToNewYAxis(std::move(events));
             Plot.ArrangeAllAxis();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ResetAxisDefaults();
        TQyvObjectPlot kept;
        ShowStillPicturePlot(kept);
        // Painted until the picture of the still parts is kept and taken.
        QImage before;
        for (int i = 0; i < 4; ++i)
            before = ShownStillPicturePlot(kept);
        c.Change(kept);
        const QImage next = ShownStillPicturePlot(kept);
        QImage later;
        for (int i = 0; i < 3; ++i)
            later = ShownStillPicturePlot(kept);

        // The same roads, but shown at another size first, so that no picture is kept for what
        // it shows before the change: its paint after the change draws everything.
        ResetAxisDefaults();
        TQyvObjectPlot anew;
        ShowStillPicturePlot(anew);
        anew.resize(527, 380);
        ShownStillPicturePlot(anew);
        anew.resize(520, 380);
        c.Change(anew);
        const QImage expected = ShownStillPicturePlot(anew);

        EXPECT_EQ(CountDifferentPixels(next, expected), 0) << "the next paint";
        EXPECT_EQ(CountDifferentPixels(later, expected), 0) << "the paints from the picture kept again";
        if (c.Name == "nothing")
            EXPECT_EQ(CountDifferentPixels(before, next), 0);
        else
            EXPECT_NE(CountDifferentPixels(before, next), 0) << "the change shows";
    }
}

// Without axes the plot is its colour, painted straight onto the widget; once a series comes,
// the axes and the series show.
TEST_F(StillPictureTest, AnEmptyPlotShowsItsColourAndThenWhatComes)
{
    TQyvObjectPlot plot;
    plot.resize(520, 380);
    plot.SetColor(clGreen);
    const QImage empty = ShownStillPicturePlot(plot);
    EXPECT_EQ(empty.pixelColor(260, 190), QColor(0, 128, 0));
    EXPECT_EQ(empty.pixelColor(519, 0), QColor(0, 128, 0));

    FillStillPicturePlot(plot);
    const QImage filled = ShownStillPicturePlot(plot);
    EXPECT_GT(CountDifferentPixels(empty, filled), 1000);
    EXPECT_EQ(CountDifferentPixels(filled, plot.GetScreenImage()), 0) << "the widget shows the screen image";
}

} // namespace
