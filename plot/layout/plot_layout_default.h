#pragma once

#include "plot/layout/plot_layout_engine.h"

// All series in one plot rectangle: the first Y axis at the left, further Y axes at the right.
class TDefPlotLayout : public TPlotLayoutEngine
{
public:
    QString ClassName() const override { return QStringLiteral("TDefPlotLayout"); }

    void ArrangeAxesAndSeries(const std::vector<TAxis *> &XAxes, const std::vector<TAxis *> &YAxes, TCanvas &Canvas,
                              const std::vector<TSerieObject *> &Series) override;
};
