/*
 * Paints a borrowed bitmap scaled into the widget; SetBitmap just stores the pointer and schedules
 * a repaint, which reads the bitmap later.
 */
#include "shell/picture/picture_image.h"

#include <QImage>
#include <QPainter>

TPictureImage::TPictureImage(QWidget *Parent) : QWidget(Parent) {}

void TPictureImage::SetBitmap(const QImage *Bitmap)
{
    FBitmap = Bitmap;
    update();
}

QRect TPictureImage::BitmapRect() const
{
    if (!FBitmap || FBitmap->isNull())
        return {};
    // A 200 x 100 bitmap in a 100 x 100 control becomes 100 x 50 and starts at y = 25.
    const QSize size = FBitmap->size().scaled(this->size(), Qt::KeepAspectRatio);
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void TPictureImage::paintEvent(QPaintEvent *)
{
    if (!FBitmap || FBitmap->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(BitmapRect(), *FBitmap);
}
