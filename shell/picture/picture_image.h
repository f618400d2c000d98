#pragma once

#include <QWidget>

class QImage;

// An image control: shows a bitmap it does not own, stretched to fit and centred, its
// proportions kept. The bitmap must stay alive while it is shown.
class TPictureImage : public QWidget
{
public:
    explicit TPictureImage(QWidget *Parent = nullptr);

    void SetBitmap(const QImage *Bitmap);
    const QImage *GetBitmap() const { return FBitmap; }
    // Where the bitmap is drawn inside the control.
    QRect BitmapRect() const;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    const QImage *FBitmap = nullptr;
};
