// Series calculations over the plot's series, each into a new plot window, and the plug-in
// entries of the Calculate menu.

#include "care/adverse_events/adverse_event_series.h"
#include "core/axis/axis.h"
#include "core/series/histogram_serie.h"
#include "core/series/serie.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_function.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/math_plugin_menus.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QCoreApplication>
#include <QMenu>
#include <algorithm>

namespace {

// Collects how the plot shows its series, for the calculation to work on the same basis. An
// indexed plot over a date axis gives dsciIndex together with dsci1900DateTimeXScale. Only the
// first X axis counts, and without one no scale member is included.
TQyvDataSetCalculationBase CalculationBaseOf(const TQyvObjectPlot &Plot)
{
    TQyvDataSetCalculationBase base;
    if (Plot.GetPlotIndex100State() == pisIndexed)
        base.Include(dsciIndex);
    if (Plot.GetPlotSynchronizeState() != ssNormal)
        base.Include(dsciSynchronized);
    if (const TAxis *xAxis = Plot.GetXAxis().Get(0)) {
        switch (xAxis->GetAxisFormat()) {
        case sac1900DateTime:
            base.Include(dsci1900DateTimeXScale);
            break;
        case sacValue:
            base.Include(dsciValueXScale);
            break;
        case sacOrdinal:
            base.Include(dsciOrdinalXScale);
            break;
        case sacElapsedTime:
            base.Include(dsciRelativeDateTimeXScale);
            break;
        }
    }
    return base;
}

// A copy for the history window: of the series' class, on its data set, not recalculated.
void AddResultCopyToHistory(const TSerieObject &Series)
{
    // Without a history window nothing is copied. The clone is a series object of its own, so the
    // history does not depend on the one in the result plot.
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->AddSerie(Series.Clone(Series.GetDataSet(), true), 1, false);
}

// The operations whose dialog the user may cancel.
bool CalculationAsksFirst(TCalcType Type) { return Type == ctAdverseEvent || Type == ctAdverseEventSummary; }

// Never only that it failed: the reason follows.
void ShowCalculationFailure(const QString &Reason)
{
    UIServices().ShowMessage(QCoreApplication::translate("TPlotMDIChild", "Could not calculate: %1").arg(Reason),
                             mtError);
}

// Why a calculation gave no point: inputs that must overlap and did not, or inputs without points.
QString NoResultText(const TSerieMath &Math, const TQyvObjectPlot &Plot)
{
    // Without the least common interval the inputs need not overlap, so missing points are the
    // only explanation left to give.
    if (!Math.GetLeastCommonInterval())
        return TPlotMDIChild::tr("The calculation gave no values: the series hold no points to calculate from.");
    const TAxis *xAxis = Plot.GetXAxis().Get(0);
    // A plot without an X axis is worded as a time plot.
    const bool times = !xAxis || xAxis->GetAxisFormat() == sac1900DateTime || xAxis->GetAxisFormat() == sacElapsedTime;
    return times ? TPlotMDIChild::tr("The series have no time in common, so there is nothing to calculate.")
                 : TPlotMDIChild::tr("The series have no X value in common, so there is nothing to calculate.");
}

// The dependency of the i-th histogram of dependent histograms.
THistogramDependency DependencyOfResult(size_t Index)
{
    // Results come as one independent histogram followed by pairs: index 0 is independent, 1 and 3
    // are minor, 2 and 4 are major. The order in which the calculation delivers its results
    // therefore carries meaning.
    if (Index == 0)
        return hdIndependent;
    return Index % 2 == 1 ? hdDependentMinor : hdDependentMajor;
}

} // namespace

// The cast also accepts classes derived from T, so TSerieObject counts the whole list while TSerie
// leaves out series of unrelated classes.
template <typename T>
int32_t TPlotMDIChild::CalculateNoOfSeries() const
{
    const std::vector<TSerieObject *> series = Plot->GetSeries().Items();
    return static_cast<int32_t>(
        std::count_if(series.begin(), series.end(), [](const TSerieObject *s) { return dynamic_cast<const T *>(s); }));
}
// The template's body is in this source file, so other files can link only to the instantiations
// listed here. Counting a further class from elsewhere needs another line.
template int32_t TPlotMDIChild::CalculateNoOfSeries<TSerie>() const;
template int32_t TPlotMDIChild::CalculateNoOfSeries<TSerieObject>() const;
template int32_t TPlotMDIChild::CalculateNoOfSeries<TAdverseEventSeries>() const;

