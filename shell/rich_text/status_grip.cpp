/*
 * Draws the grip and turns a press and a far enough move into one call of OnStartDrag.
 */
#include "shell/rich_text/status_grip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

TStatusGrip::TStatusGrip(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("StatusGrip"));
    setFixedWidth(GripWidth);
    setCursor(Qt::OpenHandCursor);
    setToolTip(tr("Drag onto a folder of the data browser to save the text there"));
}

void TStatusGrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // 4 pixels in from left and right, 2 from top and bottom; the pen draws inside the box.
    const QRect box(4, 2, width() - 8, height() - 4);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches a pixel beyond its rectangle at the right and bottom, hence the
    // -1.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void TStatusGrip::mousePressEvent(QMouseEvent *Event)
{
    FPressed = Event->button() == Qt::LeftButton;
    FPressedAt = Event->position().toPoint();
}

void TStatusGrip::mouseMoveEvent(QMouseEvent *Event)
{
    // No release handler exists; testing the held buttons covers a release.
    if (!FPressed || !(Event->buttons() & Qt::LeftButton))
        return;
    if ((Event->position().toPoint() - FPressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the call, so one press starts at most one drag.
    FPressed = false;
    if (OnStartDrag)
        OnStartDrag();
}
