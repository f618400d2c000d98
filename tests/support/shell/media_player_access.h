#pragma once

#include "shell/main/children/child_windows_part.h"
#include "shell/main/main_form.h"
#include "shell/video/video_viewer.h"

#include <QMediaPlayer>
#include <QVideoSink>
#include <QVideoWidget>

// The media module's player and display as what they are, for the tests that watch them.
inline QMediaPlayer *PlayerOf(const TfrmMain &Main)
{
    return qobject_cast<QMediaPlayer *>(Main.ChildWindows().MediaPlayer1());
}

inline QVideoSink *VideoSinkOf(const TfrmVideoViewer &Viewer)
{
    auto *display = qobject_cast<QVideoWidget *>(&Viewer.Display());
    return display ? display->videoSink() : nullptr;
}
