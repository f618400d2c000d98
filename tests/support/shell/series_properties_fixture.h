#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"
#include "shell/dialogs/series_properties.h"
#include "shell/history/serie_canvas.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"

#include <memory>
#include <vector>

// A main window with its history window and one plot window, and the properties dialog over it.
// Each series added is shown in the plot and kept by the history's motor (sharing its data set),
// as a series the user loaded.
class SeriesPropertiesTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        InitDefaultSerieColors();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Child = Main->CreateMDIChild();
        Dialog = std::make_unique<TfrmSeriesProperties>(*Main);
        Dialog->Plot = Child->Plot;
    }
    void TearDown() override
    {
        Dialog.reset();
        History.reset();
        MainWindowTest::TearDown();
    }

    // A day of hourly points of kind T in the plot (on its first Y axis after the first series).
    template <typename T = TSerie>
    T *Add(const QString &Caption)
    {
        std::unique_ptr<T> shown = MakeSerie<T>(Caption, DayPoints());
        std::unique_ptr<TSerieObject> copy = shown->Clone(shown->GetDataSet(), true);
        History->VeltrascanDataMotor1->AddSerie(std::move(copy), 0, false);
        T *serie = shown.get();
        if (Child->Plot->GetSeries().SerieCount() == 0)
            Child->Plot->AttachNewSerieToNewYAxis(std::move(shown));
        else
            Child->Plot->AttachNewSerie(std::move(shown), 0, 0);
        return serie;
    }
    void Open(std::vector<TSerieObject *> Series)
    {
        Dialog->ModifyingSerieList = std::move(Series);
        Dialog->FormShow();
    }

    static std::vector<std::pair<double, double>> DayPoints()
    {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= 24; ++i)
            points.emplace_back(46000 + i / 24.0, i);
        return points;
    }

    std::unique_ptr<TfrmSerieCanvas> History;
    TPlotMDIChild *Child = nullptr;
    std::unique_ptr<TfrmSeriesProperties> Dialog;
};
