/*
 * Turns a graph part of a template page into a plot window, and a plot window back into a graph
 * part. ShowGraphPart puts the axes in place first, then the series that refer to them by number,
 * and last the caption, bounds and plot states. GraphPartOf reads the same settings back. Series
 * are stored as positions in the motor's list, so a part makes sense only with a motor that keeps
 * that order. Axes are copied in both directions, so page and window share none.
 */
#include "shell/main/template_pages/template_page_windows.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/series_motor.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/templates/page_recipe.h"

#include <QSplitter>
#include <algorithm>

// The canvas is set again after Assign, so that the copy ends on the given one whatever Assign
// takes over. It is null for copies stored in a page, which draw nowhere.
std::unique_ptr<TAxis> PlotAxisCopy(const TAxis &Axis, TCanvas *Canvas)
{
    auto copy = std::make_unique<TAxis>(Canvas, Axis.StartPoint, Axis.StopPoint);
    copy->Assign(Axis);
    copy->SetUseCanvas(Canvas);
    return copy;
}

namespace {

// The Y axes are added in the order of the part's list, because SerieYAxisList counts in that
// order. The plot must have no Y axes beforehand, or the numbers would be shifted.
void ShowPartAxes(TQyvObjectPlot &Plot, const TGraphPart &Part)
{
    TCanvas *canvas = &Plot.GetCanvas();
    if (Part.XAxis) {
        std::unique_ptr<TAxis> xAxis = PlotAxisCopy(*Part.XAxis, canvas);
        // A time axis that follows the newest values starts afresh from them.
        if (xAxis->GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::TimeAutomaticMinLast))
            xAxis->SetStartValue(0);
        Plot.GetXAxis().Add(std::move(xAxis));
    }
    for (const std::unique_ptr<TAxis> &yAxis : Part.YAxisList)
        Plot.GetYAxis().Add(PlotAxisCopy(*yAxis, canvas));
}

void ShowPartSeries(TQyvObjectPlot &Plot, const TGraphPart &Part, const TSeriesMotor &Motor)
{
    const std::vector<std::unique_ptr<TSerieObject>> &motorSeries = Motor.GetOwnedSerieList();
    for (size_t i = 0; i < Part.TheSeriesTemplates.size(); ++i) {
        const TSeriesTemplate &seriesTemplate = *Part.TheSeriesTemplates[i];
        // A stale or edited page may name a series the motor no longer holds.
        if (seriesTemplate.SerieCanvasPosition < 0 || seriesTemplate.SerieCanvasPosition >= Motor.GetCount())
            continue;
        const TSerieObject &source = *motorSeries[static_cast<size_t>(seriesTemplate.SerieCanvasPosition)];
        // The page holds no values: the series is cloned from the motor's, with the motor's data
        // set, and then takes its colours from the template.
        std::unique_ptr<TSerieObject> series = source.Clone(source.GetDataSet(), true);
        series->SetUseCustomColor(seriesTemplate.CustomColor);
        series->SetColor(seriesTemplate.Color);
        // A list of axis numbers shorter than the series list is filled up with -1: with three
        // series and two numbers, the third gets a new Y axis.
        const int32_t yAxisNo = i < Part.SerieYAxisList.size() ? Part.SerieYAxisList[i] : -1;
        // A number that names no Y axis of the window counts as a new axis.
        TSerieObject *shown = yAxisNo >= 0 && yAxisNo < Plot.GetYAxis().Count() && Plot.GetXAxis().Count() > 0
                                  ? Plot.AttachNewSerie(std::move(series), 0, yAxisNo)
                                  : Plot.AttachNewSerieToNewYAxis(std::move(series));
        // The delay is applied with its sign reversed, so a delay of 5 shifts the curve by -5.
        shown->GetDataSet()->SetOffSetX(-source.GetDataSet()->GetAnalysisDelay());
    }
}

// Uses the numbers that ShowGraphPart reads back: 2 maximised, 1 minimised, 0 neither.
int32_t WindowStateOf(const TPlotMDIChild &Child)
{
    if (Child.isMaximized())
        return 2;
    return Child.isMinimized() ? 1 : 0;
}

} // namespace

void SetEditorAndTableHeights(TPlotMDIChild &Child, int32_t EditorHeight, int32_t TableHeight)
{
    QList<int> heights = Child.splitterEditor->sizes();
    if (heights.size() != 3)
        return;
    // The middle pane takes what the other two leave. With 600 in all, 100 for the editor and 150
    // for the table, it gets 350; if they ask for more than the total, it still gets 1.
    const int total = heights[0] + heights[1] + heights[2];
    Child.splitterEditor->setSizes({EditorHeight, std::max(1, total - EditorHeight - TableHeight), TableHeight});
    // Setting the sizes moves no splitter, so the data table's handler runs here.
    Child.DataTableVisibilityMaybeChanged();
}

