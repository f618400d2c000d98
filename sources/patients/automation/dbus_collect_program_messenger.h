#pragma once

#include "sources/patients/collect_program_messenger.h"

#include <QDBusConnection>

// Stop, show and abort as signals of the automation object sent to the one collect program
// they are meant for (its unique bus name), never broadcast to other programs.
class TDBusCollectProgramMessenger : public ICollectProgramMessenger
{
public:
    explicit TDBusCollectProgramMessenger(const QDBusConnection &Connection);
    void PostToCollectProgram(const QString &CollectProgram, uint32_t Msg, int32_t ChannelIndex) override;

private:
    QDBusConnection FConnection;
};
