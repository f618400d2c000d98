#pragma once

#include "platform/messages/messages.h"
#include "shell/main/main_form.h"

#include <QEvent>
#include <QObject>

// Counts the delayed series updates posted to the main window it filters; holds them back, so
// that a test sees each request without the update running, unless told to let them through.
class TSeriesUpdateCounter : public QObject
{
public:
    explicit TSeriesUpdateCounter(bool HoldBack = true) : FHoldBack(HoldBack) {}
    int Count = 0;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == TMessageEvent::EventType() &&
            static_cast<TMessageEvent *>(Event)->Msg == TfrmMain::WMUpdateSeriesMessage)
        {
            ++Count;
            if (FHoldBack)
                return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    bool FHoldBack;
};
