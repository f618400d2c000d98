/*
 * Gives the plot tests a shared base: a plot of fixed size, a recorder in place of the user
 * interface, and a clock that stands still. MakeSerie builds a series that a test can still
 * change, Attach passes it to Plot, and OffsetOf and IncompatibleMessages read the outcome back.
 */
#pragma once

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

const TTheSerieAxisCapabilities DateTimeX{sac1900DateTime, sacOrdinal};

// A plot of 400 x 300 px with recorded user messages and a fixed "now".
class PlotSeriesTest : public testing::Test
{
protected:
    static constexpr TDateTime Today = 45100.5;

    PlotSeriesTest()
    {
        auto ui = std::make_unique<RecordingUIServices>();
        // Kept before the move, because ui is null afterwards.
        UI = ui.get();
        SetUIServices(std::move(ui));
        SetClock(std::make_unique<TFixedClock>(Today));
        Plot.resize(400, 300);
    }
    // Plot is a member, so it is destroyed after this body has run, when the recorder and the
    // fixed clock are already withdrawn.
    ~PlotSeriesTest() override
    {
        SetUIServices(nullptr);
        SetClock(nullptr);
    }

    // A series of kind T with points at Xs (Y 1, 2, 3 …), the given supported X formats and
    // analysis delay, its statistics up to date.
    template <typename T = TSerie>
    static std::unique_ptr<T> MakeSerie(const QString &Caption, std::initializer_list<double> Xs,
                                        TTheSerieAxisCapabilities XFormats = DateTimeX, double Delay = 0)
    {
        auto serie = std::make_unique<T>(nullptr);
        TQyvDataSet &dataSet = *serie->GetDataSet();
        dataSet.SetSilentCaption(Caption);
        dataSet.SetSupportedAxisFormats_X(XFormats);
        dataSet.SetAnalysisDelay(Delay);
        double y = 0;
        for (double x : Xs)
            dataSet.AppendPoint(std::make_unique<TXYPoint>(x, ++y));
        // Attaching depends on the start and end of the data, which have to match the points just
        // appended.
        dataSet.UpdateDataInformation(nullptr, nullptr);
        return serie;
    }

    // The plot owns the series from here on; the result is a plain pointer for the checks.
    TSerieObject *Attach(std::unique_ptr<TSerieObject> Serie)
    {
        return Plot.AttachNewSerieToNewYAxis(std::move(Serie));
    }

    static double OffsetOf(const TSerieObject *Serie) { return Serie->GetDataSet()->GetOffSetX(); }

    int IncompatibleMessages() const { return static_cast<int>(UI->Texts().count(QStringLiteral("Incompatible"))); }

    RecordingUIServices *UI = nullptr;
    TQyvObjectPlot Plot;
};
