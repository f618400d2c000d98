// Every point edit of the plot and of the data table becomes a record of the undo list.

#include "core/series/serie_object.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

namespace {

std::unique_ptr<TXYPoint> CopyOfEditedPoint(const TXYPoint &Point)
{
    std::unique_ptr<TXYPoint> copy = Point.Create(0, 0);
    copy->Assign(Point);
    return copy;
}

// The current group's "Remove Points" record of Series, made and added when there is none.
TUndoRemovePoint &RemovalRecordOf(TUndoObjectsList &Undo, TSerieObject *Series, const QString &Caption)
{
    for (int32_t i = Undo.Count() - 1; i >= 0; --i) {
        TUndoObject *record = Undo.Get(i);
        if (record->GroupIndex != Undo.GetCurrentGroupNumber())
            break;
        auto *removal = dynamic_cast<TUndoRemovePoint *>(record);
        if (removal && removal->GetSeries() == Series)
            return *removal;
    }
    auto made = std::make_unique<TUndoRemovePoint>();
    made->Caption = Caption;
    made->SetSeries(Series);
    TUndoRemovePoint &removal = *made;
    Undo.Add(std::move(made), false);
    return removal;
}

} // namespace

void TPlotMDIChild::PlotPointEdited(TObject *, const TSerieObject *Series, const TXYPoint *PointBefore,
                                    const TXYPoint *PointAfter, TPointEditAction Action, bool MoreToCome)
{
    MarkUnsavedWork();
    TUndoObjectsList &undo = FMain.DataRoad().UndoList();
    // The records of one edit, or of one batch, form a group of their own: opened before the
    // first and closed after the last, unless a table deletion groups them itself.
    if (!InhibitIncreaseUndoGrupoNumber && !undo.GroupOfEventsActive)
        undo.StartOwnGroup();
    auto *series = const_cast<TSerieObject *>(Series);
    switch (Action) {
    case peaEditing:
        if (series && PointBefore && PointAfter) {
            auto record = std::make_unique<TUndoEditPoint>();
            record->Caption = tr("Edit Point");
            record->SetSeries(series);
            record->AddEditedPoint(CopyOfEditedPoint(*PointAfter));
            record->AddCopyOfOldPoint(CopyOfEditedPoint(*PointBefore));
            undo.Add(std::move(record), false);
        }
        break;
    case peaAdding:
        if (series && PointAfter) {
            auto record = std::make_unique<TUndoAddPoint>();
            record->Caption = tr("Add Point");
            record->SetSeries(series);
            record->AddAddedPoint(CopyOfEditedPoint(*PointAfter));
            undo.Add(std::move(record), false);
        }
        break;
    case peaRemoving:
        // A table deletion keeps one record per series too, whatever the rows' batches.
        if (MoreToCome || undo.GroupOfEventsActive || InhibitIncreaseUndoGrupoNumber) {
            undo.GroupOfEventsActive = MoreToCome;
            if (series && PointBefore)
                RemovalRecordOf(undo, series, tr("Remove Points")).AddRemovedPoint(CopyOfEditedPoint(*PointBefore));
        } else if (series && PointBefore) {
            auto record = std::make_unique<TUndoRemovePoint>();
            record->Caption = tr("Remove Points");
            record->SetSeries(series);
            record->AddRemovedPoint(CopyOfEditedPoint(*PointBefore));
            undo.Add(std::move(record), false);
        }
        break;
    }
    if (!MoreToCome && !InhibitIncreaseUndoGrupoNumber)
        undo.StartOwnGroup();
}
