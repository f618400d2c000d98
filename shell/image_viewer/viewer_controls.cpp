/*
 * Supplies two thin widgets and the drawn button glyphs. The widgets decide nothing themselves:
 * painting goes to the picture or to a callback, and mouse presses go to a callback, so the owner
 * sets the callbacks after construction and keeps the state. An unset callback is skipped.
 */
#include "shell/image_viewer/viewer_controls.h"

#include "shell/image_viewer/viewer_picture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// Only a reference to Picture is kept, so it must outlive the control; a changed picture shows at
// the next repaint.
TViewerImage::TViewerImage(const TViewerPicture &Picture, QWidget *Parent) : QWidget(Parent), FPicture(Picture)
{
    // The picture covers the control; what lies beneath need not be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TViewerImage::paintEvent(QPaintEvent *Event)
{
    QPainter painter(this);
    // The whole control sets the scale, while the event's rectangle limits the work to what needs
    // repainting.
    FPicture.Draw(painter, rect(), Event->rect());
}

// The base class is not called, so the press stays accepted and does not travel on to the parent
// unless the handler ignores it.
void TViewerImage::mousePressEvent(QMouseEvent *Event)
{
    if (OnMouseDown)
        OnMouseDown(*Event);
}

TOwnerDrawnPanel::TOwnerDrawnPanel(QWidget *Parent) : QWidget(Parent) {}

void TOwnerDrawnPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (OnDrawPanel)
        OnDrawPanel(painter, rect());
}

void TOwnerDrawnPanel::mousePressEvent(QMouseEvent *Event)
{
    if (OnMouseDown)
        OnMouseDown(*Event);
}

namespace {

QPixmap StretchGlyph()
{
    QPixmap glyph(16, 16);
    // A new pixmap's content is undefined until it is filled.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(QColor(0, 0, 128));
    painter.drawRect(4, 4, 7, 7);
    // Four arrows out of the corners: the picture pulled to the window's edges.
    painter.setPen(Qt::black);
    painter.drawLine(1, 1, 4, 4);
    painter.drawLine(14, 1, 11, 4);
    painter.drawLine(1, 14, 4, 11);
    painter.drawLine(14, 14, 11, 11);
    // Two short strokes towards the middle make each arrowhead: from (14, 1) dx is -1 and dy is 1,
    // so they end at (12, 1) and (14, 3).
    for (const QPoint corner : {QPoint(1, 1), QPoint(14, 1), QPoint(1, 14), QPoint(14, 14)}) {
        const int dx = corner.x() == 1 ? 1 : -1;
        const int dy = corner.y() == 1 ? 1 : -1;
        painter.drawLine(corner, corner + QPoint(2 * dx, 0));
        painter.drawLine(corner, corner + QPoint(0, 2 * dy));
    }
    return glyph;
}

QPixmap ColourGlyph()
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 0, 0));
    painter.drawEllipse(QRectF(1, 1, 9, 9));
    painter.setBrush(QColor(0, 170, 0));
    painter.drawEllipse(QRectF(6, 1, 9, 9));
    painter.setBrush(QColor(0, 0, 230));
    painter.drawEllipse(QRectF(3.5, 6, 9, 9));
    return glyph;
}

} // namespace

// QPixmap needs a running QGuiApplication, so this cannot be called for a static initialiser.
std::array<QPixmap, 2> ImageViewerGlyphs() { return {StretchGlyph(), ColourGlyph()}; }
