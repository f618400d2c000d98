#include "media/video_frame_seeker.h"

#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr double DefaultVideoFrameRate = 25;

} // namespace

int64_t VideoFramePosition(int64_t Frame, double FrameRate, int64_t DurationMs)
{
    const double rate = std::isfinite(FrameRate) && FrameRate > 0 ? FrameRate : DefaultVideoFrameRate;
    int64_t frame = std::max<int64_t>(Frame, 0);
    if (DurationMs > 0) {
        const auto frames = static_cast<int64_t>(std::ceil(static_cast<double>(DurationMs) * rate / 1000 - 1e-9));
        frame = std::min(frame, std::max<int64_t>(frames - 1, 0));
    }
    return static_cast<int64_t>(std::ceil(static_cast<double>(frame) * 1000 / rate - 1e-9));
}

TVideoFrameSeeker::TVideoFrameSeeker(QObject *Parent) : QObject(Parent), FPlayer(*new QMediaPlayer(this))
{
    // An error leaves the display black; nothing is said about it.
    connect(&FPlayer, &QMediaPlayer::errorOccurred, this, [] {});
    // A position that brings no new picture must not hold up the next one.
    FSeekTimeout.setSingleShot(true);
    FSeekTimeout.setInterval(1000);
    connect(&FSeekTimeout, &QTimer::timeout, this, [this] { SeekDone(); });
}

TVideoFrameSeeker::~TVideoFrameSeeker() { Close(); }

QObject &TVideoFrameSeeker::Player() { return FPlayer; }

void TVideoFrameSeeker::Close()
{
    disconnect(FPictures);
    disconnect(FLoading);
    FSeekTimeout.stop();
    FSeeking = FSeekAgain = false;
    FPlayer.stop();
    FPlayer.setSource(QUrl());
    FPictureShown = false;
}

void TVideoFrameSeeker::Open(const QString &FileName, int32_t Frame, QWidget &Display)
{
    Close();
    FPlayer.setVideoOutput(qobject_cast<QVideoWidget *>(&Display));
    FFrame = Frame;
    // The sink may hand over its pictures on the player's thread: the seek waits for this
    // thread's loop, and a picture of a file opened before is no sign.
    const uint64_t opening = ++FOpenings;
    if (QVideoSink *sink = FPlayer.videoSink())
        FPictures = connect(
            sink, &QVideoSink::videoFrameChanged, this,
            [this, opening](const QVideoFrame &Picture) {
                if (opening == FOpenings && Picture.isValid())
                    PictureShown(Picture.size());
            },
            Qt::QueuedConnection);
    // Paused only once the file is open: a pause before leaves the player deaf to positions.
    FLoading = connect(&FPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus Status) {
        if (Status == QMediaPlayer::LoadedMedia) {
            disconnect(FLoading);
            FPlayer.pause();
        }
    });
    FPlayer.setSource(QUrl::fromLocalFile(FileName));
}

void TVideoFrameSeeker::ShowFrame(int32_t Frame)
{
    FFrame = Frame;
    if (FPictureShown)
        Seek();
}

void TVideoFrameSeeker::PictureShown(QSize VideoSize)
{
    if (!FPictureShown) {
        FPictureShown = true;
        if (OnVideoSize)
            OnVideoSize(VideoSize);
        Seek();
        return;
    }
    SeekDone();
}

void TVideoFrameSeeker::SeekDone()
{
    FSeekTimeout.stop();
    FSeeking = false;
    if (FSeekAgain) {
        FSeekAgain = false;
        Seek();
    }
}

void TVideoFrameSeeker::Seek()
{
    // One position at a time: a new one while the player still looks for the last is lost.
    if (FSeeking) {
        FSeekAgain = true;
        return;
    }
    const double rate = FPlayer.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    const int64_t position = VideoFramePosition(FFrame, rate, FPlayer.duration());
    if (position == FPlayer.position())
        return;
    FSeeking = true;
    FSeekTimeout.start();
    FPlayer.setPosition(position);
}
