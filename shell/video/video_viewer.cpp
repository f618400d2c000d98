/*
 * Fits a black picture area into a small tool window and tells the program's own resizes from the
 * user's. The constructor makes a placeholder display before FormCreate, which lays it out;
 * SetVideoDisplay can later swap in another widget. Resizes arrive at resizeEvent, which absorbs
 * the size SizeClientToVideo asked for and hands others to FormResize, where EnableChangeSize
 * decides whether they count as the user's.
 */
#include "shell/video/video_viewer.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace {

void PaintBlack(QWidget &Widget)
{
    QPalette palette = Widget.palette();
    palette.setColor(QPalette::Window, Qt::black);
    Widget.setPalette(palette);
    Widget.setAutoFillBackground(true);
}

} // namespace

QRect VideoViewerBounds(int ScreenHeight)
{
    // QRect's corner points are inclusive: a height of 1080 gives rows 540 to 579, a 40 by 40
    // square.
    const int top = ScreenHeight / 2;
    return {QPoint(10, top), QPoint(49, top + 39)};
}

TfrmVideoViewer::TfrmVideoViewer(QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmVideoViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Video"));
    PaintBlack(*this);
    FDisplay = new QWidget(this);
    FDisplay->setObjectName(QStringLiteral("VideoDisplay"));
    PaintBlack(*FDisplay);
    FormCreate();
}

void TfrmVideoViewer::SetVideoDisplay(QWidget &Display)
{
    // Name and bounds must be read before the old display is deleted.
    Display.setObjectName(FDisplay->objectName());
    Display.setGeometry(FDisplay->geometry());
    PaintBlack(Display);
    delete FDisplay;
    FDisplay = &Display;
    FDisplay->show();
    FVideoDisplaySet = true;
}

void TfrmVideoViewer::FormCreate()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    setGeometry(VideoViewerBounds(screen ? screen->geometry().height() : 0));
    SetDisplayRect(rect());
}

QRect TfrmVideoViewer::GetDisplayRect() const { return FDisplay->geometry(); }

void TfrmVideoViewer::SetDisplayRect(const QRect &Value) { FDisplay->setGeometry(Value); }

void TfrmVideoViewer::SizeClientToVideo(QSize VideoSize)
{
    const bool enabled = EnableChangeSize;
    EnableChangeSize = false;
    SetDisplayRect(QRect(QPoint(0, 0), VideoSize));
    // When the size already fits, no resize event would come to clear the request, and a later
    // resize by the user to that size would be swallowed.
    if (size() != VideoSize) {
        FSizeAskedForVideo = VideoSize;
        resize(VideoSize);
    }
    EnableChangeSize = enabled;
}

void TfrmVideoViewer::FormResize()
{
    if (!EnableChangeSize)
        return;
    SetDisplayRect(rect());
    UserSize = true;
}

void TfrmVideoViewer::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // A window manager answers a resize in its own time, after the sizing has ended.
    if (FSizeAskedForVideo.isValid() && size() == FSizeAskedForVideo) {
        FSizeAskedForVideo = QSize();
        return;
    }
    FormResize();
}
