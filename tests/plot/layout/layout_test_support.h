#pragma once

#include "core/axis/axis.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "core/series/series_line_width.h"
#include "platform/canvas/recording_canvas.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Every text measures 60 x 12 px, so "1000000" gives w = 60 and h = 12 whatever fonts exist.
class FixedTextCanvas : public RecordingCanvas
{
public:
    TSize TextExtent(const QString &) override { return {60, 12}; }
};

// A band series that needs two text rows.
class TwoRowBandSerie : public TNoYAxisSeries
{
public:
    TwoRowBandSerie() : TNoYAxisSeries(nullptr) {}
    int32_t TextRows() const override { return 2; }
};

// An X axis with tic length 5 and axis width 1 on a value scale without label: Y-axis width
// YW = 5 + 60 + 1 = 66 and X-axis height c = 5 + 12 = 17. Series line width 3 px.
class LayoutFixture : public testing::Test
{
protected:
    LayoutFixture() : FSavedLineWidth(SeriesLineWidthInPixels)
    {
        SeriesLineWidthInPixels = 3;
        X = std::make_unique<TAxis>(&Canvas, TPoint{0, 0}, TPoint{100, 0});
        X->SetAxisWidth(1);
        X->SetMajorTicLenght(5);
        X->SetAxisFormatOnly(sacValue);
        X->SetShowAxisLabel(false);
    }
    ~LayoutFixture() override
    {
        Series.clear();
        SeriesLineWidthInPixels = FSavedLineWidth;
    }

    TAxis &AddYAxis()
    {
        YAxes.push_back(std::make_unique<TAxis>(&Canvas, TPoint{0, 100}, TPoint{0, 0}));
        return *YAxes.back();
    }
    template <typename T>
    T &AddSerie(std::unique_ptr<T> serie)
    {
        T &added = *serie;
        Series.push_back(std::move(serie));
        return added;
    }
    TSerie &AddPlainSerie() { return AddSerie(std::make_unique<TSerie>(nullptr)); }
    TEventSerie &AddEventSerie() { return AddSerie(std::make_unique<TEventSerie>(nullptr)); }

    std::vector<TAxis *> XAxes() const { return {X.get()}; }
    std::vector<TAxis *> YAxisList() const
    {
        std::vector<TAxis *> list;
        for (const auto &y : YAxes)
            list.push_back(y.get());
        return list;
    }
    std::vector<TSerieObject *> SerieList() const
    {
        std::vector<TSerieObject *> list;
        for (const auto &s : Series)
            list.push_back(s.get());
        return list;
    }

    FixedTextCanvas Canvas;
    std::unique_ptr<TAxis> X;
    std::vector<std::unique_ptr<TAxis>> YAxes;
    // Declared after the axes, so the series go first.
    std::vector<std::unique_ptr<TSerieObject>> Series;

private:
    int32_t FSavedLineWidth;
};
