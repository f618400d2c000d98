// Plot windows: making one, the active one, their shared marking and the deletes of the active
// plot's series and points.

#include "shell/main/children/child_windows_part.h"

#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <optional>

TPlotMDIChild *TChildWindowsPart::CreateMDIChild(int32_t PlotUndoHandle)
{
    auto *child = MakeChildWindow(int32_t(FWindow.Frame().MDIArea().subWindowList().size()),
                                  [&] { return new TPlotMDIChild(FWindow, PlotUndoHandle); });
    FWindow.Frame().MDIArea().addSubWindow(child);
    WireRichTextBarTo(*child);
    TQyvObjectPlot &plot = *child->Plot;
    plot.DestroyAllSeries();
    plot.GetYAxis().Clear();
    plot.GetXAxis().Clear();
    child->show();
    return child;
}

TPlotMDIChild *TChildWindowsPart::GetActivePlotChild() const
{
    return dynamic_cast<TPlotMDIChild *>(GetActiveMDIChild());
}

void TChildWindowsPart::SyncAllMarkings(QObject *Sender, double FirstXValue, double LastXValue, bool IsMarked)
{
    // The same numbers mean the same only on an X axis of the same format: a time band drawn
    // over a concentration axis would be nonsense, and such a window keeps its own marking.
    const auto *marked = dynamic_cast<const TPlotMDIChild *>(Sender);
    const std::optional<TSerieAxisCapabilities> format =
        marked && marked->Plot->GetXAxis().Count() > 0 ? std::optional(marked->Plot->GetXAxisFormat()) : std::nullopt;
    for (QMdiSubWindow *window : FWindow.Frame().MDIArea().subWindowList()) {
        auto *child = dynamic_cast<TPlotMDIChild *>(window);
        if (!child || child == Sender)
            continue;
        if (format && (child->Plot->GetXAxis().Count() == 0 || child->Plot->GetXAxisFormat() != *format))
            continue;
        if (IsMarked)
            child->Plot->SelectInterval(FirstXValue, LastXValue);
        else
            child->Plot->DeSelect();
    }
}

void TChildWindowsPart::actionPlotDeleteSeriesExecutePlotTarget(QObject *, TQyvObjectPlot *Plot)
{
    TPlotMDIChild *child = GetActivePlotChild();
    if (!Plot || !child || child->Plot != Plot)
        return;
    // Copied: each removal changes the selection. Each series gets an undo group of its own.
    const std::vector<TSerieObject *> selected = Plot->GetActiveSeriesList();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        child->DeleteDraggedSeries(*it);
}

void TChildWindowsPart::actionPlotDeletePointsExecute()
{
    TPlotMDIChild *child = GetActivePlotChild();
    if (!child)
        return;
    // The removals make the undo records (one group for all of them).
    child->SeriesTable1->SetBusy(true);
    child->Plot->RemovePoints(raDelete);
    child->SeriesTable1->SetBusy(false);
    QueueAllSeriesAfterPointChange(FWindow, *child->Plot);
}