// Runs the calculation already chosen on the shared math object over all series of this plot and
// shows the results in a new window. The type must be set beforehand, as RunPlotCalculation()
// does. The checks for failure, cancelling and empty results come before the window is created, so
// those cases leave no window behind.
void TPlotMDIChild::Calculate()
{
    TSerieMath &math = FMain.DataRoad().SerieMath1();
    TUndoObjectsList &undo = FMain.DataRoad().UndoList();
    undo.SetInTransaction(true);
    // Ends the undo transaction on every way out, early returns and exceptions included. The
    // results are emptied only here, because the code below still builds series from them.
    struct TTransactionEnd
    {
        TUndoObjectsList &List;
        TSerieMath &Math;
        ~TTransactionEnd()
        {
            Math.EmptyResulTQyvDataSets();
            List.SetInTransaction(false);
        }
    } end{undo, math};
    for (TSerieObject *series : Plot->GetSeries().Items())
        math.AddSeries(*series);
    math.SetDataSetCalculationBase(CalculationBaseOf(*Plot));
    bool done = false;
    try {
        // An exception is turned into a message here, so it does not leave the menu handler; the
        // guard above still cleans up.
        done = math.DoCalc();
    } catch (const std::exception &failure) {
        ShowCalculationFailure(QString::fromUtf8(failure.what()));
        return;
    }
    const std::vector<TQyvDataSet *> results = math.GetResulTQyvDataSets();
    // A calculation that asks first and was cancelled ends without a word.
    if (done && results.empty() && CalculationAsksFirst(math.GetCalcType()))
        return;
    // Has to stand before the test for points: std::all_of is true for an empty list, which would
    // then be reported as series without points.
    if (!done || results.empty()) {
        ShowCalculationFailure(tr("the calculation gave no result for these series (their units may not convert "
                                  "into each other)"));
        return;
    }
    // Results without a point would make a plot of nothing, dated today: say why instead.
    if (std::all_of(results.begin(), results.end(), [](const TQyvDataSet *r) { return r->Count() == 0; })) {
        UIServices().ShowMessage(NoResultText(math, *Plot), mtWarning);
        return;
    }
    TPlotMDIChild *window = FMain.CreateMDIChild();
    // Calculated series exist nowhere else until the plot is saved.
    window->MarkUnsavedWork();
    const bool dependent = math.GetCalcType() == ctDependentHistogram;
    for (size_t i = 0; i < results.size(); ++i) {
        std::unique_ptr<TSerieObject> result;
        if (dependent) {
            auto histogram = std::make_unique<THistogramSerie>(results[i]);
            // The role follows from the position in the results, so dependent histograms are built
            // here, where the index is known, and not by CreateSeriesObject().
            histogram->HistogramDependency = DependencyOfResult(i);
            result = std::move(histogram);
        } else {
            result = CreateSeriesObject(math.GetCalcType(), results[i]);
        }
        // A result for which no series can be made is skipped and the others are still shown. Only
        // when none is left does the window close again below.
        if (!result)
            continue;
        // The window's plot takes over the series. The pointer it returns is used for the history
        // copy, as result is empty after the move.
        const TSerieObject *shown = window->Plot->AttachNewSerieToNewYAxis(std::move(result));
        AddResultCopyToHistory(*shown);
    }
    // No result made a series: no empty window stays.
    if (window->Plot->GetSeries().SerieCount() == 0) {
        window->close();
        ShowCalculationFailure(tr("no series can show the result"));
        return;
    }
}

// History and plot each get their own TSerie over the same data set, since each takes ownership of
// the object it is given. The axis limits are recalculated last, when the new series is attached.
void TPlotMDIChild::AppendDataSet(TQyvDataSet *DataSetToAddToPlot)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->AddSerie(std::make_unique<TSerie>(DataSetToAddToPlot), 0, false);
    Plot->AttachNewSerieToNewYAxis(std::make_unique<TSerie>(DataSetToAddToPlot));
    Plot->RecalcAllMaxAndMinsForTheAxes();
}

