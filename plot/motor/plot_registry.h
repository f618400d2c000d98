#pragma once

#include <functional>
#include <vector>

class TQyvObjectPlot;

// The plot controls alive in the application, in the order created: the series motor removes a
// deleted series from every one of them.
void RegisterLivePlot(TQyvObjectPlot *Plot);
void UnregisterLivePlot(TQyvObjectPlot *Plot);
const std::vector<TQyvObjectPlot *> &LivePlots();
bool IsLivePlot(const TQyvObjectPlot *Plot);

// What happens to a plot that the motor left without series: the shell installs a hook that
// closes the plot's window. Without one nothing happens.
using TPlotLeftEmptyHook = std::function<void(TQyvObjectPlot *Plot)>;
void SetPlotLeftEmptyHook(TPlotLeftEmptyHook Hook);
void PlotLeftEmpty(TQyvObjectPlot *Plot);
