/*
 * Both ends of the single-instance hand-over. A starting process either claims the edition's bus
 * name through TInstanceClaim or sends its file name to the process that owns it. The claim joins
 * a receiver, which takes the calls, to a publication, which makes it reachable. The sender's path
 * and interface must match what the receiver's side exports, or its calls fail as undelivered.
 */
#include "platform/ipc/single_instance.h"

#include "instance_receiver_adaptor.h"
#include "platform/ipc/instance_receiver.h"
#include "platform/ipc/session_bus.h"
#include "platform/platform_log.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <array>

namespace {

const QString MainWindowPath = QStringLiteral("/TfrmMain");
const QString MainWindowInterface = QStringLiteral("IVorel.MainWindow");

// How long a hand-over that reaches nobody is tried again, and the pause between tries.
constexpr int HandOverRetryMs = 2000;
constexpr unsigned long HandOverPauseMs = 100;

// Errors that say the call was never delivered to the instance's main window, so that sending
// it again cannot open the file twice.
bool NotDelivered(const QString &ErrorName)
{
    // A reply timeout is deliberately not listed: the call may have arrived, and repeating it
    // could open the file twice.
    static const std::array<QString, 5> names = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
    };
    return std::find(names.begin(), names.end(), ErrorName) != names.end();
}

} // namespace

QString InstanceBusName(const QString &EditionName)
{
    // For the edition "Demo" this gives "IVorel.DemoMutex". Sender, probe and claim all build the
    // name here, so they agree on it.
    return QStringLiteral("IVorel.") + EditionName + QStringLiteral("Mutex");
}

bool IsInstanceRunning(const QString &EditionName) { return BusNameHasOwner(InstanceBusName(EditionName)); }

bool SendFileNameToInstance(const QString &EditionName, const QString &FileName)
{
    if (!SessionBusAvailable())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(InstanceBusName(EditionName), MainWindowPath,
                                                       MainWindowInterface, QStringLiteral("OpenFile"));
    call << FileName;
    // The time starts before the first call but is looked at only after a failed one, so at least
    // one call is made. When each call fails at once, the 100 ms pauses allow about 20 repeats.
    const QDeadlineTimer retries(HandOverRetryMs);
    for (;;) {
        const QDBusMessage reply = SessionBus().call(call, QDBus::Block);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        if (!NotDelivered(reply.errorName()) || retries.hasExpired()) {
            qCWarning(lcPlatform) << "The running" << EditionName << "did not take" << QFileInfo(FileName).fileName()
                                  << ":" << reply.errorName() << reply.errorMessage();
            return false;
        }
        // Blocks the calling thread between tries; without the pause the loop would flood the bus.
        QThread::msleep(HandOverPauseMs);
    }
}

TInstanceClaim::TInstanceClaim(const QString &EditionName)
    : FReceiver(std::make_unique<TInstanceReceiver>()),
      FPublication(std::make_unique<TBusPublication>(InstanceBusName(EditionName), MainWindowPath))
{
    // The receiver is the adaptor's parent and deletes it. It must be attached before Claim, which
    // exports the receiver's adaptors.
    new TInstanceReceiverAdaptor(FReceiver.get());
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TInstanceClaim::~TInstanceClaim() = default;

TInstanceClaimResult TInstanceClaim::Claim()
{
    switch (FPublication->Publish(FReceiver.get(), QDBusConnection::ExportAdaptors)) {
    case bprPublished:
        return icrClaimed;
    case bprNoBus:
        return icrNoBus;
    // A taken path means that this process's own connection already has an object there; it is
    // answered like a taken name.
    case bprNameTaken:
    case bprPathTaken:
        break;
    }
    return icrRunning;
}

// Only the bus side ends: the receiver keeps its handlers and waiting names, and Claim may be
// called again.
void TInstanceClaim::Release() { FPublication->Withdraw(); }

bool TInstanceClaim::IsClaimed() const { return FPublication->IsPublished(); }

void TInstanceClaim::SetOnFileName(std::function<void(const QString &FileName)> Handler)
{
    FReceiver->SetOnFileName(std::move(Handler));
}

void TInstanceClaim::SetOnMessage(std::function<void(uint32_t Msg, intptr_t WParam, intptr_t LParam)> Handler)
{
    FReceiver->SetOnMessage(std::move(Handler));
}
