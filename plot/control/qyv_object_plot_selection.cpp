/*
 * Keeps the plot's selection as a list of items, each pairing a selected object with the series it
 * belongs to. The list of active series is derived from those items and is rebuilt after they
 * change. Selecting also greys the series or Y axes that do not go with the selection, and
 * clearing takes the grey off again. The items only point at their objects, so a departing object
 * has to be reported here and is matched by address. A snapshot holds the same pointers for a
 * later restore, which drops whatever has left the plot.
 */
#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "plot/annotations/annotation_object.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/serie_caption.h"

#include <algorithm>

namespace {

// False for null as well, since the cast then gives null.
bool IsVerticalAxis(const TObject *Object)
{
    const auto *axis = dynamic_cast<const TAxis *>(Object);
    return axis && !axis->GetHorizontal();
}

} // namespace

void TQyvObjectPlot::AddActivePlotObjects(TObject *AObject, TSerieObject *BelongsToSeries)
{
    // The caption strip is selected once for every series it is pressed on.
    const bool selectedAlready =
        std::any_of(FActivePlotObjectsList.begin(), FActivePlotObjectsList.end(),
                    [AObject, BelongsToSeries](const std::unique_ptr<TActiveItem> &item) {
                        // Both halves must match: the same object selected for another series
                        // becomes an item of its own.
                        return item->ActiveObject == AObject && item->ActiveSerie == BelongsToSeries;
                    });
    if (!AObject || selectedAlready)
        return;
    FActivePlotObjectsList.push_back(std::make_unique<TActiveItem>(AObject, BelongsToSeries));
    RebuildActiveSeriesList();
    GreyTheUnselected();
}

// A selected Y axis goes first: series not attached to a selected Y axis are greyed, and the
// method ends there. Otherwise a selected plain series or point greys the Y axes other than its
// own. With neither in the selection the greying stays as it is.
void TQyvObjectPlot::GreyTheUnselected()
{
    const auto anyItem = [this](auto Predicate) {
        return std::any_of(FActivePlotObjectsList.begin(), FActivePlotObjectsList.end(),
                           [&Predicate](const std::unique_ptr<TActiveItem> &item) { return Predicate(*item); });
    };
    if (anyItem([](const TActiveItem &Item) { return IsVerticalAxis(Item.ActiveObject); })) {
        for (TSerieObject *serie : FSeries.Items())
            serie->SetDrawGrayed(true);
        // A second pass after greying everything, so that with several Y axes selected the series
        // of each of them end up ungreyed.
        for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList) {
            if (!IsVerticalAxis(item->ActiveObject))
                continue;
            // The cast holds because IsVerticalAxis has just found a TAxis here.
            const auto *axis = static_cast<const TAxis *>(item->ActiveObject);
            for (int32_t i = 0; i < axis->AttachedSeriesCount(); ++i)
                axis->GetAttachedSeries(i)->SetDrawGrayed(false);
        }
        return;
    }
    const auto seriesOrPoint = [](const TActiveItem &Item) {
        return dynamic_cast<const TSerie *>(Item.ActiveObject) || dynamic_cast<const TXYPoint *>(Item.ActiveObject);
    };
    if (!anyItem(seriesOrPoint))
        return;
    for (TAxis *axis : FYAxis.Items())
        axis->SetDrawGrayed(true);
    for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList) {
        // A point does not know its series in this code, so the series comes from the item; a
        // selected series stands for itself.
        const TSerieObject *serie = nullptr;
        if (auto *selected = dynamic_cast<const TSerie *>(item->ActiveObject))
            serie = selected;
        else if (dynamic_cast<const TXYPoint *>(item->ActiveObject))
            serie = item->ActiveSerie;
        if (serie && serie->GetUseYAxis())
            serie->GetUseYAxis()->SetDrawGrayed(false);
    }
}

TAnnotationObject *TQyvObjectPlot::AnnotationOf(const TObject *Object) const
{
    // Found by address: an item may outlive the point it names (a cleared data set tells the
    // plot afterwards), so item objects are never looked into here.
    for (int32_t i = 0; i < FAnnotationObjectsList->Count(); ++i) {
        TAnnotationObject *annotation = FAnnotationObjectsList->Get(i);
        if (static_cast<const TObject *>(annotation) == Object)
            return annotation;
    }
    return nullptr;
}

void TQyvObjectPlot::ClearActivePlotObjects()
{
    // The annotations are told before the list is emptied, because the list is what says which
    // ones to deselect.
    for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList)
        if (TAnnotationObject *annotation = AnnotationOf(item->ActiveObject))
            annotation->SetSelected(false);
    FActivePlotObjectsList.clear();
    FActiveSeriesList.clear();
    for (TSerieObject *serie : FSeries.Items())
        serie->SetDrawGrayed(false);
    for (TAxis *axis : FYAxis.Items())
        axis->SetDrawGrayed(false);
}

bool TQyvObjectPlot::IsActivePlotObject(const TObject *AObject) const
{
    return std::any_of(FActivePlotObjectsList.begin(), FActivePlotObjectsList.end(),
                       [AObject](const std::unique_ptr<TActiveItem> &item) { return item->ActiveObject == AObject; });
}

