/*
 * Finds which events a change took out of series read from an events file, and writes them back on
 * undo. StoredEventsOf takes a snapshot before the change, and StoredEventsGone later compares it
 * with what the same series still holds. The undo step turns its removed points into events again,
 * changes the file and then has the plots read it.
 */
#include "shell/plot_window/stored_plot_events.h"

#include "core/points/event_point.h"
#include "core/series/serie_object.h"
#include "platform/base/exception.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/saved_files/save_it.h"

#include <algorithm>

namespace {

// The series must have a data set; points that are not events are left out.
std::vector<TStoredEvent> EventsOfSeries(const TSerieObject &Series)
{
    std::vector<TStoredEvent> events;
    for (const auto &point : Series.GetDataSet()->GetPoints())
        if (const auto *event = dynamic_cast<const TEventPoint *>(point.get()))
            events.push_back({event->XValue, event->GetText()});
    return events;
}

bool SameStoredEvent(const TStoredEvent &A, const TStoredEvent &B) { return A.X == B.X && A.Text == B.Text; }

} // namespace

std::vector<TStoredSeriesEvents> StoredEventsOf(const TQyvObjectPlot &Plot)
{
    std::vector<TStoredSeriesEvents> stored;
    for (TSerieObject *series : Plot.GetSeries().Items()) {
        const QString file = StoredEventsFileOf(*series);
        if (!file.isEmpty())
            stored.push_back({series, file, EventsOfSeries(*series)});
    }
    return stored;
}

// Matches are used up one by one: if A, A, B were there and one A is left, the second A and B are
// gone. The series of the snapshot must still exist.
std::vector<TStoredEvent> StoredEventsGone(const TStoredSeriesEvents &Before)
{
    std::vector<TStoredEvent> left = EventsOfSeries(*Before.Series);
    std::vector<TStoredEvent> gone;
    for (const TStoredEvent &event : Before.Events) {
        const auto found =
            std::find_if(left.begin(), left.end(), [&](const TStoredEvent &E) { return SameStoredEvent(E, event); });
        if (found == left.end())
            gone.push_back(event);
        else
            left.erase(found);
    }
    return gone;
}

void TUndoRemoveStoredEvent::DoUndo()
{
    std::vector<TStoredEvent> events;
    for (const auto &point : GetRemovedPoints())
        if (const auto *event = dynamic_cast<const TEventPoint *>(point.get()))
            events.push_back({event->XValue, event->GetText()});
    TSaveIt saveIt;
    const TEventsFileOutcome outcome = ChangeEventsInEventsFile(saveIt, FFileName, {}, events);
    if (outcome != TEventsFileOutcome::Changed)
        throw Exception(StoredEventsFailureText(outcome, FFileName));
    // The series takes them from the file, not from here: a copy added as well would show twice.
    if (FShowFileEverywhere)
        FShowFileEverywhere(FFileName);
    // Passes over the DoUndo of TUndoRemovePoint. It is not reached when the file could not be
    // changed.
    TSeriesUndo::DoUndo();
}