void ShowGraphPart(TPlotMDIChild &Child, const TGraphPart &Part, const TSeriesMotor &Motor)
{
    TQyvObjectPlot &plot = *Child.Plot;
    ShowPartAxes(plot, Part);
    ShowPartSeries(plot, Part, Motor);

    const TPlotSettings &settings = Part.PlotSettings;
    // An empty caption means that the window names itself. The flag also tells GraphPartOf whether
    // the title is worth saving.
    Child.WindowCaptionHasBeenSet = !settings.FormCaption.isEmpty();
    if (Child.WindowCaptionHasBeenSet)
        Child.setWindowTitle(settings.FormCaption);
    else
        Child.SetNewWindowCaption();
    // The bounds saved for a maximised window are those of its maximised state, so they are not
    // applied. For a minimised one they are set before minimising, so that restoring returns to
    // them.
    if (settings.FormWindowState != 2)
        Child.setGeometry(settings.FormLeft, settings.FormTop, settings.FormWidth, settings.FormHeight);
    if (settings.FormWindowState == 2)
        Child.showMaximized();
    else if (settings.FormWindowState == 1)
        Child.showMinimized();
    // Done after the window has its size and state, as the middle pane is worked out from the
    // splitter's current heights.
    SetEditorAndTableHeights(Child, settings.GetTopMargin(), settings.GetBottomMargin());
    plot.SetPlotSynchronizeState(settings.PlotSynchronizeState);
    plot.SetPlotIndex100State(settings.PlotIndex100State == 1 ? pisIndexed : pisNormal);
    plot.SetSeparateCurves(settings.SeparateCurves);
    Child.PlotTimeIntervalChanged();
}

std::unique_ptr<TGraphPart> GraphPartOf(const TPlotMDIChild &Child, int32_t ZOrder, const TSeriesMotor &Motor)
{
    auto part = std::make_unique<TGraphPart>();
    part->ZOrder = ZOrder;
    const TQyvObjectPlot &plot = *Child.Plot;
    TPlotSettings &settings = part->PlotSettings;
    if (Child.WindowCaptionHasBeenSet)
        settings.FormCaption = Child.windowTitle();
    const QRect bounds = Child.geometry();
    settings.FormLeft = bounds.left();
    settings.FormTop = bounds.top();
    settings.FormWidth = bounds.width();
    settings.FormHeight = bounds.height();
    settings.FormWindowState = WindowStateOf(Child);
    if (const QList<int> heights = Child.splitterEditor->sizes(); heights.size() == 3) {
        settings.SetTopMargin(heights[0]);
        settings.SetBottomMargin(heights[2]);
    }
    settings.PlotSynchronizeState = plot.GetPlotSynchronizeState();
    settings.PlotIndex100State = plot.GetPlotIndex100State() == pisIndexed ? 1 : 0;
    settings.SeparateCurves = plot.GetSeparateCurves();

    // Only series of the motor can be made again: the Y axis numbers follow their templates.
    std::vector<const TSerieObject *> templated;
    for (const TSerieObject *series : plot.GetSeries().Items()) {
        // A series whose data set the motor does not hold is left out of the page.
        const int32_t position = Motor.IndexOfDataSet(series->GetDataSet());
        if (position < 0)
            continue;
        auto seriesTemplate = std::make_unique<TSeriesTemplate>();
        seriesTemplate->SerieCanvasPosition = position;
        seriesTemplate->CustomColor = series->GetUseCustomColor();
        seriesTemplate->Color = series->GetColor();
        part->TheSeriesTemplates.push_back(std::move(seriesTemplate));
        // Keeps this list in step with the templates and with templated. A -1 that no axis
        // replaces below gives the series a new Y axis when the page is shown.
        part->SerieYAxisList.push_back(-1);
        templated.push_back(series);
    }
    // Of the X axes only the first is saved; a part has room for one.
    if (plot.GetXAxis().Count() > 0)
        part->XAxis = PlotAxisCopy(*plot.GetXAxis().Get(0), nullptr);
    for (int32_t axisNo = 0; axisNo < plot.GetYAxis().Count(); ++axisNo) {
        const TAxis *yAxis = plot.GetYAxis().Get(axisNo);
        part->YAxisList.push_back(PlotAxisCopy(*yAxis, nullptr));
        // Axes are compared by address: a series drawn on the plot's second Y axis gets the number
        // 1.
        for (size_t i = 0; i < templated.size(); ++i)
            if (templated[i]->GetUseYAxis() == yAxis)
                part->SerieYAxisList[i] = axisNo;
    }
    return part;
}
