#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QtPlugin>
#include <cstdint>
#include <functional>

class QWidget;
class TWebBrowserControl;

// Shows single frames of a video file, paused, in a display the media module made. A Qt object
// owned through its parent.
class TVideoFramePlayer
{
public:
    virtual ~TVideoFramePlayer() = default;

    // The media player itself.
    virtual QObject &Player() = 0;
    // The player stopped and its file closed.
    virtual void Close() = 0;
    // Opens the file paused at Frame, shown in Display (a display of the same module).
    virtual void Open(const QString &FileName, int32_t Frame, QWidget &Display) = 0;
    virtual void ShowFrame(int32_t Frame) = 0;

    // The first picture of the opened file has come, at that size.
    std::function<void(QSize VideoSize)> OnVideoSize;
};

// What the web and video windows need of the web engine and the media back end. They live in a
// module of their own, loaded when the first such window opens, so the program starts without
// them and everything they bring.
class IMediaModule
{
public:
    virtual ~IMediaModule() = default;

    // The web engine's view as a browser control, a child of Parent.
    virtual TWebBrowserControl *NewWebBrowser(QWidget *Parent) = 0;
    // The widget a video frame player draws into, a child of Parent.
    virtual QWidget *NewVideoDisplay(QWidget *Parent) = 0;
    // A frame player, a child of Parent.
    virtual TVideoFramePlayer *NewVideoFramePlayer(QObject *Parent) = 0;
};

#define VorelMediaModuleIid "org.vorel.MediaModule/1"
Q_DECLARE_INTERFACE(IMediaModule, VorelMediaModuleIid)
