/*
 * Mirrors the patient manager's channels into a popup menu and boils them down to two flags,
 * SystemOK and SystemProblemFlag. Update does the whole job anew each time: it drops the old
 * items, adds one per channel and then sets the flags, which start or stop the flash timer and
 * notify the listener. A click leads back into Update, so the menu and flags follow the
 * acknowledged problem at once.
 */
#include "sources/patients/collect_channels_visualizer.h"

#include "platform/base/exception.h"
#include "platform/shell/image_list.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/patient_manager.h"

TCollectChannelsVisualizer::TCollectChannelsVisualizer(QObject *Owner) : TComponent(Owner) {}

TCollectChannelsVisualizer::~TCollectChannelsVisualizer() = default;

TPatientManager *TCollectChannelsVisualizer::GetPatientManager() const { return FPatientManager.data(); }

void TCollectChannelsVisualizer::SetPatientManager(TPatientManager *Value) { FPatientManager = Value; }

void TCollectChannelsVisualizer::SetSystemOK(bool Value)
{
    FSystemOK = Value;
    if (OnSystemOKChanged)
        OnSystemOKChanged(this);
}

void TCollectChannelsVisualizer::SetSystemProblemFlag(bool Value)
{
    if (Value == FSystemProblemFlag)
        return;
    FSystemProblemFlag = Value;
    if (Value && !FFlashTimer) {
        FFlashTimer = std::make_unique<QTimer>();
        FFlashTimer->setInterval(kFlashIntervalMs);
        QObject::connect(FFlashTimer.get(), &QTimer::timeout, this, [this] {
            if (OnProblemFlash)
                OnProblemFlash(this);
        });
        FFlashTimer->start();
    } else if (!Value) {
        FFlashTimer.reset();
    }
    if (OnSystemOKChanged)
        OnSystemOKChanged(this);
}

void TCollectChannelsVisualizer::Update()
{
    if (!FPatientManager)
        throw Exception(QStringLiteral("Exception:Glömde PatientManager. kjdsa8793"));
    // Only items of the channel item class are taken out. The class has no Q_OBJECT, so
    // dynamic_cast has to tell them apart. removeAction does not delete an action, hence the
    // separate deletion.
    if (FPopup)
        for (QAction *action : FPopup->actions())
            if (auto *item = dynamic_cast<TExtDataChannelMenuItem *>(action)) {
                FPopup->removeAction(item);
                // Later: the item may be the one whose click is being handled.
                item->deleteLater();
            }
    bool problem = false;
    bool allCollecting = true;
    for (const std::unique_ptr<TDataCollectChannel> &channel : FPatientManager->GetDataCollectChannels()) {
        int32_t image = ImageNo_OK;
        // The problem flag counts only while a channel is not collecting. With one channel
        // collecting, one failed and unseen and one failed but seen, the images are OK, Active and
        // Confirmed, problem is true and allCollecting false. Once the second is seen too, the
        // flashing stops but SystemOK stays false.
        if (!channel->GetIsCollectingData()) {
            allCollecting = false;
            if (channel->GetProblemFlag()) {
                image = ImageNo_NotConnectedActive;
                problem = true;
            } else {
                image = ImageNo_NotConnectedConfirmed;
            }
        }
        // Skipped only here, after the flags are worked out, so they are right without a menu too.
        if (!FPopup)
            continue;
        auto *item = new TExtDataChannelMenuItem(FPopup);
        const QString caption = QStringLiteral("%1 %2 %3")
                                    .arg(channel->GetPatientName(), channel->GetPatientId(), channel->GetMonitorName());
        item->setText(caption);
        item->setToolTip(caption);
        item->setStatusTip(caption);
        item->ChannelIndex = channel->GetChannelIndex();
        item->ImageIndex = image;
        if (FImageList)
            item->setIcon(FImageList->GetIcon(image));
        QObject::connect(item, &QAction::triggered, this, [this, item] { ChannelClicked(item); });
        FPopup->addAction(item);
    }
    // When the problem flag changes, OnSystemOKChanged fires here while SystemOK still holds its
    // previous value; the next call fires it again with both up to date.
    SetSystemProblemFlag(problem);
    SetSystemOK(allCollecting);
}

void TCollectChannelsVisualizer::ChannelClicked(TExtDataChannelMenuItem *Item)
{
    if (!Item || !FPatientManager)
        return;
    if (Item->Video) {
        FPatientManager->VideoSelected();
        return;
    }
    // Copied first, because Update takes Item out of the menu and schedules its deletion.
    const int32_t index = Item->ChannelIndex;
    // The channel may have gone since the menu was built. The flag is cleared before Update so
    // that the rebuilt item shows the seen state.
    if (TDataCollectChannel *channel = FPatientManager->GetDataCollectChannelFromIndex(index))
        channel->SetProblemFlag(false);
    Update();
    FPatientManager->SendShowMessage(index);
}
