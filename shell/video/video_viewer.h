#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

// The small window in which the main window's media player shows the frame of a video series:
// a black tool window that stays on top, with only the system menu. While the user has not
// resized it, the main window sizes it to the video; afterwards the video fills whatever size
// the user gave it.
class TfrmVideoViewer : public QWidget
{
public:
    explicit TfrmVideoViewer(QWidget *Parent);

    // Set by the main window once it has sized the window to the video.
    bool EnableChangeSize = false;
    // Set once the user has resized the window.
    bool UserSize = false;

    // Where in the window the player's picture is shown.
    QRect GetDisplayRect() const;
    void SetDisplayRect(const QRect &Value);
    // The main window's sizing of the client area to the video; the resize this brings is not
    // the user's.
    void SizeClientToVideo(QSize VideoSize);
    // What the player draws into: black until the media module's display takes its place.
    QWidget &Display() const { return *FDisplay; }
    // Display (a child of this window) takes the place and the bounds of the present one.
    void SetVideoDisplay(QWidget &Display);
    bool HasVideoDisplay() const { return FVideoDisplaySet; }

    void FormCreate();
    void FormResize();
    void ChangeLanguageX() {}

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    QWidget *FDisplay = nullptr;
    bool FVideoDisplaySet = false;
    // The size the main window asked for, until its resize has arrived.
    QSize FSizeAskedForVideo;
};

// The bounds of a new viewer on a screen of that height: left 10, right 50, top half the
// height, bottom 40 below it (right and bottom exclusive).
QRect VideoViewerBounds(int ScreenHeight);
