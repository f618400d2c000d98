/*
 * Drives the end of an abort from a timer in the event loop rather than from a thread. Start sets
 * the clock, and each Step frees what is overdue before it looks for completion, so channels freed
 * in a step can end the work in that same step.
 */
#include "sources/patients/collect_channels_abort_thread.h"

#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"

namespace {

constexpr double kSecondsPerDay = 24.0 * 60.0 * 60.0;

} // namespace

TCollectChannelsAbortThread::TCollectChannelsAbortThread(TPatientManager *PatientManager, const QString &PatientCode,
                                                         bool AbortAll)
    : QObject(PatientManager), FPatientManager(PatientManager), FPatientCode(PatientCode), FAbortAll(AbortAll)
{
    FTimer.setInterval(kStepIntervalMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { Step(); });
}

void TCollectChannelsAbortThread::Start()
{
    FStartTime = Now();
    FWorkDone = false;
    FTimer.start();
}

void TCollectChannelsAbortThread::Step()
{
    // deleteLater leaves the object alive until the event loop runs again, so a further Step must
    // do nothing.
    if (FWorkDone || !FPatientManager)
        return;
    // Times are in days: 31 s is 31 / 86400 of a day, which gives 31 > 30 and forces the release.
    if ((Now() - FStartTime) * kSecondsPerDay > Timeout)
        ForcedRelease();
    CheckCompletion();
    if (FWorkDone) {
        FTimer.stop();
        deleteLater();
    }
}

void TCollectChannelsAbortThread::ForcedRelease()
{
    const auto &channels = FPatientManager->GetDataCollectChannels();
    // Going backwards keeps the lower positions valid when an entry goes. If three channels shrink
    // to one while position 2 is freed, position 1 is skipped and 0 still handled.
    for (auto i = static_cast<qsizetype>(channels.size()) - 1; i >= 0; --i) {
        // Freeing a channel runs the manager's events, which may change the list.
        if (!FPatientManager || i >= static_cast<qsizetype>(FPatientManager->GetDataCollectChannels().size()))
            continue;
        const TDataCollectChannel &channel = *FPatientManager->GetDataCollectChannels()[static_cast<size_t>(i)];
        if (FAbortAll || channel.GetPatientCode() == FPatientCode)
            FPatientManager->FreeChannel(channel.GetChannelIndex());
    }
}

void TCollectChannelsAbortThread::CheckCompletion()
{
    if (!FPatientManager)
        return;
    const auto &channels = FPatientManager->GetDataCollectChannels();
    bool done = channels.empty();
    if (!done && !FAbortAll)
        done = std::none_of(channels.begin(), channels.end(),
                            [this](const auto &channel) { return channel->GetPatientCode() == FPatientCode; });
    if (done) {
        FWorkDone = true;
        FPatientManager->AbortProcessFinished();
    }
}
