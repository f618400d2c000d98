// The video of a video series' frame: the media player and the video viewer it draws into.

#include "shell/main/main_form.h"

#include "platform/base/ui_services.h"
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

TVideoFramePlayer &TfrmMain::VideoSeeker(IMediaModule &Module)
{
    if (!FVideoSeeker) {
        FVideoSeeker = Module.NewVideoFramePlayer(this);
        MediaPlayer1 = &FVideoSeeker->Player();
        MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
        FVideoSeeker->OnVideoSize = [this](QSize VideoSize) { FitVideoViewer(VideoSize); };
    }
    return *FVideoSeeker;
}

bool TfrmMain::ChangeAVIFile(const QString &FileName, int32_t NewFrame)
{
    if (FVideoSeeker)
        FVideoSeeker->Close();
    FVideoFileName = FileName;
    if (!QFileInfo(FileName).isFile()) {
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
    IMediaModule *module = VideoModule();
    if (!module)
        return false;
    if (!frmVideoViewer->HasVideoDisplay())
        frmVideoViewer->SetVideoDisplay(*module->NewVideoDisplay(frmVideoViewer));
    VideoSeeker(*module).Open(FileName, NewFrame, frmVideoViewer->Display());
    return true;
}

void TfrmMain::FitVideoViewer(QSize VideoSize)
{
    if (!frmVideoViewer)
        return;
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
