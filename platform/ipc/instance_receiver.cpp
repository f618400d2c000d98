/*
 * Takes calls from other programs and passes them to two handlers. File names go into FWaiting and
 * reach their handler later from the event loop, while messages are passed on within the call or
 * dropped. FScheduled keeps at most one pass queued, and FHandingOn keeps a nested pass from
 * overtaking the running one.
 */
#include "platform/ipc/instance_receiver.h"

#include "platform/base/scope_exit.h"
#include "platform/platform_log.h"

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
            // Cleared before the names go out, so that one arriving during the pass can queue
            // another.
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
    // The handler is tested on each turn because it may clear itself; the names left then stay in
    // FWaiting.
    while (FOnFileName && !FWaiting.isEmpty()) {
        const QString name = FWaiting.takeFirst();
        // A copy: the handler may replace itself.
        const TFileNameHandler handler = FOnFileName;
        handler(name);
    }
}

void TInstanceReceiver::PatientDataChanged(int RegistrationNo, int ReloadRule)
{
    HandOnMessage(PatientDataChangedMessage, RegistrationNo, ReloadRule);
}

void TInstanceReceiver::BringToFront(qulonglong WindowId)
{
    // The window's number travels in the second parameter; the first is unused and stays 0.
    HandOnMessage(BringToFrontMessage, 0, static_cast<intptr_t>(WindowId));
}

void TInstanceReceiver::CollectingStarted(int Channel) { HandOnMessage(CollectingStartedMessage, Channel, 0); }

void TInstanceReceiver::HandOnMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam)
{
    if (!FOnMessage) {
        qCInfo(lcPlatform) << "Message" << Msg << "came before the main window, dropped";
        return;
    }
    FOnMessage(Msg, WParam, LParam);
}
