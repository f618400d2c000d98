// The video of a video series' frame: the media player, the video viewer it draws into, and the
// camera driver the monitors menus offer.

#include "shell/main/children/child_windows_part.h"

#include "platform/base/ui_services.h"
#include "shell/main/main_form.h"
#include "shell/media/media_module.h"
#include "shell/media/media_module_loader.h"
#include "shell/video/video_viewer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>
#include <exception>

namespace {

// The media module, or nullptr when it cannot be loaded, which is then said.
IMediaModule *VideoModule()
{
    QString error;
    IMediaModule *module = LoadMediaModule(error);
    if (!module)
        UIServices().ShowMessage(QCoreApplication::translate("TfrmMain",
                                                             "The video could not be shown: its module \"%1\" "
                                                             "could not be loaded (%2).")
                                     .arg(MediaModuleFile(), error),
                                 mtError);
    return module;
}

} // namespace

TfrmVideoViewer *TChildWindowsPart::frmVideoViewer() const { return FfrmVideoViewer; }

// Keeps to one viewer: if there is one, it is left as it is and not raised.
void TChildWindowsPart::ShowVideoViewer()
{
    if (FfrmVideoViewer)
        return;
    FfrmVideoViewer = new TfrmVideoViewer(&FWindow);
    FfrmVideoViewer->show();
}

TVideoFramePlayer &TChildWindowsPart::VideoSeeker(IMediaModule &Module)
{
    // The player is made on first use and kept for later videos, even when the viewer is closed
    // and made anew; after the first call Module is not used.
    if (!FVideoSeeker) {
        FVideoSeeker = Module.NewVideoFramePlayer(&FWindow);
        FMediaPlayer1 = &FVideoSeeker->Player();
        FMediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
        FVideoSeeker->OnVideoSize = [this](QSize VideoSize) { FitVideoViewer(VideoSize); };
    }
    return *FVideoSeeker;
}

// True means the file was handed to the player; false means there is no such file or the media
// module did not load.
bool TChildWindowsPart::ChangeAVIFile(const QString &FileName, int32_t NewFrame)
{
    if (FVideoSeeker)
        FVideoSeeker->Close();
    // Noted before the file is checked, so ShowVideoFrameNo sees a missing file as already tried
    // and does not look for it again at every frame.
    FVideoFileName = FileName;
    if (!QFileInfo(FileName).isFile()) {
        // An empty name closes the viewer; a name without a file leaves it open and only repaints
        // it.
        if (FfrmVideoViewer && FileName.isEmpty())
            FfrmVideoViewer->close();
        else if (FfrmVideoViewer)
            FfrmVideoViewer->update();
        return false;
    }
    ShowVideoViewer();
    IMediaModule *module = VideoModule();
    if (!module)
        return false;
    // The display belongs to the viewer, so a new viewer needs a new one although the player lives
    // on.
    if (!FfrmVideoViewer->HasVideoDisplay())
        FfrmVideoViewer->SetVideoDisplay(*module->NewVideoDisplay(FfrmVideoViewer));
    VideoSeeker(*module).Open(FileName, NewFrame, FfrmVideoViewer->Display());
    return true;
}

// Called by the player when it knows the picture size. If the user has sized the viewer, the video
// fits the window; otherwise the window fits the video.
void TChildWindowsPart::FitVideoViewer(QSize VideoSize)
{
    if (!FfrmVideoViewer)
        return;
    if (FfrmVideoViewer->UserSize)
        FfrmVideoViewer->SetDisplayRect(FfrmVideoViewer->rect());
    else
        FfrmVideoViewer->SizeClientToVideo(VideoSize);
    FfrmVideoViewer->EnableChangeSize = true;
}

// Opens the file only when it must: for frames 10 and 11 of one video the first call opens it and
// the second just seeks. A missing viewer means opening again, even for the same name, and a file
// that could not be opened is passed over until the name changes.
void TChildWindowsPart::ShowVideoFrameNo(const QString &Caption, const QString &FileName, int32_t Frame)
{
    if (FWindow.RequestRecorder)
        FWindow.RequestRecorder(QStringLiteral("ShowVideoFrameNo"), QVariantList{Caption, FileName, Frame});
    try {
        if (!FfrmVideoViewer) {
            ShowVideoViewer();
            FCurrentVideoFileNameIsAvailable = ChangeAVIFile(FileName, Frame);
        } else if (FileName != FVideoFileName) {
            FCurrentVideoFileNameIsAvailable = ChangeAVIFile(FileName, Frame);
        } else if (FCurrentVideoFileNameIsAvailable && FVideoSeeker) {
            FVideoSeeker->ShowFrame(Frame);
        }
        // Checked again, because an empty file name may have closed the viewer just now.
        if (FfrmVideoViewer)
            FfrmVideoViewer->setWindowTitle(Caption);
    } catch (const std::exception &) {
        // A video that cannot be shown is no reason to interrupt the track line.
    }
}

bool TChildWindowsPart::VideoDriverConfigured() const
{
    // Both tests are needed: a default TVideoDriver has Number 0, which passes the first, and only
    // its empty name shows that there is no driver.
    return FVideoDriver.Number >= 0 && !FVideoDriver.DeviceName.isEmpty();
}
