/*
 * Keeps the list of live plots and a single hook for emptied plots, both as function-local
 * statics, so they are ready at first use, whatever the order of initialisation. The list does not
 * own the plots.
 */
#include "plot/motor/plot_registry.h"

#include <algorithm>

namespace {

std::vector<TQyvObjectPlot *> &Plots()
{
    static std::vector<TQyvObjectPlot *> plots;
    return plots;
}

TPlotLeftEmptyHook &Hook()
{
    static TPlotLeftEmptyHook hook;
    return hook;
}

} // namespace

void RegisterLivePlot(TQyvObjectPlot *Plot)
{
    // Keeps each plot in the list once.
    if (!IsLivePlot(Plot))
        Plots().push_back(Plot);
}

void UnregisterLivePlot(TQyvObjectPlot *Plot) { std::erase(Plots(), Plot); }

const std::vector<TQyvObjectPlot *> &LivePlots() { return Plots(); }

bool IsLivePlot(const TQyvObjectPlot *Plot) { return std::find(Plots().begin(), Plots().end(), Plot) != Plots().end(); }

void SetPlotLeftEmptyHook(TPlotLeftEmptyHook Hook_) { Hook() = std::move(Hook_); }

void PlotLeftEmpty(TQyvObjectPlot *Plot)
{
    if (Hook())
        Hook()(Plot);
}
