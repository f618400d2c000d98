// The collection channels' status on the "Active Connections" action and its pop-up.

#include "shell/main/bedside/bedside_part.h"

#include "platform/shell/image_list.h"
#include "shell/main/bedside/bedside_window.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/patient_manager.h"

#include <QAction>

namespace {

// The images of the "Active Connections" action: all well, a problem, the problem's flash.
constexpr int32_t ConnectionsImageOK = 37;
constexpr int32_t ConnectionsImageProblem = 38;
constexpr int32_t ConnectionsImageFlash = 39;

// The image number is stored beside the icon because a QIcon cannot tell which image it came from.
// The flash handler reads the number back to pick the next image.
void SetActionImage(QAction &Action, const TImageList &Images, int32_t Image)
{
    Action.setProperty("ImageIndex", Image);
    Action.setIcon(Images.GetIcon(Image));
}

} // namespace

// FPatientManager1 must be set before this call, as it is dereferenced at the end. Images is kept
// by pointer and read at every later status change, so it has to outlive the handlers installed
// here.
void TBedsidePart::SetUpCollectChannelsVisualizer(QObject &Owner, TImageList &Images, QMenu *Popup)
{
    FMenuImages = &Images;
    FCollectChannelsVisualizer1 = new TCollectChannelsVisualizer(&Owner);
    FCollectChannelsVisualizer1->setObjectName(QStringLiteral("CollectChannelsVisualizer1"));
    TCollectChannelsVisualizer &visualizer = *FCollectChannelsVisualizer1;
    visualizer.ImageNo_OK = ConnectionsImageOK;
    visualizer.ImageNo_NotConnectedActive = ConnectionsImageProblem;
    visualizer.ImageNo_NotConnectedConfirmed = ConnectionsImageFlash;
    visualizer.SetImageList(&Images);
    visualizer.SetPopup(Popup);
    visualizer.SetPatientManager(FPatientManager1);
    visualizer.OnSystemOKChanged = [this](TObject *Sender) { CollectChannelsVisualizer1SystemOKChanged(Sender); };
    visualizer.OnProblemFlash = [this](TObject *Sender) { CollectChannelsVisualizer1ProblemFlash(Sender); };
    FPatientManager1->SetCollectChannelsVisualizer(&visualizer);
}

void TBedsidePart::CollectChannelsVisualizer1SystemOKChanged(TObject *)
{
    QAction *action = FWindow->ActiveConnectionsAction();
    if (!action)
        return;
    // With no channel the action is disabled and shows image 37, whatever GetSystemOK says. With
    // one channel and a system that is not OK it is enabled and shows 38.
    const bool anyChannel = !FPatientManager1->GetDataCollectChannels().empty();
    action->setEnabled(anyChannel);
    SetActionImage(*action, *FMenuImages,
                   !anyChannel || FCollectChannelsVisualizer1->GetSystemOK() ? ConnectionsImageOK
                                                                             : ConnectionsImageProblem);
}

void TBedsidePart::CollectChannelsVisualizer1ProblemFlash(TObject *)
{
    QAction *action = FWindow->ActiveConnectionsAction();
    // A flash that comes while no problem is flagged leaves the image as it stands.
    if (!action || !FCollectChannelsVisualizer1->GetSystemProblemFlag())
        return;
    // Successive flashes alternate 38, 39, 38. Any other number, such as 37, goes to 38 first.
    SetActionImage(*action, *FMenuImages,
                   action->property("ImageIndex").toInt() == ConnectionsImageProblem ? ConnectionsImageFlash
                                                                                     : ConnectionsImageProblem);
}
