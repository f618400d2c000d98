/*
 * Holds the one messenger of the process and falls back to a logging one, so callers get a usable
 * object at any time.
 */
#include "sources/patients/collect_program_messenger.h"

#include "sources/sources_log.h"

namespace {

// Until the automation server is up, a message to a collect program has nowhere to go.
class TLoggingMessenger : public ICollectProgramMessenger
{
public:
    void PostToCollectProgram(const QString &CollectProgram, uint32_t Msg, int32_t ChannelIndex) override
    {
        qCWarning(lcSources) << "No road to collect programs; message" << Msg << "for channel" << ChannelIndex << "to"
                             << CollectProgram << "dropped";
    }
};

std::unique_ptr<ICollectProgramMessenger> &Installed()
{
    static std::unique_ptr<ICollectProgramMessenger> messenger;
    return messenger;
}

} // namespace

void SetCollectProgramMessenger(std::unique_ptr<ICollectProgramMessenger> Messenger)
{
    // Destroys the messenger installed before, so a reference from CollectProgramMessenger must
    // not be kept across this call; fetch it anew for each message.
    Installed() = std::move(Messenger);
}

ICollectProgramMessenger &CollectProgramMessenger()
{
    static TLoggingMessenger logging;
    return Installed() ? *Installed() : static_cast<ICollectProgramMessenger &>(logging);
}
