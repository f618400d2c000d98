#include "platform/ipc/instance_receiver.h"

#include "platform/base/scope_exit.h"

#include <QMetaObject>

void TInstanceReceiver::SetOnFileName(TFileNameHandler Handler)
{
    FOnFileName = std::move(Handler);
    ScheduleHandOn();
}

void TInstanceReceiver::OpenFile(const QString &FileName)
{
    FWaiting.append(FileName);
    ScheduleHandOn();
}

void TInstanceReceiver::ScheduleHandOn()
{
    if (FScheduled || !FOnFileName || FWaiting.isEmpty())
        return;
    FScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FScheduled = false;
            HandOnWaiting();
        },
        Qt::QueuedConnection);
}

void TInstanceReceiver::HandOnWaiting()
{
    // A name that comes while one opens waits for the loop below.
    if (FHandingOn)
        return;
    FHandingOn = true;
    const TScopeExit done([this] { FHandingOn = false; });
    while (FOnFileName && !FWaiting.isEmpty()) {
        const QString name = FWaiting.takeFirst();
        // A copy: the handler may replace itself.
        const TFileNameHandler handler = FOnFileName;
        handler(name);
    }
}
