// What a press finds under the mouse, and the selection rules a press applies to it.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "core/series/sync_displayed_arrow.h"
#include "plot/annotations/annotation_object.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/control/serie_caption.h"

namespace {

// The side of the square of the entire-plot symbol in the bottom-left corner.
constexpr int32_t EntirePlotSymbolSize = 20;

// Drops the hit zone, since selecting needs only a yes or no; AnnotationsFollowMouse asks for the
// zone itself.
bool HitsAnnotation(TAnnotationObject &Annotation, TPoint P)
{
    THitPosition position = hpNoHit;
    return Annotation.HitTest(P, position) != nullptr;
}

} // namespace

// Returns the hit object together with its series, or a pair of nulls. While the plot is
// synchronizing, a hit on a point also moves the synchronization arrows, so this is more than a
// query.
TActiveItem TQyvObjectPlot::SeriesHitTest(TPoint P)
{
    const std::vector<TSerieObject *> series = FSeries.Items();
    // Searched from the end of the list, so where two series overlap the later one is hit.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        TSerieObject *serie = *it;
        THitPosition position = hpNoHit;
        TObject *hit = serie->HitTest(P, position);
        if (!hit)
            continue;
        auto *point = dynamic_cast<TXYPoint *>(hit);
        if (point && FPlotSynchronizeState == ssSynchronizing && serie->GetSyncDisplayedArrow()) {
            // With several series selected, they all take the time of the point.
            const double time = serie->GetUsedBaseXValue(*point);
            if (FActiveSeriesList.size() >= 2) {
                for (TSerieObject *selected : FActiveSeriesList)
                    if (TSyncDisplayedArrow *arrow = selected->GetSyncDisplayedArrow())
                        arrow->DisplayedSyncronizationTime = time;
            } else {
                serie->GetSyncDisplayedArrow()->DisplayedSyncronizationTime = time;
            }
            Invalidate();
        }
        return TActiveItem(hit, serie);
    }
    return TActiveItem(nullptr, nullptr);
}

// Asks the layers in turn: the marked rectangle, the annotations in front, the series, the Y axes,
// the X axes, the captions and the corner symbol. It also changes state on the way: annotations
// are selected or deselected, and in event entry a press outside the plot area empties the list of
// active series.
TActiveItem TQyvObjectPlot::PlotHitTest(TPoint P)
{
    const bool inPlotArea = PlotRectangle().Contains(P);
    if (FMarchingAntsRect && inPlotArea)
        return TActiveItem(FMarchingAntsRect.get(), nullptr);

    TAnnotationObjectsList &annotations = *FAnnotationObjectsList;
    const TAnnotationPlot *plotAnnotation = annotations.PlotAnnotation();
    // Without a plot annotation the index is -1 and the loop below takes every annotation as lying
    // in front. With five annotations and the plot at index 2, it visits 4 and 3.
    const int32_t plotIndex = plotAnnotation ? annotations.IndexOf(plotAnnotation) : -1;

    // In front of the plot, from the top down: the first hit is selected, those below it not.
    TActiveItem result(nullptr, nullptr);
    // The loop runs on after a hit, because the remaining annotations in front still have to be
    // deselected.
    for (int32_t i = annotations.Count() - 1; i > plotIndex; --i) {
        TAnnotationObject *annotation = annotations.Get(i);
        if (!result.ActiveObject && AllowEditAnnotations && HitsAnnotation(*annotation, P)) {
            annotation->SetSelected(true);
            result = TActiveItem(annotation, nullptr);
        } else {
            annotation->SetSelected(false);
        }
    }
    // An annotation in front covers whatever lies behind it, the annotations behind the plot
    // included.
    if (result.ActiveObject)
        return result;

    if (inPlotArea && (EnableFindObjectOnPlotArea || GetUsingEvents()))
        result = SeriesHitTest(P);
    else if (!inPlotArea && GetUsingEvents())
        FActiveSeriesList.clear();

    // An axis may answer with an object other than itself. If that is a series, it is entered as
    // the active series too; otherwise the cast leaves null there.
    const auto axisHit = [&result, P](TAxisList &Axes) {
        for (TAxis *axis : Axes.Items()) {
            THitPosition position = hpNoHit;
            if (TObject *hit = axis->HitTest(P, position)) {
                result = TActiveItem(hit, dynamic_cast<TSerieObject *>(hit));
                return true;
            }
        }
        return false;
    };
    // The Y axes are asked first, so they win where they overlap an X axis.
    if (!result.ActiveObject && !axisHit(FYAxis))
        axisHit(FXAxis);

    if (!result.ActiveObject && FSerieCaption->GetBoundsRect().Contains(P)) {
        for (TSerieObject *serie : FSeries.Items()) {
            if (serie->CaptionRect.Contains(P)) {
                // The strip is one object shared by the series, so the pair needs the series to
                // tell which caption was hit.
                result = TActiveItem(FSerieCaption.get(), serie);
                Invalidate();
                break;
            }
        }
    }

    // A square in widget coordinates: in a plot 400 high it covers 0 to 20 across and 380 to 400
    // down.
    const TRect symbol{0, height() - EntirePlotSymbolSize, EntirePlotSymbolSize, height()};
    if (!result.ActiveObject && GetShowEntirePlotSymbol() && symbol.Contains(P))
        result = TActiveItem(this, nullptr);

    // Behind the plot: the plot annotation first, then those below it from the top down.
    if (AllowEditAnnotations && plotIndex >= 0) {
        for (int32_t i = plotIndex; i >= 0; --i) {
            TAnnotationObject *annotation = annotations.Get(i);
            if (HitsAnnotation(*annotation, P)) {
                annotation->SetSelected(true);
                return TActiveItem(annotation, nullptr);
            }
        }
    }
    return result;
}

