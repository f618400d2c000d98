// The video of a video series' frame: the media player and the video viewer it draws into.

#include "shell/main/main_form.h"

#include "shell/video/video_frame_seeker.h"
#include "shell/video/video_viewer.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QVariant>
#include <QVideoWidget>
#include <exception>

// Builds the seeker on first use and returns the same one afterwards. MediaPlayer1 is set here too
// and points at the seeker's own player, so it may be used only after this has run once.
TVideoFrameSeeker &TfrmMain::VideoSeeker()
{
    if (!FVideoSeeker) {
        FVideoSeeker = new TVideoFrameSeeker(this);
        MediaPlayer1 = &FVideoSeeker->Player();
        MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
        FVideoSeeker->OnVideoSize = [this](QSize VideoSize) { FitVideoViewer(VideoSize); };
    }
    return *FVideoSeeker;
}

bool TfrmMain::ChangeAVIFile(const QString &FileName, int32_t NewFrame)
{
    // Closed before the new name is looked at, so the previous video is let go even when the new
    // file turns out not to exist.
    if (FVideoSeeker)
        FVideoSeeker->Close();
    // Kept even for a file that does not exist: ShowVideoFrameNo compares against it and so does
    // not try the same missing file again for each frame.
    FVideoFileName = FileName;
    if (!QFileInfo(FileName).isFile()) {
        // An empty name closes the viewer; a name without a file behind it leaves the viewer open
        // and only repaints it.
        if (frmVideoViewer && FileName.isEmpty())
            frmVideoViewer->close();
        else if (frmVideoViewer)
            frmVideoViewer->update();
        return false;
    }
    if (!frmVideoViewer) {
        frmVideoViewer = new TfrmVideoViewer(this);
        frmVideoViewer->show();
    }
    // Must come before the next line, since the first call is what sets MediaPlayer1.
    TVideoFrameSeeker &seeker = VideoSeeker();
    MediaPlayer1->setVideoOutput(&frmVideoViewer->Display());
    seeker.Open(FileName, NewFrame);
    return true;
}

void TfrmMain::FitVideoViewer(QSize VideoSize)
{
    if (!frmVideoViewer)
        return;
    // With UserSize set the picture is fitted to the window as it stands; otherwise the window is
    // fitted to the video.
    if (frmVideoViewer->UserSize)
        frmVideoViewer->SetDisplayRect(frmVideoViewer->rect());
    else
        frmVideoViewer->SizeClientToVideo(VideoSize);
    frmVideoViewer->EnableChangeSize = true;
}

void TfrmMain::ShowVideoFrameNo(const QString &Caption, const QString &FileName, int32_t Frame)
{
    if (RequestRecorder)
        RequestRecorder(QStringLiteral("ShowVideoFrameNo"), QVariantList{Caption, FileName, Frame});
    try {
        if (!frmVideoViewer) {
            frmVideoViewer = new TfrmVideoViewer(this);
            frmVideoViewer->show();
            CurrentVideoFileNameIsAvailable = ChangeAVIFile(FileName, Frame);
        } else if (FileName != FVideoFileName) {
            // A new name opens the file anew; the same name only moves to the frame, and only if
            // the last opening succeeded. The same missing file again changes nothing but the
            // caption.
            CurrentVideoFileNameIsAvailable = ChangeAVIFile(FileName, Frame);
        } else if (CurrentVideoFileNameIsAvailable && FVideoSeeker) {
            FVideoSeeker->ShowFrame(Frame);
        }
        if (frmVideoViewer)
            frmVideoViewer->setWindowTitle(Caption);
    } catch (const std::exception &) {
        // A video that cannot be shown is no reason to interrupt the track line.
    }
}
