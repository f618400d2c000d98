#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

class QPainter;
class TViewerPicture;

// The image viewer's picture control: its picture drawn stretched to its own bounds; presses go
// to OnMouseDown in the control's coordinates.
class TViewerImage : public QWidget
{
public:
    TViewerImage(const TViewerPicture &Picture, QWidget *Parent);

    std::function<void(QMouseEvent &)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;

private:
    const TViewerPicture &FPicture;
};

// A status-bar panel its owner draws (OnDrawPanel) and answers clicks on (OnMouseDown).
class TOwnerDrawnPanel : public QWidget
{
public:
    explicit TOwnerDrawnPanel(QWidget *Parent);

    std::function<void(QPainter &, const QRect &)> OnDrawPanel;
    std::function<void(QMouseEvent &)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
};

// The glyphs of the viewer's status-bar buttons: 0 stretch, 1 colour.
std::array<QPixmap, 2> ImageViewerGlyphs();