// Brings the grey drawing in line with the selection. The list of active series is rebuilt before
// GreyTheUnselected, so that the greying goes by the new selection and not by the one before the
// press.
void TQyvObjectPlot::RegreyTheSelection()
{
    for (TSerieObject *serie : FSeries.Items())
        serie->SetDrawGrayed(false);
    for (TAxis *axis : FYAxis.Items())
        axis->SetDrawGrayed(false);
    RebuildActiveSeriesList();
    GreyTheUnselected();
}

// Applies the press to the selection. Ctrl toggles and Shift on empty ground keeps what is
// selected, both only with multiple selection on; a plain press on something unselected replaces
// the selection.
void TQyvObjectPlot::SelectByPress(const TActiveItem &Hit, Qt::KeyboardModifiers Shift, bool DoubleClick)
{
    TObject *object = Hit.ActiveObject;
    TSerieObject *serie = Hit.ActiveSerie;
    if (TAnnotationObject *annotation = AnnotationOf(object); annotation && DoubleClick)
        annotation->StartEdit(this);
    // Since the captions share one object, finding it among the active objects does not say that
    // this series is selected. The branches below therefore treat a caption apart.
    const bool isCaption = object == FSerieCaption.get();
    const auto removeObject = [this](const TObject *Object) {
        std::erase_if(FActivePlotObjectsList,
                      [Object](const std::unique_ptr<TActiveItem> &item) { return item->ActiveObject == Object; });
    };
    if (!object) {
        // The series is read before the list is cleared, because clearing destroys the item that
        // holds it. It is then selected again through its caption.
        if (GetUsingEvents()) {
            // Event entry keeps a series to enter into.
            TSerieObject *kept = FActivePlotObjectsList.empty() ? nullptr : FActivePlotObjectsList.front()->ActiveSerie;
            ClearActivePlotObjects();
            if (kept)
                AddActivePlotObjects(FSerieCaption.get(), kept);
        } else if (!(Shift.testFlag(Qt::ShiftModifier) && GetMultiSelect())) {
            ClearActivePlotObjects();
        }
    } else if (Shift.testFlag(Qt::ControlModifier) && GetMultiSelect()) {
        // With a selected series the toggle takes off all its entries, whichever of its parts was
        // pressed.
        if (serie && IsActiveSeries(serie))
            RemoveActivePlotObjectsForSeries(serie);
        else if (IsActivePlotObject(object) && !isCaption)
            removeObject(object);
        else
            AddActivePlotObjects(object, serie);
    } else if (serie && IsActiveSeries(serie)) {
        // The other selected series stay, so that a drag takes them all along.
        RemoveActivePlotObjectsForSeries(serie);
        // The series is entered anew with the part now pressed, for instance a point in place of
        // its caption.
        AddActivePlotObjects(object, serie);
    } else if (!IsActivePlotObject(object) || isCaption) {
        ClearActivePlotObjects();
        AddActivePlotObjects(object, serie);
    }
    RegreyTheSelection();
    Invalidate();
}

// MouseDown calls this before it applies its own press, so the events tell of the selection as it
// stood until then.
void TQyvObjectPlot::FireDoubleClickEvents(TPoint P)
{
    // With several objects selected there is no single one to report, and this block stays silent.
    if (FActivePlotObjectsList.size() == 1) {
        const TActiveItem &item = *FActivePlotObjectsList.front();
        if (auto *serie = dynamic_cast<TSerieObject *>(item.ActiveObject)) {
            if (OnQyvSerieSelected)
                OnQyvSerieSelected(FSeries.IndexOf(serie), serie);
        } else if (auto *axis = dynamic_cast<TAxis *>(item.ActiveObject)) {
            if (OnQyvAxisSelected)
                OnQyvAxisSelected(axis);
        } else if (auto *point = dynamic_cast<TXYPoint *>(item.ActiveObject)) {
            if (OnQyvPointSelected)
                OnQyvPointSelected(point);
        }
    }
    // A copy: the owner's answer may change the selection.
    const std::vector<TSerieObject *> selected = FActiveSeriesList;
    for (size_t i = 0; i < selected.size(); ++i)
        if (selected[i]->CaptionRect.Contains(P) && OnQyvSerieSelected)
            OnQyvSerieSelected(static_cast<int32_t>(i), selected[i]);
}
