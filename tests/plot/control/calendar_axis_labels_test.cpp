#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/base/tdatetime.h"
#include "platform/canvas/recording_canvas.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"
#include "support/qstring_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The years of the dates that a picture of the plot shows (the texts ending in a year, in the
// short date format of the system), in drawing order.
std::vector<int> YearLabels(TQyvObjectPlot &Plot)
{
    RecordingCanvas canvas(Plot.width(), Plot.height());
    Plot.DrawPlot(canvas, TRect{0, 0, Plot.width(), Plot.height()});
    static const QRegularExpression newYear(QStringLiteral("\\D(\\d{4})$"));
    std::vector<int> years;
    for (const TCanvasCall &call : canvas.Calls()) {
        if (const QRegularExpressionMatch match = newYear.match(call.Text); match.hasMatch())
            years.push_back(match.captured(1).toInt());
    }
    return years;
}

} // namespace

// A long date axis labels several whole years, a step of 1, 2, 5 or 10 years that leaves room
// for the texts: not one label for the whole axis.
TEST(CalendarAxisLabels, ALongMonthlySeriesShowsSeveralYearsAtANiceStep)
{
    ResetAxisDefaults();
    InitDefaultSerieColors();
    struct Case
    {
        int Width;
        int Years;
    };
    for (const Case c : {Case{1276, 20}, Case{700, 20}, Case{1276, 60}, Case{500, 20}}) {
        SCOPED_TRACE(testing::Message() << c.Width << " px, " << c.Years << " years");
        auto monthly = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &months = *monthly->GetDataSet();
        for (int i = 0; i < 12 * c.Years; ++i)
            months.AppendPoint(std::make_unique<TXYPoint>(EncodeDate(1990 + i / 12, i % 12 + 1, 1), 50 + i % 12));
        months.UpdateDataInformation(nullptr, nullptr);
        TQyvObjectPlot plot;
        plot.resize(c.Width, 500);
        plot.AttachNewSerieToNewYAxis(std::move(monthly));
        plot.ArrangeAllAxis();

        const std::vector<int> years = YearLabels(plot);
        ASSERT_GE(years.size(), 4u);
        const int step = years[1] - years[0];
        EXPECT_TRUE(step == 1 || step == 2 || step == 5 || step == 10 || step == 20) << step;
        for (size_t i = 1; i < years.size(); ++i)
            EXPECT_EQ(years[i] - years[i - 1], step) << "every label at the same step";
        EXPECT_EQ(years[0] % step, 0) << "steps count from the century";
    }
    ResetAxisDefaults();
}

// ldeaths zoomed to 16 months: at the size of a new plot window and maximised, the date axis
// shows at least two labels at one step of whole months, a tick for every month, and its last
// label inside the plot.
TEST(CalendarAxisLabels, SixteenMonthsShowTwoLabelsAtOneStepAndMonthTicks)
{
    ResetAxisDefaults();
    InitDefaultSerieColors();
    for (const int width : {566, 1276}) {
        SCOPED_TRACE(testing::Message() << width << " px");
        auto monthly = std::make_unique<TSerie>(nullptr);
        TQyvDataSet &months = *monthly->GetDataSet();
        for (int i = 0; i < 72; ++i)
            months.AppendPoint(std::make_unique<TXYPoint>(EncodeDate(1974 + i / 12, i % 12 + 1, 1), 2000 + i % 12));
        months.UpdateDataInformation(nullptr, nullptr);
        TQyvObjectPlot plot;
        plot.resize(width, 480);
        plot.AttachNewSerieToNewYAxis(std::move(monthly));
        TAxis &x = *plot.GetXAxis().Get(0);
        // As a zoom leaves it: a range of its own from mid-February 1977 over 16 months, which
        // holds one new year only.
        x.SetAutomaticScale(TAxisAutomaticScale{});
        x.SetStartValue(EncodeDate(1977, 2, 15));
        x.SetInterval(EncodeDate(1978, 6, 15) - EncodeDate(1977, 2, 15));
        plot.ArrangeAllAxis();

        RecordingCanvas canvas(plot.width(), plot.height());
        plot.DrawPlot(canvas, TRect{0, 0, plot.width(), plot.height()});
        // The plot's short dates, "1 Jan 1978".
        static const QRegularExpression date(QStringLiteral("^(\\d+) ([A-Z][a-z]{2}) (\\d{4})$"));
        static const QStringList names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::vector<int> labelMonths; // months since January 1900
        int lastRight = 0;
        int monthTicks = 0;
        const TAxis &drawn = *plot.GetXAxis().Get(0);
        for (const TCanvasCall &call : canvas.Calls()) {
            if (const QRegularExpressionMatch m = date.match(call.Text); m.hasMatch() && call.Kind == cckTextOut) {
                labelMonths.push_back((m.captured(3).toInt() - 1900) * 12 + int(names.indexOf(m.captured(2))));
                EXPECT_EQ(m.captured(1).toInt(), 1) << "labels on the first of a month";
                lastRight = call.Points[0].X + canvas.TextWidth(call.Text);
            }
            // The picture lays the plot out below its legend line: ticks are told by their length.
            if (call.Kind == cckLine && call.Points[0].X == call.Points[1].X &&
                call.Points[1].Y - call.Points[0].Y == drawn.GetMinorTicLenght())
                ++monthTicks;
        }
        ASSERT_GE(labelMonths.size(), 2u);
        const int step = labelMonths[1] - labelMonths[0];
        for (size_t i = 1; i < labelMonths.size(); ++i)
            EXPECT_EQ(labelMonths[i] - labelMonths[i - 1], step) << "every label at the same step";
        EXPECT_GE(monthTicks, 15) << "a tick for each month in view";
        EXPECT_LE(lastRight, std::max(drawn.StartPoint.X, drawn.StopPoint.X)) << "the last label inside the plot";
    }
    ResetAxisDefaults();
}
