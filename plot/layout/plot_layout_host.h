#pragma once

#include <vector>

class TAxis;
class TCanvas;
class TSerieObject;

// What a layout engine asks of the plot it lays out: its axes and series in list order and the
// canvas on which text is measured. The plot control implements it; printing and pictures hand
// the engine other canvases through the same interface.
class IPlotLayoutHost
{
public:
    virtual ~IPlotLayoutHost() = default;
    virtual std::vector<TAxis *> GetLayoutXAxes() const = 0;
    virtual std::vector<TAxis *> GetLayoutYAxes() const = 0;
    virtual TCanvas &GetLayoutCanvas() = 0;
    virtual std::vector<TSerieObject *> GetLayoutSeries() const = 0;
};
