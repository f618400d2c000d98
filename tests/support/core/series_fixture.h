#pragma once

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/canvas/recording_canvas.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A plot's worth of axes for series tests: X from pixel 0 to 1000 over [XStart, XStart + XInterval],
// Y from pixel 500 (value 0) up to pixel 0 (value 100), both plain values unless told.
struct SeriesAxes
{
    explicit SeriesAxes(TSerieAxisCapabilities XFormat = sacValue, double XStart = 0, double XInterval = 10)
        : X(nullptr, {0, 0}, {1000, 0}), Y(nullptr, {0, 500}, {0, 0})
    {
        X.SetAxisFormat(XFormat);
        X.SetStartValue(XStart);
        X.SetInterval(XInterval);
        Y.SetAxisFormat(sacValue);
        Y.SetStartValue(0);
        Y.SetInterval(100);
    }

    // Puts the series on both axes and the plot area over the whole axes.
    void Attach(TSerieObject &Series)
    {
        Series.SetUseXAxis(&X);
        Series.SetUseYAxis(&Y);
        Series.SetPlotAreaInSuperCoordinates({0, 0, 1001, 501});
    }

    TAxis X;
    TAxis Y;
};

// Appends plain points (X, Y) numbered 1, 2, 3 … and brings the statistics up to date.
inline void AddPoints(TSerieObject &Series, std::initializer_list<std::pair<double, double>> Points)
{
    int32_t ordinal = static_cast<int32_t>(Series.GetDataSet()->GetPoints().size());
    for (const auto &[x, y] : Points) {
        auto point = std::make_unique<TXYPoint>(x, y);
        point->OrdinalNo = ++ordinal;
        Series.GetDataSet()->AppendPoint(std::move(point));
    }
    Series.GetDataSet()->UpdateDataInformation(nullptr, nullptr);
}

// The recorded calls of one kind.
inline std::vector<TCanvasCall> CallsOf(const RecordingCanvas &Canvas, TCanvasCallKind Kind)
{
    std::vector<TCanvasCall> found;
    for (const TCanvasCall &call : Canvas.Calls())
        if (call.Kind == Kind)
            found.push_back(call);
    return found;
}

// Whether a line from From to To was drawn.
inline bool HasLine(const RecordingCanvas &Canvas, TPoint From, TPoint To)
{
    for (const TCanvasCall &call : CallsOf(Canvas, cckLine))
        if (call.Points[0] == From && call.Points[1] == To)
            return true;
    return false;
}
