#pragma once

#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using TPixelSet = std::set<std::pair<int, int>>;

// The pixels in which two images of the same size differ.
inline TPixelSet DifferentPixels(const QImage &A, const QImage &B)
{
    TPixelSet pixels;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y))
                pixels.emplace(x, y);
    return pixels;
}

// A series of kind T through the points given, its statistics up to date.
template <typename T = TSerie>
std::unique_ptr<T> MakeSerie(const QString &Caption, const std::vector<std::pair<double, double>> &Points)
{
    auto serie = std::make_unique<T>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    dataSet.SetSilentCaption(Caption);
    for (const auto &[x, y] : Points)
        dataSet.AppendPoint(std::make_unique<TXYPoint>(x, y));
    dataSet.UpdateDataInformation(nullptr, nullptr);
    return serie;
}

// A rising line over one day, a point every hour.
inline std::unique_ptr<TSerie> DaySerie(const QString &Caption, double Y0, double Y1)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= 24; ++i)
        points.emplace_back(46000 + i / 24.0, Y0 + (Y1 - Y0) * i / 24.0);
    return MakeSerie(Caption, points);
}

// A plot of 400 x 300 px, painted once so that its screen image holds the picture.
class OverlayTest : public testing::Test
{
protected:
    OverlayTest()
    {
        ResetAxisDefaults();
        InitDefaultSerieColors();
        Plot.resize(400, 300);
    }
    ~OverlayTest() override { ResetAxisDefaults(); }

    const QImage &PaintAll()
    {
        Plot.ArrangeAllAxis();
        Plot.Paint(TRect{0, 0, Plot.width(), Plot.height()});
        return Plot.GetScreenImage();
    }
    QImage Screen() const { return Plot.GetScreenImage().copy(); }
    TRect PlotRect() const { return Plot.GetPlotArea().GetBoundsRect(); }

    TQyvObjectPlot Plot;
};
