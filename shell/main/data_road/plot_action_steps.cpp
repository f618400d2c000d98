/*
 * Carries out plot commands on a TQyvObjectPlot: reference values, synchronizing, interval
 * selection and regression lines, plus the opening and closing of a splitter pane. Where points or
 * reference values change, the data sets go to the work list of the history canvas's
 * VeltrascanDataMotor1 first, and then the data road is asked for its delayed update. Marked times
 * are on the plot's used X scale, so each series converts them to base X values before a data set
 * or help line gets them.
 */
#include "shell/main/data_road/plot_action_steps.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/help_line.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/select_interval_dialog.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QDialog>
#include <QSplitter>
#include <algorithm>
#include <memory>

namespace {

// Does nothing without a history canvas or a data set, so callers may pass on the null of a series
// that has no data.
void QueueDataSetOnTheMotor(TQyvDataSet *DataSet)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas(); history && DataSet)
        history->VeltrascanDataMotor1->AddDataSetToWorkList(DataSet);
}

// Takes the data set through the common series type, so it also reaches series that are no TSerie,
// which NormalizePlot skips.
void QueueEveryDataSetOfPlot(TQyvObjectPlot &Plot)
{
    const TSerieList &series = Plot.GetSeries();
    for (int32_t i = 0; i < series.SerieCount(); ++i)
        QueueDataSetOnTheMotor(series.Get(i)->GetDataSet());
}

} // namespace

void QueueAllSeriesAfterPointChange(TfrmMain &Main, TQyvObjectPlot &Plot)
{
    QueueEveryDataSetOfPlot(Plot);
    Main.DataRoad().DoDelayedUpdateSeries(false, true);
}

void NormalizePlot(TfrmMain &Main, TQyvObjectPlot &Plot)
{
    const bool marked = Plot.GetPlotAreaHasBeenMarked();
    const TSerieList &series = Plot.GetSeries();
    for (int32_t i = 0; i < series.SerieCount(); ++i) {
        auto *serie = dynamic_cast<TSerie *>(series.Get(i));
        if (!serie || !serie->GetDataSet())
            continue;
        TQyvDataSet &dataSet = *serie->GetDataSet();
        // Without points there is no mean to take, so the value is fixed and nothing is queued. A
        // filled data set in a plot without a marked interval keeps its reference value.
        if (dataSet.Count() == 0) {
            dataSet.SetIndex100(100);
        } else if (marked) {
            // An interval without points of this series keeps its reference value.
            if (dataSet.SetIndex100FromSpan(serie->ConvertUsedXValueToBaseXValue(Plot.GetFirstMarkedTime()),
                                            serie->ConvertUsedXValueToBaseXValue(Plot.GetLastMarkedTime())))
                QueueDataSetOnTheMotor(&dataSet);
        }
    }
    Plot.RecalcAllMaxAndMinsForTheAxes();
    Plot.Invalidate();
    Main.DataRoad().DoDelayedUpdateSeries(false, true);
    Plot.SetPlotIndex100State(pisIndexed);
}

void SynchronizePlot(TfrmMain &Main, TQyvObjectPlot &Plot)
{
    // Any state other than ssSynchronizing starts a round; the next call finds that state and ends
    // it.
    if (Plot.GetPlotSynchronizeState() == ssSynchronizing) {
        Plot.SetPlotSynchronizeState(ssSynchronized);
        Plot.SetShowXAxisHintWindow(false);
        Plot.ClearActivePlotObjects();
        QueueAllSeriesAfterPointChange(Main, Plot);
        return;
    }
    Plot.SetPlotSynchronizeState(ssSynchronizing);
    Plot.SetShowXAxisHintWindow(true);
}

void SelectPlotInterval(TQyvObjectPlot &Plot, QWidget *DialogParent)
{
    const TAxis *x = Plot.GetXAxis().Count() > 0 ? Plot.GetXAxis().Get(0) : nullptr;
    if (!x)
        return;
    TSelectIntervalValues values;
    values.XAxisFormat = Plot.GetXAxisFormat();
    values.TimeUnit = x->GetIncreasingTimeScaleUnit();
    if (Plot.GetPlotAreaHasBeenMarked()) {
        values.Start = Plot.GetFirstMarkedTime();
        values.Stop = Plot.GetLastMarkedTime();
    } else {
        values.Start = x->GetStartValue();
        // The axis holds a start and a length, the dialog two ends: start 20 with interval 10
        // gives 20 to 30.
        values.Stop = x->GetStartValue() + x->GetInterval();
    }
    if (ExecuteSelectInterval(values, DialogParent) == QDialog::Accepted)
        Plot.SelectInterval(values.Start, values.Stop);
}

void TogglePane(QSplitter &Splitter, QWidget &Pane, int ClientHeight)
{
    const int index = Splitter.indexOf(&Pane);
    if (index < 0)
        return;
    QList<int> sizes = Splitter.sizes();
    // With ClientHeight 800 and sizes 799 and 1, the second pane wants 200 and its neighbour drops
    // to 799 + 1 - 200 = 600. Closing gives 600 + 200 - 1 = 799 back.
    const int wanted = Pane.height() < 2 ? ClientHeight / 4 : 1;
    // The neighbour gives up or takes what the pane changes.
    if (sizes.size() > 1) {
        const int neighbour = index == 0 ? 1 : index - 1;
        // The first pane trades with the one after it, the others with the one before. A neighbour
        // too small to pay stops at 0 instead of going negative.
        sizes[neighbour] = std::max(0, sizes[neighbour] + sizes[index] - wanted);
    }
    sizes[index] = wanted;
    Splitter.setSizes(sizes);
}

void AddRegressionLines(TQyvObjectPlot &Plot)
{
    const TSerieList &series = Plot.GetSeries();
    for (int32_t i = 0; i < series.SerieCount(); ++i) {
        auto *serie = dynamic_cast<TSerie *>(series.Get(i));
        if (!serie)
            continue;
        auto line = std::make_unique<THelpLine>(serie);
        line->start = serie->ConvertUsedXValueToBaseXValue(Plot.GetFirstMarkedTime());
        line->stop = serie->ConvertUsedXValueToBaseXValue(Plot.GetLastMarkedTime());
        // With fewer than two points inside, the line stays unfitted and draws nothing.
        line->Update();
        // The move hands the line to the series, so its ends and its fit must be done before this.
        serie->AddHelpLine(std::move(line));
    }
    Plot.Invalidate();
}

double XAxisCentre(const TQyvObjectPlot &Plot)
{
    if (Plot.GetXAxis().Count() == 0)
        return 0;
    const TAxis &x = *Plot.GetXAxis().Get(0);
    return x.GetStartValue() + x.GetInterval() / 2;
}