bool TQyvObjectPlot::IsActiveSeries(const TSerieObject *ASerie) const
{
    return ASerie && std::find(FActiveSeriesList.begin(), FActiveSeriesList.end(), ASerie) != FActiveSeriesList.end();
}

void TQyvObjectPlot::RemoveActivePlotObjectsForSeries(const TSerieObject *ASeries)
{
    std::erase_if(FActivePlotObjectsList,
                  [ASeries](const std::unique_ptr<TActiveItem> &item) { return item->ActiveSerie == ASeries; });
    RebuildActiveSeriesList();
}

void TQyvObjectPlot::RemoveObjectNotification(const TObject *ObjectThatIsBeeingRemoved)
{
    // The object may be the selected thing itself or the series an item belongs to; both kinds of
    // item go, since either would be left with a dangling pointer.
    std::erase_if(FActivePlotObjectsList, [ObjectThatIsBeeingRemoved](const std::unique_ptr<TActiveItem> &item) {
        return item->ActiveObject == ObjectThatIsBeeingRemoved || item->ActiveSerie == ObjectThatIsBeeingRemoved;
    });
    RebuildActiveSeriesList();
}

void TQyvObjectPlot::RebuildActiveSeriesList()
{
    FActiveSeriesList.clear();
    // Each series enters once, in the order of its first item: items for series A, B, A give A, B.
    // Items without a series add nothing.
    for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList)
        if (item->ActiveSerie && !IsActiveSeries(item->ActiveSerie))
            FActiveSeriesList.push_back(item->ActiveSerie);
}

void TQyvObjectPlot::Delete()
{
    // Only annotations are deleted; other selected objects stay selected. The loop runs backwards
    // so that erasing an item does not shift those still to be visited.
    for (size_t i = FActivePlotObjectsList.size(); i-- > 0;) {
        TAnnotationObject *annotation = AnnotationOf(FActivePlotObjectsList[i]->ActiveObject);
        if (!annotation)
            continue;
        // The item goes before its annotation, so the selection does not point at a removed object
        // in between.
        FActivePlotObjectsList.erase(FActivePlotObjectsList.begin() + static_cast<std::ptrdiff_t>(i));
        FAnnotationObjectsList->RemoveAnnotationObject(annotation);
    }
    RebuildActiveSeriesList();
    Invalidate();
}

void TQyvObjectPlot::DeSelect()
{
    if (!FPlotAreaHasBeenMarked)
        return;
    DrawMarkedTimeBand(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
    SetPlotAreaHasBeenMarked(false);
}

TQyvObjectPlot::TSelectionSnapshot TQyvObjectPlot::TakeSelectionSnapshot() const
{
    TSelectionSnapshot snapshot;
    // The axis and point casts are made now, while the objects are known to exist. StillOnThePlot
    // could not cast an object that has gone since, and uses these typed pointers just for
    // comparing.
    for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList)
        snapshot.Items.push_back({item->ActiveObject, item->ActiveSerie,
                                  dynamic_cast<const TAxis *>(item->ActiveObject),
                                  dynamic_cast<const TXYPoint *>(item->ActiveObject)});
    for (int32_t i = 0; i < FAnnotationObjectsList->Count(); ++i)
        if (FAnnotationObjectsList->Get(i)->GetSelected())
            snapshot.SelectedAnnotations.push_back(FAnnotationObjectsList->Get(i));
    return snapshot;
}

bool TQyvObjectPlot::StillOnThePlot(const TSelectionSnapshot::TItem &Item) const
{
    // Only addresses are compared: an object gone since the snapshot is never looked into.
    if (Item.Serie && !FSeries.Contains(Item.Serie))
        return false;
    if (Item.Axis)
        return FXAxis.IndexOf(Item.Axis) >= 0 || FYAxis.IndexOf(Item.Axis) >= 0;
    // The series was found on the plot above, so its data set can be asked. A point without a
    // series cannot be looked up and counts as gone.
    if (Item.Point)
        return Item.Serie && Item.Serie->GetDataSet()->IndexOf(Item.Point) >= 0;
    const TObject *object = Item.Object;
    return object == this || object == FSerieCaption.get() || object == FMarchingAntsRect.get() ||
           object == Item.Serie || AnnotationOf(object);
}

void TQyvObjectPlot::RestoreSelection(const TSelectionSnapshot &Snapshot)
{
    // Clearing first removes the old items and the old greying, so nothing of the present
    // selection mixes with the restored one.
    ClearActivePlotObjects();
    for (int32_t i = 0; i < FAnnotationObjectsList->Count(); ++i) {
        TAnnotationObject *annotation = FAnnotationObjectsList->Get(i);
        // The flag is set on every annotation, true or false, by walking those on the plot now;
        // the snapshot's pointers are compared and not followed.
        annotation->SetSelected(std::find(Snapshot.SelectedAnnotations.begin(), Snapshot.SelectedAnnotations.end(),
                                          annotation) != Snapshot.SelectedAnnotations.end());
    }
    for (const TSelectionSnapshot::TItem &item : Snapshot.Items)
        if (StillOnThePlot(item))
            FActivePlotObjectsList.push_back(std::make_unique<TActiveItem>(item.Object, item.Serie));
    RegreyTheSelection();
    Invalidate();
}
