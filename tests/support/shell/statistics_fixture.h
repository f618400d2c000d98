#pragma once

#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "plot/control/axis_list.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"
#include "shell/dialogs/statistics_form.h"
#include "support/core/pinned_settings.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/dialog_fixture.h"

#include <QTextEdit>

// A plot whose X axis runs from pixel 0 to 1000 over the values 0 to 10 and whose Y axes each run
// from pixel 500 up to 0 over 0 to 100, so that every pixel is a round value; the statistics form
// beside it.
class StatisticsTest : public DialogTest
{
protected:
    StatisticsTest()
    {
        ResetAxisDefaults();
        InitDefaultSerieColors();
    }
    ~StatisticsTest() override { ResetAxisDefaults(); }

    TSerieObject &Add(std::unique_ptr<TSerieObject> Serie) { return *Plot.AttachNewSerieToNewYAxis(std::move(Serie)); }

    void Scale(TSerieAxisCapabilities XFormat = sacValue)
    {
        TAxis &x = *Plot.GetXAxis().Get(0);
        x.SetFormatSettings(PointSettings());
        x.SetAxisFormat(XFormat);
        Place(x, {0, 500}, {1000, 500}, XFormat == sac1900DateTime ? 45000 : 0, 10);
        for (TAxis *y : Plot.GetYAxis().Items())
            Place(*y, {0, 500}, {0, 0}, 0, 100);
    }

    // Marks the rectangle between the X values X0 and X1 and the Y values Y0 and Y1.
    void Mark(double X0, double X1, double Y0, double Y1)
    {
        const TAxis &x = *Plot.GetXAxis().Get(0);
        const auto px = [&](double v) { return static_cast<int32_t>(std::lround((v - x.GetAxisMin()) * 100)); };
        const auto py = [](double v) { return static_cast<int32_t>(std::lround(500 - v * 5)); };
        Plot.CreateMarchingAnts();
        Plot.GetMarchingAntsRect()->AntRect = TRect{px(X0), py(Y1), px(X1), py(Y0)};
    }

    QStringList Lines() const { return Form.richeditResult->toPlainText().split(QLatin1Char('\n')); }

    TQyvObjectPlot Plot;
    TfrmStatistics Form;

private:
    static void Place(TAxis &Axis, TPoint From, TPoint To, double Min, double Interval)
    {
        Axis.StartPoint = From;
        Axis.StopPoint = To;
        Axis.SetAutomaticScale({});
        Axis.SetStartValue(Min);
        Axis.SetInterval(Interval);
    }
};
