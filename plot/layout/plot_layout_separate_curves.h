#pragma once

#include "plot/layout/plot_layout_engine.h"

// One band per Y axis, stacked from the top, each Y axis at the left of its band.
class TSeparateCurves : public TPlotLayoutEngine
{
public:
    QString ClassName() const override { return QStringLiteral("TSeparateCurves"); }

    void ArrangeAxesAndSeries(const std::vector<TAxis *> &XAxes, const std::vector<TAxis *> &YAxes, TCanvas &Canvas,
                              const std::vector<TSerieObject *> &Series) override;
};
