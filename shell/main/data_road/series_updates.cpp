// The updates of what the plot windows show: clearing everything, the delayed update of the
// series through the message queue, dependent histograms and refreshes of the data browser.

#include "shell/main/data_road/data_road_part.h"

#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/environment/edition_switches.h"
#include "core/series/histogram_serie.h"
#include "platform/base/ui_services.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace {

// The plot windows that hold a series whose data set changed, and a test on the series.
template <typename TTest>
void RepaintPlotsWithChangedSeries(const QMdiArea &Area, TTest Test)
{
    for (QMdiSubWindow *child : Area.subWindowList()) {
        auto *plotChild = dynamic_cast<TPlotMDIChild *>(child);
        if (!plotChild)
            continue;
        const std::vector<TSerieObject *> series = plotChild->Plot->GetSeries().Items();
        if (std::any_of(series.begin(), series.end(), [&](const TSerieObject *s) {
                return s->GetDataSet() && s->GetDataSet()->NeedsToBeRedrawn && Test(*s);
            }))
        {
            plotChild->Plot->RecalcAllMaxAndMinsForTheAxes();
            plotChild->Plot->DoPaintOnlySeriesAndAxis();
        }
    }
}

void ClearRedrawMarks(const TfrmSerieCanvas &History)
{
    for (TSerieObject *series : History.VeltrascanDataMotor1->GetSerieList())
        if (series->GetDataSet())
            series->GetDataSet()->NeedsToBeRedrawn = false;
}

} // namespace

void TDataRoadPart::UpdateAllMDIChildPlots(bool UpdateOnlySeriesWithChangedParam)
{
    if (UpdateOnlySeriesWithChangedParam) {
        RepaintPlotsWithChangedSeries(FWindow.Frame().MDIArea(), [](const TSerieObject &) { return true; });
        if (TfrmSerieCanvas *history = GetSerieCanvas())
            ClearRedrawMarks(*history);
        return;
    }
    FLastGraphUpdate = Clock().Now();
    for (QMdiSubWindow *child : FWindow.Frame().MDIArea().subWindowList())
        if (auto *plotChild = dynamic_cast<TPlotMDIChild *>(child)) {
            plotChild->Plot->RecalcAllMaxAndMinsForTheAxes();
            // Painted afresh: a plain update would only show the back buffer again.
            plotChild->Plot->Invalidate();
        }
}

void TDataRoadPart::ShowFileInEveryPlot(const QString &FileName)
{
    TfrmSerieCanvas *history = GetSerieCanvas();
    if (!history)
        return;
    // The shared reader's copy of the file may be the one from before the write.
    FWindow.DataBrowser().Readers().SaveIt1()->MakeSureThatTheCurrentFileIsReRead();
    history->VeltrascanDataMotor1->UpdateSeriesFromThisFile(FileName);
    UpdateAllMDIChildPlots(true);
}

void TDataRoadPart::ClearAll(bool ShuttingDown)
{
    // The series a window still shows stay in the history with it.
    if (!FWindow.ChildWindows().CloseAndReleaseChildren(!ShuttingDown).empty())
        return;
    // Nothing is left for an undo step to act on.
    FUndoList->ClearAndFree();
    // The history keeps the series the template describes, the first ones; the rest go.
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        TVeltrascanDataMotor &motor = *history->VeltrascanDataMotor1;
        const int32_t kept =
            TemplateAndPatientTabs ? FWindow.TemplatePages().TemplateController1().DataSetTemplateCount() : 0;
        while (motor.GetCount() > kept)
            motor.DeleteItem(motor.GetSerieList().back());
    }
    FWindow.DataBrowser().Readers().ReadQyv600QyxFiles1()->EmptyAll();
    QCoreApplication::processEvents();
    if (!ShuttingDown)
        FWindow.DataBrowser().RebuildTree();
}

void TDataRoadPart::UpdateDependentHistograms(THistogramSerie *HistogramSerie, double CurrentLimitValue)
{
    TfrmSerieCanvas *history = GetSerieCanvas();
    if (!history || !HistogramSerie || HistogramSerie->HistogramDependency != hdIndependent)
        return;
    const std::vector<TQyvDataSet *> &ancestors = HistogramSerie->GetDataSet()->GetAncestorDataSets();
    if (ancestors.empty())
        return;
    TVeltrascanDataMotor &motor = *history->VeltrascanDataMotor1;
    // The motor recalculates with its own series math: that one must know the splitter too.
    SetHistogramDependencySplitter(CurrentLimitValue);
    if (TSerieMath *math = motor.GetSerieMath())
        math->HistogramDependencySplitter = CurrentLimitValue;
    motor.AddDependentQyvDataSetToWorkList(ancestors.front());
    motor.DoUpdate(false);
    RepaintPlotsWithChangedSeries(FWindow.Frame().MDIArea(), [](const TSerieObject &Series) {
        const auto *histogram = dynamic_cast<const THistogramSerie *>(&Series);
        return histogram && histogram->HistogramDependency != hdIndependent;
    });
    ClearRedrawMarks(*history);
}

void TDataRoadPart::DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam)
{
    PostMessage(&FWindow, TfrmMain::WMUpdateSeriesMessage, ReadAgain ? 1 : 0, UpdateOnlySeriesWithChangedParam ? 1 : 0);
}

void TDataRoadPart::WMUpdateSeries(const TMessageEvent &Message)
{
    // The identical message still waiting will do the work.
    if (IsIdenticalMessageWaiting(Message, &FWindow))
        return;
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        TVeltrascanDataMotor &motor = *history->VeltrascanDataMotor1;
        // Only what was written since it was read, each file looked at once and each series
        // refreshed once: a re-read frees the points a person may be pointing at, and most
        // files of a plot do not grow.
        if (Message.WParam != 0)
            motor.UpdateAllSeriesFromChangedFiles();
        else
            motor.DoUpdate(false);
    }
    UpdateAllMDIChildPlots(Message.LParam != 0);
}

void TDataRoadPart::RefreshTreeView(const QString &FullFileName)
{
    THourglass hourglass;
    FWindow.DataBrowser().TreeViewController1().TrueRefresh(FullFileName);
    FWindow.DataBrowser().TreeViewAdapter()->SortAll();
}
