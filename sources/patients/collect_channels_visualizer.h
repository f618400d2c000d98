#pragma once

#include "platform/base/tobject.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/shell/image_list.h"
class TPatientManager;

// A popup-menu item standing for one collection channel.
class TExtDataChannelMenuItem : public QAction
{
public:
    explicit TExtDataChannelMenuItem(QObject *Parent = nullptr) : QAction(Parent) {}

    int32_t ChannelIndex = 0;
    bool Video = false;
    // The icon's place in the visualizer's image list (-1: none).
    int32_t ImageIndex = -1;
};

// Shows the collection channels as items of a popup menu, each with a status image, and makes
// the main window flash while a channel has a problem the user has not yet seen.
class TCollectChannelsVisualizer : public TComponent
{
public:
    using TNotifyEvent = std::function<void(TObject *Sender)>;

    // How often OnProblemFlash fires while a problem waits.
    static constexpr int kFlashIntervalMs = 500;

    explicit TCollectChannelsVisualizer(QObject *Owner = nullptr);
    ~TCollectChannelsVisualizer() override;
    QString ClassName() const override { return QStringLiteral("TCollectChannelsVisualizer"); }

    int32_t ImageNo_OK = -1;
    int32_t ImageNo_NotConnectedActive = -1;
    int32_t ImageNo_NotConnectedConfirmed = -1;
    // Not owned; each forgotten when it goes away.
    QMenu *GetPopup() const { return FPopup.data(); }
    void SetPopup(QMenu *Value) { FPopup = Value; }
    TPatientManager *GetPatientManager() const;
    void SetPatientManager(TPatientManager *Value);
    // The icons the image numbers index.
    TImageList *GetImageList() const { return FImageList.data(); }
    void SetImageList(TImageList *Value) { FImageList = Value; }

    TNotifyEvent OnProblemFlash;
    TNotifyEvent OnSystemOKChanged;

    // Every channel collects (true without channels).
    bool GetSystemOK() const { return FSystemOK; }
    // Fires OnSystemOKChanged every time.
    void SetSystemOK(bool Value);
    // Some channel has a problem to show.
    bool GetSystemProblemFlag() const { return FSystemProblemFlag; }
    // On a change: true starts the flashing, false stops it; then OnSystemOKChanged fires.
    void SetSystemProblemFlag(bool Value);
    // The flash timer; it exists only while SystemProblemFlag is set.
    const QTimer *GetFlashTimer() const { return FFlashTimer.get(); }

    // Rebuilds the channel items of the popup menu, in channel order, leaving its other items.
    // Raises "Exception:Glömde PatientManager. kjdsa8793" without a patient manager.
    void Update();
    // A click on a channel item: a video item shows the video; any other marks the channel's
    // problem as seen, refreshes and shows the collect program.
    void ChannelClicked(TExtDataChannelMenuItem *Item);

private:
    QPointer<QMenu> FPopup;
    QPointer<TPatientManager> FPatientManager;
    QPointer<TImageList> FImageList;
    bool FSystemOK = true;
    bool FSystemProblemFlag = false;
    std::unique_ptr<QTimer> FFlashTimer;
};
