/*
 * Captures a plot window in an undo record as it closes, and fills a new window from such a
 * record. Axes are copied in both directions, while annotations are moved: the window loses them
 * on recording and the record loses them on restoring. The comment, caption, frame, splitter
 * heights and plot states travel as plain values.
 */
#include "shell/plot_window/closed_plot_undo.h"

#include "core/axis/axis.h"
#include "plot/annotations/annotation_object_with_plot.h"
#include "plot/annotations/annotation_objects_list.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QSplitter>

std::unique_ptr<TUndoClosePlotWindow> ClosedPlotWindowRecord(TPlotMDIChild &Window)
{
    auto record = std::make_unique<TUndoClosePlotWindow>();
    record->Caption = TPlotMDIChild::tr("Close Window");
    record->PlotUndoHandle = Window.GetPlotUndoHandle();
    TQyvObjectPlot &plot = *Window.Plot;
    // Only the first X axis is kept; without one the record's pointer stays null, which restoring
    // checks. The copies get no canvas here, and the new plot's canvas when they are restored.
    if (plot.GetXAxis().Count() > 0)
        record->XAxis = PlotAxisCopy(*plot.GetXAxis().Get(0), nullptr);
    for (int32_t i = 0; i < plot.GetYAxis().Count(); ++i)
        record->YAxes.push_back(PlotAxisCopy(*plot.GetYAxis().Get(i), nullptr));
    // The window goes: its annotations move into the record, the plot's own one too.
    TAnnotationObjectsList &annotations = plot.GetAnnotationObjectsList();
    // Each pass removes the first entry, so the list shrinks until it is empty and the order is
    // kept.
    while (annotations.Count() > 0) {
        TAnnotationObject *annotation = annotations.Get(0);
        annotation->EndEdit();
        // Until a plot takes it again, it draws nothing of one.
        if (auto *withPlot = dynamic_cast<TAnnotationObjectWithPlot *>(annotation))
            withPlot->SetPlot(nullptr);
        record->Annotations.push_back(annotations.RemoveAnnotationObject(annotation));
    }
    Window.PlotRichTextComment(record->Comment, true);
    record->CaptionHasBeenSet = Window.WindowCaptionHasBeenSet;
    record->WindowCaption = Window.windowTitle();
    record->Maximized = Window.isMaximized();
    // While a window is maximized or minimized, its current geometry is not the frame it returns
    // to, so the normal one is stored.
    record->Geometry = Window.isMaximized() || Window.isMinimized() ? Window.normalGeometry() : Window.geometry();
    // Unless the splitter has exactly three panes, the record keeps its default heights of 1 and
    // 1.
    if (const QList<int> heights = Window.splitterEditor->sizes(); heights.size() == 3) {
        record->EditorHeight = heights[0];
        record->TableHeight = heights[2];
    }
    record->SynchronizeState = plot.GetPlotSynchronizeState();
    record->Index100State = plot.GetPlotIndex100State();
    record->SeparateCurves = plot.GetSeparateCurves();
    record->HeldUnsavedWork = Window.HoldsUnsavedWork();
    return record;
}

void RestoreClosedPlotWindow(TPlotMDIChild &Window, TUndoClosePlotWindow &Record)
{
    TQyvObjectPlot &plot = *Window.Plot;
    TCanvas *canvas = &plot.GetCanvas();
    if (Record.XAxis && plot.GetXAxis().Count() == 0)
        plot.GetXAxis().Add(PlotAxisCopy(*Record.XAxis, canvas));
    // Y axes are added without a check for existing ones, so the window must come in without any.
    for (const std::unique_ptr<TAxis> &yAxis : Record.YAxes)
        plot.GetYAxis().Add(PlotAxisCopy(*yAxis, canvas));
    if (!Record.Annotations.empty()) {
        TAnnotationObjectsList &annotations = plot.GetAnnotationObjectsList();
        // Annotations the new plot already has are destroyed first, so they do not stand beside
        // the recorded ones. A record without annotations leaves them alone.
        while (annotations.Count() > 0)
            annotations.RemoveAnnotationObject(annotations.Get(0));
        for (std::unique_ptr<TAnnotationObject> &annotation : Record.Annotations)
            annotations.AddAnnotationObject(std::move(annotation));
        Record.Annotations.clear();
    }
    Window.PlotRichTextComment(Record.Comment, false);
    Window.WindowCaptionHasBeenSet = Record.CaptionHasBeenSet;
    Window.setWindowTitle(Record.WindowCaption);
    // The frame is set before maximizing, so that the window has it to return to.
    if (Record.Geometry.isValid())
        Window.setGeometry(Record.Geometry);
    if (Record.Maximized)
        Window.showMaximized();
    SetEditorAndTableHeights(Window, Record.EditorHeight, Record.TableHeight);
    plot.SetPlotSynchronizeState(Record.SynchronizeState);
    plot.SetPlotIndex100State(Record.Index100State);
    plot.SetSeparateCurves(Record.SeparateCurves);
    if (Record.HeldUnsavedWork)
        Window.MarkUnsavedWork();
}
