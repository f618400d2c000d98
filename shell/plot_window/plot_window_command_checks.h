#pragma once

#include "plot/control/qyv_object_plot.h"
#include "shell/main/commands/command_table.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>

// What the updates of more than one of the plot window's tables ask.

inline void ShowAndEnable(QAction &Action, bool Value)
{
    Action.setVisible(Value);
    Action.setEnabled(Value);
}

// The entry shows while the plot has selected series.
inline void UpdateForSelectedSeries(const TCommandCall &Call)
{
    ShowAndEnable(Call.Action, !Call.Plot->GetActiveSeriesList().empty());
}

inline bool PlotWindowIsMarked(const TPlotMDIChild *Child) { return Child && Child->Plot->GetPlotAreaHasBeenMarked(); }