namespace {

// A calculation together with the number of series below which its menu entry does nothing.
struct TPlotCalculation
{
    TCalcType Type;
    int32_t MinimumSeries;
};

// Each entry sets the calculation and runs it when the plot has the series it needs.
void RunPlotCalculation(TPlotMDIChild &Child, TDataRoadPart &Road, TPlotCalculation Calculation, int32_t Series)
{
    if (Series < Calculation.MinimumSeries)
        return;
    // Calculate() takes no type, so the choice must be made before it is called.
    Road.ChooseCalculation(Calculation.Type);
    Child.Calculate();
}

} // namespace

// A minimum of 0 against a count of 0 passes the check, so these entries always run, and
// Calculate() reports when there is no result.
void TPlotMDIChild::mmPlotAddClick() { RunPlotCalculation(*this, FMain.DataRoad(), {ctPlus, 0}, 0); }
void TPlotMDIChild::mmPlotSubstractClick() { RunPlotCalculation(*this, FMain.DataRoad(), {ctMinus, 0}, 0); }
void TPlotMDIChild::mmPlotMultiplyClick() { RunPlotCalculation(*this, FMain.DataRoad(), {ctMultiply, 0}, 0); }
void TPlotMDIChild::mmPlotDivideClick()
{
    // Counts TSerie objects only, unlike the mean and histogram entries, which accept any series
    // class. One TSerie beside a series of an unrelated class is not enough.
    RunPlotCalculation(*this, FMain.DataRoad(), {ctDivide, 2}, CalculateNoOfSeries<TSerie>());
}
void TPlotMDIChild::mmPlotMeanClick()
{
    RunPlotCalculation(*this, FMain.DataRoad(), {ctMean, 2}, CalculateNoOfSeries<TSerieObject>());
}
void TPlotMDIChild::mmPlotMeanStdDevClick()
{
    RunPlotCalculation(*this, FMain.DataRoad(), {ctMeanStdDev, 2}, CalculateNoOfSeries<TSerieObject>());
}
void TPlotMDIChild::mmPlotMeanSEMClick()
{
    RunPlotCalculation(*this, FMain.DataRoad(), {ctMeanSEM, 2}, CalculateNoOfSeries<TSerieObject>());
}
void TPlotMDIChild::mmPlotHistogramClick()
{
    RunPlotCalculation(*this, FMain.DataRoad(), {ctHistogram, 1}, CalculateNoOfSeries<TSerieObject>());
}
void TPlotMDIChild::mmPlotDependentHistogramsClick()
{
    const int32_t series = CalculateNoOfSeries<TSerieObject>();
    // Tested here as well as in RunPlotCalculation(), because the first series is read before that
    // call.
    if (series < 2)
        return;
    // The splitter lies halfway between the first series' largest and smallest Y.
    const TQyvDataSet &first = *Plot->GetSeries().Get(0)->GetDataSet();
    // A largest Y of 180 and a smallest of 40 put the splitter at 110. It must be set before the
    // run, which starts the calculation at once.
    FMain.DataRoad().SetHistogramDependencySplitter((first.GetMaxY_InDataSource() + first.GetMinY_InDataSource()) / 2);
    RunPlotCalculation(*this, FMain.DataRoad(), {ctDependentHistogram, 2}, series);
}
void TPlotMDIChild::mmPlotRegressionClick() { RunPlotCalculation(*this, FMain.DataRoad(), {ctYvsY, 0}, 0); }
void TPlotMDIChild::mmPlotMergeClick() { RunPlotCalculation(*this, FMain.DataRoad(), {ctMerge, 0}, 0); }

void TPlotMDIChild::FillMenuWithMathPlugins()
{
    if (!Calculate1)
        return;
    // The menu entries are built from the functions the shared math object knows, and a click is
    // passed on to the main form.
    PutMathPluginMenus(*Calculate1, FMain.DataRoad().SerieMath1(),
                       [this](const TPluginFunctionMenuItem &Item) { FMain.MathFunctionClick(Item); });
}
