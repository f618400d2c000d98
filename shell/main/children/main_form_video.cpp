// The video of a video series' frame: the media player and the video viewer it draws into.

#include "shell/main/main_form.h"

#include "platform/base/ui_services.h"
#include "shell/main/children/child_windows_part.h"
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

TVideoState TfrmMain::GetVideoState() const { return ChildWindows().VideoState(); }

void TfrmMain::SetVideoState(TVideoState Value) { ChildWindows().SetVideoState(Value); }

bool TfrmMain::ChangeAVIFile(const QString &FileName, int32_t NewFrame)
{
    return ChildWindows().ChangeAVIFile(*this, FileName, NewFrame);
}

void TfrmMain::ShowVideoFrameNo(const QString &Caption, const QString &FileName, int32_t Frame)
{
    // The request is recorded before anything is opened, so it is recorded even when the video
    // cannot be shown.
    if (RequestRecorder)
        RequestRecorder(QStringLiteral("ShowVideoFrameNo"), QVariantList{Caption, FileName, Frame});
    ChildWindows().ShowVideoFrameNo(*this, Caption, FileName, Frame);
}

TfrmVideoViewer *TChildWindowsPart::frmVideoViewer() const { return FfrmVideoViewer; }

void TChildWindowsPart::ShowVideoViewer(QWidget &Window)
{
    if (FfrmVideoViewer)
        return;
    // The main window owns the viewer as its Qt parent. The QPointer only watches it and turns
    // null when the viewer is deleted, after which the next video makes a new one.
    FfrmVideoViewer = new TfrmVideoViewer(&Window);
    FfrmVideoViewer->show();
}

TVideoFramePlayer &TChildWindowsPart::VideoSeeker(IMediaModule &Module, QObject &Window)
{
    // Made once and then reused, so Module matters only in the first call. FMediaPlayer1 points at
    // the player the seeker gives and is not a second one.
    if (!FVideoSeeker) {
        FVideoSeeker = Module.NewVideoFramePlayer(&Window);
        FMediaPlayer1 = &FVideoSeeker->Player();
        FMediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
        FVideoSeeker->OnVideoSize = [this](QSize VideoSize) { FitVideoViewer(VideoSize); };
    }
    return *FVideoSeeker;
}

bool TChildWindowsPart::ChangeAVIFile(QWidget &Window, const QString &FileName, int32_t NewFrame)
{
    // Closed before the new name is looked at, so the old video ends also when the new file is
    // missing or the name is empty.
    if (FVideoSeeker)
        FVideoSeeker->Close();
    // Kept even when the opening fails: for the next frames ShowVideoFrameNo finds the same name
    // marked as not available and does not try again, so the message about the module does not
    // return with each frame.
    FVideoFileName = FileName;
    if (!QFileInfo(FileName).isFile()) {
        if (FfrmVideoViewer && FileName.isEmpty())
            FfrmVideoViewer->close();
        else if (FfrmVideoViewer)
            FfrmVideoViewer->update();
        return false;
    }
    // The viewer comes before the module, so it stays open even when the module cannot be loaded.
    ShowVideoViewer(Window);
    IMediaModule *module = VideoModule();
    if (!module)
        return false;
    // The display belongs to one viewer, so a viewer made anew gets its own, and Open below is
    // handed the current one each time.
    if (!FfrmVideoViewer->HasVideoDisplay())
        FfrmVideoViewer->SetVideoDisplay(*module->NewVideoDisplay(FfrmVideoViewer));
    VideoSeeker(*module, Window).Open(FileName, NewFrame, FfrmVideoViewer->Display());
    return true;
}

void TChildWindowsPart::FitVideoViewer(QSize VideoSize)
{
    // The size comes through a callback, by which time the viewer may be gone.
    if (!FfrmVideoViewer)
        return;
    // For a 640x480 video in a viewer the user sized to 400x300, the display gets the 400x300
    // area; otherwise the viewer is sized from the 640x480.
    if (FfrmVideoViewer->UserSize)
        FfrmVideoViewer->SetDisplayRect(FfrmVideoViewer->rect());
    else
        FfrmVideoViewer->SizeClientToVideo(VideoSize);
    FfrmVideoViewer->EnableChangeSize = true;
}

void TChildWindowsPart::ShowVideoFrameNo(QWidget &Window, const QString &Caption, const QString &FileName,
                                         int32_t Frame)
{
    try {
        if (!FfrmVideoViewer) {
            // Made here because ChangeAVIFile makes a viewer only for a file that exists; this way
            // a missing file still has a window to carry the caption. The file is opened even if
            // its name is unchanged, as the new viewer has no display yet.
            ShowVideoViewer(Window);
            FCurrentVideoFileNameIsAvailable = ChangeAVIFile(Window, FileName, Frame);
        } else if (FileName != FVideoFileName) {
            FCurrentVideoFileNameIsAvailable = ChangeAVIFile(Window, FileName, Frame);
        } else if (FCurrentVideoFileNameIsAvailable && FVideoSeeker) {
            // Same file, already open: only the position changes, without closing and opening it
            // again.
            FVideoSeeker->ShowFrame(Frame);
        }
        // Asked again because an empty file name makes ChangeAVIFile close the viewer.
        if (FfrmVideoViewer)
            FfrmVideoViewer->setWindowTitle(Caption);
    } catch (const std::exception &) {
        // A video that cannot be shown is no reason to interrupt the track line.
    }
}
