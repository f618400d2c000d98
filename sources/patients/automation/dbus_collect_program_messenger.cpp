/*
 * Translates a collect-program message number into a signal name and sends that signal over D-Bus
 * to a single program. A message without a signal, or one that cannot be sent, is logged and
 * dropped; the caller gets no result.
 */
#include "sources/patients/automation/dbus_collect_program_messenger.h"

#include "sources/patients/automation/automation_names.h"
#include "sources/sources_log.h"

#include <QDBusMessage>

namespace {

QString SignalFor(uint32_t Msg)
{
    switch (Msg) {
    case kMsgCollectProgramStop:
        return QStringLiteral("Stop");
    case kMsgCollectProgramShow:
        return QStringLiteral("Show");
    case kMsgCollectProgramAbort:
        return QStringLiteral("Abort");
    // The empty name tells PostToCollectProgram that there is nothing to send.
    default:
        return QString();
    }
}

} // namespace

TDBusCollectProgramMessenger::TDBusCollectProgramMessenger(const QDBusConnection &Connection) : FConnection(Connection)
{
}

void TDBusCollectProgramMessenger::PostToCollectProgram(const QString &CollectProgram, uint32_t Msg,
                                                        int32_t ChannelIndex)
{
    const QString name = SignalFor(Msg);
    if (name.isEmpty()) {
        qCWarning(lcSources) << "No collect-program signal for message" << Msg;
        return;
    }
    QDBusMessage signal = QDBusMessage::createTargetedSignal(CollectProgram, QString::fromLatin1(kAutomationObjectPath),
                                                             QString::fromLatin1(kAutomationInterface), name);
    // The channel index is the signal's only argument.
    signal << ChannelIndex;
    // True means only that the message was queued, not that the program received it or acted on
    // it.
    if (!FConnection.send(signal))
        qCWarning(lcSources) << "Message" << Msg << "for channel" << ChannelIndex << "not sent to" << CollectProgram;
}
