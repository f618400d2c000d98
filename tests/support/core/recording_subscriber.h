#pragma once

#include "core/datasets/qyv_data_set.h"

#include <QString>
#include <QStringList>

// Hears a data set's announcements and writes each as "Event" or "Event@X" (the X of the point
// concerned, read while the point is alive).
class TRecordingSubscriber : public TObject
{
public:
    void Changed(TObject *, TDSNotification Event, TObject *EventObject)
    {
        QString text = Name(Event);
        if (const auto *point = dynamic_cast<const TXYPoint *>(EventObject))
            text += QStringLiteral("@%1").arg(point->XValue);
        Events.append(text);
    }
    void Subscribe(TQyvDataSet &DataSet)
    {
        DataSet.SetEditingDataChangedCallback(this, {}, {this, &TRecordingSubscriber::Changed});
    }
    static QString Name(TDSNotification Event)
    {
        static const char *const names[] = {"Destroying",       "CaptionChanged", "PointAdded",      "PointAppended",
                                            "PointRemoved",     "PointEdited",    "Sorted",          "OffsetChanged",
                                            "Index100Changed",  "HasBeenUpdated", "ReadOnlyChanged", "AllPointsCleared",
                                            "ManyPointsRemoved"};
        return QString::fromLatin1(names[Event]);
    }

    QStringList Events;
};
