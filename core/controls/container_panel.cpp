/*
 * Switches a panel between filling its own background and leaving its whole area to the control on
 * top.
 */
#include "core/controls/container_panel.h"

#include <QPaintEvent>
#include <QPainter>

TContainerPanel::TContainerPanel(QWidget *parent) : QWidget(parent) { SetEraseBackground(true); }

void TContainerPanel::SetEraseBackground(bool value)
{
    FEraseBackground = value;
    setAutoFillBackground(value);
    // These two attributes keep Qt from erasing the area before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    setAttribute(Qt::WA_NoSystemBackground, !value);
    update();
}

void TContainerPanel::paintEvent(QPaintEvent *event)
{
    if (!FEraseBackground)
        return; // the control on top paints every pixel
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
}
