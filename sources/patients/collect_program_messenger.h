#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// The messages the patient manager sends to collect programs, with the channel index as their
// parameter: stop collecting, show the program's window, abort.
constexpr uint32_t kMsgCollectProgramStop = 1027;
constexpr uint32_t kMsgCollectProgramShow = 1031;
constexpr uint32_t kMsgCollectProgramAbort = 1033;

// The road to the collect programs, which run as programs of their own; the automation server
// installs the implementation over the session bus, tests a recorder.
class ICollectProgramMessenger
{
public:
    virtual ~ICollectProgramMessenger() = default;
    // Queues Msg for the program known by CollectProgram (its identity on the bus).
    virtual void PostToCollectProgram(const QString &CollectProgram, uint32_t Msg, int32_t ChannelIndex) = 0;
};

// Installs the process-wide messenger (nullptr removes it); without one, messages go to the log.
void SetCollectProgramMessenger(std::unique_ptr<ICollectProgramMessenger> Messenger);
ICollectProgramMessenger &CollectProgramMessenger();
