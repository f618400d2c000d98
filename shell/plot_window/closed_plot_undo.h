#pragma once

#include "core/series/serie_object.h"
#include "plot/annotations/annotation_object.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TPlotMDIChild;

// What a plot window the user closed held beside its series (which its "Delete Series" records
// keep): the axes, the annotations, the comment, the caption and the frame. The newest record
// of the close's group, it is undone first: the window comes back, and the series records then
// find their Y axes in it.
class TUndoClosePlotWindow : public TUndoObject
{
public:
    int32_t PlotUndoHandle = 0;
    std::unique_ptr<TAxis> XAxis;
    std::vector<std::unique_ptr<TAxis>> YAxes;
    std::vector<std::unique_ptr<TAnnotationObject>> Annotations;
    // The comment as the plot stores it.
    QString Comment;
    QString WindowCaption;
    bool CaptionHasBeenSet = false;
    QRect Geometry;
    bool Maximized = false;
    int32_t EditorHeight = 1;
    int32_t TableHeight = 1;
    TSeriesSynchronizeState SynchronizeState = ssNormal;
    TPlotIndex100State Index100State = pisNormal;
    bool SeparateCurves = false;
    bool HeldUnsavedWork = false;

protected:
    // Carried out by the main window.
    void DoUndo() override {}
};

// The record of Window as it closes: copies of its axes, its annotations taken over, its comment
// and frame. Before its series leave.
std::unique_ptr<TUndoClosePlotWindow> ClosedPlotWindowRecord(TPlotMDIChild &Window);

// Window, new and empty, made again from the record (its annotations handed back).
void RestoreClosedPlotWindow(TPlotMDIChild &Window, TUndoClosePlotWindow &Record);
