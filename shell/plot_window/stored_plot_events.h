#pragma once

#include "plot/motor/undo_objects.h"
#include "shell/main/data_road/events_file.h"

#include <QString>
#include <functional>
#include <vector>

class TQyvObjectPlot;
class TSerieObject;

// The events a plot shows of one events file, as they were before a change.
struct TStoredSeriesEvents
{
    TSerieObject *Series = nullptr;
    QString FileName;
    std::vector<TStoredEvent> Events;
};

// The event series of the plot that were read from a patient's events file, with their events.
std::vector<TStoredSeriesEvents> StoredEventsOf(const TQyvObjectPlot &Plot);
// The events of Before that its series no longer holds (each counted as often as it was there).
std::vector<TStoredEvent> StoredEventsGone(const TStoredSeriesEvents &Before);

// Removed stored events: undoing puts them back into their events file, then every plot that
// shows the file reads it again (ShowFileEverywhere). A file that cannot take them raises, and the
// events stay removed.
class TUndoRemoveStoredEvent : public TUndoRemovePoint
{
public:
    TUndoRemoveStoredEvent(QString FileName, std::function<void(const QString &)> ShowFileEverywhere)
        : FFileName(std::move(FileName)), FShowFileEverywhere(std::move(ShowFileEverywhere))
    {
    }

protected:
    void DoUndo() override;

private:
    QString FFileName;
    std::function<void(const QString &)> FShowFileEverywhere;
};
