#pragma once

#include "shell/media/media_module.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <cstdint>

class QMediaPlayer;

// The player's position in milliseconds that shows Frame of a video at FrameRate frames a
// second (25 when the file gives none) and DurationMs long (0: not known): a negative frame
// shows the first, one beyond the end the last. The position is rounded up into the frame.
int64_t VideoFramePosition(int64_t Frame, double FrameRate, int64_t DurationMs);

// Shows single frames of a video file in a paused player. A position asked for before the player
// has decoded its first picture would be lost, so it waits until then; the video's size is
// reported at that moment. Failures of the player are ignored: the display stays black.
class TVideoFrameSeeker : public QObject, public TVideoFramePlayer
{
public:
    // Makes the player, which it owns.
    explicit TVideoFrameSeeker(QObject *Parent);
    // The player is stopped and its file closed before it goes (the media back end keeps what a
    // player deleted with an open file held).
    ~TVideoFrameSeeker() override;
    TVideoFrameSeeker(const TVideoFrameSeeker &) = delete;
    TVideoFrameSeeker &operator=(const TVideoFrameSeeker &) = delete;

    QObject &Player() override;
    void Close() override;
    // Display must be the module's video widget.
    void Open(const QString &FileName, int32_t Frame, QWidget &Display) override;
    void ShowFrame(int32_t Frame) override;

private:
    // A picture has come: the first opens the way for positions, the others end a seek.
    void PictureShown(QSize VideoSize);
    void SeekDone();
    void Seek();

    QMediaPlayer &FPlayer;
    int32_t FFrame = 0;
    bool FPictureShown = false;
    uint64_t FOpenings = 0;
    QMetaObject::Connection FPictures;
    QMetaObject::Connection FLoading;
    QTimer FSeekTimeout;
    bool FSeeking = false;
    bool FSeekAgain = false;
};
